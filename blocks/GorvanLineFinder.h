#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "blocks/GorvanMapCatalog.h"

// A snapshot of a board for line finding: which cells are in play, which hold a tile, which
// tiles are fixed blocks (filled but never cleared) and which are already marked for
// clearing. Cells are indexed column + width * row, row 0 at the bottom.
struct GorvanLineGrid {
    char kind = 'o';
    int width = 0;
    int height = 0;
    std::vector<uint8_t> active, filled, special, marked;

    GorvanLineGrid() = default;
    GorvanLineGrid(char kind, int width, int height);
    // One-liners, in the header: searches and the bot call them for every cell they look at.
    bool inBounds(int column, int row) const {
        return column >= 0 && row >= 0 && column < width && row < height && active[index(column, row)];
    }
    bool isFilled(int column, int row) const { return inBounds(column, row) && filled[index(column, row)]; }
    bool isMarked(int column, int row) const { return inBounds(column, row) && marked[index(column, row)]; }
    bool isSpecial(int column, int row) const { return inBounds(column, row) && special[index(column, row)]; }
    void setActive(int column, int row, bool on) {
        if (column >= 0 && row >= 0 && column < width && row < height) active[index(column, row)] = on;
    }
    void setFilled(int column, int row, bool on) {
        if (inBounds(column, row)) filled[index(column, row)] = on;
    }
    void setSpecial(int column, int row, bool on) {
        if (inBounds(column, row)) special[index(column, row)] = on;
    }
    void setMarked(int column, int row, bool on) {
        if (inBounds(column, row)) marked[index(column, row)] = on;
    }

private:
    int index(int column, int row) const { return column + width * row; }
};

// What one search found: full lines, the cells-in-lines value that scoring multiplies, and
// the cells newly marked for clearing, in the order they were marked.
struct GorvanLineResult {
    int lines = 0;
    int cells = 0;
    std::vector<BoardCell> newlyMarked;
};

// Finds the full lines after a placement and marks their cells. Square boards count full
// columns and rows (crossing cells twice). Hexagonal and triangular boards walk each of the
// six directions from every filled cell whose opposite neighbour is off the board; a walk
// that leaves the board without meeting an empty cell is a full line. The walk's count of
// unmarked cells carries over between one start cell's directions, which scoring relies on.
// The walks of a board shape (their cells, and which walks are the same line) are worked out
// once and kept while the shape stays the same.
class GorvanLineFinder {
public:
    static GorvanLineResult findAndMark(GorvanLineGrid& grid);
    // Points of a placement of `placed` cells that found `result`.
    static int pointsFor(int placed, const GorvanLineResult& result);

private:
    // Its cells are [first, end) of the board's walk cells (column + width * row each), in
    // walking order: all the walks of a board sit side by side, which a search that follows
    // many of them, after other work has pushed them out of the cache, reads much sooner.
    struct Walk {
        int first = 0, end = 0;
        int line = 0;
        // False only when the walk was cut short by the step guard.
        bool leavesBoard = true;
        // No cell twice: a full walk's unmarked cells can be counted from its line's bits.
        bool distinct = true;
    };
    struct Walks {
        char kind = 0;
        int width = 0, height = 0;
        std::vector<uint8_t> active;
        std::vector<Walk> walks;
        std::vector<uint16_t> cells;
        // [first, end) of the walks that start at each cell, in direction order.
        std::vector<std::pair<int, int>> walksFrom;
        int lineCount = 0;
        // Each line's cells as bits (cell index within words of 64), `words` words a line,
        // and the cells its walks start from ([first, end) of lineStarts for each line), each
        // as column * height + row: set as bits, they read back in the walking order.
        int words = 0;
        std::vector<uint64_t> lineBits;
        std::vector<uint16_t> lineStarts;
        std::vector<std::pair<int, int>> lineStartsFrom;
        // Each cell index as a column and row, without a division a mark.
        std::vector<BoardCell> cellAt;
    };
    static const Walks& walksFor(const GorvanLineGrid& grid);
    static GorvanLineResult findSquare(GorvanLineGrid& grid);
    static GorvanLineResult findWalking(GorvanLineGrid& grid);
    static BoardCell neighbour(const GorvanLineGrid& grid, const BoardCell& cell, int direction);
};
