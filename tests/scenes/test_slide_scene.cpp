/*
 * Follows a game from its start through its end to the next one, and checks what the screen shows
 * and what the host is told on the way. Ending a game greys the blocks and closes the board at
 * once, but the rating box or the level-end panel comes later, so the tests let time run before
 * looking for them. Stored counters and best scores that a test depends on are set before start().
 * Nodes of the boxes are found by tag or name.
 */
#include <ostream>
#include <string>
#include <variant>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/SpriteBatchNode.h"
#include "tests/scenes/SlideSceneFixture.h"

namespace {

class SlideScene : public SlideSceneFixture {
protected:
    // Ends the game as the board does and waits until the boxes are up.
    void endGame(int score) {
        // The score goes in first, so that it is there when the game ends. Six seconds leave room
        // for the wait before the boxes, which grows with the number of blocks.
        scene->addToScore(score);
        scene->callGameOver();
        seconds(6);
    }
    qe::Node* ratingBox() const { return scene->getChildByTag(DragDragScene::kRatingBoxTag); }
    qe::Node* levelEnd() const { return scene->getChildByTag(DragDragScene::kLevelEndTag); }
    // Gives an empty string when the node is missing or is no label, so a comparison with expected
    // text fails instead of dereferencing null. The first node met with the name wins, though the
    // walk runs on.
    static std::string textOf(qe::Node* root, const std::string& name) {
        qe::Node* found = nullptr;
        visit(root, [&](qe::Node* n) {
            if (!found && n->getName() == name) found = n;
        });
        auto* label = dynamic_cast<qe::Label*>(found);
        return label ? label->getString() : "";
    }
    static qe::Node* named(qe::Node* root, const std::string& name) {
        qe::Node* found = nullptr;
        visit(root, [&](qe::Node* n) {
            if (!found && n->getName() == name) found = n;
        });
        return found;
    }
    std::vector<std::string> fbEvents() const {
        std::vector<std::string> out;
        for (const HostCall& call : host->calls())
            if (call.method == "sendFBEvent") out.push_back(std::get<std::string>(call.args[0]));
        return out;
    }
};

}  // namespace

TEST_F(SlideScene, BeatingTheBestScoreShowsAtOnce) {
    CollectionDB::sharedDB()->setDriftyHighscore(10);
    start();
    EXPECT_EQ(scene->getHighscoreLabel()->getString(), "10");
    // 8 stays below the best of 10. Another 5 makes 13, which replaces it on the label and in the
    // store while the game is still running.
    scene->addToScore(8);
    EXPECT_EQ(scene->getHighscoreLabel()->getString(), "10");
    scene->addToScore(5);
    EXPECT_EQ(scene->getScoreLabel()->getString(), "13");
    EXPECT_EQ(scene->getHighscoreLabel()->getString(), "13");
    EXPECT_EQ(CollectionDB::sharedDB()->driftyHighscore, 13);
}

TEST_F(SlideScene, GameOverGreysEveryBlockThenShowsTheLevelEndPanel) {
    start();
    const int blocks = blockCount();
    ASSERT_GT(blocks, 0);
    const size_t before = host->calls().size();
    scene->addToScore(42);
    scene->callGameOver();
    // The second call must change nothing: one end is reported, and callShowInstertial is called
    // once.
    scene->callGameOver();
    EXPECT_TRUE(scene->isGameOver());
    EXPECT_FALSE(board->isEnabled());
    int greys = 0;
    visit(board, [&](qe::Node* n) { greys += n->getTag() == DragDragScene::kGreyTag; });
    EXPECT_EQ(greys, blocks);
    EXPECT_EQ(hostCalls("driftyDone"), 2) << "one start, one end";
    EXPECT_GT(host->calls().size(), before);
    // The wait for the panel grows with the number of blocks: for ten it is 0.5 + 0.65 = 1.15
    // seconds.
    seconds(0.5 + 0.065 * blocks);
    ASSERT_NE(levelEnd(), nullptr);
    EXPECT_EQ(textOf(levelEnd(), "score"), "42");
    EXPECT_EQ(hostCalls("callShowInstertial"), 1);
}

