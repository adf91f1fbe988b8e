/*
 * Checks the fixed tables behind the boards, the masks of cells in play and the lists of blocked
 * cells, without building a map or a scene. Instead of repeating the tables it tests their
 * geometry: distance from a centre, mirror symmetry, row lengths and neighbours. The helpers
 * active() and hexDistance() supply the independent answer that the catalogue is compared with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "blocks/GorvanGeoHelper.h"
#include "blocks/GorvanMapCatalog.h"

namespace {

struct Board {
    char kind;
    int type;
    int width;
    int height;
};

// The arcade boards: square 8x8 and 10x10, hexagonal 9x9, 11x11, 8x11, triangular 16x8, 20x10.
const Board kBoards[] = {
    {'o', 0, 8, 8},  {'o', 1, 10, 10}, {'o', 2, 10, 10}, {'o', 3, 10, 10},
    {'h', 0, 9, 9},  {'h', 1, 11, 11}, {'h', 2, 11, 11}, {'h', 3, 8, 11},
    {'t', 0, 16, 8}, {'t', 1, 20, 10}, {'t', 2, 20, 10}, {'t', 3, 20, 10},
};

// The catalogue's mask is false for square boards, so their bounds are tested here directly. For
// the other kinds the mask itself must answer false outside the grid, since callers pass mirrored
// and neighbouring cells that can be negative.
bool active(const Board& b, int x, int y) {
    if (b.kind == 'o') return x >= 0 && y >= 0 && x < b.width && y < b.height;
    return GorvanMapCatalog::activeMask(b.kind, b.width, b.type, x, y);
}

// Turns offset columns, where odd rows sit half a cell right, into slanted axes on which distance
// is half the sum of the three differences. From (3,0) to (5,5) both slanted columns are 3, giving
// (0 + 5 + 5) / 2 = 5, just inside radius 5. From (2,0) it is (1 + 5 + 6) / 2 = 6, outside.
int hexDistance(BoardCell a, BoardCell b) {
    const int aq = a.x - (a.y - (a.y & 1)) / 2, bq = b.x - (b.y - (b.y & 1)) / 2;
    const int dq = aq - bq, dr = a.y - b.y;
    return (std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2;
}

}  // namespace

TEST(GorvanMapCatalog, HexagonalMasksAreHexagonsAroundTheCentre) {
    const std::pair<int, int> boards[] = {{9, 4}, {11, 5}};  // width, radius
    for (auto [width, radius] : boards) {
        const BoardCell centre{radius, radius};
        // Starts at -1 and ends at width, so one ring of cells around the grid is checked as well.
        for (int y = -1; y <= width; ++y)
            for (int x = -1; x <= width; ++x) {
                const bool inside =
                    x >= 0 && y >= 0 && x < width && y < width && hexDistance({x, y}, centre) <= radius;
                EXPECT_EQ(GorvanMapCatalog::activeMask('h', width, 0, x, y), inside)
                    << width << ": " << x << "," << y;
            }
    }
}

TEST(GorvanMapCatalog, HourglassAndTriangularMasksAreSymmetric) {
    // The 8 x 11 board mirrors about its middle row; triangle boards about their middle
    // column (10 x 20 around column 10, 8 x 16 around column 7) and, upside down, rows.
    int count = 0;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 8; ++x) {
            count += GorvanMapCatalog::activeMask('h', 8, 3, x, y);
            EXPECT_EQ(GorvanMapCatalog::activeMask('h', 8, 3, x, y),
                      GorvanMapCatalog::activeMask('h', 8, 3, x, 10 - y));
        }
    EXPECT_EQ(count, 6 + 7 + 8 + 7 + 6 + 5 + 6 + 7 + 8 + 7 + 6);
    // Mirroring is x to 2 * axis - x. On the 16-wide board column 15 maps to -1 and on the 20-wide
    // one column 0 maps to 20, so both columns must be empty.
    const Board tri[] = {{'t', 0, 16, 8}, {'t', 2, 20, 10}};
    const int axis[] = {7, 10};
    for (int i = 0; i < 2; ++i) {
        const Board& b = tri[i];
        int rowCells[24] = {};
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const bool on = active(b, x, y);
                rowCells[y] += on;
                EXPECT_EQ(on, active(b, 2 * axis[i] - x, y)) << x << "," << y;
                EXPECT_EQ(on, active(b, x, b.height - 1 - y)) << x << "," << y;
            }
        // Each row grows by one triangle at each end towards the middle.
        for (int y = 1; y < b.height / 2; ++y) EXPECT_EQ(rowCells[y], rowCells[y - 1] + 2);
    }
    EXPECT_FALSE(GorvanMapCatalog::activeMask('h', 10, 0, 5, 5));
    EXPECT_FALSE(GorvanMapCatalog::activeMask('t', 20, 4, 10, 5));
    // Unknown widths and types give false, and so does a square board, which has no mask.
    EXPECT_FALSE(GorvanMapCatalog::activeMask('o', 8, 0, 1, 1));
    EXPECT_TRUE(GorvanMapCatalog::activeMask('t', 20, 3, 10, 5));
}

TEST(GorvanMapCatalog, BlockedCellsAreDistinctActiveAndSymmetric) {
    // One count for each entry of kBoards, in the same order; a change to one list needs the same
    // change in the other.
    const int counts[] = {0, 0, 16, 24, 0, 0, 7, 0, 0, 0, 20, 30};
    for (int i = 0; i < 12; ++i) {
        const Board& b = kBoards[i];
        SCOPED_TRACE(testing::Message() << b.kind << " type " << b.type);
        const auto cells = GorvanMapCatalog::blockedCells(b.kind, b.type, b.width, b.height);
        EXPECT_EQ(int(cells.size()), counts[i]);
        std::set<std::pair<int, int>> seen;
        for (const BoardCell& c : cells) {
            EXPECT_TRUE(active(b, c.x, c.y)) << c.x << "," << c.y;
            // insert() reports false for a cell already in the set, which is how a duplicate is
            // caught.
            EXPECT_TRUE(seen.insert({c.x, c.y}).second) << c.x << "," << c.y;
        }
        // Every blocked board is symmetric left to right.
        const int mirrorSum = b.kind == 't' ? 20 : b.width - 1;
        // A constant column sum does not describe a hexagon mirror, because odd rows are shifted.
        // Around (5,5) the side neighbours 4 and 6 add up to 10, but the two in row 4, columns 5
        // and 6, add up to 11.
        if (b.kind == 'h') continue;
        for (const BoardCell& c : cells) EXPECT_TRUE(seen.count({mirrorSum - c.x, c.y})) << c.x << "," << c.y;
    }
}

TEST(GorvanMapCatalog, HexagonalBlockIsACellAndItsSixNeighbours) {
    const auto cells = GorvanMapCatalog::blockedCells('h', 2, 11, 11);
    std::vector<BoardCell> expected = {{5, 5}};
    for (int d = 0; d < 6; ++d) expected.push_back(GorvanGeoHelper::hexNeighbor({5, 5}, d));
    // Finding these seven cells is enough for an exact match, since the test above fixes the count
    // for this board at seven.
    for (const BoardCell& c : expected) EXPECT_NE(std::find(cells.begin(), cells.end(), c), cells.end());
}

TEST(GorvanMapCatalog, TriangularRingTouchesTheMaskEdge) {
    // Every blocked triangle of the ring board has a neighbour outside the board.
    const Board b = kBoards[11];
    for (const BoardCell& c : GorvanMapCatalog::blockedCells('t', 3, 20, 10)) {
        bool edge = false;
        for (int d = 0; d < 6; ++d) {
            BoardCell n = GorvanGeoHelper::triangleNeighbor(c, d);
            edge = edge || !active(b, n.x, n.y);
        }
        EXPECT_TRUE(edge) << c.x << "," << c.y;
    }
}
