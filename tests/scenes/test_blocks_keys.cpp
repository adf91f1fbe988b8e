#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BlocksSceneFixture.h"
#include "blocks/GorvanKeyPlay.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/FocusFrame.h"
#include "engine/runtime/RecordingAudio.h"

namespace {

using qe::KeyCode;

class BlocksKeys : public BlocksSceneFixture {
protected:
    GorvanKeyPlay& keys() { return *scene->getKeyPlay(); }
    // Presses the arrow until the cursor stops moving, calling `at` on each cell passed.
    template <class F>
    void runTo(KeyCode arrow, F&& at) {
        for (BoardCell before = keys().cursor();;) {
            press(arrow);
            if (keys().cursor() == before) return;
            before = keys().cursor();
            at(before);
        }
    }
    void runTo(KeyCode arrow) {
        runTo(arrow, [](const BoardCell&) {});
    }
};

// The keys touch for the player: the piece floats over the cursor cell with the drag's
// preview, lands with the drop's sound, and the recorder sees keys, never the made touches.
TEST_F(BlocksKeys, ANumberPicksUpArrowsMoveAndReturnDrops) {
    start('o', 1);
    offer(0, 4, 1);  // LINE_4 lying flat
    std::vector<std::string> seen;
    qe::Director::getInstance()->getEventDispatcher()->setInputObserver(
        [&](const qe::EventDispatcher::Input& input) {
            seen.push_back(input.kind == qe::EventDispatcher::Input::Kind::Key ? "key" : "touch");
        });
    press(KeyCode::Digit1);
    ASSERT_TRUE(keys().isHolding());
    EXPECT_EQ(keys().heldSlot(), 0);
    runTo(KeyCode::Left);
    runTo(KeyCode::Down);
    EXPECT_EQ(keys().cursor(), (BoardCell{0, 0}));
    EXPECT_EQ(scene->targetCellFor(scene->getSlotPiece(0)), (BoardCell{0, 0}));
    EXPECT_TRUE(board->getPreviewSprite(0, 0)->isVisible()) << "the drag's preview shows where it lands";
    audio->clear();
    press(KeyCode::Enter);
    EXPECT_FALSE(keys().isHolding());
    EXPECT_EQ(scene->getSlotPiece(0), nullptr);
    for (int x = 0; x < 4; ++x) EXPECT_NE(board->getTile(x, 0), nullptr) << x;
    ASSERT_FALSE(audio->playedEffects().empty());
    qe::Director::getInstance()->getEventDispatcher()->setInputObserver(nullptr);
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()), std::set<std::string>{"key"});
}

// Escape puts the held piece home and is no back key; pressed again it is.
TEST_F(BlocksKeys, BackPutsAHeldPieceHomeThenLeavesAsBefore) {
    start('o', 1);
    GorvanTileSeq* piece = offer(1, 4, 1);
    const qe::Vec2 home = piece->getPosition();
    press(KeyCode::Digit2);
    ASSERT_TRUE(keys().isHolding());
    press(KeyCode::Back);
    seconds(0.3);
    EXPECT_FALSE(keys().isHolding());
    EXPECT_EQ(scene->getSlotPiece(1), piece);
    EXPECT_EQ(piece->getPosition(), home);
    EXPECT_EQ(leaves, 0) << "putting back is not leaving";
    // Tab takes the offered pieces in turn, then the back key leaves as before.
    press(KeyCode::Tab);
    const int first = keys().heldSlot();
    press(KeyCode::Tab);
    EXPECT_NE(keys().heldSlot(), first);
    press(KeyCode::Back);
    EXPECT_EQ(leaves, 0);
    press(KeyCode::Back);
    EXPECT_EQ(leaves, 1);
}

