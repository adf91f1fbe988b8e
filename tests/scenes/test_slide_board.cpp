/*
 * Plays the sliding-block board through a running scene and checks where blocks rest, what was
 * scored, whether a new row rose and when the hint shows. The usual path is to start, empty the
 * board, place blocks as {width, column, row} with row 0 at the bottom, drag one, and settle
 * before reading the result. Texts such as "2@0 1@4" list a row's blocks as width@column. A row
 * clears once its widths fill the eight columns; a move that clears nothing lifts the standing
 * blocks by one row.
 */
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SpriteBatchNode.h"
#include "tests/scenes/SlideSceneFixture.h"

namespace {

class SlideBoard : public SlideSceneFixture {
protected:
    // A bottom row one cell short under a stack `stack` rows high, and a single from row 1
    // dragged into the gap: the bottom row clears.
    void clearUnderAStackOf(int stack) {
        start();
        emptyBoard();
        // Widths 4 and 3 cover columns 0 to 6 of row 0. The single in row 1 drops into column 7
        // once dragged there: 4 + 3 + 1 = 8.
        place({{4, 0, 0}, {3, 4, 0}, {1, 6, 1}});
        for (int row = 1; row < stack; ++row) place({{4, 0, row}});
        drag(6, 1, 7);
        settle();
    }
};

}  // namespace

TEST_F(SlideBoard, OpensTwoRowsHighWithTheNextRowPreviewed) {
    start();
    EXPECT_FALSE(board->isBusy());
    EXPECT_FALSE(board->isStartPhase());
    EXPECT_NE(rowText(1), "");
    EXPECT_EQ(rowText(2), "");
    int previewed = 0;
    for (int c = 0; c < DragDragMap::kColumns; ++c) previewed += board->getNextRow()[c] != nullptr;
    EXPECT_EQ(int(board->getPreviewStrip()->getChildrenCount()), previewed);
    EXPECT_EQ(scene->getScore(), 0) << "rows of the start phase score nothing";
}

TEST_F(SlideBoard, ADraggedBlockStaysBetweenItsNeighbours) {
    start();
    emptyBoard();
    place({{2, 0, 0}, {2, 3, 0}, {3, 5, 0}});
    // The last argument keeps the finger down, so the target can be read in mid-drag. Asked for
    // column 0, the block stops at 2, since its left neighbour covers 0 and 1.
    drag(3, 0, 0, false);
    EXPECT_EQ(board->getDragTargetColumn(), 2);
    EXPECT_TRUE(board->getHighlight()->isVisible());
    backend.touchMoved(board->cellCentreInWorld(7, 0));
    backend.frames(1);
    EXPECT_EQ(board->getDragTargetColumn(), 3) << "cells 2 to 4 are all the block can cover";
    backend.touchMoved(board->cellCentreInWorld(0, 0));
    backend.frames(1);
    EXPECT_EQ(board->getDragTargetColumn(), 2);
    backend.touchEnded(board->cellCentreInWorld(0, 0));
    backend.frames(1);
    EXPECT_FALSE(board->getHighlight()->isVisible());
    settle();
    EXPECT_EQ(rowText(1), "2@0 2@2 3@5") << "moved, then lifted by the new row";
}

TEST_F(SlideBoard, DroppingABlockOnItsOriginChangesNothing) {
    start();
    emptyBoard();
    place({{2, 0, 0}, {1, 4, 0}});
    // The first block of the coming row is remembered by address. A rising row would use it up, so
    // finding the same object afterwards shows the row was left alone.
    DragDragTileData* const* nextBefore = board->getNextRow();
    const DragDragTileData* firstNext = nullptr;
    for (int c = 0; c < DragDragMap::kColumns && !firstNext; ++c) firstNext = nextBefore[c];
    drag(4, 0, 4);
    seconds(1);
    EXPECT_FALSE(board->isBusy());
    EXPECT_EQ(rowText(0), "2@0 1@4");
    EXPECT_EQ(blockCount(), 2) << "no row rose";
    const DragDragTileData* firstNow = nullptr;
    for (int c = 0; c < DragDragMap::kColumns && !firstNow; ++c) firstNow = board->getNextRow()[c];
    EXPECT_EQ(firstNow, firstNext);
}

