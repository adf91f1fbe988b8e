/*
 * Counts idle time and draws a suggested move on the board. Both ways in, the idle search in
 * tick() and a demanded move, store the move and end in show(), which places the sprites. The
 * ghost and the arrow are made on first use, then hidden and reused. The stored move outlives the
 * drawing, because the board compares drags with it.
 */
#include "slide/DragDragHint.h"

#include <string>

#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "slide/DragDragMap.h"
#include "slide/DragDragTileData.h"
#include "ui/GorvanSprite.h"

namespace {
constexpr float kCell = DragDragMap::kCell;
}  // namespace

qe::Sprite* DragDragHint::hand() const {
    // Looked up by tag at each call because the board removes the hand from the layer itself; a
    // kept pointer would dangle.
    return dynamic_cast<qe::Sprite*>(_host.hintLayer()->getChildByTag(kHandTag));
}

void DragDragHint::hide() {
    if (_ghost) _ghost->setVisible(false);
    if (_arrow) _arrow->setVisible(false);
}

void DragDragHint::hideArrow() {
    if (_arrow) _arrow->setVisible(false);
}

void DragDragHint::restoreArrow() {
    if (_arrow && _shown) _arrow->setVisible(true);
}

void DragDragHint::tick(float dt) {
    // Once the count has reached 15 the search does not run again until resetIdle() starts a new
    // count.
    if (!_host.hintWanted() || _idleSeconds >= kIdleSeconds) return;
    _idleSeconds = int(float(_idleSeconds) + dt);
    if (_idleSeconds < kIdleSeconds) return;
    _move = _host.bestMove();
    _shown = _move.rows >= 1;
    // A search that found nothing has no block to point at.
    if (_shown) show(_move.column, _move.row, _move.target, false);
}

void DragDragHint::demand(int column, int row, int target) {
    _shown = true;
    _move = {column, row, target, 0};
    show(column, row, target, true);
}

void DragDragHint::show(int column, int row, int target, bool withHand) {
    if (column < 0 || column >= DragDragMap::kColumns || row < 0 || row >= DragDragMap::kRows) return;
    const DragDragTileData* block = _host.hintBoard().at(column, row);
    // An empty cell leaves the sprites as they were.
    if (!block) return;
    qe::SpriteBatchNode* layer = _host.hintLayer();
    const int width = block->width;
    const std::string ghostFrame = "driftyBlockPre" + std::to_string(width) + ".png";
    if (!_ghost) {
        _ghost = GorvanSprite::frame(ghostFrame);
        _ghost->setAnchorPoint({0, 0});
        layer->addChild(_ghost, 0);
    } else {
        _ghost->setSpriteFrame(ghostFrame);
    }
    _ghost->setPosition(float(target) * kCell, float(row) * kCell);
    _ghost->setVisible(true);

    if (!_arrow) {
        _arrow = GorvanSprite::frame("driftyArrow.png");
        layer->addChild(_arrow, 1);
    }
    const bool toLeft = target < column;
    const float midY = float(row) * kCell + kCell / 2;
    // The arrow stands 5 units off the edge that leads the move: for a block of width 2 at column
    // 3 going right, that is 5 cells plus 5.
    if (toLeft) {
        _arrow->setAnchorPoint({1, 0.5f});
        _arrow->setFlippedX(false);
        _arrow->setPosition(float(column) * kCell - 5, midY);
    } else {
        _arrow->setAnchorPoint({0, 0.5f});
        _arrow->setFlippedX(true);
        _arrow->setPosition(float(column + width) * kCell + 5, midY);
    }
    // Stays hidden while a block is held; restoreArrow() brings it back.
    _arrow->setVisible(!_host.isHoldingBlock());

    if (!withHand) return;
    qe::Sprite* hand = this->hand();
    if (!hand) {
        hand = GorvanSprite::frame("tHand.png");
        hand->setAnchorPoint({0.348f, 0.82f});
        layer->addChild(hand, kHandZ);
        hand->setTag(kHandTag);
    } else {
        // The old loop must stop first, or it would go on pulling the hand along the previous
        // move.
        hand->stopAllActions();
        hand->setSpriteFrame("tHand.png");
        hand->setVisible(true);
    }
    // The hand holds the end of the block that leads the move.
    const int fromCell = toLeft ? column : column + width - 1;
    // A block of width 2 going from column 0 to 2 has the hand travel from cell 1 to cell 3; going
    // back it travels from cell 2 to cell 0.
    const int toCell = toLeft ? target : target + width - 1;
    const qe::Vec2 from(float(fromCell) * kCell + kCell / 2, midY);
    const qe::Vec2 to(float(toCell) * kCell + kCell / 2, midY);
    hand->setPosition(from);
    // One round takes 2.35 seconds: wait, press, slide to the target, let go, glide back.
    hand->runAction(qe::RepeatForever::create(qe::Sequence::create(
        {qe::DelayTime::create(0.3f), qe::CallFuncN::create([](qe::Node* n) {
             static_cast<qe::Sprite*>(n)->setSpriteFrame("tHand2.png");
         }),
         qe::DelayTime::create(0.1f), qe::MoveTo::create(1.0f, to), qe::DelayTime::create(0.2f),
         qe::CallFuncN::create([](qe::Node* n) { static_cast<qe::Sprite*>(n)->setSpriteFrame("tHand.png"); }),
         qe::DelayTime::create(0.25f), qe::MoveTo::create(0.5f, from)})));
}
