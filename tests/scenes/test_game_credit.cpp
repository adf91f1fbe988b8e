/*
 * Plays whole series of games through the title's menus and checks after each one that its score
 * and one level-end count were added. A test finishes a game by adding points and calling the game
 * over, then leaves or repeats by a different way each time. The fixture keeps the expected totals
 * and compares them with the database and the stored count, so a game credited twice or not at all
 * fails at its own step. At the end a restart shows that both totals were stored.
 */
#include <string>

#include "blocks/GorvanScene.h"
#include "blocks/GorvanTileSeq.h"
#include "blocks/GorvanTutorialSteps.h"
#include "slide/DragDragMap.h"
#include "slide/DragDragScene.h"
#include "slide/DragDragTileData.h"
#include "TitleSceneFixture.h"

namespace {

using Title = GorvanTitle;

// Games played from the title on one long-lived screen of each kind: every finished game,
// however it began and however it was left, earns its score as experience and one level-end
// count, once, and the store keeps both for the next start.
class GameCredit : public TitleSceneFixture {
protected:
    // The count is read straight from the store, not from a screen.
    static constexpr const char* kLevelEndsKey = "qv.grvn.donelevelsfb";

    // Experience ever earned: the levels passed and the way into the current one.
    static long earned() {
        // The player's experience covers just the current level, so the needs of all levels below
        // it are added back. At level 2 that is the current experience plus the needs of levels 0
        // and 1, a sum that does not drop when a level is passed.
        CollectionDB* db = CollectionDB::sharedDB();
        long total = db->getPlayerExp();
        for (int level = 0; level < db->getPlayerLevel(); ++level) total += CollectionDB::expNeededForLevel(level);
        return total;
    }
    static int levelEnds() { return qe::UserDefault::getInstance().getIntegerForKey(kLevelEndsKey, 0); }

    // The game just finished with `score` points must have been credited, and nothing else.
    void expectCredited(const std::string& how, int score) {
        // Totals run on through the test: after games of 11 and 12 points, 23 experience and 2
        // level ends are expected. Crediting the first game twice would already give 22 in place
        // of 11.
        credited += score;
        ++games;
        EXPECT_EQ(earned(), credited) << how;
        EXPECT_EQ(levelEnds(), games) << how;
    }
    void expectKeptOnTheNextStart() {
        restart();
        EXPECT_EQ(earned(), credited);
        EXPECT_EQ(levelEnds(), games);
    }

    // Gives the first match in visiting order, or null when no node has the name.
    static qe::Node* named(qe::Node* root, const std::string& name) {
        qe::Node* found = nullptr;
        visit(root, [&](qe::Node* n) {
            if (!found && n->getName() == name) found = n;
        });
        return found;
    }
    void tapButton(qe::Node* panel, const char* name) {
        qe::Node* button = named(panel, name);
        ASSERT_NE(button, nullptr) << name;
        tapAt(button->convertToWorldSpaceAR({0, 0}));
    }

    // Block Slide: drags the block whose leftmost cell is (column, row) to start at `to`.
    void slideDrag(DragDragMap* board, int column, int row, int to) {
        // The data must be read at the block's leftmost cell, since the grip point below is worked
        // out from there with the block's width.
        const DragDragTileData* block = board->getData().at(column, row);
        ASSERT_NE(block, nullptr);
        // The distance between two neighbouring centres in world space, so the board's scale and
        // place on the screen are already in it.
        const qe::Vec2 step = board->cellCentreInWorld(column + 1, row) - board->cellCentreInWorld(column, row);
        // The finger holds the middle of the block.
        const qe::Vec2 from = board->cellCentreInWorld(column, row) + step * (float(block->width - 1) / 2);
        // For a block 3 wide going from column 2 to 0, the finger starts on the centre of column 3
        // and ends two steps left, on column 1.
        const qe::Vec2 end = from + step * float(to - column);
        backend.touchBegan(from);
        backend.frames(1);
        backend.touchMoved((from + end) * 0.5f);
        backend.frames(1);
        backend.touchMoved(end);
        backend.frames(1);
        backend.touchEnded(end);
        backend.frames(1);
        // Waits for the board to settle in steps of 0.1 seconds, and gives up after 20 so that a
        // board that stays busy cannot hang the test.
        for (double t = 0; t < 20 && board->isBusy(); t += 0.1) seconds(0.1);
    }
    // Blocks: drops the piece of `slot` with its cell (0, 0) on (column, row).
    void blocksDrag(GorvanScene* game, int slot, int column, int row) {
        GorvanTileSeq* piece = game->getSlotPiece(slot);
        ASSERT_NE(piece, nullptr);
        const qe::Rect r = piece->getTouchRect();
        backend.touchBegan({r.getMidX(), r.getMidY()});
        // Gives the piece time to rise to its place above the finger before the finger moves.
        seconds(0.75);
        const qe::Vec2 to = game->dropPointFor(piece, column, row);
        backend.touchMoved(to);
        backend.frames(1);
        backend.touchEnded(to);
        backend.frames(1);
    }

