/*
 * Plays the blocks tutorial on real boards, from the first hint to the normal game that follows,
 * and checks what it leaves in the store. The fixture's start() opens a board kind in a mode,
 * drag() drops the offered piece, and seconds() lets the banners and the change of step run. Mode
 * 0 with no finished mark stored starts at step 1, so the order of drops and waits matters: each
 * step has to be set up before its piece is dragged.
 */
#include "BlocksSceneFixture.h"

#include "blocks/GorvanTutorialSteps.h"

namespace {

using BlocksTutorial = BlocksSceneFixture;

// Each comparison adds 0 or 1, so the result is the number of hint cells lying in the tile layer,
// to be held against the step's own list of hints.
int hintCells(GorvanMap* board) {
    int n = 0;
    for (qe::Node* child : board->getTileLayer()->getChildren()) n += child->getTag() == GorvanScene::kHintTag;
    return n;
}

// The stripe and "Great" are in this list too, yet the last step shows both, so the list is
// checked for steps 1 and 2 only.
const char* const kPraise[] = {"OrmoTextBG.png", "OrmoTextGood.png", "OrmoTextNice.png", "OrmoTextGreat.png",
                               "OrmoTextAmazing.png", "OrmoTextPhenomenal.png"};

class BlocksTutorialByKind : public BlocksSceneFixture, public ::testing::WithParamInterface<char> {};
INSTANTIATE_TEST_SUITE_P(EveryKind, BlocksTutorialByKind, ::testing::Values('o', 'h', 't'),
                         [](const ::testing::TestParamInfo<char>& info) { return boardKindName(info.param); });

TEST_P(BlocksTutorialByKind, FromTheFirstStepToDone) {
    const char kind = GetParam();
    start(kind, 0);
    const char* key = GorvanTutorialSteps::blocksKey(scene->getKindIndex());
    EXPECT_FALSE(scene->getRepeatButton()->isVisible());
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        const GorvanTutorialStep* s = GorvanTutorialSteps::blocksStep(kind, step);
        ASSERT_EQ(scene->getTutorialIndex(), step);
        GorvanTileSeq* piece = scene->getSlotPiece(0);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getType(), s->pieceType);
        EXPECT_EQ(offeredCount(), 1);
        EXPECT_EQ(hintCells(board), int(s->hints.size()));
        ASSERT_NE(scene->getHand(), nullptr);
        EXPECT_TRUE(scene->getHand()->isVisible());
        EXPECT_GT(scene->getHand()->getNumberOfRunningActions(), 0u);
        // The step's own cell is the one drop that is accepted; the score it earns is thrown away
        // again when the normal game starts.
        drag(0, s->drop.x, s->drop.y);
        EXPECT_EQ(scene->getSlotPiece(0), nullptr);
        EXPECT_GT(scene->getScore(), 0);
        EXPECT_EQ(hintCells(board), 0);
        if (step < 3) {
            // No praise during a tutorial, however many lines go.
            for (const char* frame : kPraise) EXPECT_EQ(countFrames(frame), 0) << frame;
            seconds(1.2);
        }
    }
    // The last step ends with the stripe and "Great", then a normal game starts.
    EXPECT_EQ(countFrames("OrmoTextBG.png"), 1);
    EXPECT_EQ(countFrames("OrmoTextGreat.png"), 1);
    seconds(1.5);
    EXPECT_EQ(scene->getTutorialIndex(), 0);
    // Steps run from 1 to 3 and 4 marks the tutorial as done. The fallback is 1, so reading 4
    // proves that the value was really stored.
    EXPECT_EQ(qe::UserDefault::getInstance().getIntegerForKey(key, 1), 4);
    EXPECT_EQ(offeredCount(), 3);
    EXPECT_EQ(scene->getScore(), 0);
    EXPECT_EQ(scene->getScoreLabel()->getString(), "0");
    EXPECT_TRUE(scene->getRepeatButton()->isVisible());
    EXPECT_EQ(scene->getHand(), nullptr);
    // A tutorial changes no best score and no statistics.
    EXPECT_EQ(CollectionDB::sharedDB()->ormoHighscore[scene->getKindIndex() * 4], 0);
    for (int lines : CollectionDB::sharedDB()->clearedRows) EXPECT_EQ(lines, 0);
    EXPECT_EQ(scene->getHighscoreLabel()->getString(), "0");
    EXPECT_EQ(hostCalls("boardDone"), 1);  // the start of the real game only
}