TEST_F(SlideBoard, ACancelledDragPutsTheBlockBack) {
    start();
    emptyBoard();
    place({{2, 0, 0}, {1, 4, 0}});
    const qe::Vec2 home = board->getData().at(4, 0)->sprite->getPosition();
    drag(4, 0, 7, false);
    qe::Director::getInstance()->getEventDispatcher()->touchCancelled();
    seconds(1);
    EXPECT_FALSE(board->isBusy());
    EXPECT_EQ(rowText(0), "2@0 1@4");
    EXPECT_EQ(blockCount(), 2) << "no move, so no row rose";
    EXPECT_EQ(board->getData().at(4, 0)->sprite->getPosition(), home);
}

// A clear that leaves seven rows or more standing earns a move without a new row.
TEST_F(SlideBoard, AClearThatLeavesSevenRowsRaisesNoNewRow) {
    clearUnderAStackOf(8);
    EXPECT_EQ(rowText(0), "4@0");
    EXPECT_EQ(blockCount(), 7);
    EXPECT_EQ(scene->getScore(), 4 * 3 * 1);
}

// Two blocks outlive the clear here, so a higher count needs a new row. How many blocks that row
// brings varies, hence no exact number.
TEST_F(SlideBoard, AClearBelowSevenRowsRaisesANewRow) {
    clearUnderAStackOf(3);
    EXPECT_GT(blockCount(), 2) << "a row rose";
    EXPECT_EQ(scene->getScore(), 4 * 3 * 1) << "scored once the rising row settled";
}

namespace {

// A board, the drag that clears its bottom row, and what the row scores.
struct RowScoreCase {
    const char* name;
    std::vector<SlideSceneFixture::Block> blocks;
    int column, row, to, points;
};
void PrintTo(const RowScoreCase& c, std::ostream* os) { *os << c.name; }
class ARowScoresTheProductOfItsWidths : public SlideSceneFixture,
                                        public ::testing::WithParamInterface<RowScoreCase> {};
// TwoFours drags the upper 4 from column 1 to 4, where it falls into cells 4 to 7: 4 * 4 = 16.
// EightOnes fills column 7 with the single from row 1, and eight factors of 1 give 1. A sum of
// widths would be 8 in both cases and fail.
INSTANTIATE_TEST_SUITE_P(
    Rows, ARowScoresTheProductOfItsWidths,
    ::testing::Values(RowScoreCase{"TwoFours", {{4, 0, 0}, {4, 1, 1}}, 1, 1, 4, 16},
                      RowScoreCase{"EightOnes",
                                   {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}, {1, 5, 0}, {1, 6, 0},
                                    {1, 5, 1}},
                                   5, 1, 7, 1}),
    [](const ::testing::TestParamInfo<RowScoreCase>& info) { return info.param.name; });

}  // namespace

TEST_P(ARowScoresTheProductOfItsWidths, OnceItClears) {
    const RowScoreCase& c = GetParam();
    start();
    emptyBoard();
    place(c.blocks);
    drag(c.column, c.row, c.to);
    settle();
    EXPECT_EQ(scene->getScore(), c.points);
}

TEST_F(SlideBoard, ALaterClearInTheSameSettleScoresWithComboTwo) {
    start();
    emptyBoard();
    // 1@2 drops into row 1, which clears; 1@7 then falls into row 0, which clears too.
    place({{4, 0, 0}, {3, 4, 0}, {3, 0, 1}, {4, 4, 1}, {1, 2, 2}, {1, 7, 2}});
    // Row 1 lacks just column 3. Its clear takes away the 4 that held up 1@7, so the second clear
    // follows without another move.
    drag(2, 2, 3);
    bool comboShown = false;
    for (int i = 0; i < 40 && !comboShown; ++i) {
        seconds(0.1);
        comboShown = hasLabel(scene, "2x");
    }
    EXPECT_TRUE(comboShown);
    settle();
    EXPECT_EQ(scene->getScore(), 3 * 1 * 4 + 2 * (4 * 3 * 1));
    // Landings knock; each clear pops up to seven times at a pitch a little around 1.
    EXPECT_GE(effectCount("placePipe.mp3"), 2);
    int pops = 0;
    for (const qe::AudioCall& call : audio->playedEffects()) {
        if (call.file != "OrmostonePop.mp3") continue;
        ++pops;
        EXPECT_GT(call.pitch, 0.9f);
        EXPECT_LE(call.pitch, 1.1f);
    }
    EXPECT_GE(pops, 1);
    EXPECT_LE(pops, 14);
}

