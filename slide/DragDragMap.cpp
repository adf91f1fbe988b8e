/*
 * Runs the sliding-block board: it deals rows, turns touches into moves and plays what follows. A
 * finished drag or a new row leads to playPhysics(), which repeats applyStep() on a timer until
 * nothing moves; a handler then commits points, adds a row or ends the game. _busy is set during
 * that time and refuses new drags. The board data changes at once while the sprites catch up
 * through actions. Blocks are raw pointers that pass from _nextRow to _board and are deleted here,
 * while their sprites may live on to finish an animation.
 */
#include "slide/DragDragMap.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/GorvanSprite.h"
#include "ui/QV_ShakeAction.h"
#include "data/CollectionDB.h"
#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "slide/DragDragScene.h"
#include "slide/DragDragTileData.h"

namespace {

constexpr const char* kSheet = "sheet_b.png";
constexpr int kBatchCapacity = 29;
constexpr float kContainerScale = 1.0625f;
// The highlight and the particles are siblings of the block layer, not children, so this inset is
// added to their positions by hand.
constexpr float kBlockLayerInset = 28;
constexpr float kPreviewCell = 102;
constexpr float kPreviewInset = 10;
constexpr float kFrameGap = 5;
// Time for one row of movement, shared by rising and falling; the timer after a new row relies on
// it too.
constexpr float kRowSeconds = 0.1f;
constexpr float kClearShiftDelay = 0.6f;
constexpr float kSettledBelow = 0.001f;
constexpr float kSettlePause = 0.1f;
constexpr int kSpecialOneIn = 30;
constexpr int kColours = 7;
constexpr int kLandingSound = 3;
constexpr int kClearSound = 5;
constexpr int kPopupRise = 192;

constexpr const char* kLandingKey = "DD_LAND";

// One draw in 30 gives the special type; the others pick evenly among types 0 to 6.
int randomType() { return std::rand() % kSpecialOneIn == 0 ? DragDragTileData::kSpecialType : std::rand() % kColours; }

}  // namespace

// Named in full: the engine's own init() overloads the name.
DragDragMap* DragDragMap::create(DragDragScene* scene) {
    return qe::createWith<DragDragMap, DragDragScene*>(&DragDragMap::init, scene);
}

DragDragMap::DragDragMap() = default;

// Blocks still waiting in _nextRow have not been handed to the board, so they are freed here.
DragDragMap::~DragDragMap() { deleteNextRow(); }

bool DragDragMap::init(DragDragScene* scene) {
    if (!qe::Node::init()) return false;
    _scene = scene;

    _previewLabel = GorvanSprite::frame("driftyPreviewLabel.png");
    _frame = qe::Sprite::create("boardSlide.png");
    // An empty sprite stands in for a missing picture, because the layers below need a parent.
    if (!_frame) _frame = qe::Sprite::create();
    const qe::Size label = _previewLabel->getContentSize();
    const qe::Size frame = _frame->getContentSize();
    // The preview label lies at the bottom and the frame above it, 5 units apart, so both heights
    // count.
    setContentSize({frame.width, frame.height + label.height + kFrameGap});
    _previewLabel->setAnchorPoint({0.5f, 0});
    _previewLabel->setPosition(frame.width / 2, 0);
    addChild(_previewLabel, 1);
    _frame->setAnchorPoint({0, 0});
    _frame->setPosition(0, label.height + kFrameGap);
    addChild(_frame, 2);

    _container = qe::Node::create();
    _container->setAnchorPoint({0, 0});
    _container->setScale(kContainerScale);
    _frame->addChild(_container, 1);
    _highlight = qe::LayerColor::create({255, 255, 255, 9}, kCell, kCell * kRows);
    _highlight->setPosition(kBlockLayerInset, kBlockLayerInset);
    _highlight->setVisible(false);
    _container->addChild(_highlight, 0);
    _blockLayer = qe::SpriteBatchNode::create(kSheet, kBatchCapacity);
    if (!_blockLayer) return false;
    _blockLayer->setPosition(kBlockLayerInset, kBlockLayerInset);
    _blockLayer->setContentSize({815, 1023});
    _container->addChild(_blockLayer, 1);

    _previewStrip = qe::SpriteBatchNode::create(kSheet, kBatchCapacity);
    if (!_previewStrip) return false;
    _previewStrip->setPosition(kPreviewInset, kPreviewInset);
    _previewLabel->addChild(_previewStrip);

    _particles = qe::PlistValue::fromFile("p_drifty_destroy.plist");

    // Runs after the layers exist, since both calls fill them. addLine() uses up the row dealt
    // here and deals the following one itself.
    prepareNextLine();
    addLine(_nextRow);
    schedule([this](float dt) { _hint.tick(dt); }, 1.0f, kHintKey);
    return true;
}

