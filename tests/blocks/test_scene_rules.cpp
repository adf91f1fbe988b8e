/*
 * Checks the rules that run around the end of a game and during the tutorial. The rating and
 * tutorial index tests work on a store opened in a new temporary directory, because those rules
 * keep their progress under string keys there; the others pass plain values. The last test plays
 * each tutorial step on a line grid: it fills the prepared cells, lands the piece where the step
 * says, and expects a complete line only after the landing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/GorvanEndRules.h"
#include "blocks/GorvanLineFinder.h"
#include "blocks/GorvanMapCatalog.h"
#include "blocks/GorvanTileSeqCatalog.h"
#include "blocks/GorvanTutorialSteps.h"
#include "engine/runtime/UserDefault.h"

namespace {

// The store is one shared instance, so each test opens it on its own empty directory; otherwise
// counts left by one test would shift the next. The two aliases below reuse this setup under
// separate suite names.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so this has to be a writable array.
        char pattern[] = "/tmp/scene_rules_XXXXXX";
        dir_ = mkdtemp(pattern);
        // A fatal failure in SetUp keeps the test body from running on a store that did not open.
        ASSERT_TRUE(store().open(dir_));
    }
    void TearDown() override {
        store().close();
        std::filesystem::remove_all(dir_);
    }
    static qe::UserDefault& store() { return qe::UserDefault::getInstance(); }
    std::string dir_;
};

using RatingRule = StoreTest;

TEST_F(RatingRule, EveryTenthGameAtMostTwiceInOneWindow) {
    const std::int64_t t0 = 1'800'000'000;
    std::vector<int> offeredAt;
    // The calls are a second apart, so all 40 fall within one day. Game 10 brings the first box
    // and game 20 the second; game 30 would be next but is refused.
    for (int game = 1; game <= 40; ++game)
        if (GorvanEndRules::canShowRatingBox(store(), t0 + game)) offeredAt.push_back(game);
    EXPECT_EQ(offeredAt, (std::vector<int>{10, 20}));
    // With two boxes in the window every later game is refused before it is counted.
    EXPECT_EQ(store().getIntegerForKey("c.qv.grvn.rate.count", 0), 20);
    EXPECT_EQ(store().getIntegerForKey("c.qv.grvn.rate.dcount", 0), 2);
    // The window starts at the first box offered, not at the first game, hence t0 + 10.
    EXPECT_EQ(store().getInt64ForKey("c.qv.grvn.rate.d", 0), t0 + 10);
}

TEST_F(RatingRule, ANewWindowStartsWhenOfferedMoreThanADayLater) {
    const std::int64_t t0 = 1'800'000'000;
    for (int game = 1; game <= 25; ++game) GorvanEndRules::canShowRatingBox(store(), t0 + game);
    // Exactly one day after the window start still counts as inside the window.
    EXPECT_FALSE(GorvanEndRules::canShowRatingBox(store(), t0 + 10 + 86400));
    const std::int64_t later = t0 + 10 + 86401;
    // Counting goes on from the stored 20, so nine calls are refused and the tenth, reaching 30,
    // is offered. The limit of 50 ends the loop if no box comes.
    int games = 1;
    while (!GorvanEndRules::canShowRatingBox(store(), later) && games < 50) ++games;
    EXPECT_EQ(games, 10);
    EXPECT_EQ(store().getInt64ForKey("c.qv.grvn.rate.d", 0), later);
    EXPECT_EQ(store().getIntegerForKey("c.qv.grvn.rate.dcount", 0), 1);
    EXPECT_EQ(store().getIntegerForKey("c.qv.grvn.rate.count", 0), 30);
}

TEST_F(RatingRule, TheWindowStillWorksPast2038) {
    const std::int64_t t0 = 2'200'000'000;  // past the 32-bit range of epoch seconds
    std::vector<int> offeredAt;
    for (int game = 1; game <= 30; ++game)
        if (GorvanEndRules::canShowRatingBox(store(), t0 + game)) offeredAt.push_back(game);
    EXPECT_EQ(offeredAt, (std::vector<int>{10, 20}));
    // A start cut to 32 bits would read back as another number, since 2200000010 is above
    // 2147483647.
    EXPECT_EQ(store().getInt64ForKey("c.qv.grvn.rate.d", 0), t0 + 10);
}

TEST(EndRules, MilestonesOnTheFifthTenthAndTwentiethBox) {
    std::vector<std::string> sent;
    // The argument is the number of boxes before this one, so 4 stands for the fifth. Null means
    // no event, and running to 39 shows that none follows the twentieth.
    for (int before = 0; before < 40; ++before)
        if (const char* e = GorvanEndRules::milestoneEvent(before)) sent.push_back(e);
    EXPECT_EQ(sent, (std::vector<std::string>{"gameover_5", "gameover_10", "gameover_20"}));
    EXPECT_STREQ(GorvanEndRules::milestoneEvent(4), "gameover_5");
}

TEST(EndRules, GoalNamesTheNextStarOrTheExperienceLeft) {
    const GorvanEndRules::Thresholds squareMode0{300, 500, 800, 1200, 1600, 2100};
    // A star without a score of its own is passed over: at best 0 the goal here is 250, the second
    // entry.
    const GorvanEndRules::Thresholds squareMode2{GorvanEndRules::kNoThreshold, 250, 450, 850, 1200,
                                                 1300};
    struct Case {
        int best;
        const GorvanEndRules::Thresholds* table;
        bool starGoal;
        int number;
    } cases[] = {
        {0, &squareMode0, true, 300},
        {300, &squareMode0, true, 500},  // reaching a threshold counts as having it
        {2099, &squareMode0, true, 2100},
        {2100, &squareMode0, false, 1692 - 400},
        {0, &squareMode2, true, 250},
        {5000, &squareMode2, false, 1692 - 400},
    };
    for (const Case& c : cases) {
        // With 400 experience held of 1692 needed, a player who has all the stars is told the
        // remaining 1292.
        const auto goal = GorvanEndRules::goalFor(c.best, *c.table, 400, 1692);
        EXPECT_EQ(goal.starGoal, c.starGoal) << c.best;
        EXPECT_EQ(goal.number, c.number) << c.best;
        EXPECT_EQ(goal.first, c.starGoal ? "Reach" : "Get");
        EXPECT_EQ(goal.fourth, c.starGoal ? "get the next star." : "reach the next rank.");
    }
}

using TutorialIndex = StoreTest;

// A result of 0 means no tutorial; any other is the step to continue with. A non-zero third
// argument rules it out when the first is false, but not when it is true.
TEST_F(TutorialIndex, OnlyModeZeroAndNotOnceDone) {
    EXPECT_EQ(GorvanTutorialSteps::tutorialIndex(false, 1, 0), 1);
    EXPECT_EQ(GorvanTutorialSteps::tutorialIndex(false, 1, 1), 0);
    EXPECT_EQ(GorvanTutorialSteps::tutorialIndex(false, 3, 0), 0);
    store().setIntegerForKey("c.qv.grvn.tut.o", 2);
    EXPECT_EQ(GorvanTutorialSteps::tutorialIndex(false, 0, 0), 2);
    // The block tutorial has three steps, so a stored 4 lies past the last and counts as done. The
    // other tutorial has its own key and is already done at 3.
    store().setIntegerForKey("c.qv.grvn.tut.o", 4);
    EXPECT_EQ(GorvanTutorialSteps::tutorialIndex(false, 0, 0), 0);
    EXPECT_EQ(GorvanTutorialSteps::tutorialIndex(true, 0, 3), 1);
    store().setIntegerForKey("c.qv.grvn.tut.m10", 3);
    EXPECT_EQ(GorvanTutorialSteps::tutorialIndex(true, 0, 0), 0);
}

// Step 0 accepts any drop, even far off the board. The refused cells lie one column from the
// accepted one, so a loose comparison would show.
TEST(TutorialDrops, OnlyTheStepCellIsAccepted) {
    EXPECT_TRUE(GorvanTutorialSteps::isDropAllowed(0, false, 'o', -3, 40));
    EXPECT_TRUE(GorvanTutorialSteps::isDropAllowed(1, false, 'o', 3, 3));
    EXPECT_FALSE(GorvanTutorialSteps::isDropAllowed(1, false, 'o', 4, 3));
    EXPECT_TRUE(GorvanTutorialSteps::isDropAllowed(3, false, 't', 5, 3));
    EXPECT_FALSE(GorvanTutorialSteps::isDropAllowed(3, false, 't', 6, 3));
    EXPECT_TRUE(GorvanTutorialSteps::isDropAllowed(1, true, 'o', 1, 3));
    EXPECT_FALSE(GorvanTutorialSteps::isDropAllowed(1, true, 'o', 2, 3));
    EXPECT_TRUE(GorvanTutorialSteps::isDropAllowed(2, true, 'o', 2, 2));
}

// The cells a piece covers with its cell (0, 0) on (a, b), as the board places it.
std::vector<BoardCell> landing(char kind, int type, int rotation, BoardCell at, bool* fitsOrientation) {
    std::vector<BoardCell> cells;
    *fitsOrientation = true;
    if (kind == 'o') {
        const PieceShape* s = GorvanTileSeqCatalog::square(type);
        // An odd rotation swaps the sides, and rotateSquare is given the box as it is after
        // turning: a 1 by 3 piece at rotation 1 passes w = 3, h = 1.
        const bool turned = rotation % 2 == 1;
        const int w = turned ? s->height : s->width, h = turned ? s->width : s->height;
        for (int i = 0; i < s->count; ++i) {
            const PieceCell c = GorvanTileSeqCatalog::rotateSquare(s->cells[i], rotation, w, h);
            cells.push_back({at.x + c.x, at.y + c.y});
        }
        return cells;
    }
    const PieceShape* s = kind == 'h' ? GorvanTileSeqCatalog::hexagonal(type, rotation)
                                      : GorvanTileSeqCatalog::triangular(type, rotation);
    // Triangles alternate in direction with the parity of x + y. A piece that starts on B needs an
    // odd sum, so (4, 3) suits it and (5, 3) does not.
    if (kind == 't') *fitsOrientation = ((at.x + at.y) % 2 == 1) == s->startsOnB;
    for (int i = 0; i < s->count; ++i) {
        const PieceCell c = s->cells[i];
        // Odd hexagon rows sit half a cell over, so two odd offsets add up to a whole column:
        // offset (0, 1) from (2, 3) lands on (3, 4).
        const int shift = kind == 'h' && at.y % 2 == 1 && c.y % 2 == 1 ? 1 : 0;
        cells.push_back({at.x + c.x + shift, at.y + c.y});
    }
    return cells;
}

// Both lists are taken by value and sorted, so order does not matter, but a repeated cell still
// makes them differ.
bool sameCells(std::vector<BoardCell> a, std::vector<BoardCell> b) {
    auto less = [](const BoardCell& l, const BoardCell& r) {
        return l.x != r.x ? l.x < r.x : l.y < r.y;
    };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    return a == b;
}

TEST(TutorialSteps, EveryStepsPieceFitsItsHintsAndClearsALine) {
    struct Board {
        char kind;
        int width, height;
    } boards[] = {{'o', 8, 8}, {'h', 9, 9}, {'t', 16, 8}};
    for (const Board& b : boards) {
        for (int step = 1; step <= GorvanTutorialSteps::kBlocksStepCount; ++step) {
            SCOPED_TRACE(std::string(1, b.kind) + " step " + std::to_string(step));
            const GorvanTutorialStep* s = GorvanTutorialSteps::blocksStep(b.kind, step);
            ASSERT_NE(s, nullptr);
            GorvanLineGrid grid(b.kind, b.width, b.height);
            if (b.kind != 'o')
                for (int x = 0; x < b.width; ++x)
                    for (int y = 0; y < b.height; ++y)
                        grid.setActive(x, y, GorvanMapCatalog::activeMask(b.kind, b.width, 0, x, y));
            for (const BoardCell& c : s->filled) grid.setFilled(c.x, c.y, true);

            // findAndMark writes marks into its grid, so the check before the drop runs on a copy.
            GorvanLineGrid before = grid;
            EXPECT_EQ(GorvanLineFinder::findAndMark(before).lines, 0);

            bool orientationFits = false;
            const auto cells = landing(b.kind, s->pieceType, s->rotation, s->drop, &orientationFits);
            EXPECT_TRUE(orientationFits);
            EXPECT_TRUE(sameCells(cells, s->hints));
            for (const BoardCell& c : cells) {
                EXPECT_TRUE(grid.inBounds(c.x, c.y)) << c.x << "," << c.y;
                EXPECT_FALSE(grid.isFilled(c.x, c.y)) << c.x << "," << c.y;
                // Filling each cell as it is checked also catches a piece that covers one cell
                // twice.
                grid.setFilled(c.x, c.y, true);
            }
            EXPECT_GE(GorvanLineFinder::findAndMark(grid).lines, 1);
        }
    }
    EXPECT_EQ(GorvanTutorialSteps::blocksStep('o', 4), nullptr);
}

}  // namespace
