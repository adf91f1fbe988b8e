#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "blocks/GorvanTenRule.h"

namespace {

struct Numbered {
    int x, y, n;
};

GorvanNumberGrid gridOf(const std::vector<Numbered>& cells) {
    GorvanNumberGrid grid(6, 6);
    for (const Numbered& c : cells) grid.set(c.x, c.y, c.n);
    return grid;
}

TEST(TenRule, ARowOfTwoTwoThreeTwoOneClearsWithProductTwentyFour) {
    GorvanNumberGrid grid = gridOf({{0, 2, 2}, {1, 2, 2}, {2, 2, 3}, {4, 2, 2}, {5, 2, 1}});
    const GorvanTenPass pass = GorvanTenRule::findAndMark(grid);
    EXPECT_EQ(pass.lines, 1);
    EXPECT_EQ(pass.points, 24);
    EXPECT_EQ(pass.newlyMarked.size(), 5u);
    EXPECT_TRUE(grid.isMarked(5, 2));
    EXPECT_FALSE(grid.isFilled(3, 2));  // a gap does not stop a line from adding up
}

TEST(TenRule, LinesThatMissTenStay) {
    const struct {
        const char* name;
        std::vector<Numbered> cells;
    } cases[] = {
        {"eleven", {{0, 0, 5}, {1, 0, 6}}},
        {"nine", {{0, 0, 4}, {1, 0, 5}}},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GorvanNumberGrid grid = gridOf(c.cells);
        const GorvanTenPass pass = GorvanTenRule::findAndMark(grid);
        EXPECT_EQ(pass.lines, 0);
        EXPECT_TRUE(pass.newlyMarked.empty());
    }
}

// Column 2 (found first) and row 1 cross at (2, 1): its 4 is in the column's product only;
// numbers below 2 count as 1.
TEST(TenRule, ACellSharedByTwoLinesCountsInTheFirstProductOnly) {
    GorvanNumberGrid grid = gridOf({{2, 0, 3}, {2, 1, 4}, {2, 3, 3}, {0, 1, 5}, {4, 1, 1}});
    const GorvanTenPass pass = GorvanTenRule::findAndMark(grid);
    EXPECT_EQ(pass.lines, 2);
    EXPECT_EQ(pass.points, 3 * 4 * 3 + 5 * 1);
    EXPECT_EQ(pass.newlyMarked.size(), 5u);
}

// Columns 0 and 1 (4 + 6 each) take every cell of rows 0 and 1 (ten each too) first: the rows
// still count as lines, each with the product of no new cell, 1.
TEST(TenRule, ALineWhoseCellsEarlierLinesTookStillCountsWithProductOne) {
    GorvanNumberGrid grid = gridOf({{0, 0, 4}, {0, 1, 6}, {1, 0, 6}, {1, 1, 4}});
    const GorvanTenPass pass = GorvanTenRule::findAndMark(grid);
    EXPECT_EQ(pass.lines, 2 + 2);
    EXPECT_EQ(pass.points, 24 + 24 + 1 + 1);
    EXPECT_EQ(pass.newlyMarked.size(), 4u);
}

TEST(TenRule, ClearingBringsACrossingLineDownToTenForTheNextPass) {
    GorvanNumberGrid grid = gridOf({{0, 0, 2}, {1, 0, 2}, {2, 0, 3}, {3, 0, 2}, {4, 0, 1}, {4, 1, 4}, {4, 2, 6}});
    EXPECT_EQ(GorvanTenRule::columnSum(grid, 4, true), 11);
    GorvanTenPass first = GorvanTenRule::findAndMark(grid);
    EXPECT_EQ(first.lines, 1);
    EXPECT_EQ(GorvanTenRule::columnSum(grid, 4, false), 10);

    // The scene empties the marked cells before the next pass.
    GorvanNumberGrid after = gridOf({{4, 1, 4}, {4, 2, 6}});
    const GorvanTenPass second = GorvanTenRule::findAndMark(after);
    EXPECT_EQ(second.lines, 1);
    EXPECT_EQ(second.points, 24);
}

TEST(TenRule, EveryLineAboveTenNeedsEveryColumnAndRow) {
    std::vector<Numbered> threes;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            if (x + y > 0) threes.push_back({x, y, 3});
    EXPECT_TRUE(GorvanTenRule::everyLineAboveTarget(gridOf(threes)));
    threes.erase(threes.begin(), threes.begin() + 3);  // column 0 keeps rows 4 and 5 only
    EXPECT_FALSE(GorvanTenRule::everyLineAboveTarget(gridOf(threes)));
}

// A board of threes (every line 18) with one column or row, at either edge or inside, put
// at ten or eleven, with and without gaps; the crossing lines stay above ten. Ten on any one
// line keeps the game going, eleven on it ends it.
TEST(TenRule, TheEndNeedsEveryColumnAndEveryRowAboveTen) {
    const struct {
        std::vector<int> line;  // 0 is an empty cell
        bool ends;
    } lines[] = {
        {{2, 2, 2, 2, 1, 1}, false},
        {{2, 2, 2, 2, 2, 1}, true},
        {{5, 0, 0, 0, 0, 5}, false},
        {{0, 5, 0, 6, 0, 0}, true},
        {{1, 1, 1, 1, 1, 1}, false},
    };
    for (bool column : {true, false})
        for (int index = 0; index < 6; ++index)
            for (const auto& l : lines) {
                GorvanNumberGrid grid(6, 6);
                for (int x = 0; x < 6; ++x)
                    for (int y = 0; y < 6; ++y) {
                        const int at = column ? y : x;
                        const bool onLine = (column ? x : y) == index;
                        const int n = onLine ? l.line[size_t(at)] : 3;
                        if (n > 0) grid.set(x, y, n, onLine && at == 0);  // marked cells count too
                    }
                EXPECT_EQ(GorvanTenRule::everyLineAboveTarget(grid), l.ends)
                    << (column ? "column " : "row ") << index << " sums " << l.line[0] << l.line[1] << l.line[2]
                    << l.line[3] << l.line[4] << l.line[5];
            }
}

// Random boards around the edge of the rule against plain sums of every column and row.
TEST(TenRule, TheEndAgreesWithPlainLineSumsOnRandomBoards) {
    std::mt19937 random(2024);
    int ended = 0;
    for (int n = 0; n < 4000; ++n) {
        int cells[6][6] = {};  // [column][row], 0 empty
        GorvanNumberGrid grid(6, 6);
        const int filledPercent = 60 + n % 41;
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 6; ++y)
                if (int(random() % 100) < filledPercent) {
                    cells[x][y] = 1 + int(random() % 4);
                    grid.set(x, y, cells[x][y], random() % 8 == 0);
                }
        bool want = true;
        for (int i = 0; i < 6; ++i) {
            int column = 0, row = 0;
            for (int j = 0; j < 6; ++j) {
                column += cells[i][j];
                row += cells[j][i];
            }
            want = want && column > 10 && row > 10;
        }
        ASSERT_EQ(GorvanTenRule::everyLineAboveTarget(grid), want) << "board " << n;
        ended += want;
    }
    EXPECT_GT(ended, 200);
    EXPECT_LT(ended, 3800);
}

}  // namespace