// The cell is empty and the piece would fit, so what sends it back is the tutorial's own rule, not
// the board's.
TEST_F(BlocksTutorial, ADropAnywhereElseGoesBack) {
    start('o', 0);
    ASSERT_EQ(scene->getTutorialIndex(), 1);
    GorvanTileSeq* piece = scene->getSlotPiece(0);
    drag(0, 0, 0);  // fits there, but it is not the step's cell
    EXPECT_EQ(scene->getSlotPiece(0), piece);
    EXPECT_EQ(board->getTile(0, 0), nullptr);
    EXPECT_EQ(scene->getTutorialIndex(), 1);
}

// Progress within the tutorial is not kept: after step 1 the screen is at step 2, but the store
// still reads 1 and the next visit begins at step 1.
TEST_F(BlocksTutorial, LeavingMidwayStartsAgainNextTime) {
    start('h', 0);
    drag(0, 4, 4);
    seconds(1.2);
    ASSERT_EQ(scene->getTutorialIndex(), 2);
    scene->deviceBackPressed();
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(scene->getTutorialIndex(), 0);
    EXPECT_EQ(qe::UserDefault::getInstance().getIntegerForKey("c.qv.grvn.tut.h", 1), 1);
    scene->loadMapMode('h', 0);
    EXPECT_EQ(scene->getTutorialIndex(), 1);
}

// Two separate reasons for no tutorial: mode 1 has none even with nothing stored for 'h', and mode
// 0 has none once 4 is stored for 'o'.
TEST_F(BlocksTutorial, OtherModesAndAFinishedTutorialStartPlain) {
    start('h', 1);
    EXPECT_EQ(scene->getTutorialIndex(), 0);
    EXPECT_EQ(offeredCount(), 3);
    qe::UserDefault::getInstance().setIntegerForKey("c.qv.grvn.tut.o", 4);
    scene->loadMapMode('o', 0);
    seconds(1.2);
    EXPECT_EQ(scene->getTutorialIndex(), 0);
    EXPECT_EQ(offeredCount(), 3);
}

// There is no wait after the third drop, so the back key arrives while the banner is still up.
// Leaving then counts as not finished, and the store stays at 1.
TEST_F(BlocksTutorial, LeavingDuringTheFinishingBannerStopsIt) {
    start('o', 0);
    for (int step = 1; step <= 3; ++step) {
        const GorvanTutorialStep* s = GorvanTutorialSteps::blocksStep('o', step);
        ASSERT_EQ(scene->getTutorialIndex(), step);
        drag(0, s->drop.x, s->drop.y);
        if (step < 3) seconds(1.2);
    }
    ASSERT_EQ(countFrames("OrmoTextGreat.png"), 1);
    host->clearCalls();
    scene->deviceBackPressed();
    // Longer than the 1.5 seconds in which the full run reaches its normal game, so a start still
    // pending after leaving would show up in the checks below.
    seconds(2.0);
    EXPECT_EQ(countFrames("OrmoTextGreat.png"), 0);
    EXPECT_EQ(qe::UserDefault::getInstance().getIntegerForKey("c.qv.grvn.tut.o", 1), 1);
    EXPECT_EQ(hostCalls("boardDone"), 0);
    EXPECT_EQ(offeredCount(), 0);
    scene->loadMapMode('o', 0);
    seconds(1.2);
    EXPECT_EQ(scene->getTutorialIndex(), 1);
    EXPECT_EQ(offeredCount(), 1);
}

}  // namespace
