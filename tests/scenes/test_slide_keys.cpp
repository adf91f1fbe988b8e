#include "SlideSceneFixture.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/FocusFrame.h"
#include "slide/DragDragKeyPlay.h"

namespace {

using qe::KeyCode;

class SlideKeys : public SlideSceneFixture {
protected:
    DragDragKeyPlay& keys() { return *scene->getKeyPlay(); }
    const qe::FocusFrame* frame() const {
        const qe::FocusFrame* found = nullptr;
        visit(scene, [&](qe::Node* node) {
            if (auto* f = dynamic_cast<qe::FocusFrame*>(node); f && f->isVisible()) found = f;
        });
        return found;
    }
};

// The cursor walks over blocks only; Return takes one with the drag's highlight, Right
// slides it no further than its neighbour allows, Return drops it where it went.
TEST_F(SlideKeys, CursorTakesSlidesAndDropsABlock) {
    start();
    emptyBoard();
    place({{2, 0, 0}, {2, 3, 0}, {3, 5, 0}, {1, 6, 1}});
    EXPECT_EQ(frame(), nullptr) << "no mark before a key";
    press(KeyCode::Down);
    EXPECT_EQ(keys().cursorRow(), 0);
    press(KeyCode::Left);
    press(KeyCode::Left);
    EXPECT_EQ(keys().cursorColumn(), 0);
    ASSERT_NE(frame(), nullptr);
    press(KeyCode::Right);
    EXPECT_EQ(keys().cursorColumn(), 3) << "the next block, past the gap";
    press(KeyCode::Up);
    EXPECT_EQ(keys().cursorRow(), 1);
    EXPECT_EQ(keys().cursorColumn(), 6);
    press(KeyCode::Down);
    EXPECT_EQ(keys().cursorColumn(), 5) << "the block under the cursor's column";
    press(KeyCode::Left);

    press(KeyCode::Enter);
    ASSERT_TRUE(keys().isHolding());
    EXPECT_TRUE(board->getHighlight()->isVisible());
    press(KeyCode::Right);
    press(KeyCode::Right);
    EXPECT_EQ(board->getDragTargetColumn(), 3) << "the block on the right stops it";
    press(KeyCode::Left);
    press(KeyCode::Left);
    press(KeyCode::Left);
    EXPECT_EQ(board->getDragTargetColumn(), 2) << "and the one on the left";
    press(KeyCode::Enter);
    EXPECT_FALSE(keys().isHolding());
    EXPECT_FALSE(board->getHighlight()->isVisible());
    settle();
    EXPECT_EQ(rowText(1), "2@0 2@2 3@5");

    // A touch hides the mark until the next key.
    backend.touchBegan({5, 5});
    backend.touchEnded({5, 5});
    backend.frames(2);
    EXPECT_EQ(frame(), nullptr);
}

// The back key returns a held block and is no back key; then it leaves as before.
TEST_F(SlideKeys, BackReturnsAHeldBlockThenLeaves) {
    start();
    emptyBoard();
    place({{2, 0, 0}, {1, 6, 0}});
    press(KeyCode::Down);
    press(KeyCode::Left);
    press(KeyCode::Enter);
    press(KeyCode::Right);
    ASSERT_TRUE(keys().isHolding());
    press(KeyCode::Back);
    EXPECT_FALSE(keys().isHolding());
    EXPECT_EQ(leaves, 0);
    settle();
    EXPECT_EQ(rowText(0), "2@0 1@6");
    press(KeyCode::Back);
    EXPECT_EQ(leaves, 1);
}

}  // namespace

namespace {

// The block's mark and the focus ring over a button take turns within one picture; a still
// board with the mark shown lets the window sleep; the mouse coming down while a key holds a
// block sends it back and touches as ever.
TEST_F(SlideKeys, TheMarkTakesTurnsWithTheRingSleepsAndGivesWayToTheMouse) {
    start();
    emptyBoard();
    place({{2, 0, 0}, {1, 6, 0}});
    qe::EventDispatcher* events = qe::Director::getInstance()->getEventDispatcher();
    // The cleared blocks' bursts die away.
    seconds(4);
    ASSERT_GT(qe::Director::getInstance()->secondsUntilNextWork(), 0.0) << "a still board";
    press(KeyCode::Down);
    ASSERT_NE(frame(), nullptr);
    backend.frames(5);
    EXPECT_GT(qe::Director::getInstance()->secondsUntilNextWork(), 0.0) << "a still board with its mark sleeps";

    events->dispatchKey(KeyCode::Tab, true);
    EXPECT_TRUE(events->isFocusRingShown());
    int shown = 0;
    visit(running(), [&](qe::Node* node) { shown += dynamic_cast<qe::FocusFrame*>(node) && node->isVisible(); });
    EXPECT_EQ(shown, 1) << "the ring alone, before any frame runs";
    events->dispatchKey(KeyCode::Tab, false);
    events->dispatchKey(KeyCode::Down, true);
    shown = 0;
    visit(running(), [&](qe::Node* node) { shown += dynamic_cast<qe::FocusFrame*>(node) && node->isVisible(); });
    EXPECT_EQ(shown, 1) << "the mark alone again";
    EXPECT_FALSE(events->isFocusRingShown());
    events->dispatchKey(KeyCode::Down, false);

    press(KeyCode::Left);
    press(KeyCode::Enter);
    press(KeyCode::Right);
    ASSERT_TRUE(keys().isHolding());
    backend.touchBegan({5, 5});
    EXPECT_FALSE(keys().isHolding());
    EXPECT_EQ(board->getDraggedBlock(), nullptr) << "the key's block is let go";
    backend.touchEnded({5, 5});
    settle();
    EXPECT_EQ(rowText(0), "2@0 1@6") << "and went back";
}

}  // namespace
