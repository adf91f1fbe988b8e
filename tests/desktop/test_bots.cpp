#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/Autoplay.h"
#include "desktop/BlocksBot.h"
#include "desktop/Driver.h"
#include "desktop/MakeTenBot.h"
#include "desktop/SlideBot.h"
#include "slide/DragDragTileData.h"

namespace {

// Rows of a grid drawn top row first: '#' filled, '.' empty, ' ' out of play.
GorvanLineGrid lineGrid(char kind, const std::vector<std::string>& rows) {
    const int h = int(rows.size()), w = int(rows.front().size());
    GorvanLineGrid grid(kind, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char c = rows[size_t(h - 1 - y)][size_t(x)];
            grid.setActive(x, y, c != ' ');
            grid.setFilled(x, y, c == '#');
        }
    return grid;
}

TEST(BlocksBot, CountsEmptyCellsWithNoEmptyNeighbourOnEveryBoardKind) {
    struct Case {
        const char* what;
        char kind;
        std::vector<std::string> rows;
        int holes;
    };
    const Case cases[] = {
        {"an empty board has none", 'o', {"...", "...", "..."}, 0},
        {"a walled-in cell", 'o', {"###", "#.#", "###"}, 1},
        {"two empty cells side by side are no holes", 'o', {"####", "#..#", "####"}, 0},
        {"the board's edge walls a cell in too", 'o', {".#", "##"}, 1},
        {"a diagonal gap does not connect square cells", 'o', {".#", "#."}, 2},
        {"a cell out of play is no hole and walls like the edge", 'o', {" .", "##"}, 1},
        // Odd rows stand half a cell to the right: (1, 1) touches (1, 0) and (2, 0) below it.
        {"a hexagon walled by its six neighbours", 'h', {"###", "#.#", "###"}, 1},
        {"a hexagon with a diagonal neighbour open", 'h', {"###", "#.#", "##."}, 0},
        // (2, 1) has an odd sum and points down: its flat edge is at the top, shared with (2, 2),
        // which points up and so shares its own bottom edge with (2, 1).
        {"a triangle pointing down opens upwards", 't', {"##.#", "##.#", "####"}, 0},
        {"a triangle pointing down walled on its three edges", 't', {"####", "##.#", "...."}, 1},
        {"an upward triangle is not open to the cell over its point", 't', {"#.#", "#.#", "###"}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(BlocksBot::isolatedHoles(lineGrid(c.kind, c.rows)), c.holes) << c.what;
}

GorvanNumberGrid numberGrid(const std::vector<std::vector<int>>& rows) {
    const int h = int(rows.size()), w = int(rows.front().size());
    GorvanNumberGrid grid(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (int n = rows[size_t(h - 1 - y)][size_t(x)]) grid.set(x, y, n);
    return grid;
}

TEST(MakeTenBot, ChainsPassAfterPassAndCountsLaterPassesOnceMorePerLine) {
    // Column 0 adds up to ten (3 + 3 + 4, product 36) and clears; only then is the top row
    // 4 + 6 (product 24), which counts twice in the second pass: 36 * 1 + 24 * 2 = 84.
    GorvanNumberGrid grid = numberGrid({{3, 4, 6}, {3, 0, 0}, {4, 0, 0}});
    const MakeTenBot::Chain chain = MakeTenBot::runChain(grid);
    EXPECT_EQ(chain.lines, 2);
    EXPECT_EQ(chain.points, 84);
    EXPECT_FALSE(grid.isFilled(0, 2));
    EXPECT_FALSE(grid.isFilled(2, 2));

    GorvanNumberGrid none = numberGrid({{6, 6}, {1, 1}});
    EXPECT_EQ(MakeTenBot::runChain(none).lines, 0);
}

int height(const DragDragMapData::Grid& grid) {
    for (int row = DragDragMapData::kRows - 1; row >= 0; --row)
        for (DragDragTileData* block : grid[row])
            if (block) return row + 1;
    return 0;
}

TEST(SlideBot, WithNoClearingMoveTakesASlideThatLetsTheStackDown) {
    // Three rows: a four-wide floor, a two-wide block on its left half, one cell on top of that.
    DragDragMapData::Grid grid = {};
    DragDragTileData floor(4, 0), left(2, 1), top(1, 2);
    grid[0][0] = &floor;
    grid[1][0] = &left;
    grid[2][1] = &top;
    const DragDragMapData::Move move = SlideBot::lowestStackMove(grid);
    ASSERT_NE(move.column, move.target);
    ASSERT_EQ(grid[move.row][move.column] != nullptr, true);

    DragDragMapData::Grid after;
    std::memcpy(after, grid, sizeof after);
    after[move.row][move.target] = after[move.row][move.column];
    after[move.row][move.column] = nullptr;
    DragDragMapData trial;
    trial.settleTrial(after);
    EXPECT_EQ(height(after), 2) << "no slide clears a row; the chosen one drops a block";

    DragDragMapData::Grid empty = {};
    const DragDragMapData::Move nothing = SlideBot::lowestStackMove(empty);
    EXPECT_EQ(nothing.column, nothing.target) << "no block, no move";
}

TEST(AutoplayMode, NamesEveryModeAndAllInCatalogueOrder) {
    std::vector<AutoplayMode> modes;
    ASSERT_TRUE(AutoplayMode::parse("all", modes));
    std::string names;
    for (const AutoplayMode& m : modes) names += m.name() + " ";
    EXPECT_EQ(names, "o0 o1 o2 o3 h0 h1 h2 h3 t0 t1 t2 t3 m10 slide ");
    for (const char* bad : {"", "o4", "x0", "m1", "slides", "ALL"}) EXPECT_FALSE(AutoplayMode::parse(bad, modes)) << bad;
}

}  // namespace
