/*
 * Checks the game's board in two ways: hand-laid boards go through single recording passes of
 * stepSimulation(), and random boards compare simulateBestResult() with the reference in slideref.
 * The hand-laid tests read the pass result (-2 after falls, otherwise the number of rows cleared),
 * then the grid through rowText() and the removed blocks through destroyed(). The search tests
 * take their expected answers from bestMove() or from allMoves(), and they also count how many
 * useful boards came up, so that a run with too few of them fails.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "slide/DragDragMapData.h"
#include "slide/DragDragTileData.h"
#include "tests/slide/SlideReference.h"

namespace {

using slideref::Block;
constexpr int kSpecial = DragDragTileData::kSpecialType;

// "w@c" for every block of a row, left to right, e.g. "4@0 2@5".
std::string rowText(DragDragMapData& data, int row) {
    // at() has to answer only at a block's left column: a 4-wide block at column 0 gives one
    // "4@0", not four entries.
    std::string out;
    for (int c = 0; c < DragDragMapData::kColumns; ++c)
        if (const DragDragTileData* b = data.at(c, row))
            out += (out.empty() ? "" : " ") + std::to_string(b->width) + "@" + std::to_string(c);
    return out;
}

// Keeps the order of the list, so the tests also check the order of removal.
std::vector<int> widthsOf(const std::vector<DragDragTileData*>& blocks) {
    std::vector<int> out;
    for (const DragDragTileData* b : blocks) out.push_back(b->width);
    return out;
}

// Every move of the reference board with its count, in no particular order.
std::vector<DragDragMapData::Move> allMoves(const slideref::Board& board) {
    std::vector<DragDragMapData::Move> out;
    for (int i = 0; i < int(board.size()); ++i) {
        const Block& k = board[i];
        for (int t = 0; t + k.width <= slideref::kColumns; ++t) {
            if (t == k.column) continue;
            // The block must have a clear path, not just a free target. The range tested is
            // everything it sweeps: a 2-wide block going from column 1 to 4 needs columns 1 to 5,
            // that is a start of 1 and a width of 3 + 2.
            bool free = true;
            for (const Block& o : board)
                if (&o != &k && o.row == k.row && slideref::covers(o, std::min(t, k.column),
                                                                   std::abs(t - k.column) + k.width))
                    free = false;
            if (!free) continue;
            slideref::Board copy = board;
            copy[i].column = t;
            // Moves that clear nothing are listed too, with rows 0.
            out.push_back({k.column, k.row, t, slideref::settle(copy)});
        }
    }
    return out;
}

}  // namespace

TEST(DragDragMapData, FallingBlocksLandOnTheNearestOverlapOrOnRowZero) {
    DragDragMapData data;
    // 2@2 has nothing under it down to the floor; 1@6 stands on 3@5 of row 1, which floats too.
    slideref::load(data, {{2, 5, 2, 0}, {5, 1, 3, 1}, {6, 4, 1, 2}});
    // One pass brings all three blocks down: 3@5 reaches row 0 first, so 1@6 then stops on it in
    // row 1.
    EXPECT_EQ(data.stepSimulation(data.grid(), true), -2);
    EXPECT_EQ(rowText(data, 0), "2@2 3@5");
    EXPECT_EQ(rowText(data, 1), "1@6");
    for (int r = 2; r < DragDragMapData::kRows; ++r) EXPECT_EQ(rowText(data, r), "") << r;
    EXPECT_TRUE(data.at(2, 0)->moved);
    EXPECT_EQ(data.at(2, 0)->row, 5) << "the sprite row is left for the animation";
    // A pass that neither drops nor clears anything returns 0, which marks the board as settled.
    EXPECT_EQ(data.stepSimulation(data.grid(), true), 0);
}

TEST(DragDragMapData, RecordingPassThatMeetsAFallFirstClearsNothing) {
    DragDragMapData data;
    // 2@5 of row 1 can fall; row 2 is full already, and 4@4 above it follows the fall.
    slideref::load(data, {{0, 0, 4, 0}, {0, 1, 4, 1}, {5, 1, 2, 2}, {0, 2, 4, 3}, {4, 2, 4, 4}});
    // 2@5 drops to row 0 and 4@4 follows it to row 1, beside 4@0, which fills that row.
    // slideref::pass would clear it in the same walk; a recording pass leaves it for the next
    // call.
    EXPECT_EQ(data.stepSimulation(data.grid(), true), -2);
    EXPECT_TRUE(data.destroyed().empty());
    EXPECT_EQ(rowText(data, 0), "4@0 2@5");
    EXPECT_EQ(rowText(data, 1), "4@0 4@4") << "full now, cleared only by the next pass";
    EXPECT_EQ(rowText(data, 2), "4@0");
    EXPECT_EQ(data.stepSimulation(data.grid(), true), 1);
    EXPECT_EQ(widthsOf(data.destroyed()), (std::vector<int>{4, 4}));
    // This is the 4@0 of row 2, lowered by the clear.
    EXPECT_EQ(rowText(data, 1), "4@0");
    EXPECT_EQ(data.stepSimulation(data.grid(), true), 0);
}

TEST(DragDragMapData, TwoFullRowsInOnePassAreBothCleared) {
    DragDragMapData data;
    // Row 0 is 4 + 4 and row 1 is 2 + 2 + 4, so both are full from the start and nothing has to
    // fall first.
    slideref::load(data, {{0, 0, 4, 0}, {4, 0, 4, 1}, {0, 1, 2, 2}, {2, 1, 2, 3}, {4, 1, 4, 4}, {3, 2, 1, 5}});
    EXPECT_EQ(data.stepSimulation(data.grid(), true), 2);
    EXPECT_EQ(widthsOf(data.destroyed()), (std::vector<int>{4, 4, 2, 2, 4}));
    // Each clear lowers 1@3 by one row, from 2 to 0. That lowering is not reported as a fall: the
    // pass returns 2, not -2.
    EXPECT_EQ(rowText(data, 0), "1@3");
    EXPECT_TRUE(data.at(3, 0)->moved);
    EXPECT_EQ(data.at(3, 0)->row, 2);
}

TEST(DragDragMapData, SpecialBlockTakesOverlappingBlocksAboveAndBelow) {
    DragDragMapData data;
    // Row 1 clears with the special 4@2 (columns 2-5). Below: 2@0 ends at column 2 and
    // survives, 3@5 covers only column 5 and goes. Above: 1@5 goes, 2@0 and 2@6 stay.
    slideref::load(data, {{0, 0, 2, 0},
                          {5, 0, 3, 1},
                          {0, 1, 2, 2},
                          {2, 1, 4, kSpecial},
                          {6, 1, 2, 3},
                          {0, 2, 2, 4},
                          {5, 2, 1, 5},
                          {6, 2, 2, 6}});
    EXPECT_EQ(data.stepSimulation(data.grid(), true), 1);
    std::vector<std::pair<int, int>> order;  // (width, type) in order of removal
    for (const DragDragTileData* b : data.destroyed()) order.push_back({b->width, b->type});
    // Removal runs left to right along the full row. At the special, its victims come just before
    // it, the one above ahead of the one below.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{2, 2}, {1, 5}, {3, 1}, {4, kSpecial}, {2, 3}}));
    EXPECT_EQ(rowText(data, 0), "2@0");
    EXPECT_EQ(rowText(data, 1), "2@0 2@6");
    // 2@6 came down to row 1 with the clear, and 3@5, which would have held it up, is gone.
    EXPECT_EQ(data.stepSimulation(data.grid(), true), -2) << "the torn row lets 2@6 fall";
}

TEST(DragDragMapData, SpecialBlockInTheTopAndBottomRowsStaysInsideTheWell) {
    {
        DragDragMapData data;
        slideref::Board b;
        // Rows 0 to 8 are 4 + 3 = 7 cells wide, so only row 9 can clear, and its special has no
        // row above it to reach into.
        for (int r = 0; r < 9; ++r) {
            b.push_back({0, r, 4, r % 7});
            b.push_back({4, r, 3, (r + 1) % 7});
        }
        b.push_back({0, 9, 4, kSpecial});
        b.push_back({4, 9, 4, 2});
        slideref::load(data, b);
        EXPECT_EQ(data.stepSimulation(data.grid(), true), 1);
        EXPECT_EQ(widthsOf(data.destroyed()), (std::vector<int>{4, 4, 4})) << "4@0 of row 8, itself, 4@4";
        EXPECT_EQ(rowText(data, 8), "3@4");
        EXPECT_EQ(rowText(data, 9), "");
    }
    {
        DragDragMapData data;
        // Row 0 is 3 + 4 + 1 = 8. The special at column 7 takes 2@6 from row 1, which covers
        // columns 6 and 7, and has no row below it; 2@0 survives and comes down.
        slideref::load(data, {{0, 0, 3, 1}, {3, 0, 4, 2}, {7, 0, 1, kSpecial}, {6, 1, 2, 3}, {0, 1, 2, 4}});
        EXPECT_EQ(data.stepSimulation(data.grid(), true), 1);
        EXPECT_EQ(widthsOf(data.destroyed()), (std::vector<int>{3, 4, 2, 1}));
        EXPECT_EQ(rowText(data, 0), "2@0");
    }
}

TEST(DragDragMapData, SearchFindsNothingWhereNoMoveClears) {
    DragDragMapData empty;
    const DragDragMapData::Move none = empty.simulateBestResult();
    // With no clearing move, all four fields of the result are expected to be 0.
    EXPECT_EQ(none.column + none.row + none.target + none.rows, 0);

    DragDragMapData stuck;
    // The blocks fill 4 + 2 + 1 = 7 cells in total, one short of a full row, so no slide can clear
    // anything.
    slideref::load(stuck, {{0, 0, 4, 0}, {5, 0, 2, 1}, {6, 1, 1, 2}});
    const DragDragMapData::Move m = stuck.simulateBestResult();
    EXPECT_EQ(m.column + m.row + m.target + m.rows, 0);
}

TEST(DragDragMapData, SearchLeavesTheBoardAsItWas) {
    std::mt19937 rng(7);
    DragDragMapData data;
    slideref::load(data, slideref::randomBoard(rng, 12, 5));
    DragDragMapData::Grid before;
    // 80 is 10 rows by 8 columns, copied as one run of cells. The copy is needed because grid()
    // would show the board after the search.
    std::copy(&data.grid()[0][0], &data.grid()[0][0] + 80, &before[0][0]);
    data.simulateBestResult();
    EXPECT_TRUE(std::equal(&before[0][0], &before[0][0] + 80, &data.grid()[0][0]));
    // The search must not leave the blocks of its trial clears in the list of removed blocks.
    EXPECT_TRUE(data.destroyed().empty());
}

// The two tie rules, on boards where the best count is reached by several moves.
TEST(DragDragMapData, TiesGoToTheLowerRowThenTheBlockFurtherLeft) {
    std::mt19937 rng(2024);
    int lowerRowTies = 0, sameRowTies = 0;
    // Stops once both kinds of tie have come up 20 times; 4000 boards is the upper limit.
    for (int n = 0; n < 4000 && (lowerRowTies < 20 || sameRowTies < 20); ++n) {
        const slideref::Board board = slideref::randomBoard(rng, 4 + int(rng() % 10), 6);
        std::vector<DragDragMapData::Move> moves = allMoves(board);
        int best = 0;
        for (const auto& m : moves) best = std::max(best, int(m.rows));
        if (best == 0) continue;
        std::vector<DragDragMapData::Move> top;
        for (const auto& m : moves)
            if (m.rows == best) top.push_back(m);
        // 99 lies above any row or column. The lowest row has to be known before the next loop,
        // which gathers block columns from that row alone. With best moves at row 2, columns 3 and
        // 5, and at row 4, column 0, the expected block is row 2, column 3.
        int lowRow = 99;
        for (const auto& m : top) lowRow = std::min(lowRow, int(m.row));
        int leftmost = 99;
        std::vector<int> rowsWithTop, blocks;
        for (const auto& m : top) {
            if (std::find(rowsWithTop.begin(), rowsWithTop.end(), m.row) == rowsWithTop.end()) rowsWithTop.push_back(m.row);
            if (m.row == lowRow) {
                leftmost = std::min(leftmost, int(m.column));
                if (std::find(blocks.begin(), blocks.end(), m.column) == blocks.end()) blocks.push_back(m.column);
            }
        }
        const int rowsSeen = int(rowsWithTop.size());
        const int blocksInLowRow = int(blocks.size());
        // Boards where one block alone reaches the best count, even with several targets, say
        // nothing about these two rules.
        if (rowsSeen < 2 && blocksInLowRow < 2) continue;
        lowerRowTies += rowsSeen >= 2;
        sameRowTies += blocksInLowRow >= 2;

        DragDragMapData data;
        slideref::load(data, board);
        const DragDragMapData::Move got = data.simulateBestResult();
        EXPECT_EQ(got.rows, best);
        EXPECT_EQ(got.row, lowRow);
        EXPECT_EQ(got.column, leftmost);
    }
    EXPECT_GE(lowerRowTies, 20);
    EXPECT_GE(sameRowTies, 20);
}

// The search against the plain copy-and-settle reference on boards that play could leave.
TEST(DragDragMapData, SearchAgreesWithTheReferenceOnRandomBoards) {
    const unsigned seed = 99;
    std::mt19937 rng(seed);
    int clearing = 0, multi = 0;
    for (int n = 0; n < 3000; ++n) {
        // Boards get 1 to 14 rising rows. Even n makes about one block in 4 special, odd n about
        // one in 30.
        const slideref::Board board = slideref::randomBoard(rng, 1 + int(rng() % 14), n % 2 ? 30 : 4);
        const DragDragMapData::Move want = slideref::bestMove(board);
        DragDragMapData data;
        slideref::load(data, board);
        const DragDragMapData::Move got = data.simulateBestResult();
        // The target is compared too, so the game's search must try targets in the same order as
        // bestMove(). One generator feeds all the boards, so reaching board n again means running
        // the loop from the start with this seed.
        ASSERT_EQ(std::vector<int>({got.column, got.row, got.target, got.rows}),
                  std::vector<int>({want.column, want.row, want.target, want.rows}))
            << "seed " << seed << ", board " << n;
        clearing += want.rows > 0;
        multi += want.rows > 1;
    }
    // Boards without a clearing move agree on all zeros, so enough boards with one, and some that
    // clear several rows, are required.
    EXPECT_GT(clearing, 500);
    EXPECT_GT(multi, 20);
}