void DragDragMap::onEnter() {
    qe::Node::onEnter();
    // A second onEnter() without an onExit() between must not register a second listener.
    if (_listener) return;
    _listener = qe::EventListenerTouchOneByOne::createForwardingTo(this, true);
    qe::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void DragDragMap::onExit() {
    removeListener();
    qe::Node::onExit();
}

void DragDragMap::removeListener() {
    if (_listener) qe::Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
    _listener = nullptr;
    setEnabled(false);
}

void DragDragMap::setEnabled(bool enabled) {
    _enabled = enabled;
    // Touch events are ignored while disabled, so a drag in progress would not get its end; the
    // block is put back now.
    if (enabled) return;
    dropDraggedBlock();
    _highlight->setVisible(false);
}

qe::Vec2 DragDragMap::cellCentreInWorld(int column, int row) const {
    return _blockLayer->convertToWorldSpace(cellPosition(column, row) + qe::Vec2(kCell / 2, kCell / 2));
}

qe::Vec2 DragDragMap::toScene(const qe::Vec2& blockLayerPoint) const {
    const qe::Vec2 world = _blockLayer->convertToWorldSpace(blockLayerPoint);
    // Without a scene the point stays in world coordinates.
    return _scene ? _scene->convertToNodeSpace(world) : world;
}

// ---- rows ----

void DragDragMap::deleteNextRow() {
    // Taken by reference so that the slot itself becomes null; a second call then deletes nothing
    // twice.
    for (DragDragTileData*& block : _nextRow) {
        delete block;
        block = nullptr;
    }
}

void DragDragMap::startGame(bool run) {
    prepareNextLine();
    if (!run) return;
    _combo = 0;
    _pendingPoints = 0;
    // The row that rose at creation settles now rather than on its own timer.
    unschedule(kAddLineKey);
    _busy = true;
    runPhysics(0);
}

// Widths are drawn into a pool that leaves at least one cell empty and at most three, then
// laid out left to right with the empty cells scattered between the blocks.
void DragDragMap::prepareNextLine() {
    // During the tutorial the board gets its blocks through placeBlock(), not from random rows.
    if (_tutorial.isRunning()) return;
    deleteNextRow();

    std::vector<DragDragTileData*> pool;
    int used = 0;
    // i is the cell reached and used the cells filled. A width that does not fit moves only i on
    // by one, so used stays at or below i and ends at kColumns - 1 at most.
    for (int i = 0;;) {
        const int width = 1 + std::rand() % 4;
        if (i + width > kColumns - 1) {
            if (++i > kColumns - 2) break;
            continue;
        }
        pool.push_back(new DragDragTileData(width, randomType()));
        used += width;
        i += width;
        if (i >= kColumns - 1) break;
    }
    while (kColumns - used > 3) {
        pool.push_back(new DragDragTileData(1, randomType()));
        ++used;
    }

    // The empty cells left and the widths left in the pool together always fill the columns still
    // to lay out.
    int free = kColumns - used;
    for (int column = 0; !pool.empty() && column < kColumns;) {
        // One time in three a gap comes before the next block, taking between one and all of the
        // empty cells left.
        if (free > 0 && std::rand() % 3 == 0) {
            const int skip = 1 + std::rand() % free;
            column += skip;
            free -= skip;
            continue;
        }
        const size_t pick = size_t(std::rand()) % pool.size();
        DragDragTileData* block = pool[pick];
        // The last block fills the hole, which saves shifting the rest; the order does not matter,
        // as picks are random.
        pool[pick] = pool.back();
        pool.pop_back();
        if (column + block->width > kColumns) {
            delete block;
            ++column;
            continue;
        }
        _nextRow[column] = block;
        column += block->width;
    }
    for (DragDragTileData* left : pool) delete left;
    rebuildPreview();
}

void DragDragMap::rebuildPreview() {
    _previewStrip->removeAllChildren();
    for (int column = 0; column < kColumns; ++column) {
        const DragDragTileData* block = _nextRow[column];
        if (!block) continue;
        // The picture depends on the width alone, so the preview shows where blocks will come but
        // not their type.
        qe::Sprite* cell = GorvanSprite::frame("driftyPreview" + std::to_string(block->width) + ".png");
        cell->setAnchorPoint({0, 0});
        cell->setPosition(float(column) * kPreviewCell, 0);
        _previewStrip->addChild(cell, 0);
    }
}

void DragDragMap::addLine(DragDragTileData** row) {
    if (_tutorial.isRunning()) return;
    _hint.resetIdle();
    _hint.forget();
    hideHint();
    _highlight->setVisible(false);
    // Must come before the rows move up, because it puts the sprite back by the row the drag began
    // in.
    dropDraggedBlock();
    _busy = true;
    // Empties row 0 for the new blocks.
    moveAllStonesUp(1);
    for (int column = 0; column < kColumns; ++column) {
        DragDragTileData* block = row[column];
        if (!block) continue;
        // From here the block belongs to the board. A slot left filled would be deleted by
        // prepareNextLine() below while the board still used it.
        row[column] = nullptr;
        block->build();
        block->row = 0;
        block->sprite->setPosition(cellPosition(column, 0));
        block->sprite->setScaleY(0);
        block->sprite->runAction(qe::ScaleTo::create(kRowSeconds, 1.0f));
        _blockLayer->addChild(block->sprite, 0);
        _board.put(block, column, 0);
    }
    prepareNextLine();
    // Waits just as long as the blocks take to rise and grow.
    scheduleOnce([this](float dt) { afterAddLine(dt); }, kRowSeconds, kAddLineKey);
}

void DragDragMap::afterAddLine(float) { runPhysics(0); }

void DragDragMap::moveAllStonesUp(int rows) {
    // Goes from the top down so that the row above is already empty. From the bottom up, a block
    // moved from row 0 to row 1 would be met again in row 1 and carried on.
    for (int row = kRows - 1; row >= 0; --row)
        for (int column = 0; column < kColumns; ++column) {
            DragDragTileData* block = _board.take(column, row);
            if (!block) continue;
            const int to = row + rows;
            block->sprite->stopActionByTag(kFallActionTag);
            // A block pushed over the top edge is removed without points or effect.
            if (to >= kRows) {
                block->sprite->removeFromParent();
                delete block;
                continue;
            }
            _board.put(block, column, to);
            block->row = to;
            block->sprite->setPosition(cellPosition(column, row));
            qe::Action* rise = block->sprite->runAction(qe::MoveTo::create(kRowSeconds, cellPosition(column, to)));
            rise->setTag(kFallActionTag);
        }
}

bool DragDragMap::rowHasBlock(int row) const {
    for (int column = 0; column < kColumns; ++column)
        if (_board.at(column, row)) return true;
    return false;
}

int DragDragMap::highestOccupiedRow() const {
    for (int row = kRows - 1; row >= 0; --row)
        if (rowHasBlock(row)) return row;
    return -1;
}

// ---- physics ----

float DragDragMap::animateMoved(float delay) {
    float longest = 0;
    bool distances[kRows] = {};
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            DragDragTileData* block = _board.at(column, row);
            if (!block || !block->moved) continue;
            block->moved = false;
            // block->row still holds the old row and the loop gives the new one: a block with row
            // 5 found in row 2 falls 3 rows in 0.3 seconds.
            const int fall = block->row - row;
            block->sprite->stopActionByTag(kFallActionTag);
            // Starts from the old cell even if an earlier glide was cut off halfway.
            block->sprite->setPosition(cellPosition(column, block->row));
            block->row = row;
            if (fall <= 0) {
                block->sprite->setPosition(cellPosition(column, row));
                continue;
            }
            const float seconds = float(fall) * kRowSeconds;
            qe::FiniteTimeAction* glide = qe::MoveTo::create(seconds, cellPosition(column, row));
            qe::Action* move = delay > 0 ? qe::Sequence::create({qe::DelayTime::create(delay), glide}) : glide;
            move->setTag(kFallActionTag);
            block->sprite->runAction(move);
            longest = std::max(longest, seconds);
            // Marks the height, not the block, so several blocks falling equally far make one
            // landing sound.
            distances[fall] = true;
        }
    if (_soundsOn)
        for (int fall = 1; fall < kRows; ++fall) {
            if (!distances[fall]) continue;
            // The height in the key keeps the timers apart. With a delay of 0.6 a fall of 2 rows
            // sounds after 0.8 seconds.
            scheduleOnce([](float) { CollectionDB::sharedDB()->playSE(kLandingSound); },
                         delay + float(fall) * kRowSeconds, kLandingKey + std::to_string(fall));
        }
    // The delay is not included; a caller that passed one adds it.
    return longest;
}

