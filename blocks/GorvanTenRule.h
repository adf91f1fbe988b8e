#pragma once

#include <vector>

#include "blocks/GorvanMapCatalog.h"

// A snapshot of a Make 10 board: which cells hold a tile, the tile's number and whether it
// is already marked for clearing. Cells are indexed column + width * row, row 0 at the bottom.
struct GorvanNumberGrid {
    int width = 0;
    int height = 0;
    std::vector<int> number;
    std::vector<unsigned char> filled, marked;

    GorvanNumberGrid() = default;
    GorvanNumberGrid(int width, int height);
    void set(int column, int row, int value, bool isMarked = false);
    bool isFilled(int column, int row) const { return filled[index(column, row)] != 0; }
    bool isMarked(int column, int row) const { return marked[index(column, row)] != 0; }
    int numberAt(int column, int row) const { return number[index(column, row)]; }

private:
    int index(int column, int row) const { return column + width * row; }
};

// One pass of a Make 10 chain: the lines that add up to ten, the sum of their products and
// the cells newly marked for clearing, in the order they were marked.
struct GorvanTenPass {
    int lines = 0;
    int points = 0;
    std::vector<BoardCell> newlyMarked;
};

// The rule of ten. A line (column or row) counts when the numbers of all its filled cells
// add up to exactly ten; columns are tried before rows. A line's product multiplies only the
// cells it marks itself, so a cell shared with an earlier line counts there alone; numbers
// below 2 count as 1.
class GorvanTenRule {
public:
    static constexpr int kTarget = 10;

    static GorvanTenPass findAndMark(GorvanNumberGrid& grid);
    // Sums of one column or row; marked cells count only when asked to.
    static int columnSum(const GorvanNumberGrid& grid, int column, bool countMarked);
    static int rowSum(const GorvanNumberGrid& grid, int row, bool countMarked);
    // True when every column and every row, all cells counted, adds up to more than ten.
    static bool everyLineAboveTarget(const GorvanNumberGrid& grid);
};
