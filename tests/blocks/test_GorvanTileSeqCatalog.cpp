/*
 * Checks the shape tables as geometry, without building a piece. Shapes become sets of cells, and
 * the stored orientations and mirrors are compared with turns and flips computed here: hexagons in
 * axial coordinates, triangles through their centroids, squares by a plain left-right flip. Turned
 * hexagon and triangle sets are first moved to a common corner, since only their form matters.
 * Box, count and connectivity checks run on the table cells as they are.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "blocks/GorvanGeoHelper.h"
#include "blocks/GorvanTileSeqCatalog.h"

namespace {

using Cells = std::set<std::pair<int, int>>;
using Lookup = std::function<const PieceShape*(int code, int orientation)>;

struct Kind {
    const char* name;
    Lookup lookup;
    int codes;         // highest code + 1
    int orientations;  // stored orientations per code
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"square", [](int c, int) { return GorvanTileSeqCatalog::square(c); }, 24, 1},
        {"hexagonal", GorvanTileSeqCatalog::hexagonal, 19, 6},
        {"triangular", GorvanTileSeqCatalog::triangular, 17, 6},
    };
    return all;
}

// Repeated cells collapse in the set, so its size falls below count; the box test relies on that
// to find duplicates.
Cells cellsOf(const PieceShape& s) {
    Cells out;
    for (int i = 0; i < s.count; ++i) out.insert({s.cells[i].x, s.cells[i].y});
    return out;
}

// Moves a set of (a, b) pairs so that both minima are 0.
Cells normalised(const Cells& in) {
    int ma = 1 << 20, mb = 1 << 20;
    for (auto [a, b] : in) ma = std::min(ma, a), mb = std::min(mb, b);
    Cells out;
    for (auto [a, b] : in) out.insert({a - ma, b - mb});
    return out;
}

// Hexagon cells in axial (q, r), where turning and mirroring are linear.
Cells axial(const PieceShape& s) {
    Cells out;
    for (int i = 0; i < s.count; ++i) {
        const int x = s.cells[i].x, y = s.cells[i].y;
        // Takes out the half-cell shifts of the rows below: in row 3, x = 2 becomes q = 2 - (3 -
        // 1) / 2 = 1. Removing y & 1 first keeps the division exact.
        out.insert({x - (y - (y & 1)) / 2, y});
    }
    return normalised(out);
}

Cells turned60(const Cells& in) {
    Cells out;
    // One turn takes (1, 0) to (0, 1), a second takes that to (-1, 1), and six bring a cell back
    // to its start.
    for (auto [q, r] : in) out.insert({-r, q + r});
    return normalised(out);
}

Cells mirroredAxial(const Cells& in) {
    Cells out;
    // Keeps the row and reverses the cells along it: (1, 0) goes to (-1, 0), and (0, 1) to (-1,
    // 1).
    for (auto [q, r] : in) out.insert({-q - r, r});
    return normalised(out);
}

// A triangular piece as the board cells it covers with its cell (0, 0) on (0, 0) or (1, 0),
// whichever has the right orientation; a triangle (x, y) points up when x + y is even.
Cells onBoard(const PieceShape& s) {
    const int shift = s.startsOnB ? 1 : 0;
    Cells out;
    for (auto [x, y] : cellsOf(s)) out.insert({x + shift, y});
    return out;
}

// Moves triangles to the lower-left corner by a shift that keeps every orientation.
Cells triNormalised(const Cells& in) {
    Cells out = normalised(in);
    // A shift with an odd sum swaps up and down triangles. A common shift keeps the order of the
    // set, so the first cells of both sets belong together and give its size. The lone cell (1, 0)
    // is moved to (0, 0), an odd shift, and goes back to (1, 0); a result may thus start in column
    // 1. The input must not be empty.
    const auto [x0, y0] = *in.begin();
    const auto [x1, y1] = *out.begin();
    if (((x0 - x1) + (y0 - y1)) & 1) {
        Cells shifted;
        for (auto [x, y] : out) shifted.insert({x + 1, y});
        return shifted;
    }
    return out;
}

// Turns triangles by 60 degrees about a grid vertex. Centroids are kept as (X, k) with the
// true point (X, k * sqrt(3) / 3) for triangles of side 2.
Cells triTurned(const Cells& in) {
    Cells out;
    for (auto [x, y] : in) {
        // Cell (0, 0) points up and has X = 1, k = 1. The turn gives X2 = 0 and k2 = 2, which
        // reads back as cell (-1, 0), pointing down. X and k are both odd or both even for every
        // cell, so the halvings are exact.
        const int X = x + 1, k = 3 * y + (((x + y) & 1) ? 2 : 1);
        const int X2 = (X - k) / 2, k2 = (3 * X + k) / 2;
        // k2 leaves remainder 1 or 2 when divided by 3, and the double modulo keeps it positive
        // below row 0: k2 = -1 has remainder 2 and gives row -1.
        out.insert({X2 - 1, (k2 - ((k2 % 3 + 3) % 3)) / 3});
    }
    return triNormalised(out);
}

Cells triMirrored(const Cells& in) {
    Cells out;
    // Negating x leaves the parity of x + y alone, so an upward triangle still points up.
    for (auto [x, y] : in) out.insert({-x, y});
    return triNormalised(out);
}

// Every placement of a free shape: its six turns and the six turns of its mirror image.
std::set<Cells> triPlacements(const Cells& shape) {
    std::set<Cells> all;
    // The loop changes t, so it is a copy. A symmetrical shape repeats itself, and the set then
    // holds fewer than twelve.
    for (Cells t : {triNormalised(shape), triMirrored(shape)})
        for (int i = 0; i < 6; ++i) all.insert(t), t = triTurned(t);
    return all;
}

// Flood fill from the first cell, so the set must not be empty. The neighbours may lie outside the
// shape; the count check drops them, and the result of insert keeps a cell from being queued
// twice.
bool connected(const Cells& cells, const std::function<std::vector<std::pair<int, int>>(int, int)>& next) {
    Cells seen;
    std::vector<std::pair<int, int>> todo = {*cells.begin()};
    seen.insert(*cells.begin());
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        for (auto n : next(x, y))
            if (cells.count(n) && seen.insert(n).second) todo.push_back(n);
    }
    return seen == cells;
}

}  // namespace

TEST(GorvanTileSeqCatalog, EveryShapeIsInsideItsBoxDistinctAndEquallySizedAcrossOrientations) {
    for (const Kind& kind : kinds()) {
        for (int code = 1; code < kind.codes; ++code) {
            const PieceShape* first = kind.lookup(code, 0);
            // Codes with no shape, such as triangular 6, are passed over; once orientation 0
            // exists, the others must as well.
            if (!first) continue;
            for (int o = 0; o < kind.orientations; ++o) {
                SCOPED_TRACE(testing::Message() << kind.name << " code " << code << " orientation " << o);
                const PieceShape* s = kind.lookup(code, o);
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(s->count, first->count);
                EXPECT_EQ(int(cellsOf(*s).size()), s->count);
                for (int i = 0; i < s->count; ++i) {
                    EXPECT_TRUE(s->cells[i].x >= 0 && s->cells[i].x < s->width);
                    EXPECT_TRUE(s->cells[i].y >= 0 && s->cells[i].y < s->height);
                }
            }
        }
    }
}

TEST(GorvanTileSeqCatalog, KindsListExactlyTheirCodes) {
    EXPECT_EQ(GorvanTileSeqCatalog::square(0), nullptr);
    EXPECT_EQ(GorvanTileSeqCatalog::square(24), nullptr);
    EXPECT_NE(GorvanTileSeqCatalog::square(23), nullptr);
    EXPECT_NE(GorvanTileSeqCatalog::hexagonal(18, 5), nullptr);
    EXPECT_EQ(GorvanTileSeqCatalog::hexagonal(19, 0), nullptr);
    EXPECT_EQ(GorvanTileSeqCatalog::hexagonal(1, 6), nullptr);
    EXPECT_EQ(GorvanTileSeqCatalog::triangular(6, 0), nullptr);
    EXPECT_NE(GorvanTileSeqCatalog::triangular(16, 5), nullptr);
    EXPECT_EQ(GorvanTileSeqCatalog::triangular(17, 0), nullptr);
    EXPECT_EQ(GorvanTileSeqCatalog::triangular(2, -1), nullptr);
}

TEST(GorvanTileSeqCatalog, EveryPieceIsOneConnectedShape) {
    auto squareNext = [](int x, int y) {
        return std::vector<std::pair<int, int>>{{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    };
    // Stops at 20, though the table goes on to 23. Diagonal pieces, such as the make-ten 22 with
    // cells (0, 0), (1, 1) and (2, 2), touch at corners and would fail a fill that steps across
    // edges.
    for (int code = 1; code <= 20; ++code)
        EXPECT_TRUE(connected(cellsOf(*GorvanTileSeqCatalog::square(code)), squareNext)) << code;
    for (int code = 1; code <= 18; ++code)
        for (int o = 0; o < 6; ++o) {
            auto next = [](int x, int y) {
                std::vector<std::pair<int, int>> out;
                for (int d = 0; d < 6; ++d) {
                    BoardCell n = GorvanGeoHelper::hexNeighbor({x, y}, d);
                    out.push_back({n.x, n.y});
                }
                return out;
            };
            EXPECT_TRUE(connected(cellsOf(*GorvanTileSeqCatalog::hexagonal(code, o)), next))
                << code << "/" << o;
        }
    for (int code = 1; code <= 16; ++code) {
        for (int o = 0; o < 6; ++o) {
            const PieceShape* s = GorvanTileSeqCatalog::triangular(code, o);
            if (!s) continue;
            const int flag = s->startsOnB ? 1 : 0;
            // Neighbours in piece space: shift the parity so that the board rule applies.
            auto next = [flag](int x, int y) {
                std::vector<std::pair<int, int>> out;
                for (int d = 0; d < 6; ++d) {
                    BoardCell n = GorvanGeoHelper::triangleNeighbor({x + flag, y}, d);
                    out.push_back({n.x - flag, n.y});
                }
                return out;
            };
            EXPECT_TRUE(connected(cellsOf(*s), next)) << code << "/" << o;
        }
    }
}

TEST(GorvanTileSeqCatalog, SquareMirrorsAreTheirBasesFlippedLeftToRight) {
    const std::pair<int, int> mirrors[] = {{16, 7}, {17, 8}, {18, 9}, {19, 6}, {20, 13}};
    for (auto [mirror, base] : mirrors) {
        const PieceShape& b = *GorvanTileSeqCatalog::square(base);
        const PieceShape& m = *GorvanTileSeqCatalog::square(mirror);
        Cells flipped;
        // The L is 2 wide, so x becomes 1 - x: (1, 2) ends at (0, 2) and (0, 0) at (1, 0).
        for (auto [x, y] : cellsOf(b)) flipped.insert({b.width - 1 - x, y});
        EXPECT_EQ(m.width, b.width);
        EXPECT_EQ(m.height, b.height);
        EXPECT_EQ(cellsOf(m), flipped) << mirror;
    }
}

TEST(GorvanTileSeqCatalog, HexagonalOrientationsAreTurnsAndMirrorsAreFlips) {
    const std::pair<int, int> mirrors[] = {{16, 6}, {17, 8}, {18, 9}};
    auto turnsOf = [](const Cells& shape) {
        std::set<Cells> turns;
        Cells t = shape;
        for (int i = 0; i < 6; ++i) turns.insert(t), t = turned60(t);
        return turns;
    };
    for (int code = 1; code <= 18; ++code) {
        const auto turns = turnsOf(axial(*GorvanTileSeqCatalog::hexagonal(code, 0)));
        for (int o = 0; o < 6; ++o)
            EXPECT_TRUE(turns.count(axial(*GorvanTileSeqCatalog::hexagonal(code, o)))) << code << "/" << o;
    }
    for (auto [mirror, base] : mirrors) {
        const auto flipped = turnsOf(mirroredAxial(axial(*GorvanTileSeqCatalog::hexagonal(base, 0))));
        // The mirror must not match a turn of the base, or its code would add nothing the base
        // cannot already show.
        const auto unflipped = turnsOf(axial(*GorvanTileSeqCatalog::hexagonal(base, 0)));
        for (int o = 0; o < 6; ++o) {
            const Cells m = axial(*GorvanTileSeqCatalog::hexagonal(mirror, o));
            EXPECT_TRUE(flipped.count(m)) << mirror << "/" << o;
            EXPECT_FALSE(unflipped.count(m)) << mirror << "/" << o << " is no mirror at all";
        }
    }
}

// Triangular orientations mix turns and flips, so each must be a placement of one free shape;
// the mirrored L is the same free shape as the L.
TEST(GorvanTileSeqCatalog, TriangularOrientationsAreTurnsOrFlipsOfOneShape) {
    for (int code = 1; code <= 16; ++code) {
        const int shapeOf = code == 16 ? 7 : code;
        const PieceShape* base = GorvanTileSeqCatalog::triangular(shapeOf, 0);
        if (!base) continue;
        const auto placements = triPlacements(onBoard(*base));
        for (int o = 0; o < 6; ++o)
            EXPECT_TRUE(placements.count(triNormalised(onBoard(*GorvanTileSeqCatalog::triangular(code, o)))))
                << code << "/" << o;
    }
}

TEST(GorvanTileSeqCatalog, RotatingSquareCellsFollowsQuarterTurns) {
    // QUAD_3x3 is its own image at every rotation; LINE_2 lies flat at rotation 1.
    const PieceShape& quad = *GorvanTileSeqCatalog::square(12);
    for (int r = 0; r < 4; ++r) {
        Cells turned;
        for (auto [x, y] : cellsOf(quad)) {
            PieceCell c = GorvanTileSeqCatalog::rotateSquare({int8_t(x), int8_t(y)}, r, 3, 3);
            turned.insert({c.x, c.y});
        }
        EXPECT_EQ(turned, cellsOf(quad)) << r;
    }
    // The box passed is the one after the turn: the upright line, 1 wide and 2 high, is given as 2
    // x 1.
    const PieceCell a = GorvanTileSeqCatalog::rotateSquare({0, 0}, 1, 2, 1);
    const PieceCell b = GorvanTileSeqCatalog::rotateSquare({0, 1}, 1, 2, 1);
    EXPECT_EQ(Cells({{a.x, a.y}, {b.x, b.y}}), Cells({{0, 0}, {1, 0}}));
    // L at rotation 3 (box 3 x 2): (x, y) -> (W - 1 - y, x).
    const PieceCell c = GorvanTileSeqCatalog::rotateSquare({1, 2}, 3, 3, 2);
    // With W = 3, (1, 2) becomes (3 - 1 - 2, 1) = (0, 1).
    EXPECT_EQ(std::make_pair(int(c.x), int(c.y)), std::make_pair(0, 1));
}

TEST(GorvanTileSeqCatalog, MakeTenShapes) {
    EXPECT_EQ(cellsOf(*GorvanTileSeqCatalog::makeTen(7)), Cells({{0, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(cellsOf(*GorvanTileSeqCatalog::makeTen(22)), Cells({{0, 0}, {1, 1}, {2, 2}}));
    // Codes such as 99 and -3 give one cell here, where the square table returns null for a code
    // it does not list.
    for (int code : {1, 4, 11, 12, 99, -3}) EXPECT_EQ(GorvanTileSeqCatalog::makeTen(code)->count, 1) << code;
    EXPECT_EQ(GorvanTileSeqCatalog::makeTen(10)->count, 4);
}
