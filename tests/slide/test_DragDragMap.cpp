// When the controller lets a row rise and when the game ends, played on the real Block Slide
// screen with hand-laid boards.
#include "tests/scenes/SlideSceneFixture.h"

namespace {

class SlideRows : public SlideSceneFixture {
protected:
    // Empties the board, stacks 4-wide blocks on the left of rows 0 to height - 1 with a
    // 1-wide block on top, and slides that block along the stack, which clears nothing and so
    // brings a new row. A rising row leaves at most three cells empty, so the stack always
    // rests on it: each rise lifts the top by one.
    void slideOnStack(int height) {
        emptyBoard();
        for (int row = 0; row < height; ++row) place({{4, 0, row}});
        place({{1, 0, height}});
        drag(0, height, 3);
        settle();
    }
    // Empties the board, lays row 0 one cell short with a 1-wide block above the gap's
    // neighbour, stacks 4-wide blocks on the left of rows 1 to stack - 1, and drops the
    // block into the gap: row 0 clears for 4 * 3 * 1 and the stack's top ends at stack - 2.
    void clearUnderStack(int stack) {
        emptyBoard();
        place({{4, 0, 0}, {3, 4, 0}, {1, 6, 1}});
        for (int row = 1; row < stack; ++row) place({{4, 0, row}});
        drag(6, 1, 7);
        settle();
    }
    int top() {
        for (int row = DragDragMap::kRows - 1; row >= 0; --row)
            if (!rowText(row).empty()) return row;
        return -1;
    }
    void restart() {
        TearDown();
        SetUp();
        start();
    }
};

}  // namespace

// The game ends once a rising row has lifted a block into the top row (row 9), not a row
// lower; a block lifted past the top is gone and the game ends all the same.
TEST_F(SlideRows, TheGameEndsWhenARisingRowLiftsABlockIntoTheTopRow) {
    const struct {
        int stack, top;
        bool over;
    } cases[] = {{7, 8, false}, {8, 9, true}, {9, 9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stack " << c.stack);
        restart();
        slideOnStack(c.stack);
        EXPECT_EQ(top(), c.top);
        EXPECT_EQ(scene->isGameOver(), c.over);
        EXPECT_FALSE(board->isBusy());
    }
}

// A clear that leaves the stack reaching row 6 (seven rows) earns a move without a new row;
// at row 5 a row rises, and so it does after any move that scores nothing, however high.
TEST_F(SlideRows, AfterAMoveARowRisesUnlessAClearLeftSevenRowsStanding) {
    start();
    clearUnderStack(8);
    EXPECT_EQ(top(), 6);
    EXPECT_EQ(blockCount(), 7) << "no row rose";
    EXPECT_EQ(scene->getScore(), 12);

    clearUnderStack(7);
    EXPECT_GT(blockCount(), 6) << "a row rose";
    EXPECT_EQ(top(), 6);
    EXPECT_EQ(scene->getScore(), 24) << "scored once the rising row settled";

    slideOnStack(6);
    EXPECT_EQ(top(), 7) << "nothing scored at row 6: a row rose";
    EXPECT_FALSE(scene->isGameOver());
}

// After the opening rows a row rises onto an empty board only, until the stack has once stood
// at row 4; from then on rows keep rising until it stands at row 4 again.
TEST_F(SlideRows, RowsRiseUntilTheStackIsBackAtRowFourOnceItGotThere) {
    start();
    clearUnderStack(1);
    EXPECT_EQ(top(), 0) << "one row rose onto the empty board";

    restart();
    slideOnStack(2);
    EXPECT_EQ(top(), 3);
    EXPECT_EQ(board->getHighestRow(), 3);
    slideOnStack(1);
    EXPECT_EQ(top(), 2) << "row 4 not reached yet: one row";

    restart();
    slideOnStack(3);
    EXPECT_EQ(top(), 4);
    EXPECT_EQ(board->getHighestRow(), 4);
    slideOnStack(1);
    EXPECT_EQ(top(), 4) << "rows rose until the stack stood at row 4";
    EXPECT_FALSE(board->isBusy());
}
