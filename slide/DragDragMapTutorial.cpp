// The Block Slide tutorial: two fixed boards with two demanded moves each, shown with the
// hint ghost, the arrow and the hand. Only the demanded block moves; the part reached is
// stored when a part ends, so leaving midway repeats that part from its first move.
#include <vector>

#include "engine/runtime/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "slide/DragDragMap.h"
#include "slide/DragDragScene.h"
#include "slide/DragDragTileData.h"

namespace {

constexpr const char* kTutorialKey = "c.qv.slide.tut.s";
constexpr int kDone = 3;

struct Placed {
    int width, type, column, row;
};
const std::vector<Placed> kBoards[2] = {
    {{3, 2, 1, 0}, {2, 3, 4, 0}, {3, 4, 0, 1}, {2, 5, 4, 1}, {1, 1, 0, 2}, {4, 6, 4, 2}, {1, 2, 0, 3}},
    {{1, 0, 0, 0},
     {2, 1, 1, 0},
     {4, 2, 3, 0},
     {4, DragDragTileData::kSpecialType, 2, 1},
     {2, 3, 6, 1},
     {3, 4, 0, 2},
     {2, 5, 4, 2},
     {2, 2, 6, 2},
     {2, 6, 3, 3},
     {3, 0, 3, 4},
     {3, 4, 3, 5}},
};

struct Demand {
    int column, row, target;
};
const Demand kScript[2][2] = {
    {{4, 0, 6}, {0, 1, 1}},
    {{2, 1, 0}, {3, 1, 0}},
};

}  // namespace

int DragDragMap::tutorialState() { return qe::UserDefault::getInstance().getIntegerForKey(kTutorialKey, 0); }

void DragDragMap::prepareMap() {
    int part = tutorialState();
    if (part == 0) part = 1;
    if (part >= kDone) part = 0;
    if (part == _tutorialPart) return;
    _tutorialPart = part;
    createTutorial();
}

void DragDragMap::createTutorial() {
    // Whatever the board was doing is dropped with its blocks.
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
    _busy = false;
    _tutorialStep = 0;
    if (_tutorialPart != 1 && _tutorialPart != 2) return;

    for (const Placed& p : kBoards[_tutorialPart - 1]) placeBlock(p.width, p.type, p.column, p.row);
    stepTutorial();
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

void DragDragMap::stepTutorial() {
    if (_tutorialPart != 1 && _tutorialPart != 2) return;
    if (_tutorialStep < 2) {
        const Demand& d = kScript[_tutorialPart - 1][_tutorialStep];
        _hintShown = true;
        _hint = {d.column, d.row, d.target, 0};
        setHint(d.column, d.row, d.target, true);
        ++_tutorialStep;
        return;
    }
    auto& store = qe::UserDefault::getInstance();
    if (_tutorialPart == 1) {
        _tutorialPart = 2;
        store.setIntegerForKey(kTutorialKey, 2);
        createTutorial();
        return;
    }
    _tutorialPart = 0;
    _tutorialStep = 0;
    store.setIntegerForKey(kTutorialKey, kDone);
    if (qe::Node* hand = getHand()) hand->removeFromParent();
    if (resetMap() && _scene) _scene->tutorialDone();
}
