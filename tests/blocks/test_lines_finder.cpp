#include <gtest/gtest.h>

#include <initializer_list>

#include "blocks/GorvanLineFinder.h"
#include "blocks/GorvanMapCatalog.h"

namespace {

GorvanLineGrid boardOf(char kind, int width, int height, int type) {
    GorvanLineGrid grid(kind, width, height);
    if (kind != 'o')
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                grid.setActive(x, y, GorvanMapCatalog::activeMask(kind, width, type, x, y));
    return grid;
}

void fillRow(GorvanLineGrid& grid, int row) {
    for (int x = 0; x < grid.width; ++x) grid.setFilled(x, row, true);
}

int markedCount(const GorvanLineGrid& grid) {
    int n = 0;
    for (int x = 0; x < grid.width; ++x)
        for (int y = 0; y < grid.height; ++y) n += grid.isMarked(x, y);
    return n;
}

TEST(LineFinderSquare, OneRowOfTenScoresPlacedPlusTen) {
    GorvanLineGrid grid = boardOf('o', 10, 10, 1);
    fillRow(grid, 0);  // six cells were there, the piece added four
    const GorvanLineResult r = GorvanLineFinder::findAndMark(grid);
    EXPECT_EQ(r.lines, 1);
    EXPECT_EQ(r.cells, 10);
    EXPECT_EQ(GorvanLineFinder::pointsFor(4, r), 14);
    EXPECT_EQ(markedCount(grid), 10);
}

TEST(LineFinderSquare, RowAndColumnCountTheCrossingTwiceButMarkItOnce) {
    GorvanLineGrid grid = boardOf('o', 10, 10, 1);
    fillRow(grid, 0);
    for (int y = 0; y < 10; ++y) grid.setFilled(0, y, true);
    const GorvanLineResult r = GorvanLineFinder::findAndMark(grid);
    EXPECT_EQ(r.lines, 2);
    EXPECT_EQ(r.cells, 20);
    EXPECT_EQ(GorvanLineFinder::pointsFor(4, r), 44);
    EXPECT_EQ(r.newlyMarked.size(), 19u);
}

TEST(LineFinderSquare, NothingFullScoresTheCellsAndMarksNothing) {
    GorvanLineGrid grid = boardOf('o', 8, 8, 0);
    for (int x = 0; x < 7; ++x) grid.setFilled(x, 3, true);
    const GorvanLineResult r = GorvanLineFinder::findAndMark(grid);
    EXPECT_EQ(r.lines, 0);
    EXPECT_EQ(GorvanLineFinder::pointsFor(3, r), 3);
    EXPECT_EQ(markedCount(grid), 0);
}

// Every column and row of square-celled boards, one of them not square: the line alone is
// full and marks just its own cells; without any one of its cells, the end ones included,
// nothing is found.
TEST(LineFinderSquare, ALineNeedsEveryOneOfItsCells) {
    const struct {
        int width, height;
    } boards[] = {{8, 8}, {10, 10}, {6, 9}};
    for (const auto& b : boards) {
        for (bool column : {true, false}) {
            const int lines = column ? b.width : b.height;
            const int length = column ? b.height : b.width;
            for (int line = 0; line < lines; ++line) {
                SCOPED_TRACE(testing::Message() << b.width << "x" << b.height << (column ? " column " : " row ") << line);
                auto cellAt = [&](int i) { return column ? BoardCell{line, i} : BoardCell{i, line}; };
                for (int gap = -1; gap < length; ++gap) {
                    GorvanLineGrid grid('o', b.width, b.height);
                    for (int i = 0; i < length; ++i)
                        if (i != gap) grid.setFilled(cellAt(i).x, cellAt(i).y, true);
                    const GorvanLineResult r = GorvanLineFinder::findAndMark(grid);
                    if (gap >= 0) {
                        EXPECT_EQ(r.lines, 0) << "gap at " << gap;
                        EXPECT_EQ(markedCount(grid), 0) << "gap at " << gap;
                        continue;
                    }
                    EXPECT_EQ(r.lines, 1);
                    EXPECT_EQ(r.cells, length);
                    EXPECT_EQ(markedCount(grid), length);
                    for (int i = 0; i < length; ++i) EXPECT_TRUE(grid.isMarked(cellAt(i).x, cellAt(i).y)) << i;
                }
            }
        }
    }
}

TEST(LineFinderSquare, FixedBlocksCompleteALineButAreNeverMarked) {
    GorvanLineGrid grid = boardOf('o', 10, 10, 2);
    fillRow(grid, 0);
    for (int x : {0, 1, 8, 9}) grid.setSpecial(x, 0, true);
    const GorvanLineResult r = GorvanLineFinder::findAndMark(grid);
    EXPECT_EQ(r.lines, 1);
    EXPECT_EQ(r.cells, 10);
    EXPECT_EQ(r.newlyMarked.size(), 6u);
    EXPECT_FALSE(grid.isMarked(0, 0));
    EXPECT_TRUE(grid.isMarked(2, 0));
}

TEST(LineFinderWalking, HexagonalRowInsideTheMask) {
    GorvanLineGrid grid = boardOf('h', 9, 9, 0);
    fillRow(grid, 4);  // all nine cells of the middle row are in play
    const GorvanLineResult r = GorvanLineFinder::findAndMark(grid);
    EXPECT_EQ(r.lines, 1);
    EXPECT_EQ(r.cells, 9);
    EXPECT_EQ(markedCount(grid), 9);
}

TEST(LineFinderWalking, HexagonalRowWithAGapIsNotFull) {
    GorvanLineGrid grid = boardOf('h', 9, 9, 0);
    fillRow(grid, 4);
    grid.setFilled(4, 4, false);
    EXPECT_EQ(GorvanLineFinder::findAndMark(grid).lines, 0);
}

TEST(LineFinderWalking, HexagonalDiagonalLine) {
    // From (2, 0) in direction 5 the line climbs the right-leaning diagonal to the top edge.
    GorvanLineGrid grid = boardOf('h', 9, 9, 0);
    std::vector<BoardCell> line;
    for (BoardCell c{2, 0}; grid.inBounds(c.x, c.y);
         c = c.y % 2 ? BoardCell{c.x + 1, c.y + 1} : BoardCell{c.x, c.y + 1}) {
        grid.setFilled(c.x, c.y, true);
        line.push_back(c);
    }
    const GorvanLineResult r = GorvanLineFinder::findAndMark(grid);
    EXPECT_EQ(r.lines, 1);
    // (2, 0) also starts lines in directions 0 and 4; their short walks count the start cell
    // twice before direction 5 finds the full line, and the count carries over.
    EXPECT_EQ(r.cells, int(line.size()) + 2);
    EXPECT_EQ(r.newlyMarked.size(), line.size());
    for (const BoardCell& c : line) EXPECT_TRUE(grid.isMarked(c.x, c.y));
}

TEST(LineFinderWalking, TriangularRowAndAlreadyMarkedCells) {
    GorvanLineGrid grid = boardOf('t', 16, 8, 0);
    fillRow(grid, 4);  // columns 0-14 are in play on row 4
    grid.setMarked(3, 4, true);
    const GorvanLineResult r = GorvanLineFinder::findAndMark(grid);
    EXPECT_EQ(r.lines, 1);
    // 14 unmarked cells, plus the start cell counted once more by its walk in direction 0.
    EXPECT_EQ(r.cells, 15);
    EXPECT_EQ(r.newlyMarked.size(), 14u);
}

TEST(LineFinderWalking, TriangularTwoRowsAreTwoLines) {
    GorvanLineGrid grid = boardOf('t', 20, 10, 1);
    fillRow(grid, 4);
    fillRow(grid, 5);
    const GorvanLineResult r = GorvanLineFinder::findAndMark(grid);
    EXPECT_EQ(r.lines, 2);
    // 19 cells in play on each row; the first row's start cell adds the 3 of its walk in
    // direction 4, the second row's start cell 1 for its walk in direction 0.
    EXPECT_EQ(r.cells, 19 + 3 + 19 + 1);
    EXPECT_EQ(r.newlyMarked.size(), 38u);
}

// A fixed block at the far end of a line is never marked, so the walk may start from it
// back along the line it ends; that is the same line, counted once.
TEST(LineFinderWalking, AFixedBlockAtALinesEndCountsTheLineOnce) {
    for (int blockColumn : {0, 14}) {
        SCOPED_TRACE(blockColumn);
        GorvanLineGrid grid = boardOf('t', 16, 8, 0);
        fillRow(grid, 4);
        grid.setSpecial(blockColumn, 4, true);
        const GorvanLineResult r = GorvanLineFinder::findAndMark(grid);
        EXPECT_EQ(r.lines, 1);
        EXPECT_EQ(r.newlyMarked.size(), 14u);
        EXPECT_FALSE(grid.isMarked(blockColumn, 4));
    }
}

}  // namespace