TEST_F(SlideScene, TheGoalIsTheNextStarBelow1800) {
    CollectionDB::sharedDB()->setDriftyHighscore(1799);
    start();
    endGame(0);
    ASSERT_NE(levelEnd(), nullptr);
    EXPECT_EQ(textOf(levelEnd(), "goalNumber"), "1800");
    EXPECT_EQ(textOf(levelEnd(), "goalLine"), "get the next star.");
    EXPECT_NE(named(levelEnd(), "goalStar"), nullptr);
}

TEST_F(SlideScene, TheGoalIsTheExperienceLeftFrom1800) {
    CollectionDB::sharedDB()->setDriftyHighscore(1800);
    start();
    endGame(0);
    ASSERT_NE(levelEnd(), nullptr);
    CollectionDB* db = CollectionDB::sharedDB();
    EXPECT_EQ(textOf(levelEnd(), "goalNumber"), std::to_string(db->getNextLevelExp() - db->getPlayerExp()));
    EXPECT_EQ(textOf(levelEnd(), "goalLine"), "reach the next rank.");
    EXPECT_EQ(named(levelEnd(), "goalStar"), nullptr);
}

TEST_F(SlideScene, TheFifthFinishedGameSendsItsMilestoneOnce) {
    // Four finished games are on record, so this end is the fifth. The one after it raises the
    // counter to 6 and sends nothing, which leaves the list of events unchanged.
    qe::UserDefault::getInstance().setIntegerForKey("qv.grvn.donelevelsfb", 4);
    start();
    endGame(3);
    EXPECT_EQ(fbEvents(), std::vector<std::string>{"gameover_5"});
    scene->deviceBackPressed();
    seconds(3);
    EXPECT_FALSE(scene->isGameOver());
    endGame(3);
    EXPECT_EQ(fbEvents(), std::vector<std::string>{"gameover_5"});
    EXPECT_EQ(qe::UserDefault::getInstance().getIntegerForKey("qv.grvn.donelevelsfb", 0), 6);
}

namespace {

// Games considered before this one, boxes already shown in the current 24-hour window, and
// whether this game's end shows the box.
struct RatingCase {
    int count, windowShown;
    bool shown;
};
void PrintTo(const RatingCase& c, std::ostream* os) {
    *os << c.count << " games before, " << c.windowShown << " boxes in the window";
}
class SlideRatingBox : public SlideScene, public ::testing::WithParamInterface<RatingCase> {};
INSTANTIATE_TEST_SUITE_P(Counts, SlideRatingBox,
                         ::testing::Values(RatingCase{9, 0, true}, RatingCase{9, 1, true}, RatingCase{9, 2, false},
                                           RatingCase{8, 0, false}),
                         [](const ::testing::TestParamInfo<RatingCase>& info) {
                             // Counts from one, so 9 games before gives Game10. GoogleTest needs
                             // unique names, and three cases share the 9, so the window's number
                             // is added.
                             return "Game" + std::to_string(info.param.count + 1) + "Shown" +
                                    std::to_string(info.param.windowShown) + "InTheWindow";
                         });

}  // namespace

// Every tenth considered game offers the box, at most twice in a 24-hour window.
TEST_P(SlideRatingBox, ComesOnTheTenthGameWithinTheWindowRule) {
    const RatingCase& c = GetParam();
    auto& store = qe::UserDefault::getInstance();
    store.setIntegerForKey("c.qv.grvn.rate.count", c.count);
    // The window opened an hour before the start time, so it is still running and the number of
    // boxes shown in it applies.
    store.setIntegerForKey("c.qv.grvn.rate.d", int(kStartTime) - 3600);
    store.setIntegerForKey("c.qv.grvn.rate.dcount", c.windowShown);
    start();
    endGame(1);
    EXPECT_EQ(ratingBox() != nullptr, c.shown);
    EXPECT_EQ(levelEnd() != nullptr, !c.shown) << "the panel waits for the box";
    // With two boxes already shown the counter stays at 9 instead of moving on to 10. The other
    // cases count up, 8 to 9 included, although no box comes there.
    const bool refused = c.windowShown > 1;
    EXPECT_EQ(store.getIntegerForKey("c.qv.grvn.rate.count", 0), refused ? c.count : c.count + 1);
    if (!c.shown) return;
    scene->deviceBackPressed();
    seconds(1);
    EXPECT_EQ(ratingBox(), nullptr);
    EXPECT_NE(levelEnd(), nullptr);
}

