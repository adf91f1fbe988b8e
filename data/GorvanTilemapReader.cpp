/*
 * Builds a piece set in two passes. While the parser runs, startElement and readTile write the
 * kind and the plain rates into the set that filling_ points to; once the file has ended well,
 * tilemapFromFile turns the rates into running sums. The kind has to be known before a tile is
 * read, because piece names are looked up per kind.
 */
#include "data/GorvanTilemapReader.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/runtime/SAXParser.h"

namespace {

struct TypeName {
    const char* name;
    int code;
};

constexpr TypeName kSquareTypes[] = {
    {"DOT", 1},       {"LINE_2", 2},        {"LINE_3", 3},   {"LINE_4", 4},       {"LINE_5", 5},
    {"CORNOR_SMALL", 6}, {"L", 7},          {"Z_LARGE", 8},  {"Z_SMALL", 9},      {"T_SMALL", 10},
    {"QUAD_2x2", 11}, {"QUAD_3x3", 12},     {"CORNOR_LARGE", 13}, {"T_LARGE", 14}, {"TRIANGLE", 15},
};
constexpr TypeName kHexTypes[] = {
    {"DOT", 1}, {"LINE_2", 2}, {"LINE_3", 3},     {"LINE_4", 4},     {"TRI_SMALL", 5},
    {"P", 6},   {"X", 7},      {"CURVE", 8},      {"S", 9},          {"DIA_SMALL", 10},
    {"DIA_LARGE", 11}, {"TENT", 12}, {"TRI_LARGE", 13}, {"Y", 14},   {"TABLE", 15},
};
// A code has a meaning only together with its kind: DIA_LARGE is 13 here but 11 on the hexagonal
// board. Code 6 has no triangular piece.
constexpr TypeName kTriangleTypes[] = {
    {"DOT", 1}, {"LINE_2", 2}, {"LINE_3", 3},     {"LINE_4", 4}, {"LINE_5", 5},
    {"L", 7},   {"C", 8},      {"S", 9},          {"DIA_SMALL", 10}, {"BALL", 11},
    {"TENT", 12}, {"DIA_LARGE", 13}, {"CROWN", 14}, {"TRI", 15},
};

template <size_t N>
int lookUp(const TypeName (&table)[N], const char* name) {
    for (const TypeName& entry : table)
        if (std::strcmp(entry.name, name) == 0) return entry.code;
    // No table uses code 0, so it can stand for an unknown name.
    return 0;
}

// atoi's reading, without its undefined behaviour past the int range. A weight
// cannot be negative: a negative rate counts as 0, so the running sums only grow.
int readRate(const char* text) {
    // Text without a leading number gives 0, and strtol itself stops at the ends of long.
    long value = std::strtol(text, nullptr, 10);
    if (value < 0) return 0;
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace

int GorvanTilemapReader::typeCodeFor(char kind, const char* name) {
    switch (kind) {
        case 'o': return lookUp(kSquareTypes, name);
        case 'h': return lookUp(kHexTypes, name);
        case 't': return lookUp(kTriangleTypes, name);
        default: return 0;
    }
}

std::unique_ptr<GorvanTilemap> GorvanTilemapReader::tilemapFromFile(const std::string& fileName) {
    auto tilemap = std::make_unique<GorvanTilemap>();
    filling_ = tilemap.get();
    bool ok = parseXMLFile(fileName);
    filling_ = nullptr;
    // A set filled halfway by a malformed file is dropped here.
    if (!ok) return nullptr;

    // Rates become running sums; the sum saturates rather than overflow.
    std::int64_t sum = 0;
    // Rates 3, 0 and 5 for codes 1 to 3 become 3, 3 and 8: a code with rate 0 adds no width to the
    // range, and neither does one the file leaves out.
    for (int j = 1; j < GorvanTilemap::kTypeCount; ++j) {
        sum += tilemap->weight[j];
        if (sum > INT_MAX) sum = INT_MAX;
        tilemap->weight[j] = static_cast<int>(sum);
    }
    tilemap->weight[0] = 0;
    tilemap->total = tilemap->weight[GorvanTilemap::kTypeCount - 1];
    return tilemap;
}

bool GorvanTilemapReader::parseXMLFile(const std::string& fileName) {
    qe::SAXParser parser;
    if (!parser.init("UTF-8")) return false;
    parser.setDelegator(this);
    return parser.parse(fileName);
}

void GorvanTilemapReader::startElement(void*, const char* name, const char** atts) {
    // filling_ is set only during tilemapFromFile, so parseXMLFile called on its own stores
    // nothing.
    if (!filling_ || !atts || !atts[0]) return;
    if (std::strcmp(name, "tileset") == 0) {
        for (int i = 0; atts[i]; i += 2)
            if (std::strcmp(atts[i], "type") == 0) filling_->kind = atts[i + 1][0];
    } else if (std::strcmp(name, "tile") == 0) {
        readTile(atts);
    }
}

void GorvanTilemapReader::readTile(const char** atts) {
    const char* id = nullptr;
    int rate = 0;
    char group = 0;
    char blacklist = 0;
    for (int i = 0; atts[i]; i += 2) {
        const char* key = atts[i];
        const char* value = atts[i + 1];
        if (std::strcmp(key, "id") == 0) id = value;
        else if (std::strcmp(key, "rate") == 0) rate = readRate(value);
        else if (std::strcmp(key, "group") == 0) group = value[0];
        else if (std::strcmp(key, "blacklist") == 0) blacklist = value[0];
    }
    // Looked up after the loop, so the order of a tile's attributes does not matter. Before a
    // tileset the kind is 0, which matches no table.
    int code = id ? typeCodeFor(filling_->kind, id) : 0;
    if (code == 0) return;
    filling_->enabled[code] = true;
    // Assigned, not added: a second tile with the same id replaces the first one's rate and
    // letters.
    filling_->weight[code] = rate;
    filling_->group[code] = group;
    filling_->blacklist[code] = blacklist;
}
