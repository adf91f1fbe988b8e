/*
 * Follows a finished Blocks game to the next one or to the way out: gameOver leads to an optional
 * rating box, then to the level-end box, whose buttons restart or leave. While the rating box is
 * up the scene stores a callback, and dismissing the box by button or back key runs it, which
 * brings the level-end box. Counters in UserDefault choose the path, so the tests write them
 * before the game ends and then let virtual time bring the boxes in.
 */
#include "BlocksSceneFixture.h"

namespace {

using BlocksEnd = BlocksSceneFixture;

// Returns the first match in the order of the walk, or null. The walk goes on after a match, so
// the test of found is what keeps a later node of the same name from replacing it.
qe::Node* named(qe::Node* root, const std::string& name) {
    qe::Node* found = nullptr;
    BlocksSceneFixture::visit(root, [&](qe::Node* n) {
        if (!found && n->getName() == name) found = n;
    });
    return found;
}

// A null node or one that is no label gives an empty string, because dynamic_cast passes null
// through. A missing label therefore fails a text comparison instead of crashing the test.
std::string textOf(qe::Node* node) {
    auto* label = dynamic_cast<qe::Label*>(node);
    return label ? label->getString() : "";
}

class BlocksEndFixture : public BlocksSceneFixture {
protected:
    void tapNode(qe::Node* node) {
        // A fatal assertion returns only from this helper, so on null the tap is skipped but the
        // calling test runs on to its own expectations.
        ASSERT_NE(node, nullptr);
        const qe::Size size = node->getContentSize();
        backend.tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
        backend.frames(1);
    }
    // Ends a square 10 x 10 game with `score` points and waits for what follows.
    void endGame(int score) {
        start('o', 1);
        // Adds the points without placing a piece, so the board stays as it started and the score
        // is exactly the number asked for.
        if (score > 0) scene->addToScore(score);
        scene->gameOver();
        seconds(0.8);
    }
    // This and levelEndBox search the scene's children by tag, so they still find a box that is
    // sliding away. The scene's own getLevelEndBox turns null as soon as the box is dismissed.
    qe::Node* ratingBox() const { return scene->getChildByTag(GorvanScene::kRatingBoxTag); }
    qe::Node* levelEndBox() const { return scene->getChildByTag(GorvanScene::kLevelEndTag); }
};

using RatingBox = BlocksEndFixture;
using LevelEnd = BlocksEndFixture;

TEST_F(RatingBox, TheTenthFinishedGameOffersItAndCloseBringsTheLevelEnd) {
    // Nine finished games are on record, so this one makes ten and brings the offer; 19 does the
    // same below. From 0 the level end follows directly.
    qe::UserDefault::getInstance().setIntegerForKey("c.qv.grvn.rate.count", 9);
    endGame(0);
    ASSERT_NE(ratingBox(), nullptr);
    EXPECT_EQ(levelEndBox(), nullptr);
    EXPECT_TRUE(scene->hasStoredCallback());
    EXPECT_TRUE(hasLabel(ratingBox(), "Rate Me"));
    EXPECT_TRUE(hasLabel(ratingBox(), "Quirnel"));
    tapNode(named(ratingBox(), "Close"));
    EXPECT_NE(levelEndBox(), nullptr);
    EXPECT_FALSE(scene->hasStoredCallback());
    EXPECT_EQ(effectCount("buttonBack.mp3"), 1);
    EXPECT_EQ(hostCalls("callShowInstertial"), 1);
    EXPECT_EQ(hostCalls("callRateApp"), 0);
    seconds(0.6);
    EXPECT_EQ(ratingBox(), nullptr);
}

TEST_F(RatingBox, RateOpensTheStoreAndTheCallbackRunsOnce) {
    qe::UserDefault::getInstance().setIntegerForKey("c.qv.grvn.rate.count", 19);
    endGame(0);
    ASSERT_NE(ratingBox(), nullptr);
    qe::Node* rate = named(ratingBox(), "Rate");
    tapNode(rate);
    EXPECT_EQ(hostCalls("callRateApp"), 1);
    EXPECT_NE(levelEndBox(), nullptr);
    // Pressed again while the box slides away: only its sound.
    tapNode(rate);
    EXPECT_EQ(hostCalls("callRateApp"), 1);
    EXPECT_EQ(effectCount("buttonPress.mp3"), 2);
    // Counts by tag over all children, because getChildByTag returns a single node and would hide
    // a second box made by a callback that ran twice.
    int boxes = 0;
    for (qe::Node* child : scene->getChildren()) boxes += child->getTag() == GorvanScene::kLevelEndTag;
    EXPECT_EQ(boxes, 1);
}

TEST_F(RatingBox, NotOfferedTheLevelEndFollowsWithoutInput) {
    endGame(0);
    EXPECT_EQ(ratingBox(), nullptr);
    EXPECT_NE(levelEndBox(), nullptr);
    // A game counts towards the next offer even when it shows no box.
    EXPECT_EQ(qe::UserDefault::getInstance().getIntegerForKey("c.qv.grvn.rate.count", 0), 1);
}

TEST_F(RatingBox, AThirdOfferInOneWindowIsRefused) {
    auto& store = qe::UserDefault::getInstance();
    store.setIntegerForKey("c.qv.grvn.rate.count", 29);
    // Two offers are already used in a window that opened 3600 seconds before the start time, so
    // the thirtieth game would ask for a third.
    store.setIntegerForKey("c.qv.grvn.rate.dcount", 2);
    store.setIntegerForKey("c.qv.grvn.rate.d", int(kStartTime) - 3600);
    endGame(0);
    EXPECT_EQ(ratingBox(), nullptr);
    EXPECT_NE(levelEndBox(), nullptr);
    // The refusal leaves the counter at 29 instead of moving it to 30, so the next finished game
    // is the thirtieth again.
    EXPECT_EQ(store.getIntegerForKey("c.qv.grvn.rate.count", 0), 29);
}

TEST_F(RatingBox, TheBackKeyDismissesItLikeCloseWithoutTheSound) {
    qe::UserDefault::getInstance().setIntegerForKey("c.qv.grvn.rate.count", 9);
    endGame(0);
    ASSERT_NE(ratingBox(), nullptr);
    scene->deviceBackPressed();
    EXPECT_NE(levelEndBox(), nullptr);
    EXPECT_EQ(effectCount("buttonBack.mp3"), 0);
    // The box uses up the key, so the leave handler is not reached.
    EXPECT_EQ(leaves, 0);
}

TEST_F(LevelEnd, AStarGoalWhileStarsRemain) {
    endGame(100);
    qe::Node* box = levelEndBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(textOf(named(box, "score")), "100");
    EXPECT_TRUE(hasLabel(box, "Reach"));
    EXPECT_EQ(textOf(named(box, "goalNumber")), "350");  // square mode 1 starts at 350
    EXPECT_EQ(textOf(named(box, "goalLine")), "get the next star.");
    EXPECT_NE(named(box, "goalStar"), nullptr);
    const float w = box->getContentSize().width;
    // The whole score becomes experience: 100 of the 1692 needed fills about 5.9 percent of the
    // bar, whose full length is the box's width less 28.
    EXPECT_NEAR(named(box, "expBar")->getContentSize().width, 100.0f / 1692.0f * (w - 28), 0.01);
    EXPECT_EQ(CollectionDB::sharedDB()->getPlayerExp(), 100);
}

TEST_F(LevelEnd, TheExperienceLeftOnceEveryStarIsEarned) {
    // A best score of 2300 already earns every star of this mode, so the goal turns from stars to
    // experience: 1692 - 40 leaves 1652.
    CollectionDB::sharedDB()->setOrmoHighscore(0, 1, 2300);
    endGame(40);
    qe::Node* box = levelEndBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(hasLabel(box, "Get"));
    EXPECT_EQ(textOf(named(box, "goalNumber")), std::to_string(1692 - 40));
    EXPECT_EQ(textOf(named(box, "goalLine")), "reach the next rank.");
    EXPECT_EQ(named(box, "goalStar"), nullptr);
}

TEST_F(LevelEnd, MilestoneEventOnTheFifthBox) {
    qe::UserDefault::getInstance().setIntegerForKey("qv.grvn.donelevelsfb", 4);
    endGame(0);
    // Fatal, so that the loop below surely has one call to look at and cannot pass by finding
    // none.
    ASSERT_EQ(hostCalls("sendFBEvent"), 1);
    for (const HostCall& call : host->calls()) {
        if (call.method == "sendFBEvent") {
            EXPECT_EQ(std::get<std::string>(call.args[0]), "gameover_5");
        }
    }
    EXPECT_EQ(qe::UserDefault::getInstance().getIntegerForKey("qv.grvn.donelevelsfb", 0), 5);
}

TEST_F(LevelEnd, PlayAgainStartsANewGameInTheSameScene) {
    endGame(7);
    qe::Node* box = levelEndBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(scene->getTopMenu()->isEnabled());
    seconds(0.5);
    tapNode(named(box, "again"));
    EXPECT_EQ(scene->getLevelEndBox(), nullptr);
    EXPECT_TRUE(scene->getTopMenu()->isEnabled());
    EXPECT_FALSE(scene->isGameOver());
    EXPECT_EQ(scene->getScore(), 0);
    EXPECT_EQ(offeredCount(), 3);
    EXPECT_EQ(effectCount("buttonPress.mp3"), 1);
    seconds(0.5);
    EXPECT_EQ(levelEndBox(), nullptr);
}

TEST_F(LevelEnd, MenuLeavesAndAStaleBoxDoesNothing) {
    endGame(7);
    qe::Node* box = levelEndBox();
    seconds(0.5);
    qe::Node* menu = named(box, "menu");
    tapNode(menu);
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(scene->isGameLoaded());
    EXPECT_EQ(offeredCount(), 0);
    // The box is on its way out; a second press reaches nothing.
    scene->deviceBackPressed();
    EXPECT_EQ(leaves, 2);  // the back key, with no box left, leaves again
    // The one sound comes from the menu button; the back key adds none.
    EXPECT_EQ(effectCount("buttonBack.mp3"), 1);
}

TEST_F(LevelEnd, TheBackKeyStartsANewGame) {
    endGame(5);
    ASSERT_NE(levelEndBox(), nullptr);
    scene->deviceBackPressed();
    EXPECT_EQ(scene->getLevelEndBox(), nullptr);
    EXPECT_FALSE(scene->isGameOver());
    EXPECT_EQ(offeredCount(), 3);
    EXPECT_EQ(leaves, 0);
    EXPECT_EQ(effectCount("buttonPress.mp3"), 0);
}

TEST_F(LevelEnd, LeavingBeforeTheBoxKeepsItAway) {
    start('o', 1);
    scene->gameOver();
    scene->deviceBackPressed();
    EXPECT_EQ(leaves, 1);
    // Longer than the 0.8 seconds after which endGame finds a box, so one still pending would have
    // shown by now.
    seconds(1.0);
    EXPECT_EQ(levelEndBox(), nullptr);
    EXPECT_EQ(scene->getLevelEndBox(), nullptr);
}

TEST_F(RatingBox, ASecondBackPressWhileItSlidesAwayDoesNothing) {
    qe::UserDefault::getInstance().setIntegerForKey("c.qv.grvn.rate.count", 9);
    endGame(0);
    ASSERT_NE(ratingBox(), nullptr);
    scene->deviceBackPressed();
    ASSERT_NE(scene->getLevelEndBox(), nullptr);
    seconds(0.2);
    // The level-end box already stands behind the sliding one. If this press got through to it, a
    // new game would start unseen. The two waits, 0.2 and 0.4, add up to the 0.6 seconds the slide
    // is given elsewhere.
    scene->deviceBackPressed();
    EXPECT_NE(scene->getLevelEndBox(), nullptr);
    EXPECT_TRUE(scene->isGameOver());
    seconds(0.4);
    EXPECT_EQ(ratingBox(), nullptr);
    scene->deviceBackPressed();  // the slide is over: now the level-end box answers
    EXPECT_EQ(scene->getLevelEndBox(), nullptr);
    EXPECT_FALSE(scene->isGameOver());
    EXPECT_EQ(leaves, 0);
}

// However the player leaves a finished game, it is credited once: experience, the
// level-end milestone and the rating counter; a screen that has been left shows no box.
TEST_F(LevelEnd, ALeftGameIsCreditedOnceAndTheNextGameHasItsMenu) {
    auto& store = qe::UserDefault::getInstance();
    store.setIntegerForKey("qv.grvn.donelevelsfb", 4);
    // The waits pick the moment of leaving: 0.1 is before a box appears, 0.8 finds the rating box
    // open because a count of 9 makes ten, and 1.3 finds the level-end box ready for a tap.
    const struct {
        const char* name;
        int rateCount;
        double waitBeforeLeaving;
        bool viaMenuButton;
    } cases[] = {
        {"back before the box", 0, 0.1, false},
        {"leaving under the rating box", 9, 0.8, false},
        {"the box's menu button", 0, 1.3, true},
    };
    int games = 0;
    // One scene serves all three games, so anything a case leaves behind, such as a stored
    // callback or a disabled menu, shows up in the next.
    start('o', 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.setIntegerForKey("c.qv.grvn.rate.count", c.rateCount);
        const int expBefore = CollectionDB::sharedDB()->getPlayerExp();
        scene->addToScore(30);
        scene->gameOver();
        seconds(c.waitBeforeLeaving);
        if (c.viaMenuButton) {
            ASSERT_NE(levelEndBox(), nullptr);
            tapNode(named(levelEndBox(), "menu"));
        } else {
            scene->returnToTitle();
        }
        ++games;
        seconds(1.5);
        EXPECT_EQ(levelEndBox(), nullptr);
        EXPECT_EQ(ratingBox(), nullptr);
        EXPECT_FALSE(scene->hasStoredCallback());
        // A lost game would add 0 here and one credited twice 60.
        EXPECT_EQ(CollectionDB::sharedDB()->getPlayerExp(), expBefore + 30);
        // This counter is not reset between cases, so it goes 5, 6, 7 and only the first game hits
        // the fifth-box event.
        EXPECT_EQ(store.getIntegerForKey("qv.grvn.donelevelsfb", 0), 4 + games);
        EXPECT_EQ(store.getIntegerForKey("c.qv.grvn.rate.count", 0), c.rateCount + 1);
        // This call goes with the level-end box, which appears only in the case that uses its menu
        // button.
        EXPECT_EQ(hostCalls("callShowInstertial"), c.viaMenuButton ? 1 : 0);
        EXPECT_EQ(hostCalls("sendFBEvent"), games == 1 ? 1 : 0);  // "gameover_5" once

        scene->loadMapMode('o', 1);
        seconds(1.2);
        EXPECT_TRUE(scene->getTopMenu()->isEnabled());
        EXPECT_EQ(scene->getScore(), 0);
        // Makes the host counts above apply to one game at a time.
        host->clearCalls();
    }
}

}  // namespace
