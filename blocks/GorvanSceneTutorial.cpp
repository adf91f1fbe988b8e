// The screen's side of the Blocks tutorial: the names tests and the driver use, and what
// BlocksTutorial asks of the screen.
#include "app/VLInterface.h"
#include "blocks/GorvanMap.h"
#include "blocks/GorvanScene.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

void GorvanScene::makeTutorial(int step) { _tutorial->make(step); }

void GorvanScene::stepTutorial() { _tutorial->step(); }

void GorvanScene::finishTutorial() { _tutorial->finish(); }

void GorvanScene::removeHintCells() { _tutorial->removeHintCells(); }

// The middle of the first slot, raised by the banner height. The slot's position is taken as its
// lower-left corner: at (40, 20), sized 200 x 200 with a banner of 100, the result is (140, 220).
qe::Vec2 GorvanScene::tutorialHandHome() const {
    const qe::Sprite* slot = _slots[0];
    return slot->getPosition() + qe::Vec2(0, float(_bannerHeight)) +
           qe::Vec2(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
}

void GorvanScene::showTutorialRepeat(bool shown) { _repeatItem->setVisible(shown); }

void GorvanScene::offerTutorialPiece(int type, int rotation, int colour) { addSeq(type, rotation, 0, colour); }

// Leaves tutorial mode first, then clears the practice board, pieces and score, so that
// addTileSequences at the end starts a real game from nothing.
void GorvanScene::tutorialFinished() {
    _tutorialIdx = 0;
    _board->clearMap();
    removePieces();
    _blacklistLetter = 0;
    _score = 0;
    setScoreText(0);
    VLInterface::sendOrmoGameStartEvent(_kindIndex, _modeType);
    addTileSequences();
}