TEST_F(SlideScene, BackOnThePanelPlaysAgainAndDuringPlayLeaves) {
    start();
    endGame(25);
    ASSERT_NE(levelEnd(), nullptr);
    scene->deviceBackPressed();
    seconds(3);
    EXPECT_EQ(levelEnd(), nullptr);
    EXPECT_FALSE(scene->isGameOver());
    EXPECT_EQ(scene->getScore(), 0);
    EXPECT_TRUE(board->isEnabled());
    EXPECT_EQ(leaves, 0);
    EXPECT_GT(blockCount(), 0) << "the new game's rows rose";

    scene->deviceBackPressed();
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(scene->isGameShown());
    EXPECT_FALSE(board->isEnabled());
    seconds(1);
    EXPECT_GT(board->getPositionX(), qe::Director::getInstance()->getVisibleSize().width);
}

TEST_F(SlideScene, TheMenuButtonOfThePanelLeavesWithAFreshBoard) {
    start();
    endGame(25);
    qe::Node* menuButton = named(levelEnd(), "menu");
    ASSERT_NE(menuButton, nullptr);
    // The button's anchor point is turned into world coordinates, so the tap lands on it wherever
    // the panel has placed it.
    backend.tap(menuButton->convertToWorldSpaceAR({0, 0}));
    seconds(3);
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(scene->isGameOver());
    EXPECT_EQ(scene->getScore(), 0);
    int greys = 0;
    visit(board, [&](qe::Node* n) { greys += n->getTag() == DragDragScene::kGreyTag; });
    EXPECT_EQ(greys, 0);
}

TEST_F(SlideScene, AGameLeftBeforeItsPanelStillCountsAndTheNextVisitPlaysAnew) {
    qe::UserDefault::getInstance().setIntegerForKey("qv.grvn.donelevelsfb", 4);
    start();
    CollectionDB* db = CollectionDB::sharedDB();
    // Level and experience are kept as a pair so that a change in either one shows.
    const std::pair<int, int> before{db->getPlayerLevel(), db->getPlayerExp()};
    scene->addToScore(30);
    scene->callGameOver();
    // Leaves before any time has passed, so no box is up yet. The six seconds below give a late
    // panel its chance to appear.
    scene->deviceBackPressed();
    EXPECT_EQ(leaves, 1);
    seconds(6);
    EXPECT_EQ(levelEnd(), nullptr) << "no panel comes up on the hidden screen";
    EXPECT_EQ(ratingBox(), nullptr);
    EXPECT_EQ(fbEvents(), std::vector<std::string>{"gameover_5"});
    EXPECT_NE(std::make_pair(db->getPlayerLevel(), db->getPlayerExp()), before) << "the score became experience";
    EXPECT_EQ(hostCalls("callShowInstertial"), 0);

    scene->loadMap(false);
    seconds(1);
    EXPECT_FALSE(scene->isGameOver());
    EXPECT_EQ(scene->getScore(), 0);
    EXPECT_TRUE(board->isEnabled());
    int greys = 0;
    visit(board, [&](qe::Node* n) { greys += n->getTag() == DragDragScene::kGreyTag; });
    EXPECT_EQ(greys, 0);
}

TEST_F(SlideScene, AGameThatEndsAfterThePlayerLeftBringsNoBoxesOverTheTitle) {
    qe::UserDefault::getInstance().setIntegerForKey("qv.grvn.donelevelsfb", 4);
    start();
    emptyBoard();
    // The move brings a row that lifts column 0 into the top row; the player leaves at once.
    for (int row = 0; row < DragDragMap::kRows - 1; ++row) place({{1, 0, row}});
    place({{1, 5, 0}});
    // There is no settle() here: the move is still running when the player leaves, so the game
    // ends on a hidden screen. That end is reported and counted, but without its sound or any box.
    drag(5, 0, 6);
    scene->returnToTitle();
    seconds(8);
    EXPECT_EQ(hostCalls("callShowInstertial"), 0);
    EXPECT_EQ(levelEnd(), nullptr);
    EXPECT_EQ(ratingBox(), nullptr);
    EXPECT_EQ(effectCount("OrmogameOver.mp3"), 0);
    EXPECT_EQ(fbEvents(), std::vector<std::string>{"gameover_5"}) << "the game still counts";
    EXPECT_EQ(hostCalls("driftyDone"), 2) << "one start, one end";

    scene->loadMap(false);
    seconds(1);
    EXPECT_FALSE(scene->isGameOver());
    EXPECT_TRUE(board->isEnabled());
    EXPECT_GT(blockCount(), 0) << "a new game's rows rose";
    EXPECT_EQ(board->getData().at(0, 9), nullptr);
}

