/*
 * Turns key presses into one synthesized touch that picks up, moves and drops a piece. onKey()
 * passes the key to handle(), which first clears a stale hold through forgetLostPiece() and then
 * calls pickUp(), moveTo() or letGo(). _touching, _piece and _slot describe the current hold and
 * are cleared together, while _cursor outlives it.
 */
#include "blocks/GorvanKeyPlay.h"

#include "blocks/GorvanMap.h"
#include "blocks/GorvanScene.h"
#include "blocks/GorvanTileSeq.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/runtime/Director.h"

namespace {

qe::EventDispatcher* dispatcher() { return qe::Director::getInstance()->getEventDispatcher(); }

}  // namespace

// _piece is not retained here, so it is compared with the slot's current piece before it is
// dereferenced. The order of these tests matters.
bool GorvanKeyPlay::isHolding() const {
    // A finger or the mouse that came down since has cancelled the key's touch.
    return _touching && dispatcher()->isTouchFromKeys() && _piece && _slot >= 0 && _scene.getSlotPiece(_slot) == _piece &&
           _piece->isHeld();
}

bool GorvanKeyPlay::canPlay() const {
    if (!_scene.isVisibleInTree() || !_scene.isGameLoaded() || _scene.isGameOver()) return false;
    if (_scene.getLevelEndBox() || _scene.getChildByTag(GorvanScene::kRatingBoxTag)) return false;
    if (_scene.getChildByTag(GorvanScene::kExplanationTag) || _scene.getChildByTag(GorvanScene::kComboExplanationTag))
        return false;
    // A finger or the mouse already holds something.
    return isHolding() || !dispatcher()->isTouchActive();
}

void GorvanKeyPlay::forgetLostPiece() {
    if (!_touching || isHolding()) return;
    _touching = false;
    _piece = nullptr;
    _slot = -1;
    // A touch that is no longer the keys' belongs to a finger or the mouse and is left alone.
    if (dispatcher()->isTouchFromKeys()) {
        qe::SynthesizedInput made(dispatcher());
        dispatcher()->touchCancelled();
    }
}

bool GorvanKeyPlay::onKey(qe::KeyCode key, bool pressed, bool shift) {
    const bool used = handle(key, pressed, shift);
    // Back on the pieces: a focus ring over a button goes.
    if (used && pressed) dispatcher()->setFocusRingShown(false);
    return used;
}

bool GorvanKeyPlay::handle(qe::KeyCode key, bool pressed, bool shift) {
    forgetLostPiece();
    // Handled ahead of canPlay(), so a held piece can be cancelled even while play is blocked. The
    // press claims the latch, and the latch then answers for the key's release.
    if (key == qe::KeyCode::Back) {
        if (!pressed) return _backRelease.release();
        if (!isHolding()) return false;
        letGo(true);
        _backRelease.claim();
        return true;
    }
    if (!pressed || !canPlay()) return false;
    const bool holding = isHolding();
    switch (key) {
        case qe::KeyCode::Digit1:
        case qe::KeyCode::Digit2:
        case qe::KeyCode::Digit3: {
            const int slot = int(key) - int(qe::KeyCode::Digit1);
            if (holding && slot == _slot) return true;
            GorvanTileSeq* piece = _scene.getSlotPiece(slot);
            // A slot with nothing to offer uses up the key but leaves a held piece floating.
            if (!piece || !piece->isDraggable()) return true;
            if (holding) letGo(true);
            pickUp(slot);
            return true;
        }
        case qe::KeyCode::Tab: {
            // Without a held piece the search starts just outside the row, so Tab tries slot 0
            // first and Shift+Tab the last slot.
            const int slot = nextSlot(holding ? _slot : (shift ? GorvanScene::kSlotCount : -1), shift ? -1 : 1);
            if (slot < 0 || (holding && slot == _slot)) return holding || slot >= 0;
            if (holding) letGo(true);
            pickUp(slot);
            return true;
        }
        case qe::KeyCode::Left:
        case qe::KeyCode::Right:
        case qe::KeyCode::Up:
        case qe::KeyCode::Down:
            if (!holding) return false;
            moveTo(movesFor(_piece).step(_cursor, key));
            return true;
        case qe::KeyCode::Enter:
        case qe::KeyCode::Space:
            if (!holding) return false;
            letGo(false);
            return true;
        default: return false;
    }
}