float DragDragMap::randomCentreX(float left, float right) const {
    // Picks from the middle half: between 0 and 400 the result runs from 100 to 299. The minimum
    // of 1 avoids a remainder by zero on a narrow span.
    const int spread = std::max(1, int((right - left) / 2));
    return (3 * left + right) / 4 + float(std::rand() % spread);
}

float DragDragMap::applyStep() {
    const int32_t result = _board.stepSimulation(_board.grid(), true);
    // A result of -2 brings only moves; a positive one brings destroyed blocks and raises the
    // combo. Anything else returns 0, which ends the passes.
    if (result == -2) return animateMoved(0);
    if (result <= 0) return 0;

    _combo += result;
    std::vector<DragDragTileData*>& destroyed = _board.destroyed();
    // Points: the product of the widths of each run of blocks from one row, times the combo.
    int product = 1;
    for (size_t i = 0; i < destroyed.size(); ++i) {
        // With a combo of 2, widths 3 and 4 from one row followed by 2 and 2 from another give 12
        // * 2 + 4 * 2 = 32 points.
        product *= destroyed[i]->width;
        if (i + 1 == destroyed.size() || destroyed[i + 1]->row != destroyed[i]->row) {
            _pendingPoints += product * _combo;
            product = 1;
        }
    }
    float lowest = 1e9f, highest = -1e9f, left = 1e9f, right = -1e9f;
    for (DragDragTileData* block : destroyed) {
        const qe::Vec2 p = block->sprite->getPosition();
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x + float(block->width) * kCell);
        runDestroyAnimation(block, 0, true);
        // The sprite stays in the layer for its animation, which does not refer to the block any
        // more.
        delete block;
    }
    destroyed.clear();
    playClearSound(0);

    // Halfway between the bottom of the lowest block and the top of the highest: with rows 0 to 2
    // cleared this is 1.5 cells up.
    const float y = (lowest + kCell + highest) / 2;
    _clearCentre = toScene({randomCentreX(left, right), y});
    if (_combo > 1 && _scene) {
        if (qe::Label* combo = qe::Label::createWithBMFont("numbers.fnt", std::to_string(_combo) + "x")) {
            qe::Vec2 at = toScene({randomCentreX(left, right), y});
            const float shift = float(12 + std::rand() % 24);
            at.x += std::rand() % 2 ? shift : -shift;
            at.y += float(std::rand() % 20 - 58);
            // The label turns from white towards red: combo 2 gives 225 for green and blue, and
            // from 17 on both are 0.
            const int g = std::max(0, 255 - 15 * _combo);
            combo->setColor({255, uint8_t(g), uint8_t(g)});
            combo->setPosition(at);
            showRisingLabel(combo, 0.41f);
        }
    }
    // The delay counts even if nothing falls, so the destroyed blocks finish their animation and
    // another pass checks the board.
    return animateMoved(kClearShiftDelay) + kClearShiftDelay;
}

