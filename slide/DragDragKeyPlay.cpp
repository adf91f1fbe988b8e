/*
 * Plays the board from the keyboard by sending made-up touches through the event dispatcher, so
 * that the board applies its own drag rules to them. onKey() first drops a hold that has been
 * lost, then moves the cursor or takes, slides or releases a block. Afterwards refreshFrame() puts
 * the mark on the result. The cursor may point at an empty cell after the board has changed, so
 * users of it call settleCursor() first.
 */
#include "slide/DragDragKeyPlay.h"

#include <cstdlib>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/FocusFrame.h"
#include "engine/scene/Sprite.h"
#include "slide/DragDragMap.h"
#include "slide/DragDragScene.h"
#include "slide/DragDragTileData.h"

namespace {

constexpr int kFrameZ = 4000;

qe::EventDispatcher* dispatcher() { return qe::Director::getInstance()->getEventDispatcher(); }

}  // namespace

// The scheduled callback captures this object, so it must not outlive it.
DragDragKeyPlay::~DragDragKeyPlay() { qe::Director::getInstance()->getScheduler()->unscheduleAfterFrame(this); }

// The own flags are not enough: the board drops a dragged block by itself when it is disabled or a
// row rises. _held is only compared by address here, not looked into.
bool DragDragKeyPlay::isHolding() const {
    // A finger or the mouse that came down since has cancelled the key's touch.
    return _touching && dispatcher()->isTouchFromKeys() && _held && _scene.getBoard()->getDraggedBlock() == _held;
}

bool DragDragKeyPlay::canPlay() const {
    const DragDragMap* board = _scene.getBoard();
    if (!board || !_scene.isVisibleInTree() || !_scene.isGameShown() || _scene.isGameOver()) return false;
    if (_scene.getLevelEnd() || _scene.getChildByTag(DragDragScene::kRatingBoxTag)) return false;
    if (!board->isEnabled()) return false;
    // While some other touch is down the keys wait; the touch made by the keys themselves passes
    // through isHolding().
    return isHolding() || !dispatcher()->isTouchActive();
}

// Walks left while the neighbouring cell holds the same block. Cells outside the board and empty
// cells give -1, so a caller may pass any position.
int DragDragKeyPlay::blockStart(int column, int row) const {
    DragDragMapData& data = _scene.getBoard()->getData();
    if (column < 0 || column >= DragDragMap::kColumns || row < 0 || row >= DragDragMap::kRows) return -1;
    const DragDragTileData* block = data.at(column, row);
    if (!block) return -1;
    while (column > 0 && data.at(column - 1, row) == block) --column;
    return column;
}

bool DragDragKeyPlay::settleCursor() {
    if (blockStart(_column, _row) >= 0) {
        _column = blockStart(_column, _row);
        return true;
    }
    // The nearest block, rows first, then columns.
    int best = -1, bestColumn = 0, bestRow = 0;
    for (int row = 0; row < DragDragMap::kRows; ++row)
        for (int column = 0; column < DragDragMap::kColumns; ++column) {
            // Lets through only cells where a block starts; an empty cell gives -1 and fails as
            // well.
            if (blockStart(column, row) != column) continue;
            // The factor puts rows before columns: a block 3 columns away in the same row scores
            // 3, one straight above scores 100. On a tie the first found stays, so the lower row
            // and then the left column wins.
            const int distance = std::abs(row - _row) * 100 + std::abs(column - _column);
            if (best < 0 || distance < best) {
                best = distance;
                bestColumn = column;
                bestRow = row;
            }
        }
    // With no block on the board the cursor keeps its place and the caller gives up.
    if (best < 0) return false;
    _column = bestColumn;
    _row = bestRow;
    return true;
}

