/*
 * Answers two questions about the fixed board shapes: whether a cell is in play and which cells
 * start blocked. Cell tests choose a text mask by kind plus width or type and look for '#';
 * blocked cells come from a mirrored corner pattern or a ready list.
 */
#include "blocks/GorvanMapCatalog.h"

#include <cstring>
#include <iterator>

namespace {

#include "blocks/GorvanMapCatalogData.inc"

struct Mask {
    const char* const* rows;
    int height;
};

// Hexagonal boards ignore type and triangular ones ignore width. A pair without a mask gives null
// rows, which activeMask turns into "not in play"; square boards end up there too.
Mask maskFor(char kind, int width, int type) {
    if (kind == 'h') {
        if (width == 9) return {kHexagonalMask9, int(std::size(kHexagonalMask9))};
        if (width == 11) return {kHexagonalMask11, int(std::size(kHexagonalMask11))};
        if (width == 8) return {kHexagonalMask8, int(std::size(kHexagonalMask8))};
    } else if (kind == 't') {
        if (type == 0) return {kTriangularMask0, int(std::size(kTriangularMask0))};
        if (type >= 1 && type <= 3) return {kTriangularMask1, int(std::size(kTriangularMask1))};
    }
    return {nullptr, 0};
}

// Puts the corner shape into all four corners of a width x height board.
std::vector<BoardCell> inEveryCorner(std::initializer_list<BoardCell> corner, int width, int height) {
    // Mirrors each corner cell: on a 10 x 10 board (1, 0) yields (1, 0), (8, 0), (1, 9) and (8,
    // 9). Duplicates stay in if the corners of a small board overlap.
    std::vector<BoardCell> cells;
    for (const BoardCell& c : corner) cells.push_back(c);
    for (const BoardCell& c : corner) cells.push_back({width - 1 - c.x, c.y});
    for (const BoardCell& c : corner) cells.push_back({c.x, height - 1 - c.y});
    for (const BoardCell& c : corner) cells.push_back({width - 1 - c.x, height - 1 - c.y});
    return cells;
}

template <std::size_t N>
std::vector<BoardCell> listOf(const BoardCell (&cells)[N]) {
    return std::vector<BoardCell>(std::begin(cells), std::end(cells));
}

}  // namespace

bool GorvanMapCatalog::activeMask(char kind, int width, int type, int column, int row) {
    const Mask mask = maskFor(kind, width, type);
    if (!mask.rows || row < 0 || row >= mask.height || column < 0) return false;
    const char* line = mask.rows[row];
    // Mask rows may be shorter than the board, and columns past a row's end are out of play.
    return column < int(std::strlen(line)) && line[column] == '#';
}

std::vector<BoardCell> GorvanMapCatalog::blockedCells(char kind, int type, int width, int height) {
    if (kind == 'o' && type == 2) return inEveryCorner({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, width, height);
    if (kind == 'o' && type == 3)
        return inEveryCorner({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}}, width, height);
    if (kind == 'h' && type == 2) return listOf(kBlockedHexagonalType2);
    if (kind == 't' && type == 2) return listOf(kBlockedTriangularType2);
    if (kind == 't' && type == 3) return listOf(kBlockedTriangularType3);
    return {};
}
