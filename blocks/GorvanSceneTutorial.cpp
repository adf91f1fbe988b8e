// The guided first game of each board kind: prepared positions, the single offered piece,
// the hint cells and the hand that shows the drag.
#include <cstdlib>

#include "app/VLInterface.h"
#include "blocks/GorvanMap.h"
#include "blocks/GorvanScene.h"
#include "ui/GorvanSprite.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTutorialSteps.h"
#include "engine/action/Actions.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr int kHandZ = 90;
constexpr int kColours = 7;
}  // namespace

void GorvanScene::makeTutorial(int step) {
    _board->clearMap();
    if (!_hand) {
        _hand = GorvanSprite::frame("tHand.png");
        _hand->setAnchorPoint({0.348f, 0.82f});
        addChild(_hand, kHandZ);
    }
    _hand->setVisible(true);
    if (_numbersMode) {
        makeNumbersTutorial(step);
        return;
    }

    const GorvanTutorialStep* prepared = GorvanTutorialSteps::blocksStep(kindChar(), step);
    if (!prepared) {
        finishTutorial();
        return;
    }
    _repeatItem->setVisible(false);
    placePreparedCells(*prepared);
    const int colour = std::rand() % kColours;
    addSeq(prepared->pieceType, prepared->rotation, 0, colour);
    addHintCells(*prepared, colour);
    stepTutorial();
}

void GorvanScene::finishTutorial() {
    _repeatItem->setVisible(true);
    if (_modeType == 0)
        if (const char* key = GorvanTutorialSteps::blocksKey(_kindIndex))
            qe::UserDefault::getInstance().setIntegerForKey(key, GorvanTutorialSteps::kBlocksDone);
    if (_hand) {
        _hand->removeFromParent();
        _hand = nullptr;
    }
    _tutorialIdx = 0;
    _board->clearMap();
    removePieces();
    _blacklistLetter = 0;
    _score = 0;
    setScoreText(0);
    VLInterface::sendOrmoGameStartEvent(_kindIndex, _modeType);
    addTileSequences();
}

void GorvanScene::placePreparedCells(const GorvanTutorialStep& step) {
    for (const BoardCell& c : step.filled) {
        if (!_board->coorAreInBounds(c.x, c.y)) continue;
        const int colour = std::rand() % kColours;
        switch (kindChar()) {
            case 'h': _board->addTileHexa(GorvanTile::createHexa(colour, GorvanTile::kShowAtOnce), c.x, c.y); break;
            case 't':
                _board->addTileTri(GorvanTile::createTri(colour, GorvanTile::kShowAtOnce, (c.x + c.y) % 2 == 0),
                                   c.x, c.y);
                break;
            default: _board->addTile(GorvanTile::create(colour, GorvanTile::kShowAtOnce, 0), c.x, c.y); break;
        }
    }
}

void GorvanScene::addHintCells(const GorvanTutorialStep& step, int colour) {
    for (const BoardCell& c : step.hints) {
        switch (kindChar()) {
            case 'h': _board->addTileHexaBoardOnly(GorvanTile::createHexa(colour, GorvanTile::kFaint), c.x, c.y); break;
            case 't':
                _board->addTileTriBoardOnly(GorvanTile::createTri(colour, GorvanTile::kFaint, (c.x + c.y) % 2 == 0),
                                            c.x, c.y);
                break;
            default: _board->addTileBoardOnly(GorvanTile::create(colour, GorvanTile::kFaint, 0), c.x, c.y); break;
        }
    }
}

void GorvanScene::removeHintCells() {
    for (qe::Node* layer : {static_cast<qe::Node*>(_board), _board->getTileLayer()}) {
        if (!layer) continue;
        while (qe::Node* hint = layer->getChildByTag(kHintTag)) hint->removeFromParent();
    }
}

// Over the middle of the hint cells: where the piece's centre lands.
qe::Vec2 GorvanScene::tutorialTarget() const {
    if (_numbersMode) {
        const GorvanMakeTenStep* step = GorvanTutorialSteps::makeTenStep(_tutorialIdx);
        if (!step || step->pieceHints.empty()) return _board->convertToWorldSpace({0, 0});
        qe::Vec2 sum;
        for (const GorvanNumberedCell& c : step->pieceHints) sum += cellCentre(c.cell.x, c.cell.y);
        return _board->convertToWorldSpace(sum / float(step->pieceHints.size()));
    }
    const GorvanTutorialStep* step = GorvanTutorialSteps::blocksStep(kindChar(), _tutorialIdx);
    if (!step || step->hints.empty()) return _board->convertToWorldSpace({0, 0});
    qe::Vec2 sum;
    for (const BoardCell& c : step->hints) sum += cellCentre(c.x, c.y);
    return _board->convertToWorldSpace(sum / float(step->hints.size()));
}

void GorvanScene::stepTutorial() {
    if (!_hand) return;
    _hand->stopAllActions();
    const qe::Sprite* slot = _slots[0];
    const qe::Vec2 home = slot->getPosition() + qe::Vec2(0, float(_bannerHeight)) +
                          qe::Vec2(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
    _hand->setPosition(home);
    const qe::Vec2 target = convertToNodeSpace(tutorialTarget());
    qe::Sprite* hand = _hand;
    _hand->runAction(qe::RepeatForever::create(qe::Sequence::create(
        {qe::CallFunc::create([hand] { hand->setSpriteFrame("tHand2.png"); }), qe::DelayTime::create(0.3f),
         qe::MoveTo::create(1.0f, target), qe::DelayTime::create(0.15f),
         qe::CallFunc::create([hand] { hand->setSpriteFrame("tHand.png"); }), qe::MoveTo::create(0.6f, home)})));
}