void DragDragKeyPlay::moveCursor(qe::KeyCode arrow) {
    if (!settleCursor()) return;
    DragDragMapData& data = _scene.getBoard()->getData();
    if (arrow == qe::KeyCode::Left || arrow == qe::KeyCode::Right) {
        const int step = arrow == qe::KeyCode::Right ? 1 : -1;
        const DragDragTileData* here = data.at(_column, _row);
        for (int column = _column + step; column >= 0 && column < DragDragMap::kColumns; column += step) {
            const int start = blockStart(column, _row);
            // Steps over gaps and over the rest of the current block; with nothing further in that
            // direction the cursor stays.
            if (start >= 0 && data.at(start, _row) != here) {
                _column = start;
                return;
            }
        }
        return;
    }
    // Rows count from the bottom, so Up adds one.
    const int step = arrow == qe::KeyCode::Up ? 1 : -1;
    for (int row = _row + step; row >= 0 && row < DragDragMap::kRows; row += step) {
        int best = -1;
        for (int column = 0; column < DragDragMap::kColumns; ++column) {
            const int start = blockStart(column, row);
            if (start != column) continue;
            // A block over the cursor's column wins; else the nearest start.
            const int width = data.at(start, row)->width;
            const int distance = _column >= start && _column < start + width ? 0 : std::abs(start - _column) + 1;
            if (best < 0 || distance < best) {
                best = distance;
                _row = row;
                _column = start;
            }
        }
        // The first row that has a block ends the search; empty rows in between are passed over.
        if (best >= 0) return;
    }
}

qe::Vec2 DragDragKeyPlay::touchPointFor(int column, int row, int width) const {
    const DragDragMap* board = _scene.getBoard();
    // The middle between the first and the last cell: column 2 with width 3 gives the centre of
    // cell 3. The board centres a dragged block on the touch, so this point lands it exactly on
    // the column.
    return (board->cellCentreInWorld(column, row) + board->cellCentreInWorld(column + width - 1, row)) * 0.5f;
}

void DragDragKeyPlay::forgetLostBlock() {
    if (!_touching || isHolding()) return;
    _touching = false;
    _held = nullptr;
    // Only a touch that still belongs to the keys is cancelled; if a finger or the mouse has taken
    // over, that touch is left alone.
    if (dispatcher()->isTouchFromKeys()) {
        qe::SynthesizedInput made(dispatcher());
        dispatcher()->touchCancelled();
    }
}

void DragDragKeyPlay::take() {
    if (!settleCursor()) return;
    DragDragTileData* block = _scene.getBoard()->getData().at(_column, _row);
    {
        qe::SynthesizedInput made(dispatcher());
        dispatcher()->touchBegan(touchPointFor(_column, _row, block->width), qe::PointerKind::Mouse);
    }
    // Asked of the dispatcher rather than assumed, since the cancel below is only due when a touch
    // is really down.
    _touching = dispatcher()->isTouchActive();
    if (_scene.getBoard()->getDraggedBlock() != block) {
        // The board would not give it (a tutorial asks for another): no touch is left down.
        if (_touching) {
            qe::SynthesizedInput made(dispatcher());
            dispatcher()->touchCancelled();
        }
        _touching = false;
        return;
    }
    // Set only after the board has confirmed the drag, so _held is not left on a refused block.
    _held = block;
    _heldColumn = _column;
}

void DragDragKeyPlay::slide(int by) {
    DragDragMap* board = _scene.getBoard();
    // Counts from the board's own target column. At a limit the board clamps the move, and reading
    // the target back keeps _heldColumn there: wanting 3 with 2 as the last free column leaves it
    // at 2.
    const int wanted = board->getDragTargetColumn() + by;
    qe::SynthesizedInput made(dispatcher());
    dispatcher()->touchMoved(touchPointFor(wanted, _row, _held->width));
    _heldColumn = board->getDragTargetColumn();
}