// Every way a game begins is reported once; a visit to a game in progress reports it again.
TEST_F(SlideScene, EveryGameStartIsReportedOnce) {
    start();
    EXPECT_EQ(startEvents(), 1) << "the load";
    backend.tap(named(scene->getTopBar(), "repeat")->convertToWorldSpaceAR({0, 0}));
    seconds(2);
    EXPECT_EQ(startEvents(), 2) << "the repeat button";

    endGame(5);
    backend.tap(named(levelEnd(), "again")->convertToWorldSpaceAR({0, 0}));
    seconds(2);
    EXPECT_EQ(startEvents(), 3) << "the panel's repeat button";
    endGame(5);
    scene->deviceBackPressed();
    seconds(2);
    EXPECT_EQ(startEvents(), 4) << "back on the panel";
    endGame(5);
    backend.tap(named(levelEnd(), "menu")->convertToWorldSpaceAR({0, 0}));
    seconds(2);
    EXPECT_EQ(startEvents(), 4) << "leaving starts nothing";
    scene->loadMap(false);
    seconds(1);
    EXPECT_EQ(startEvents(), 5) << "the next load";
    // Five starts and three ends. The ends come from the three endGame calls; the repeat button in
    // mid-play drops its game without reporting one.
    EXPECT_EQ(hostCalls("driftyDone"), 5 + 3);
}

// The board stands centred between the score and the banner, however late the banner comes
// or changes.
TEST_F(SlideScene, ABannerThatComesOrChangesLaterReplacesTheBoardAboveIt) {
    start();
    const float W = qe::Director::getInstance()->getVisibleSize().width;
    qe::Node* caption = nullptr;
    visit(scene->getTopBar(), [&](qe::Node* n) {
        if (auto* s = dynamic_cast<qe::Sprite*>(n); s && s->getSpriteFrameName() == "LabelScoreDark.png") caption = s;
    });
    ASSERT_NE(caption, nullptr);
    // The space for the board ends 20 units below the caption. It is measured once, so the caption
    // must stay in place throughout the test.
    const float top = caption->getBoundingBox().getMinY() - 20;
    // Expects the board midway between 20 units above the banner and that upper edge. With a
    // banner of 100 and an edge at 900 the centre is (120 + 900) / 2 = 510.
    auto expectAbove = [&](int banner) {
        const qe::Rect box = board->getBoundingBox();
        EXPECT_NEAR(box.getMidX(), W / 2, 0.01);
        EXPECT_NEAR(box.getMidY(), (float(banner) + 20 + top) / 2, 0.01);
        EXPECT_GE(box.getMinY(), float(banner) + 20 - 0.01f) << "clear of the banner";
        EXPECT_LE(box.getMaxY(), top + 0.01f) << "under the score";
        EXPECT_TRUE(board->isEnabled());
    };
    expectAbove(0);

    // Back from the background the new height takes effect at once.
    host->answerFloat("getBannerRatio", 0.15f);
    qe::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("game_qv_reenter");
    // The banner's height is its ratio times the screen width, cut to whole units. No time runs
    // between the event and this check, so the board must have moved already.
    expectAbove(int(0.15f * W));

    // A banner changing during play is seen within half a second.
    host->answerFloat("getBannerRatio", 0.1f);
    // No event is sent this time, so the scene has to notice the new height by itself.
    seconds(0.6);
    expectAbove(int(0.1f * W));

    // One that changes while the board slides in: it arrives above the banner and takes touches.
    scene->returnToTitle();
    seconds(1);
    host->answerFloat("getBannerRatio", 0.0f);
    scene->loadMap(true);
    seconds(0.2);
    // The slide has been under way for 0.2 seconds, so a resting place worked out at its start is
    // now out of date.
    host->answerFloat("getBannerRatio", 0.2f);
    seconds(0.6);
    expectAbove(int(0.2f * W));
    // A later second look shows that nothing puts the board back to the old place after it has
    // arrived.
    seconds(1);
    expectAbove(int(0.2f * W));
}