void DragDragMap::showRisingLabel(qe::Node* label, float delay) {
    label->setAnchorPoint({0.5f, 0.5f});
    label->setOpacity(0);
    label->runAction(qe::Sequence::create({qe::DelayTime::create(delay), qe::FadeIn::create(0.1f),
                                           qe::DelayTime::create(0.25f), qe::FadeOut::create(0.3f),
                                           qe::RemoveSelf::create()}));
    // The rise begins at once and is not held back by the delay, so a delayed label is already on
    // its way when it fades in.
    label->runAction(qe::MoveBy::create(0.75f, {0, float(kPopupRise)}));
    _scene->addChild(label, kPopupZ);
}

void DragDragMap::runPhysics(float) { playPhysics(&DragDragMap::settledAfterRise); }

void DragDragMap::runPhysicsWithRowUpdate(float) { playPhysics(&DragDragMap::settledAfterMove); }

// Each pass waits for the moves of the one before to play out.
void DragDragMap::playPhysics(void (DragDragMap::*settled)()) {
    _hint.resetIdle();
    const float seconds = applyStep();
    // After a clear whose longest fall is 2 rows the next pass comes in 0.2 + 0.6 + 0.1 = 0.9
    // seconds.
    if (seconds > kSettledBelow) {
        scheduleOnce([this, settled](float) { playPhysics(settled); }, seconds + kSettlePause, kPhysicsKey);
        return;
    }
    (this->*settled)();
}