void DragDragKeyPlay::letGo(bool cancel) {
    const DragDragTileData* block = _held;
    const int column = _heldColumn;
    // The hold is cleared before the dispatcher is called, so code that runs during the event
    // already sees isHolding() as false.
    _touching = false;
    _held = nullptr;
    qe::SynthesizedInput made(dispatcher());
    if (cancel) {
        dispatcher()->touchCancelled();
        return;
    }
    // Ending the touch can run the physics and delete the block, so its width is read before the
    // call and the pointer is not used after it.
    dispatcher()->touchEnded(touchPointFor(column, _row, block->width));
    // The cursor follows the block to where it went.
    _column = column;
}

bool DragDragKeyPlay::onKey(qe::KeyCode key, bool pressed, bool) {
    forgetLostBlock();
    if (key == qe::KeyCode::Back) {
        if (!pressed) return _backRelease.release();
        if (!isHolding()) return false;
        letGo(true);
        // The key-up of Back arrives as a call of its own, and the latch claimed here gives the
        // answer to it.
        _backRelease.claim();
        refreshFrame();
        return true;
    }
    if (!pressed || !canPlay()) return false;
    bool used = true;
    switch (key) {
        case qe::KeyCode::Left:
        case qe::KeyCode::Right:
            if (isHolding())
                slide(key == qe::KeyCode::Right ? 1 : -1);
            else
                moveCursor(key);
            break;
        case qe::KeyCode::Up:
        case qe::KeyCode::Down:
            // While a block is held these keys do nothing but still count as used, so the screen
            // does not act on them.
            if (!isHolding()) moveCursor(key);
            break;
        case qe::KeyCode::Enter:
        case qe::KeyCode::Space:
            // A focus ring over a button has Return; the arrows bring the keys back here.
            if (!isHolding() && dispatcher()->isFocusRingShown()) return false;
            if (isHolding())
                letGo(false);
            else
                take();
            break;
        default: used = false;
    }
    if (used) {
        // The ring goes first, because refreshFrame() shows no frame for a free cursor while the
        // ring is up.
        dispatcher()->setFocusRingShown(false);
        refreshFrame();
    }
    return used;
}

void DragDragKeyPlay::refreshFrame() {
    // The order matters: canPlay() makes sure there is a board before settleCursor() reads it, and
    // the cursor moves only when a frame will be shown.
    const bool show = dispatcher()->areKeysInUse() && (isHolding() || !dispatcher()->isFocusRingShown()) &&
                      canPlay() && settleCursor();
    qe::Scheduler* scheduler = qe::Director::getInstance()->getScheduler();
    if (!show) {
        scheduler->unscheduleAfterFrame(this);
        if (_frame) _frame->setVisible(false);
        return;
    }
    if (!_frame) {
        _frame = qe::FocusFrame::create();
        _scene.addChild(_frame, kFrameZ);
        // The focus ring came up over a button: the block's mark goes in the same picture.
        dispatcher()->addEventListenerWithSceneGraphPriority(
            qe::EventListenerCustom::create(qe::EventDispatcher::kFocusRingEvent, [this](qe::EventCustom*) { refreshFrame(); }),
            _frame);
    }
    _frame->setVisible(true);
    // Kept on the block through the frames that move it (rows rising, blocks falling); a
    // still board runs none and the window sleeps.
    if (!scheduler->isScheduledAfterFrame(this)) scheduler->scheduleAfterFrame([this](float) { refreshFrame(); }, this);
    const DragDragTileData* block = isHolding() ? _held : _scene.getBoard()->getData().at(_column, _row);
    const qe::Rect box = block->sprite->getBoundingBox();
    const qe::Node* layer = block->sprite->getParent();
    // The box is in the coordinates of the block layer, which sits in a scaled container.
    // Converting both corners carries the scale into the size; converting the origin alone would
    // give a frame of the wrong size.
    const qe::Vec2 low = layer->convertToWorldSpace(box.origin);
    const qe::Vec2 high = layer->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    _frame->frame(qe::Rect(low, qe::Size(high.x - low.x, high.y - low.y)));
}
