#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace qe {

// Widths of single lines of text, each measured once per font: a screen lays out the same
// few words ("Best", "0", "0/6") on card after card, and shaping them is the dearest part
// of building it. A font is named by its file and pixel size. Only widths that were
// measured are kept; past `limit` lines the memory starts again, so that a score counting
// up cannot grow it without end.
class LineWidths {
public:
    explicit LineWidths(std::size_t limit = 4096) : _limit(limit) {}

    // The width of `text` in the font at that size; `measure` runs only when it is not known
    // yet, and its none (the font could not measure) is handed back without being kept.
    std::optional<int> width(const std::string& font, int pixelSize, const std::string& text,
                             const std::function<std::optional<int>()>& measure);
    std::size_t size() const { return _widths.size(); }

private:
    std::size_t _limit;
    std::map<std::tuple<std::string, int, std::string>, int> _widths;
};

}  // namespace qe