// During the start phase rows rise until two stand; later a row rises only on an empty
// board, and once the stack has reached row 4, whenever it is below row 4.
void DragDragMap::settledAfterRise() {
    // A block in the top row once everything rests ends the game; the points earned so far are
    // committed first.
    if (rowHasBlock(kRows - 1)) {
        commitPoints();
        _busy = false;
        if (_scene) _scene->callGameOver();
        return;
    }
    // At the start the floor is 1, so a block must stand in the second row before play begins.
    const int floor = _highestRow >= 4 ? 4 : (_startPhase ? 1 : 0);
    for (int row = kRows - 1; row >= floor; --row) {
        if (!rowHasBlock(row)) continue;
        _highestRow = std::max(_highestRow, row);
        // Comes before _startPhase is cleared: addToScore() ignores points in that phase, so
        // clears among the opening rows earn nothing.
        commitPoints();
        _startPhase = false;
        _busy = false;
        return;
    }
    // The new row runs the physics and comes back to this method, until the stack is high enough.
    addLine(_nextRow);
}

// A clear on a stack taller than six rows earns a move without a new row; every other move
// brings one, and its points wait until that row has settled.
void DragDragMap::settledAfterMove() {
    const int top = highestOccupiedRow();
    _highestRow = std::max(_highestRow, top);
    if (_tutorial.isRunning()) {
        commitPoints();
        // Cleared before the tutorial goes on, because tutorialFinished() calls resetMap(), which
        // refuses a busy board.
        _busy = false;
        stepTutorial();
        return;
    }
    if (top > 5 && _pendingPoints > 0) {
        commitPoints();
        _busy = false;
        return;
    }
    // Combo and pending points are kept, so clears set off by the new row continue the count of
    // this move.
    addLine(_nextRow);
}

void DragDragMap::commitPoints() {
    addToScore(_pendingPoints);
    _combo = 0;
    _pendingPoints = 0;
}

void DragDragMap::addToScore(int points) {
    if (_startPhase || _tutorial.isRunning() || points == 0 || !_scene) return;
    _scene->addToScore(points);
    if (qe::Label* popup = qe::Label::createWithBMFont("numbers.fnt", std::to_string(points))) {
        popup->setPosition(_clearCentre);
        showRisingLabel(popup, 0);
    }
}

// ---- destruction ----

void DragDragMap::runDestroyAnimation(DragDragTileData* block, float delay, bool shake) {
    qe::Sprite* sprite = block->sprite;
    if (!sprite) return;
    // Copied for the delayed callback, since the callers delete the block right after this method
    // returns.
    const int width = block->width;
    auto burst = [this, width](qe::Node* node) {
        spawnDestroyEffect(node->getPositionX(), node->getPositionY(), width);
    };
    if (shake) {
        sprite->runAction(qe::Sequence::create({qe::DelayTime::create(delay), QV_ShakeAction::create(0.6f, 2, 4)}));
        // Removing the sprite after 0.45 seconds also ends the shake, which is set to 0.6.
        sprite->runAction(qe::Sequence::create(
            {qe::DelayTime::create(delay + 0.45f), qe::CallFuncN::create(burst), qe::RemoveSelf::create()}));
        return;
    }
    if (delay < 0.001f) {
        burst(sprite);
        sprite->removeFromParent();
        return;
    }
    sprite->runAction(
        qe::Sequence::create({qe::DelayTime::create(delay), qe::CallFuncN::create(burst), qe::RemoveSelf::create()}));
}

void DragDragMap::spawnDestroyEffect(float x, float y, int width) {
    if (_particles.isNone()) return;
    qe::ParticleSystemQuad* burst = qe::ParticleSystemQuad::createWithDictionary(_particles);
    if (!burst) return;
    // A block gets the part of the full-row effect that matches its width, with at least one
    // particle.
    const float share = float(width) / kColumns;
    burst->setEmissionRate(burst->getEmissionRate() * share);
    burst->setTotalParticles(std::max(1, int(float(burst->getTotalParticles()) * share)));
    burst->setPosVar({float(width) * kCell / 2, kCell / 2});
    burst->setAutoRemoveOnFinish(true);
    // The sprite's position is its lower left corner, so half the block is added to reach the
    // centre.
    burst->setPosition(x + float(width) * kCell / 2 + kBlockLayerInset, y + kCell / 2 + kBlockLayerInset);
    _container->addChild(burst, 100);
}

