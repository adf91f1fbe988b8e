#include "blocks/GorvanLineFinder.h"

#include <algorithm>
#include <set>

#include "blocks/GorvanGeoHelper.h"

namespace {
constexpr int kDirections = 6;
}

GorvanLineGrid::GorvanLineGrid(char kind_, int width_, int height_)
    : kind(kind_), width(width_), height(height_) {
    const size_t n = size_t(width * height);
    active.assign(n, 1);
    filled.assign(n, 0);
    special.assign(n, 0);
    marked.assign(n, 0);
}

bool GorvanLineGrid::inBounds(int column, int row) const {
    return column >= 0 && row >= 0 && column < width && row < height && active[index(column, row)];
}

bool GorvanLineGrid::isFilled(int column, int row) const {
    return inBounds(column, row) && filled[index(column, row)];
}

bool GorvanLineGrid::isMarked(int column, int row) const {
    return inBounds(column, row) && marked[index(column, row)];
}

bool GorvanLineGrid::isSpecial(int column, int row) const {
    return inBounds(column, row) && special[index(column, row)];
}

void GorvanLineGrid::setActive(int column, int row, bool on) {
    if (column >= 0 && row >= 0 && column < width && row < height) active[index(column, row)] = on;
}

void GorvanLineGrid::setFilled(int column, int row, bool on) {
    if (inBounds(column, row)) filled[index(column, row)] = on;
}

void GorvanLineGrid::setSpecial(int column, int row, bool on) {
    if (inBounds(column, row)) special[index(column, row)] = on;
}

void GorvanLineGrid::setMarked(int column, int row, bool on) {
    if (inBounds(column, row)) marked[index(column, row)] = on;
}

GorvanLineResult GorvanLineFinder::findAndMark(GorvanLineGrid& grid) {
    return grid.kind == 'h' || grid.kind == 't' ? findWalking(grid) : findSquare(grid);
}

int GorvanLineFinder::pointsFor(int placed, const GorvanLineResult& result) {
    return placed + result.lines * result.cells;
}

GorvanLineResult GorvanLineFinder::findSquare(GorvanLineGrid& grid) {
    GorvanLineResult result;
    std::vector<int> fullColumns, fullRows;
    for (int x = 0; x < grid.width; ++x) {
        bool full = true;
        for (int y = 0; y < grid.height && full; ++y) full = grid.isFilled(x, y);
        if (full) fullColumns.push_back(x);
    }
    for (int y = 0; y < grid.height; ++y) {
        bool full = true;
        for (int x = 0; x < grid.width && full; ++x) full = grid.isFilled(x, y);
        if (full) fullRows.push_back(y);
    }
    result.lines = int(fullColumns.size() + fullRows.size());
    result.cells = grid.width * int(fullRows.size()) + grid.height * int(fullColumns.size());

    auto mark = [&](int x, int y) {
        if (grid.isSpecial(x, y) || grid.isMarked(x, y)) return;
        grid.setMarked(x, y, true);
        result.newlyMarked.push_back({x, y});
    };
    for (int x : fullColumns)
        for (int y = 0; y < grid.height; ++y) mark(x, y);
    for (int y : fullRows)
        for (int x = 0; x < grid.width; ++x) mark(x, y);
    return result;
}

BoardCell GorvanLineFinder::neighbour(const GorvanLineGrid& grid, const BoardCell& cell,
                                      int direction) {
    return grid.kind == 'h' ? GorvanGeoHelper::hexNeighbor(cell, direction)
                            : GorvanGeoHelper::triangleNeighbor(cell, direction);
}

GorvanLineResult GorvanLineFinder::findWalking(GorvanLineGrid& grid) {
    GorvanLineResult result;
    // A walk is bounded by the number of cells; guards against a neighbour table that loops.
    const int maxSteps = grid.width * grid.height + 1;
    // A line is its set of cells: walked again from its other end (a fixed block there is
    // never marked, so it can start a walk) it is the same line and counts once.
    std::set<std::vector<int>> found;
    for (int x = 0; x < grid.width; ++x) {
        for (int y = 0; y < grid.height; ++y) {
            if (!grid.isFilled(x, y) || grid.isMarked(x, y)) continue;
            const BoardCell start{x, y};
            int count = 0;
            for (int d = 0; d < kDirections; ++d) {
                const BoardCell before = neighbour(grid, start, (d + 3) % kDirections);
                if (grid.inBounds(before.x, before.y)) continue;

                BoardCell at = start;
                bool full = false;
                for (int steps = 0; steps < maxSteps; ++steps) {
                    if (!grid.inBounds(at.x, at.y)) {
                        full = true;
                        break;
                    }
                    if (!grid.isFilled(at.x, at.y)) break;
                    if (!grid.isMarked(at.x, at.y)) ++count;
                    at = neighbour(grid, at, d);
                }
                if (!full) continue;

                std::vector<int> cells;
                for (BoardCell c = start; grid.inBounds(c.x, c.y); c = neighbour(grid, c, d))
                    cells.push_back(c.x + grid.width * c.y);
                std::sort(cells.begin(), cells.end());
                if (!found.insert(std::move(cells)).second) continue;

                result.cells += count;
                ++result.lines;
                for (BoardCell c = start; grid.inBounds(c.x, c.y); c = neighbour(grid, c, d)) {
                    if (grid.isSpecial(c.x, c.y) || grid.isMarked(c.x, c.y)) continue;
                    grid.setMarked(c.x, c.y, true);
                    result.newlyMarked.push_back(c);
                }
            }
        }
    }
    return result;
}