    // The expected totals start at zero for each test, as every test gets a new fixture object.
    long credited = 0;
    int games = 0;
};

TEST_F(GameCredit, BlockSlideCountsEveryFinishedGame) {
    // With 2 stored before the title starts, the two drags further down are enough to finish the
    // tutorial.
    qe::UserDefault::getInstance().setIntegerForKey("c.qv.slide.tut.s", 2);
    start();
    seconds(1);
    tap(title->getMainItem(Title::kBlockSlide));
    seconds(2);
    DragDragScene* slide = title->getSlideScreen();
    ASSERT_NE(slide, nullptr);
    DragDragMap* board = slide->getBoard();
    // Points are added directly instead of being played for. Each game gets a score of its own, so
    // a wrong total tells which one went astray; a short wait leaves the game over still under
    // way.
    auto finish = [&](int score, double wait = 6) {
        slide->addToScore(score);
        slide->callGameOver();
        seconds(wait);
    };
    auto enter = [&] {
        tap(title->getMainItem(Title::kBlockSlide));
        seconds(2);
        ASSERT_TRUE(slide->isGameShown());
    };

    slideDrag(board, 2, 1, 0);
    slideDrag(board, 3, 1, 0);
    seconds(2);
    ASSERT_EQ(board->getTutorialPart(), 0);
    finish(11);
    ASSERT_NE(slide->getLevelEnd(), nullptr);
    expectCredited("the game after the tutorial", 11);

    tapButton(slide->getLevelEnd(), "menu");
    seconds(2);
    ASSERT_EQ(title->getDepth(), 0);
    enter();
    finish(12);
    expectCredited("entered again after leaving from the panel", 12);

    tapButton(slide->getLevelEnd(), "again");
    seconds(2);
    finish(13);
    expectCredited("the panel's repeat button", 13);

    backKey();
    seconds(2);
    finish(14);
    expectCredited("back on the panel", 14);

    backKey();
    seconds(2);
    enter();
    // Restarts a game that has not ended. It must earn nothing, so the next check expects 15
    // points and one more level end, no more.
    tapAt(named(slide->getTopBar(), "repeat")->convertToWorldSpaceAR({0, 0}));
    seconds(2);
    finish(15);
    expectCredited("the top bar's repeat button", 15);

    tapButton(slide->getLevelEnd(), "again");
    seconds(2);
    // After 0.1 seconds the panel is not up yet, so the credit must not depend on the panel being
    // shown.
    finish(16, 0.1);
    backKey();
    seconds(2);
    expectCredited("left before its panel", 16);

    enter();
    // The points are in before the back key, but the game ends only after it: the game still has
    // to be credited although its screen has been left.
    slide->addToScore(17);
    backKey();
    slide->callGameOver();  // the board settles after the player has gone
    seconds(6);
    expectCredited("ended away", 17);

    // Neither the 17 points nor the ended state may carry over into this visit; it adds 18 alone.
    enter();
    finish(18);
    expectCredited("the visit after a game ended away", 18);
    // Eight games of 11 to 18 points: 116 experience and 8 level ends have to survive the restart.
    expectKeptOnTheNextStart();
}

TEST_F(GameCredit, BlocksCountsEveryFinishedGame) {
    start();
    seconds(1);
    tap(title->getMainItem(Title::kBlocks));
    seconds(1.5);
    auto enter = [&] {
        tap(title->getSubItem(0, 0));
        seconds(1.2);
    };
    enter();
    GorvanScene* game = title->getBlocksScreen();
    ASSERT_NE(game, nullptr);
    auto finish = [&](int score, double wait = 2) {
        game->addToScore(score);
        game->gameOver();
        seconds(wait);
    };

    for (int step = 1; step <= GorvanTutorialSteps::kBlocksStepCount; ++step) {
        ASSERT_EQ(game->getTutorialIndex(), step);
        const GorvanTutorialStep* s = GorvanTutorialSteps::blocksStep('o', step);
        blocksDrag(game, 0, s->drop.x, s->drop.y);
        // The last step needs longer, because its closing banner runs before the normal game
        // starts.
        seconds(step < GorvanTutorialSteps::kBlocksStepCount ? 1.2 : 2.7);
    }
    ASSERT_EQ(game->getTutorialIndex(), 0);
    finish(21);
    ASSERT_NE(game->getLevelEndBox(), nullptr);
    expectCredited("the game after the tutorial", 21);

    tapButton(game->getLevelEndBox(), "menu");
    seconds(2);
    // Blocks is entered through a submenu, so its menu button leads back to depth 1; the other two
    // games return to depth 0.
    ASSERT_EQ(title->getDepth(), 1);
    enter();
    finish(22);
    expectCredited("entered again after leaving from the box", 22);

    tapButton(game->getLevelEndBox(), "again");
    seconds(1);
    finish(23);
    expectCredited("the box's repeat button", 23);

    backKey();
    seconds(1);
    finish(24);
    expectCredited("back on the box", 24);

    backKey();
    seconds(1);
    tap(game->getRepeatButton());
    seconds(1);
    finish(25);
    expectCredited("the top bar's repeat button", 25);

    tapButton(game->getLevelEndBox(), "again");
    seconds(1);
    finish(26, 0.1);
    backKey();
    seconds(2);
    expectCredited("left before its box", 26);

    enter();
    finish(27);
    expectCredited("the visit after a game left before its box", 27);
    // Seven games of 21 to 27 points make 168 experience.
    expectKeptOnTheNextStart();
}

TEST_F(GameCredit, MakeTenCountsEveryFinishedGame) {
    start();
    seconds(1);
    auto enter = [&] {
        tap(title->getMainItem(Title::kMakeTen));
        seconds(2);
    };
    enter();
    GorvanScene* game = title->getBlocksScreen();
    ASSERT_NE(game, nullptr);
    // Make Ten runs on the same screen class as Blocks, so the mode is checked before its game is
    // played.
    ASSERT_TRUE(game->isNumbersMode());
    auto finish = [&](int score, double wait = 2) {
        game->addToScore(score);
        game->gameOver();
        seconds(wait);
    };
    // Taps an explanation away and waits for it to go. The first step needs this once, the second
    // twice.
    auto explained = [&] {
        tapAt({480, 300});
        seconds(0.6);
    };

    ASSERT_EQ(game->getTutorialIndex(), 1);
    blocksDrag(game, 0, 1, 3);
    explained();
    seconds(1);
    ASSERT_EQ(game->getTutorialIndex(), 2);
    blocksDrag(game, 0, 2, 2);
    explained();
    explained();
    seconds(1.2);
    ASSERT_EQ(game->getTutorialIndex(), 0);
    finish(31);
    ASSERT_NE(game->getLevelEndBox(), nullptr);
    expectCredited("the game after the tutorial", 31);
    tapButton(game->getLevelEndBox(), "menu");
    seconds(2);
    ASSERT_EQ(title->getDepth(), 0);
    enter();
    finish(32);
    expectCredited("entered again after leaving from the box", 32);

    tapButton(game->getLevelEndBox(), "again");
    seconds(1);
    finish(33);
    expectCredited("the box's repeat button", 33);

    backKey();
    seconds(1);
    finish(34);
    expectCredited("back on the box", 34);

    backKey();
    seconds(1);
    tap(game->getRepeatButton());
    seconds(1);
    // Joins two cases in one game: it was begun by the top bar's button and is left before its box
    // appears.
    finish(35, 0.1);
    backKey();
    seconds(2);
    expectCredited("started by the top bar, left before its box", 35);

    enter();
    finish(36);
    expectCredited("the visit after a game left before its box", 36);
    // Six games of 31 to 36 points make 201 experience.
    expectKeptOnTheNextStart();
}

}  // namespace
