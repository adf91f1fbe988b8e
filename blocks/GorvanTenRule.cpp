/*
 * Finds the lines of a number grid that add up to ten, marks their cells and scores them. It works
 * on a snapshot, so nothing on screen changes here: the caller fills the grid with set, passes it
 * to findAndMark and acts on the returned pass. The marks stay in the grid, and the sum functions
 * can count or leave out marked cells.
 */
#include "blocks/GorvanTenRule.h"

#include <algorithm>

// A negative product of the sizes gives empty vectors instead of a huge allocation.
GorvanNumberGrid::GorvanNumberGrid(int width_, int height_) : width(width_), height(height_) {
    const size_t n = size_t(std::max(0, width * height));
    number.assign(n, 0);
    filled.assign(n, 0);
    marked.assign(n, 0);
}

// Cells outside the grid are ignored here, but the reading functions do no such check and need
// valid coordinates.
void GorvanNumberGrid::set(int column, int row, int value, bool isMarked) {
    if (column < 0 || row < 0 || column >= width || row >= height) return;
    number[index(column, row)] = value;
    filled[index(column, row)] = 1;
    marked[index(column, row)] = isMarked;
}

int GorvanTenRule::columnSum(const GorvanNumberGrid& grid, int column, bool countMarked) {
    int sum = 0;
    for (int y = 0; y < grid.height; ++y)
        if (grid.isFilled(column, y) && (countMarked || !grid.isMarked(column, y))) sum += grid.numberAt(column, y);
    return sum;
}

int GorvanTenRule::rowSum(const GorvanNumberGrid& grid, int row, bool countMarked) {
    int sum = 0;
    for (int x = 0; x < grid.width; ++x)
        if (grid.isFilled(x, row) && (countMarked || !grid.isMarked(x, row))) sum += grid.numberAt(x, row);
    return sum;
}

// One line at ten or below is enough for false, and an empty line sums to 0.
bool GorvanTenRule::everyLineAboveTarget(const GorvanNumberGrid& grid) {
    for (int x = 0; x < grid.width; ++x)
        if (columnSum(grid, x, true) <= kTarget) return false;
    for (int y = 0; y < grid.height; ++y)
        if (rowSum(grid, y, true) <= kTarget) return false;
    return true;
}

GorvanTenPass GorvanTenRule::findAndMark(GorvanNumberGrid& grid) {
    GorvanTenPass pass;
    // Suppose a column holds 5, 3 and 2, and a row shares the 5 and adds 4 and 1. The column
    // scores 30, the row only 4 x 1 = 4, and the pass 34.
    auto takeLine = [&](auto cellAt, int length) {
        int product = 1;
        for (int i = 0; i < length; ++i) {
            const BoardCell c = cellAt(i);
            if (!grid.isFilled(c.x, c.y) || grid.isMarked(c.x, c.y)) continue;
            grid.marked[size_t(c.x + grid.width * c.y)] = 1;
            pass.newlyMarked.push_back(c);
            product *= std::max(1, grid.numberAt(c.x, c.y));
        }
        // A line whose cells were all marked before still counts and adds the starting product of
        // 1.
        ++pass.lines;
        pass.points += product;
    };
    // The sums are taken before this pass marks anything: marked cells still count.
    std::vector<int> columns, rows;
    for (int x = 0; x < grid.width; ++x)
        if (columnSum(grid, x, true) == kTarget) columns.push_back(x);
    for (int y = 0; y < grid.height; ++y)
        if (rowSum(grid, y, true) == kTarget) rows.push_back(y);
    for (int x : columns) takeLine([x](int i) { return BoardCell{x, i}; }, grid.height);
    for (int y : rows) takeLine([y](int i) { return BoardCell{i, y}; }, grid.width);
    return pass;
}
