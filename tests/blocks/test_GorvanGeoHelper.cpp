/*
 * Checks the board geometry: turning pixels into hexagon cells and back, rounding cube
 * coordinates, and stepping to neighbours on triangle and hexagon boards. Most tests make a round
 * trip or compare two helpers with each other, and a few fixed cells pin down the numbering that
 * such round trips can't show.
 */
#include <gtest/gtest.h>

#include "blocks/GorvanGeoHelper.h"

TEST(GorvanGeoHelper, Pixel2CubeFindsEveryCellOfTheLargestBoardAgain) {
    for (int row = 0; row < 11; ++row)
        for (int column = 0; column < 11; ++column) {
            const qe::Vec2 p = GorvanGeoHelper::hexPosition(column, row);
            const CubeCoord cube = GorvanGeoHelper::pixel2cube(p);
            // Cube coordinates have three parts that must add up to zero; the rounding tested
            // below has to keep this.
            EXPECT_FLOAT_EQ(cube.q + cube.s + cube.r, 0.0f);
            const BoardCell back = GorvanGeoHelper::cubeToCell(cube);
            EXPECT_EQ(back, (BoardCell{column, row})) << column << "," << row;
            // A point well inside the same hexagon gives the same cell.
            const BoardCell nudged =
                GorvanGeoHelper::cubeToCell(GorvanGeoHelper::pixel2cube(p + qe::Vec2(30, -25)));
            // The shift (30, -25) is about 39 long, less than half of the hexagon's width of about
            // 93.5, so the point can't leave the cell in any direction.
            EXPECT_EQ(nudged, (BoardCell{column, row})) << column << "," << row;
        }
    // A point written out by hand, so this check does not depend on hexPosition: x is about 233.8
    // and y is 243, which must fall in column 2 of row 3.
    const CubeCoord c = GorvanGeoHelper::pixel2cube({2.5f * 93.53074f, 243});
    EXPECT_EQ(GorvanGeoHelper::cubeToCell(c), (BoardCell{2, 3}));
}

TEST(GorvanGeoHelper, CubeRoundingRebuildsTheFurthestComponentQThenSThenR) {
    struct Case {
        CubeCoord in, out;
    };
    // Rounding each part alone can break the zero sum, so one part is rebuilt from the other two.
    // For (0.375, -0.625, 0.25) the rounded parts are 0, -1, 0 with errors 0.375, 0.375, 0.25. The
    // tie keeps q from being rebuilt, s is further off than r, and so s becomes 0.
    const Case cases[] = {
        {{0.1f, -0.05f, -0.05f}, {0, 0, 0}},
        {{0.75f, -0.375f, -0.375f}, {1, -0.0f, -1}},  // r furthest-equal with s: r rebuilt
        {{0.375f, -0.75f, 0.375f}, {0, -1, 1}},       // q ties r: q is not rebuilt, r is
        {{0.375f, -0.625f, 0.25f}, {0, 0, 0}},        // q ties s: s rebuilt
        {{0.6f, -0.2f, -0.4f}, {1, 0, -1}},           // q clearly furthest
    };
    for (const Case& c : cases) {
        const CubeCoord got = GorvanGeoHelper::cubeRound(c.in);
        EXPECT_FLOAT_EQ(got.q, c.out.q) << c.in.q << " " << c.in.s << " " << c.in.r;
        EXPECT_FLOAT_EQ(got.s, c.out.s) << c.in.q << " " << c.in.s << " " << c.in.r;
        EXPECT_FLOAT_EQ(got.r, c.out.r) << c.in.q << " " << c.in.s << " " << c.in.r;
    }
}

TEST(GorvanGeoHelper, TriangleNeighbours) {
    EXPECT_EQ(GorvanGeoHelper::triangleNeighbor({4, 2}, 0), (BoardCell{4, 1}));
    EXPECT_EQ(GorvanGeoHelper::triangleNeighbor({4, 3}, 0), (BoardCell{5, 3}));
    EXPECT_EQ(GorvanGeoHelper::triangleNeighbor({4, 3}, 3), (BoardCell{4, 4}));
    EXPECT_EQ(GorvanGeoHelper::triangleNeighbor({4, 2}, 4), (BoardCell{5, 2}));
    // Directions run from 0 to 5; outside that range the cell itself comes back.
    EXPECT_EQ(GorvanGeoHelper::triangleNeighbor({4, 2}, 6), (BoardCell{4, 2}));
    EXPECT_EQ(GorvanGeoHelper::triangleNeighbor({4, 3}, -1), (BoardCell{4, 3}));
}

TEST(GorvanGeoHelper, OppositeDirectionsStepBack) {
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            for (int d = 0; d < 6; ++d) {
                const BoardCell start{x, y};
                const BoardCell t = GorvanGeoHelper::triangleNeighbor(start, d);
                // Without this check a helper that never moved would also pass the step back.
                EXPECT_NE(t, start);
                EXPECT_EQ(GorvanGeoHelper::triangleNeighbor(t, (d + 3) % 6), start)
                    << x << "," << y << " d" << d;
                const BoardCell h = GorvanGeoHelper::hexNeighbor(start, d);
                EXPECT_EQ(GorvanGeoHelper::hexNeighbor(h, (d + 3) % 6), start) << x << "," << y << " d" << d;
            }
}

TEST(GorvanGeoHelper, HexNeighboursAreOneCellAwayInPixels) {
    // One even and one odd row, because the column steps to the rows above and below depend on
    // which of the two the cell is in.
    for (int y : {2, 3})
        for (int d = 0; d < 6; ++d) {
            const BoardCell n = GorvanGeoHelper::hexNeighbor({4, y}, d);
            const float dist =
                GorvanGeoHelper::hexPosition(n.x, n.y).distance(GorvanGeoHelper::hexPosition(4, y));
            EXPECT_NEAR(dist, GorvanGeoHelper::kHexWidth, 0.01f) << y << " d" << d;
        }
}