int GorvanKeyPlay::nextSlot(int from, int direction) const {
    for (int i = 1; i <= GorvanScene::kSlotCount; ++i) {
        // % keeps the sign in C++, hence the added count: with 3 slots, going back from 0 gives
        // -1, then 2.
        const int slot = ((from + direction * i) % GorvanScene::kSlotCount + GorvanScene::kSlotCount) %
                         GorvanScene::kSlotCount;
        GorvanTileSeq* piece = _scene.getSlotPiece(slot);
        if (piece && piece->isDraggable()) return slot;
    }
    return -1;
}

// The limits are where the piece's box still fits: 10 columns and a box 3 wide give columns 0 to
// 7.
GorvanKeyMoves GorvanKeyPlay::movesFor(const GorvanTileSeq* piece) const {
    const GorvanMap* board = _scene.getBoard();
    return {piece->getKind(), board->getColumns() - piece->getGridWidth(), board->getRows() - piece->getGridHeight(),
            piece->getOrientationFlag() ? 1 : 0};
}

bool GorvanKeyPlay::pickUp(int slot) {
    GorvanTileSeq* piece = _scene.getSlotPiece(slot);
    if (!piece || !piece->isDraggable()) return false;
    const qe::Rect area = piece->getTouchRect();
    {
        qe::SynthesizedInput made(dispatcher());
        // A pointer, not a finger: the piece floats with its centre on the touch.
        dispatcher()->touchBegan({area.getMidX(), area.getMidY()}, qe::PointerKind::Mouse);
    }
    _touching = dispatcher()->isTouchActive();
    // The touch may have been refused or taken by something else. Unless the piece itself is held,
    // the touch is cancelled and no hold is recorded.
    if (!piece->isHeld()) {
        if (_touching) {
            qe::SynthesizedInput made(dispatcher());
            dispatcher()->touchCancelled();
        }
        _touching = false;
        return false;
    }
    _piece = piece;
    _slot = slot;
    piece->stopAllActions();
    piece->setScale(piece->getDragScale());
    const GorvanKeyMoves moves = movesFor(piece);
    if (!_cursorSet) {
        _cursor = {moves.maxColumn / 2, moves.maxRow / 2};
        _cursorSet = true;
    }
    // The kept cursor may lie outside this piece's limits or on the wrong orientation, so it is
    // fitted again.
    moveTo(moves.place(_cursor));
    return true;
}

void GorvanKeyPlay::moveTo(const BoardCell& cell) {
    _cursor = cell;
    // The touch is a mouse one, and DragAndDropNode adds the lift for fingers only, so it is added
    // here.
    const qe::Vec2 at = _scene.dropPointFor(_piece, cell.x, cell.y) + _piece->getLiftOffset();
    qe::SynthesizedInput made(dispatcher());
    dispatcher()->touchMoved(at);
}

void GorvanKeyPlay::letGo(bool cancel) {
    // Cleared before the touch ends, so code run by the drop finds nothing held by key. The local
    // pointer is not used after that call, as the drop may replace the piece.
    _touching = false;
    GorvanTileSeq* piece = _piece;
    _piece = nullptr;
    _slot = -1;
    if (!piece) return;
    qe::SynthesizedInput made(dispatcher());
    if (cancel)
        dispatcher()->touchCancelled();
    else
        dispatcher()->touchEnded(_scene.dropPointFor(piece, _cursor.x, _cursor.y) + piece->getLiftOffset());
}
