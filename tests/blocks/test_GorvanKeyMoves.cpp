/*
 * Checks how arrow keys move a piece between the cells where it may rest, on square, hexagon and
 * triangle boards. A GorvanKeyMoves value holds the board kind, the last column and row, and a
 * parity that matters for triangles. The tests walk whole boards through step() and contains(),
 * compare single steps with a fixed table, and check how place() brings an arbitrary cell back
 * onto the board.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "blocks/GorvanKeyMoves.h"

namespace {

using qe::KeyCode;
constexpr KeyCode kArrows[] = {KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down};

// Tries every cell up to the last column and row and keeps those that contains() accepts.
std::set<std::pair<int, int>> restingCells(const GorvanKeyMoves& moves) {
    std::set<std::pair<int, int>> cells;
    for (int x = 0; x <= moves.maxColumn; ++x)
        for (int y = 0; y <= moves.maxRow; ++y)
            if (moves.contains({x, y})) cells.insert({x, y});
    return cells;
}

// Board shapes as the modes have them, with a one-cell and a wider piece.
std::vector<GorvanKeyMoves> boards() {
    std::vector<GorvanKeyMoves> all;
    // The limits are for the piece's origin cell, so they shrink with its width: on a board of
    // size 10 a piece of 3 rests in columns 0 to 7.
    for (int size : {8, 9, 10})
        for (int piece : {1, 3}) all.push_back({'o', size - piece, size - piece, 0});
    for (int columns : {5, 7, 9, 11})
        for (int piece : {1, 2}) all.push_back({'h', columns - piece, columns - piece, 0});
    // Triangle boards have about half as many rows as columns: 9 columns give a last row of 9 / 2
    // - 1 = 3. Both parities are listed because a piece keeps its orientation while it moves.
    for (int columns : {9, 11, 13, 15})
        for (int piece : {1, 3})
            for (int parity : {0, 1}) all.push_back({'t', columns - piece, columns / 2 - 1, parity});
    return all;
}

TEST(GorvanKeyMoves, ArrowsReachEveryRestingCellFromEveryOne) {
    for (const GorvanKeyMoves& moves : boards()) {
        const auto cells = restingCells(moves);
        ASSERT_FALSE(cells.empty());
        // Walks outward from each resting cell, with a list of cells still to visit and a set of
        // those seen. A single start would not be enough, since steps at an edge need not be
        // reversible.
        for (const auto& [sx, sy] : cells) {
            std::set<std::pair<int, int>> seen{{sx, sy}};
            std::vector<BoardCell> open{{sx, sy}};
            while (!open.empty()) {
                const BoardCell at = open.back();
                open.pop_back();
                for (KeyCode arrow : kArrows) {
                    const BoardCell to = moves.step(at, arrow);
                    ASSERT_TRUE(moves.contains(to)) << moves.kind << " " << to.x << "," << to.y;
                    // The insert succeeds only for a new cell, so each cell is visited once and
                    // the walk ends.
                    if (seen.insert({to.x, to.y}).second) open.push_back(to);
                }
            }
            EXPECT_EQ(seen, cells) << moves.kind << " " << moves.maxColumn << "x" << moves.maxRow << " from " << sx
                                   << "," << sy;
        }
    }
}

// Each arrow goes the way it says to a neighbouring cell, and away from the edges the
// opposite arrow comes back.
TEST(GorvanKeyMoves, ArrowsStepToANeighbourAndBack) {
    struct Case {
        char kind;
        BoardCell from;
        KeyCode arrow;
        BoardCell to;
    };
    // On triangles a sideways step skips one column, and a step up or down also shifts the column
    // by one, so the sum of column and row keeps its parity: (4, 2) goes to (6, 2) or (5, 3), with
    // sums 8 and 8.
    const Case cases[] = {
        {'o', {3, 3}, KeyCode::Right, {4, 3}}, {'o', {3, 3}, KeyCode::Up, {3, 4}},
        {'o', {0, 3}, KeyCode::Left, {0, 3}},  {'o', {3, 0}, KeyCode::Down, {3, 0}},
        {'h', {3, 2}, KeyCode::Up, {3, 3}},    {'h', {3, 3}, KeyCode::Up, {3, 4}},
        {'h', {3, 3}, KeyCode::Left, {2, 3}},  {'t', {4, 2}, KeyCode::Right, {6, 2}},
        {'t', {4, 2}, KeyCode::Up, {5, 3}},    {'t', {5, 3}, KeyCode::Up, {4, 4}},
        {'t', {5, 3}, KeyCode::Down, {4, 2}},  {'t', {0, 2}, KeyCode::Down, {1, 1}},
    };
    for (const Case& c : cases) {
        // The parity comes from the starting cell, so that the start is a valid resting cell on a
        // triangle board.
        const GorvanKeyMoves moves{c.kind, 10, 6, (c.from.x + c.from.y) & 1};
        EXPECT_EQ(moves.step(c.from, c.arrow), c.to) << c.kind << " " << c.from.x << "," << c.from.y;
    }
    for (const GorvanKeyMoves& moves : boards())
        for (const auto& [x, y] : restingCells(moves)) {
            const BoardCell at{x, y};
            for (auto [there, back] : {std::pair{KeyCode::Left, KeyCode::Right}, std::pair{KeyCode::Up, KeyCode::Down}}) {
                const BoardCell to = moves.step(at, there);
                // At an edge the step may stay where it is, and then there is nothing to undo.
                if (to == at) continue;
                EXPECT_LE(std::abs(to.y - at.y), 1);
                EXPECT_LE(std::abs(to.x - at.x), moves.kind == 't' ? 2 : 1);
                // The way back is required only when both cells lie clear of the first and last
                // columns, where the sideways shift has room on either side.
                const bool inner = to.x > 0 && to.x < moves.maxColumn && at.x > 0 && at.x < moves.maxColumn;
                if (inner) {
                    EXPECT_EQ(moves.step(to, back), at) << moves.kind << " " << x << "," << y;
                }
            }
        }
}

TEST(GorvanKeyMoves, PlaceClampsAndKeepsATrianglesOrientation) {
    const GorvanKeyMoves square{'o', 5, 5, 0};
    EXPECT_EQ(square.place({9, -2}), (BoardCell{5, 0}));
    const GorvanKeyMoves triangle{'t', 8, 4, 1};
    // Column plus row must be odd here. (4, 2) adds up to 6 and moves right to (5, 2); (8, 4) adds
    // up to 12, but column 9 is off the board, so it moves left to (7, 4). (12, 1) is first cut to
    // (8, 1), whose sum 9 already fits.
    EXPECT_EQ(triangle.place({4, 2}), (BoardCell{5, 2}));
    EXPECT_EQ(triangle.place({8, 4}), (BoardCell{7, 4}));
    EXPECT_EQ(triangle.place({12, 1}), (BoardCell{8, 1}));
}

}  // namespace
