/*
 * Plays the slide tutorial with real drags and checks the move each step demands, the progress
 * kept in the user defaults and the number of reported game starts. expectDemand ties the hint
 * move to the visible hand, arrow and ghost, so a step counts as shown when data and sprites
 * agree. The tests let time pass after a drag before they check again, because the next demand
 * follows the board's animations. Progress reads 2 once the first part is done and 3 once the
 * second is.
 */
#include <string>

#include "engine/scene/SpriteBatchNode.h"
#include "tests/scenes/SlideSceneFixture.h"

namespace {

class SlideTutorial : public SlideSceneFixture {
protected:
    int stored() { return qe::UserDefault::getInstance().getIntegerForKey(kTutorialKey, 0); }
    // The move is compared as one vector so that a failure prints all three numbers. A null hand
    // ends this helper but not the calling test, since ASSERT returns from the current function
    // alone.
    void expectDemand(int column, int row, int target) {
        const DragDragMapData::Move m = board->getHintMove();
        EXPECT_EQ(std::vector<int>({m.column, m.row, m.target}), std::vector<int>({column, row, target}));
        qe::Sprite* hand = board->getHand();
        ASSERT_NE(hand, nullptr);
        EXPECT_TRUE(hand->isVisible());
        EXPECT_TRUE(board->getArrow()->isVisible());
        EXPECT_TRUE(board->getGhost()->isVisible());
    }
};

}  // namespace

TEST_F(SlideTutorial, AFreshInstallIsGuidedThroughBothBoardsIntoANormalGame) {
    start(0);
    EXPECT_EQ(startEvents(), 1);
    EXPECT_EQ(board->getTutorialPart(), 1);
    EXPECT_EQ(rowText(0), "3@1 2@4");
    expectDemand(4, 0, 6);
    EXPECT_EQ(board->getNextRow()[0], nullptr);

    // Another block does not move; the right block dropped wrong goes back.
    drag(1, 0, 0);
    EXPECT_EQ(board->getDraggedBlock(), nullptr);
    EXPECT_EQ(rowText(0), "3@1 2@4");
    // The step asks for column 6, so a drop on 5 is the right block in the wrong place.
    drag(4, 0, 5);
    seconds(0.5);
    EXPECT_EQ(rowText(0), "3@1 2@4");
    // Column 4 at 96 units a column is x = 384. The sprite is checked besides the row text, as the
    // map could be right while the sprite stayed where it was dropped.
    EXPECT_EQ(board->getData().at(4, 0)->sprite->getPosition(), qe::Vec2(4 * 96, 0));

    drag(4, 0, 6);
    settle();
    expectDemand(0, 1, 1);
    drag(0, 1, 1);
    settle();
    EXPECT_EQ(board->getTutorialPart(), 2);
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(scene->getScore(), 0) << "the tutorial scores nothing";
    seconds(0.5);
    expectDemand(2, 1, 0);

    drag(2, 1, 0);
    settle();
    expectDemand(3, 1, 0);
    drag(3, 1, 0);
    settle();
    seconds(1);
    settle();
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(board->getTutorialPart(), 0);
    EXPECT_EQ(board->getHand(), nullptr);
    EXPECT_GT(blockCount(), 0) << "rows rise for the normal game";
    bool previewed = false;
    for (int c = 0; c < DragDragMap::kColumns; ++c) previewed |= board->getNextRow()[c] != nullptr;
    EXPECT_TRUE(previewed);
    EXPECT_EQ(scene->getScore(), 0);
    // The tutorial was start one, the normal game is start two.
    EXPECT_EQ(startEvents(), 2) << "the normal game after the tutorial is a game start";
}

// A tutorial that ends after the player left starts its game unseen; the next load reports it.
TEST_F(SlideTutorial, TheGameAfterATutorialEndedAwayIsReportedByTheNextLoad) {
    start(2);
    drag(2, 1, 0);
    settle();
    drag(3, 1, 0);
    // No settle() between the last drag and leaving, so the part ends while the title is showing.
    scene->returnToTitle();
    settle();
    seconds(2);
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(startEvents(), 1);
    scene->loadMap(false);
    seconds(1);
    EXPECT_EQ(board->getTutorialPart(), 0);
    EXPECT_EQ(startEvents(), 2);
}

TEST_F(SlideTutorial, LeavingDuringThePartRepeatsItFromItsFirstMove) {
    start(2);
    expectDemand(2, 1, 0);
    drag(2, 1, 0);
    settle();
    expectDemand(3, 1, 0);
    scene->returnToTitle();
    seconds(1);
    scene->loadMap(false);
    seconds(1);
    EXPECT_EQ(board->getTutorialPart(), 2);
    EXPECT_EQ(board->getTutorialStep(), 2) << "the same visit goes on where it was";
    // Loading with false kept step 2, whereas a reset begins the part again and demands the block
    // at column 2 once more.
    scene->resetMap();
    seconds(1);
    EXPECT_EQ(board->getTutorialPart(), 2);
    expectDemand(2, 1, 0);
}