// On every board kind the arrows walk a one-cell piece over every cell it may rest on, and
// the touch they make lands it on the cursor's cell wherever it fits.
TEST_F(BlocksKeys, ArrowsReachEveryCellOfEachBoardKind) {
    for (char kind : {'o', 'h', 't'}) {
        SCOPED_TRACE(std::string(1, kind));
        start(kind, 1);
        GorvanTileSeq* piece = offer(0, 1, 0);
        ASSERT_NE(piece, nullptr);
        press(KeyCode::Digit1);
        ASSERT_TRUE(keys().isHolding());
        runTo(KeyCode::Down);
        runTo(KeyCode::Left);
        std::set<std::pair<int, int>> visited{{keys().cursor().x, keys().cursor().y}};
        int landed = 0;
        auto check = [&](const BoardCell& at) {
            visited.insert({at.x, at.y});
            if (!board->canApplySequenceAt(piece, at.x, at.y)) return;
            ++landed;
            EXPECT_EQ(scene->targetCellFor(piece), at) << at.x << "," << at.y;
        };
        check(keys().cursor());
        for (;;) {
            for (KeyCode across : {KeyCode::Right, KeyCode::Left}) runTo(across, check);
            const BoardCell before = keys().cursor();
            press(KeyCode::Up);
            if (keys().cursor() == before) break;
            check(keys().cursor());
        }
        // Every cell of the piece's orientation, as the moves define them.
        const GorvanKeyMoves moves{kind, board->getColumns() - 1, board->getRows() - 1,
                                   piece->getOrientationFlag() ? 1 : 0};
        int resting = 0;
        for (int x = 0; x <= moves.maxColumn; ++x)
            for (int y = 0; y <= moves.maxRow; ++y) resting += moves.contains({x, y});
        EXPECT_EQ(int(visited.size()), resting);
        EXPECT_GT(landed, resting / 3);
        press(KeyCode::Back);
        endRun();
    }
}

}  // namespace

namespace {

// A piece that did not fit goes home and can be taken again at once, before it is there.
TEST_F(BlocksKeys, APieceThatDidNotFitCanBeTakenAgainAtOnce) {
    start('o', 1);
    offer(0, 4, 1);
    fill(rowCells(4, 0, 7));
    qe::EventDispatcher* events = qe::Director::getInstance()->getEventDispatcher();
    press(KeyCode::Digit1);
    ASSERT_TRUE(keys().isHolding());
    while (keys().cursor().y != 4) press(keys().cursor().y < 4 ? KeyCode::Up : KeyCode::Down);
    for (KeyCode key : {KeyCode::Enter, KeyCode::Digit1}) {
        events->dispatchKey(key, true);
        events->dispatchKey(key, false);
    }
    EXPECT_TRUE(keys().isHolding());
}

}  // namespace

namespace {

bool ringShows(qe::Node* root) {
    bool shown = false;
    std::function<void(qe::Node*)> walk = [&](qe::Node* node) {
        if (!node->isVisible()) return;
        if (dynamic_cast<qe::FocusFrame*>(node)) shown = true;
        for (qe::Node* child : node->getChildren()) walk(child);
    };
    walk(root);
    return shown;
}

// An arrow with no piece held walks the focus ring over the screen's buttons; a piece key
// takes the keys back to the board and the ring is gone from that very picture.
TEST_F(BlocksKeys, APieceKeyHidesTheRingAtOnce) {
    start('o', 1);
    offer(0, 4, 1);
    qe::EventDispatcher* events = qe::Director::getInstance()->getEventDispatcher();
    press(KeyCode::Down);
    ASSERT_TRUE(ringShows(running()));
    events->dispatchKey(KeyCode::Digit1, true);
    EXPECT_TRUE(keys().isHolding());
    EXPECT_FALSE(ringShows(running())) << "before any frame runs";
    events->dispatchKey(KeyCode::Digit1, false);
}

// The mouse coming down while a key holds a piece puts that piece home (as the back key
// would) and then touches as ever: here it takes another piece, which the keys leave alone.
TEST_F(BlocksKeys, TheMouseTakesOverFromAKeyHeldPiece) {
    start('o', 1);
    GorvanTileSeq* first = offer(0, 4, 1);
    GorvanTileSeq* other = offer(2, 1, 0);
    const qe::Vec2 home = first->getPosition();
    press(KeyCode::Digit1);
    press(KeyCode::Right);
    ASSERT_TRUE(keys().isHolding());
    const qe::Rect slot = other->getTouchRect();
    const qe::Vec2 at{slot.getMidX(), slot.getMidY()};
    backend.touchBegan(at);
    EXPECT_FALSE(keys().isHolding());
    EXPECT_FALSE(first->isHeld()) << "the key's piece is let go";
    EXPECT_TRUE(other->isHeld()) << "the mouse takes what it came down on";
    press(KeyCode::Left);
    EXPECT_TRUE(other->isHeld()) << "a key does not cancel the mouse's touch";
    backend.touchMoved(at + qe::Vec2(0, 300));
    seconds(0.5);
    EXPECT_EQ(first->getPosition(), home) << "the mouse moves only its own piece";
    qe::Director::getInstance()->getEventDispatcher()->touchCancelled();
    seconds(0.5);
    EXPECT_EQ(scene->getSlotPiece(0), first);
    EXPECT_EQ(scene->getSlotPiece(2), other);
}

}  // namespace