void DragDragMap::playClearSound(float delay) {
    if (!_soundsOn) return;
    schedule(
        [](float) {
            // Plays on about two of three ticks, with a second argument between 0.91 and 1.1, so
            // that the series sounds uneven. It begins with the bursts, 0.45 seconds in.
            if (std::rand() % 3 > 0) CollectionDB::sharedDB()->playSE(kClearSound, 1.1f - float(std::rand() % 20) / 100);
        },
        0.075f, 6, delay + 0.45f, kClearSoundKey);
}

void DragDragMap::removeAllBlocks() {
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (DragDragTileData* block = _board.take(column, row)) {
                // The delay grows with the row, 0.1 seconds for row 5, so the board empties from
                // the bottom up.
                runDestroyAnimation(block, float(row) * 0.02f, false);
                delete block;
            }
    // Blocks a physics step has taken off the grid are not found by the loop above and are freed
    // here.
    for (DragDragTileData* block : _board.destroyed()) {
        runDestroyAnimation(block, float(block->row) * 0.02f, false);
        delete block;
    }
    _board.destroyed().clear();
}

bool DragDragMap::resetMap() {
    // Refused while moves play out; the caller learns it from the result.
    if (_busy) return false;
    _startPhase = true;
    _highestRow = 0;
    _hint.resetIdle();
    _hint.forget();
    _busy = true;
    hideHint();
    _highlight->setVisible(false);
    // Must come before the blocks are deleted, because it still reaches for the sprite of the
    // dragged one.
    dropDraggedBlock();
    removeAllBlocks();

    int state = tutorialState();
    if (state == 0) state = 1;
    // From state 3 on the normal game starts. The tutorial is stopped first, since
    // prepareNextLine() and addLine() do nothing while it runs.
    if (state >= 3) {
        _tutorial.stop();
        if (qe::Node* hand = getHand()) hand->removeFromParent();
        prepareNextLine();
        scheduleOnce([this](float) { addLine(_nextRow); }, kRowSeconds, kResetKey);
        return true;
    }
    _tutorial.begin(state);
    return true;
}

// ---- tutorial ----

// Whatever the board was doing is dropped with its blocks.
void DragDragMap::clearForTutorial() {
    // A timer left over would add a row to the emptied board or run the physics on it.
    unschedule(kResetKey);
    unschedule(kAddLineKey);
    unschedule(kPhysicsKey);
    deleteNextRow();
    _previewStrip->removeAllChildren();
    _highlight->setVisible(false);
    dropDraggedBlock();
    hideHint();
    removeAllBlocks();
    _startPhase = true;
    // The timers that would have led to clearing this flag are gone, so it is cleared here.
    _busy = false;
}

void DragDragMap::demandMove(int column, int row, int target) {
    _hint.demand(column, row, target);
}

void DragDragMap::tutorialFinished() {
    if (qe::Node* hand = getHand()) hand->removeFromParent();
    // The scene is told only if the reset was accepted.
    if (resetMap() && _scene) _scene->tutorialDone();
}

DragDragTileData* DragDragMap::placeBlock(int width, int type, int column, int row) {
    auto* block = new DragDragTileData(width, type);
    block->build();
    block->row = row;
    block->sprite->setPosition(cellPosition(column, row));
    _blockLayer->addChild(block->sprite, 0);
    _board.put(block, column, row);
    return block;
}

// ---- dragging ----

bool DragDragMap::onTouchBegan(qe::Touch* touch, qe::Event*) { return _enabled && touchStarted(touch->getLocation()); }

void DragDragMap::onTouchMoved(qe::Touch* touch, qe::Event*) {
    if (_enabled) touchDragged(touch->getLocation());
}

void DragDragMap::onTouchEnded(qe::Touch*, qe::Event*) {
    if (_enabled) touchEnded();
}

