/*
 * Turns the text of a bitmap font description into lookup tables for glyphs, kerning pairs and
 * page image names. A lookup by file name goes to a process-wide cache first; on a miss the text
 * is loaded and parsed line by line, with each line split into fields that are then converted to
 * numbers. Only a parse that yields at least one glyph enters the cache, which owns the result
 * until it is purged.
 */
#include "engine/scene/BMFontConfiguration.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "engine/runtime/FileUtils.h"

namespace qe {
namespace {

// Page ids index a vector that grows to fit them, so this limit keeps a damaged id from forcing a
// huge allocation: at most 65 entries.
constexpr float kMaxPageId = 64;
// The largest float below 2^32, so every id up to it converts.
constexpr float kMaxCodePoint = 4294967040.f;

// key=value pairs of one line; quoted values may hold spaces.
std::map<std::string, std::string> fieldsOf(const std::string& line, size_t start) {
    std::map<std::string, std::string> fields;
    size_t i = start;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // Trailing blanks or a carriage return leave no '=' to find, which ends the loop.
        const size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        const std::string key = line.substr(i, eq - i);
        i = eq + 1;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            // Without a closing quote the value runs to the end of the line.
            value = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            i = close == std::string::npos ? line.size() : close + 1;
        } else {
            const size_t end = line.find_first_of(" \t\r", i);
            value = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? line.size() : end;
        }
        // A key repeated on the line keeps its last value.
        fields[key] = value;
    }
    return fields;
}

// A missing field gives 0, and so does text that does not start with a number. Through readIndex,
// a char line without a page field therefore lands on page 0.
float written(const std::map<std::string, std::string>& fields, const char* key) {
    auto it = fields.find(key);
    return it == fields.end() ? 0.f : std::strtof(it->second.c_str(), nullptr);
}

// A damaged file's nan or inf reads as 0, like a missing field.
float number(const std::map<std::string, std::string>& fields, const char* key) {
    const float value = written(fields, key);
    return std::isfinite(value) ? value : 0.f;
}

// Ids and page numbers; false when the value is negative, too large to convert or nan.
bool readIndex(const std::map<std::string, std::string>& fields, const char* key, float limit, uint32_t& out) {
    const float value = written(fields, key);
    // Comparisons with nan are false, so the negated form rejects it; testing for value < 0 ||
    // value > limit would let it through.
    if (!(value >= 0 && value <= limit)) return false;
    out = uint32_t(value);
    return true;
}

std::unordered_map<std::string, std::unique_ptr<BMFontConfiguration>>& cache() {
    static std::unordered_map<std::string, std::unique_ptr<BMFontConfiguration>> configurations;
    return configurations;
}

}  // namespace

// The pointer stays valid as more fonts are added, because the map holds each configuration by
// unique_ptr. Failures are not cached, so the next call reads the file again.
const BMFontConfiguration* BMFontConfiguration::forFile(const std::string& fntFile) {
    auto& configurations = cache();
    auto it = configurations.find(fntFile);
    if (it != configurations.end()) return it->second.get();
    const std::string text = FileUtils::getInstance().getStringFromFile(fntFile);
    auto configuration = std::make_unique<BMFontConfiguration>();
    const auto slash = fntFile.find_last_of('/');
    // Keeps the slash: "fonts/a.fnt" gives "fonts/", and a bare name gives an empty prefix.
    const std::string folder = slash == std::string::npos ? "" : fntFile.substr(0, slash + 1);
    if (text.empty() || !configuration->parse(text, folder)) return nullptr;
    return configurations.emplace(fntFile, std::move(configuration)).first->second.get();
}

// Destroys every configuration, so pointers from forFile must not be used afterwards.
void BMFontConfiguration::purgeCache() { cache().clear(); }

bool BMFontConfiguration::parse(const std::string& text, const std::string& folder) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        const std::string tag = line.substr(0, space);
        if (space == std::string::npos) continue;
        const auto fields = fieldsOf(line, space + 1);
        if (tag == "info") {
            // The sign is dropped: size=-32 is stored as 32.
            _fontSize = std::abs(number(fields, "size"));
        } else if (tag == "common") {
            _lineHeight = number(fields, "lineHeight");
        } else if (tag == "page") {
            uint32_t id = 0;
            auto file = fields.find("file");
            if (file == fields.end() || !readIndex(fields, "id", kMaxPageId, id)) continue;
            // Pages may come in any order; if id 2 comes first, entries 0 and 1 stay empty until
            // their own lines are read.
            if (_pages.size() <= id) _pages.resize(id + 1);
            _pages[id] = folder + file->second;
        } else if (tag == "char") {
            uint32_t id = 0;
            if (!readIndex(fields, "id", kMaxCodePoint, id)) continue;
            Glyph g;
            g.rect = Rect(number(fields, "x"), number(fields, "y"), number(fields, "width"), number(fields, "height"));
            g.xOffset = number(fields, "xoffset");
            g.yOffset = number(fields, "yoffset");
            g.xAdvance = number(fields, "xadvance");
            uint32_t page = 0;
            g.page = readIndex(fields, "page", kMaxPageId, page) ? int(page) : -1;  // -1: no page, not drawn
            _glyphs[id] = g;
        } else if (tag == "kerning") {
            uint32_t first = 0, second = 0;
            if (readIndex(fields, "first", kMaxCodePoint, first) && readIndex(fields, "second", kMaxCodePoint, second))
                _kernings[{first, second}] = number(fields, "amount");
        }
    }
    return !_glyphs.empty();
}

const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(uint32_t codePoint) const {
    auto it = _glyphs.find(codePoint);
    return it == _glyphs.end() ? nullptr : &it->second;
}

// The order of the pair matters, and a pair the file does not list needs no adjustment.
float BMFontConfiguration::kerning(uint32_t first, uint32_t second) const {
    auto it = _kernings.find({first, second});
    return it == _kernings.end() ? 0.f : it->second;
}

}  // namespace qe
