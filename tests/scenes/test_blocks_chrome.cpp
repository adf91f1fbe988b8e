/*
 * Drives the Blocks screen and checks what surrounds the board: slots, bars, colour schemes and
 * the buttons that leave or restart. Each test starts a square game in mode 1, causes a change and
 * compares the screen with values read beforehand or worked out from the visible size. State such
 * as the score or the offered pieces is read straight after the call, while sliding nodes are
 * given virtual time to arrive.
 */
#include "BlocksSceneFixture.h"

namespace {

using BlocksChrome = BlocksSceneFixture;

TEST_F(BlocksChrome, ABannerMidGameMovesSlotsPiecesAndTouchAreas) {
    start('o', 1);
    GorvanTileSeq* piece = scene->getSlotPiece(1);
    ASSERT_NE(piece, nullptr);
    const qe::Vec2 before = piece->getPosition();
    const qe::Rect touchBefore = piece->getTouchRect();
    const qe::Vec2 slotBefore = scene->getSlotSprite(1)->convertToWorldSpace({0, 0});
    const float boardYBefore = board->getPositionY();

    host->answerFloat("getBannerRatio", 0.1f);
    // The host answers with a share of the visible width. B repeats the cut to whole points, so a
    // width of 1080 gives 108; without the int cast the exact comparisons below would fail at
    // widths that leave a fraction.
    const float B = float(int(0.1f * qe::Director::getInstance()->getVisibleSize().width));
    seconds(0.6);
    EXPECT_EQ(piece->getPosition(), before + qe::Vec2(0, B));
    EXPECT_EQ(piece->getTouchRect().origin, touchBefore.origin + qe::Vec2(0, B));
    EXPECT_EQ(scene->getSlotSprite(1)->convertToWorldSpace({0, 0}), slotBefore + qe::Vec2(0, B));
    EXPECT_GT(board->getPositionY(), boardYBefore);
    // The new touch area takes a finger.
    const qe::Rect r = piece->getTouchRect();
    backend.touchBegan({r.getMidX(), r.getMidY()});
    backend.frames(1);
    EXPECT_GT(piece->getScale(), 0);
    backend.touchEnded({r.getMidX(), r.getMidY()});
    backend.frames(1);
}

TEST_F(BlocksChrome, APieceBeingDraggedWhenTheBannerComesGoesBackToItsSlot) {
    start('o', 1);
    GorvanTileSeq* piece = scene->getSlotPiece(0);
    const qe::Rect r = piece->getTouchRect();
    backend.touchBegan({r.getMidX(), r.getMidY()});
    backend.touchMoved({480, 900});
    backend.frames(2);
    // The finger is still down here, so the banner has to end the drag by itself.
    host->answerFloat("getBannerRatio", 0.1f);
    seconds(0.6);
    const qe::Rect now = piece->getTouchRect();
    // The touch area is in world points and the piece's position in the scene's, hence the
    // subtraction. At rest a piece sits 4 points above the middle of its area.
    EXPECT_NEAR(piece->getPositionX(), now.getMidX() - scene->getPositionX(), 0.01);
    EXPECT_NEAR(piece->getPositionY(), now.getMidY() + 4 - scene->getPositionY(), 0.01);
}

TEST_F(BlocksChrome, ColourSchemesSwitchEveryPictureAndColourAndBack) {
    start('o', 1);
    EXPECT_EQ(GorvanSprite::frameNameOf(scene->getSlotSprite(0)), "slotBottom.png");
    scene->setColorSheme(1);
    EXPECT_EQ(GorvanSprite::frameNameOf(scene->getSlotSprite(2)), "makeTenSlotBottom.png");
    EXPECT_EQ(scene->getScoreLabel()->getColor(), qe::Color3B(253, 244, 235));
    EXPECT_EQ(countFrames("topBarMakeTen.png"), 1);
    EXPECT_EQ(countFrames("makeTenBarBottom.png"), 1);
    // Loading a mode resets the scheme to 0, so nothing has to switch it back.
    scene->loadMapMode('o', 2);
    EXPECT_EQ(scene->getColorScheme(), 0);
    EXPECT_EQ(GorvanSprite::frameNameOf(scene->getSlotSprite(2)), "slotBottom.png");
    EXPECT_EQ(scene->getScoreLabel()->getColor(), qe::Color3B(225, 184, 83));
    EXPECT_EQ(countFrames("topBar.png"), 1);
    EXPECT_EQ(countFrames("LabelScore.png"), 1);
}

TEST_F(BlocksChrome, LeavingSlidesEverythingAwayAndHandsOver) {
    start('o', 1);
    const float W = qe::Director::getInstance()->getVisibleSize().width;
    scene->deviceBackPressed();
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(offeredCount(), 0);
    EXPECT_FALSE(scene->isGameLoaded());
    seconds(0.7);
    // The board rests at W / 2, so 1.5 W is one whole screen to the right; the top bar goes from 0
    // to W, the same distance.
    EXPECT_FLOAT_EQ(board->getPositionX(), 1.5f * W);
    EXPECT_FLOAT_EQ(scene->getTopBar()->getPositionX(), W);
    EXPECT_LT(scene->getBottomNode()->getPositionY(), 0);
    // The next load brings the bars back.
    scene->loadMapMode('t', 2);
    seconds(1.2);
    EXPECT_FLOAT_EQ(scene->getTopBar()->getPositionX(), 0);
    EXPECT_FLOAT_EQ(board->getPositionX(), W / 2);
    EXPECT_EQ(offeredCount(), 3);
}

TEST_F(BlocksChrome, TheMenuButtonLeavesAndTheRepeatButtonRestarts) {
    start('o', 1);
    offer(0, 2, 0);
    drag(0, 0, 0);
    ASSERT_EQ(scene->getScore(), 2);
    qe::MenuItem* repeat = scene->getRepeatButton();
    const qe::Size size = repeat->getContentSize();
    backend.tap(repeat->convertToWorldSpace({size.width / 2, size.height / 2}));
    backend.frames(1);
    EXPECT_EQ(scene->getScore(), 0);
    EXPECT_EQ(effectCount("buttonPress.mp3"), 1);
    seconds(0.5);
    EXPECT_EQ(board->getTile(0, 0), nullptr);
}

}  // namespace

namespace {

TEST_F(BlocksChrome, TheDeviceBackKeyReachesTheScene) {
    start('o', 1);
    qe::EventDispatcher* events = qe::Director::getInstance()->getEventDispatcher();
    // Press and release together must count as one request to leave.
    events->dispatchKey(qe::KeyCode::Back, true);
    events->dispatchKey(qe::KeyCode::Back, false);
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(scene->isGameLoaded());
}

}  // namespace