// A cancelled drag (right click, Escape, focus lost) is no move: the block goes back.
void DragDragMap::onTouchCancelled(qe::Touch*, qe::Event*) {
    if (!_enabled) return;
    // With the target back at the origin, touchEnded() finds no move to make.
    _targetColumn = _originColumn;
    touchEnded();
}

bool DragDragMap::touchStarted(const qe::Vec2& point) {
    if (_busy || _dragged) return false;
    const qe::Vec2 p = _blockLayer->convertToNodeSpace(point);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            DragDragTileData* block = _board.at(column, row);
            // Tests the sprite's box in layer coordinates, so the touch may land on any part of a
            // wide block.
            if (!block || !block->sprite->getBoundingBox().containsPoint(p)) continue;
            // In the tutorial only the block of the demanded move can be picked up.
            if (_tutorial.isRunning() && (column != _hint.move().column || row != _hint.move().row)) return false;
            _dragged = block;
            _highlight->setContentSize({float(block->width) * kCell, kCell * kRows});
            _highlight->setPositionX(kBlockLayerInset + float(column) * kCell);
            _hint.hideArrow();
            _originColumn = _targetColumn = column;
            _originRow = _targetRow = row;
            _highlight->setVisible(true);
            return true;
        }
    return false;
}

void DragDragMap::touchDragged(const qe::Vec2& point) {
    if (!_dragged) return;
    // The nearest neighbours bound the drag, so a block cannot jump over another. With width 1 at
    // column 2, a block of width 1 at column 0 and one at column 4, it can go from column 1 to 3.
    int leftLimit = 0, rightLimit = kColumns;
    for (int column = 0; column < kColumns; ++column) {
        const DragDragTileData* block = _board.at(column, _originRow);
        if (!block || block == _dragged) continue;
        if (column < _originColumn) leftLimit = std::max(leftLimit, column + block->width);
        if (column > _originColumn) rightLimit = std::min(rightLimit, column);
    }
    const float width = float(_dragged->width) * kCell;
    const qe::Vec2 p = _blockLayer->convertToNodeSpace(point);
    const float x = std::clamp(p.x - width / 2, float(leftLimit) * kCell, float(rightLimit) * kCell - width);
    _dragged->sprite->setPositionX(x);
    // The sprite follows the pointer freely while the target snaps to the nearest column: 2.6
    // cells gives column 3.
    setDragTargetPos(int(std::lround(x / kCell)), _originRow);
}

void DragDragMap::setDragTargetPos(int column, int row) {
    column = std::clamp(column, 0, kColumns - 1);
    row = std::clamp(row, 0, kRows - 1);
    if (column != _targetColumn) _highlight->setPositionX(kBlockLayerInset + float(column) * kCell);
    _targetColumn = column;
    _targetRow = row;
}

void DragDragMap::dropDraggedBlock() {
    if (!_dragged) return;
    // Only the sprite has to go back; the board data does not change during a drag.
    _dragged->sprite->setPosition(cellPosition(_originColumn, _originRow));
    _dragged = nullptr;
}

void DragDragMap::touchEnded() {
    _highlight->setVisible(false);
    if (!_dragged) return;
    DragDragTileData* block = _dragged;
    // Compares start and target with the hint's move; in the tutorial any other drag glides back
    // and changes nothing.
    const bool demanded = _targetColumn == _hint.move().target && _originColumn == _hint.move().column && _originRow == _hint.move().row;
    if (_tutorial.isRunning() && !demanded) {
        block->sprite->runAction(qe::MoveTo::create(0.2f, cellPosition(_originColumn, _originRow)));
        _dragged = nullptr;
        _hint.restoreArrow();
        return;
    }
    if (_tutorial.isRunning())
        if (qe::Node* hand = getHand()) hand->setVisible(false);
    if (_targetColumn == _originColumn) {
        dropDraggedBlock();
        _hint.restoreArrow();
        return;
    }
    _board.put(_board.take(_originColumn, _originRow), _targetColumn, _originRow);
    // Snaps the sprite, which may have been let go between two columns.
    block->sprite->setPosition(cellPosition(_targetColumn, _originRow));
    // Must be cleared before the physics: addLine() drops a dragged block, which would send this
    // one back to its old column or reach for a deleted one.
    _dragged = nullptr;
    hideHint();
    // Set before the physics, which can settle within this call and clear the flag again.
    _busy = true;
    if (!_tutorial.isRunning()) _hint.forget();
    _combo = 0;
    runPhysicsWithRowUpdate(0);
}
