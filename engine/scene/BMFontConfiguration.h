#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"

namespace qe {

// An AngelCode BMFont text file ("info", "common", "page", "char", "kerning" lines). Glyph
// rectangles are in page pixels from the top-left; offsets are from the pen position at the
// top of the line, y down, as the format has them. Shared per file.
class BMFontConfiguration {
public:
    struct Glyph {
        Rect rect;
        float xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };

    // Null when the file is missing or defines no glyph; parsed once per file.
    static const BMFontConfiguration* forFile(const std::string& fntFile);
    static void purgeCache();

    const Glyph* glyph(uint32_t codePoint) const;
    float kerning(uint32_t first, uint32_t second) const;
    float lineHeight() const { return _lineHeight; }
    float fontSize() const { return _fontSize; }
    // Page image names as FileUtils finds them (beside the .fnt file).
    const std::vector<std::string>& pages() const { return _pages; }

    bool parse(const std::string& text, const std::string& folder);

private:
    std::unordered_map<uint32_t, Glyph> _glyphs;
    std::map<std::pair<uint32_t, uint32_t>, float> _kernings;
    std::vector<std::string> _pages;
    float _lineHeight = 0;
    float _fontSize = 0;
};

}  // namespace qe
