#include "BlocksSceneFixture.h"

#include "engine/event/EventDispatcher.h"

namespace {

using BlocksPointer = BlocksSceneFixture;

qe::EventDispatcher* dispatcher() { return qe::Director::getInstance()->getEventDispatcher(); }

qe::Vec2 worldPositionOf(qe::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void expectNear(const qe::Vec2& a, const qe::Vec2& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

// A finger hides what it holds, so the piece floats above it; a mouse pointer hides nothing,
// so the piece stays under it and the bottom row is reached with the pointer on the board.
TEST_F(BlocksPointer, MouseHoldsThePieceUnderThePointerAFingerLiftsIt) {
    start('o', 1);
    GorvanTileSeq* piece = offer(0, 4, 1);  // LINE_4 lying flat
    const qe::Rect r = piece->getTouchRect();
    const qe::Vec2 from(r.getMidX(), r.getMidY());

    dispatcher()->touchBegan(from);
    seconds(0.75);
    expectNear(worldPositionOf(piece), from + piece->getLiftOffset(), "finger");
    dispatcher()->touchCancelled();
    seconds(0.3);

    dispatcher()->touchBegan(from, qe::PointerKind::Mouse);
    seconds(0.75);
    expectNear(worldPositionOf(piece), from, "mouse");
    const qe::Vec2 to = scene->dropPointFor(piece, 0, 0) + piece->getLiftOffset();
    EXPECT_GT(to.y, board->convertToWorldSpace({0, 0}).y) << "the pointer stays on the board";
    dispatcher()->touchMoved(to);
    backend.frames(1);
    expectNear(worldPositionOf(piece), to, "mouse after a move");
    dispatcher()->touchEnded(to);
    backend.frames(1);
    EXPECT_EQ(scene->getSlotPiece(0), nullptr);
    for (int x = 0; x < 4; ++x) EXPECT_NE(board->getTile(x, 0), nullptr) << x;
}

// A cancelled drag (right click, Escape, focus lost) puts the piece back even over cells
// where it would fit.
TEST_F(BlocksPointer, ACancelledDragPutsThePieceBack) {
    start('o', 1);
    for (qe::PointerKind kind : {qe::PointerKind::Mouse, qe::PointerKind::Finger}) {
        GorvanTileSeq* piece = offer(0, 4, 1);
        const qe::Vec2 home = piece->getPosition();
        const qe::Rect r = piece->getTouchRect();
        dispatcher()->touchBegan({r.getMidX(), r.getMidY()}, kind);
        seconds(0.75);
        qe::Vec2 to = scene->dropPointFor(piece, 3, 5);
        if (kind == qe::PointerKind::Mouse) to += piece->getLiftOffset();
        dispatcher()->touchMoved(to);
        backend.frames(1);
        dispatcher()->touchCancelled();
        seconds(0.3);
        EXPECT_EQ(scene->getSlotPiece(0), piece);
        EXPECT_EQ(piece->getPosition(), home);
        for (int x = 3; x < 7; ++x) EXPECT_EQ(board->getTile(x, 5), nullptr) << x;
        EXPECT_EQ(scene->getScore(), 0);
    }
}

}  // namespace
