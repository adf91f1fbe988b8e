/*
 * Puts a map lookup in front of a costly measuring callback, keyed by font, pixel size and text
 * together.
 */
#include "engine/scene/LineWidths.h"

#include <utility>

namespace qe {

std::optional<int> LineWidths::width(const std::string& font, int pixelSize, const std::string& text,
                                     const std::function<std::optional<int>()>& measure) {
    auto key = std::make_tuple(font, pixelSize, text);
    if (auto it = _widths.find(key); it != _widths.end()) return it->second;
    const std::optional<int> measured = measure();
    if (!measured) return measured;
    // Checked before the insert, so the map never outgrows the limit, except that a limit of 0
    // still holds one entry.
    if (_widths.size() >= _limit) _widths.clear();
    _widths.emplace(std::move(key), *measured);
    return measured;
}

}  // namespace qe