TEST_F(SlideBoard, TwoRowsClearedInOnePassBothScoreWithComboTwo) {
    start();
    emptyBoard();
    // Two 1-wide blocks hang over the holes of two rows; both fall, then both rows clear at once.
    place({{4, 0, 0}, {3, 4, 0}, {4, 0, 1}, {3, 4, 1}, {1, 7, 2}, {1, 7, 3}});
    // Starts the fall without a drag: column 7 is open beneath both singles, so each sinks two
    // rows. Both rows then count double, 24 + 24 = 48.
    board->runPhysicsWithRowUpdate(0);
    seconds(3);
    settle();
    EXPECT_EQ(scene->getScore(), 2 * (4 * 3 * 1) + 2 * (4 * 3 * 1));
}

TEST_F(SlideBoard, ABlockInTheTopRowAfterARisingRowEndsTheGame) {
    start();
    emptyBoard();
    // Fills column 0 up to the top row. The free block's move clears nothing, so the row it brings
    // pushes the topmost of these out.
    for (int row = 0; row < DragDragMap::kRows; ++row) place({{1, 0, row}});
    place({{1, 5, 0}});
    drag(5, 0, 6);
    settle();
    EXPECT_TRUE(scene->isGameOver());
    int column0 = 0;
    // Row 0 is skipped because it holds the new row, which may or may not cover column 0.
    for (int row = 1; row < DragDragMap::kRows; ++row) column0 += board->getData().at(0, row) != nullptr;
    EXPECT_EQ(column0, 9) << "the block pushed past the top is gone";
    int sprites = 0;
    // The ghost and the arrow can share this layer with the blocks. Leaving them out makes the
    // count show whether the lost block's sprite went as well.
    for (qe::Node* n : board->getBlockLayer()->getChildren()) sprites += n->isVisible() && n != board->getGhost() && n != board->getArrow();
    EXPECT_EQ(sprites, blockCount());
}

TEST_F(SlideBoard, TheHintShowsAfterFifteenIdleSecondsWhenAMoveClears) {
    start();
    emptyBoard();
    place({{4, 0, 0}, {3, 4, 0}, {1, 6, 1}});
    // Keeps the first wait positive. The two waits end at 14 and 16 idle seconds, on either side
    // of the limit.
    ASSERT_LT(board->getIdleSeconds(), 13);
    seconds(14 - board->getIdleSeconds());
    EXPECT_FALSE(board->isHintShown());
    seconds(2);
    ASSERT_TRUE(board->isHintShown());
    const DragDragMapData::Move hint = board->getHintMove();
    EXPECT_EQ(std::vector<int>({hint.column, hint.row, hint.target, hint.rows}), std::vector<int>({6, 1, 7, 1}));
    ASSERT_NE(board->getGhost(), nullptr);
    EXPECT_TRUE(board->getGhost()->isVisible());
    EXPECT_EQ(board->getGhost()->getPosition(), qe::Vec2(7 * 96, 96));
    EXPECT_TRUE(board->getArrow()->isVisible());
    EXPECT_TRUE(board->getArrow()->isFlippedX()) << "a move to the right";

    // Picks the block up without moving it. The arrow hides while it is held and returns on
    // release, as a drop on the origin is no move.
    drag(6, 1, 6, false);
    EXPECT_FALSE(board->getArrow()->isVisible());
    backend.touchEnded(board->cellCentreInWorld(6, 1));
    backend.frames(1);
    EXPECT_TRUE(board->getArrow()->isVisible());
}

TEST_F(SlideBoard, NoHintWhereNoMoveClears) {
    start();
    emptyBoard();
    place({{4, 0, 0}, {2, 5, 0}});
    seconds(20);
    EXPECT_FALSE(board->isHintShown());
    EXPECT_TRUE(board->getGhost() == nullptr || !board->getGhost()->isVisible());
}

TEST_F(SlideBoard, EveryGeneratedRowLeavesOneToThreeCellsEmpty) {
    start();
    int specials = 0;
    for (int n = 0; n < 1000; ++n) {
        board->prepareNextLine();
        int covered = 0, end = 0;
        for (int c = 0; c < DragDragMap::kColumns; ++c) {
            const DragDragTileData* b = board->getNextRow()[c];
            if (!b) continue;
            ASSERT_GE(c, end) << "blocks overlap in row " << n;
            ASSERT_LE(c + b->width, DragDragMap::kColumns);
            covered += b->width;
            end = c + b->width;
            specials += b->type == DragDragTileData::kSpecialType;
        }
        // Covered cells must number 5 to 7; with eight the row would be complete on arrival.
        ASSERT_GE(8 - covered, 1) << n;
        ASSERT_LE(8 - covered, 3) << n;
    }
    EXPECT_GT(specials, 0);
}
