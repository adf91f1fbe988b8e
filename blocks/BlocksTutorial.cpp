/*
 * Drives the guided game step by step: each step clears the board, lays out prepared cells, offers
 * one piece, marks its goal with faint cells and loops a hand from the slot to that goal. make()
 * is the entry point and calls finish() once the step table has no entry left. In numbers mode the
 * host lays out the step itself, and only the hand and its target are shared. The hand is created
 * on first use, reused between steps and dropped at the end; the methods that use it accept that
 * it may be absent.
 */
#include "blocks/BlocksTutorial.h"

#include <cstdlib>

#include "blocks/GorvanMap.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTutorialSteps.h"
#include "engine/action/Actions.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "ui/GorvanSprite.h"

namespace {
constexpr int kHandZ = 90;
constexpr int kColours = 7;
}  // namespace

void BlocksTutorial::make(int step) {
    GorvanMap* board = _host.tutorialBoard();
    board->clearMap();
    if (!_hand) {
        _hand = GorvanSprite::frame("tHand.png");
        // Positions given to the hand refer to this point of the image, not to its centre, so it
        // is this point that travels to the target.
        _hand->setAnchorPoint({0.348f, 0.82f});
        _host.tutorialLayer()->addChild(_hand, kHandZ);
    }
    _hand->setVisible(true);
    if (_host.tutorialNumbersMode()) {
        _host.makeNumbersTutorialStep(step);
        return;
    }

    const GorvanTutorialStep* prepared = GorvanTutorialSteps::blocksStep(_host.tutorialKind(), step);
    if (!prepared) {
        finish();
        return;
    }
    _host.showTutorialRepeat(false);
    placePreparedCells(*prepared);
    // One colour serves both the piece and its hint cells, so the hint looks like the piece in
    // place.
    const int colour = std::rand() % kColours;
    _host.offerTutorialPiece(prepared->pieceType, prepared->rotation, colour);
    addHintCells(*prepared, colour);
    // Aims by the host's tutorialIndex(), not by the argument of make(), so the host must already
    // be on this step when it calls make().
    this->step();
}

void BlocksTutorial::finish() {
    _host.showTutorialRepeat(true);
    // Completion is stored only for mode type 0, and only for board kinds that have a key.
    if (_host.tutorialModeType() == 0)
        if (const char* key = GorvanTutorialSteps::blocksKey(_host.tutorialKindIndex()))
            qe::UserDefault::getInstance().setIntegerForKey(key, GorvanTutorialSteps::kBlocksDone);
    removeHand();
    _host.tutorialFinished();
}

void BlocksTutorial::hideHand() {
    if (_hand) _hand->setVisible(false);
}

void BlocksTutorial::removeHand() {
    if (!_hand) return;
    _hand->removeFromParent();
    // Cleared with the removal, so step() and hideHand() do nothing afterwards and the next make()
    // builds a new hand.
    _hand = nullptr;
}

void BlocksTutorial::placePreparedCells(const GorvanTutorialStep& step) {
    GorvanMap* board = _host.tutorialBoard();
    const char kind = _host.tutorialKind();
    for (const BoardCell& c : step.filled) {
        // Prepared cells that fall outside the board are skipped.
        if (!board->coorAreInBounds(c.x, c.y)) continue;
        const int colour = std::rand() % kColours;
        switch (kind) {
            case 'h': board->addTileHexa(GorvanTile::createHexa(colour, GorvanTile::kShowAtOnce), c.x, c.y); break;
            case 't':
                // A triangle's orientation follows the parity of its cell: (2, 4) sums to 6 and
                // passes true, (2, 3) sums to 5 and passes false. addHintCells() must use the same
                // rule or the hints would not match the cells.
                board->addTileTri(GorvanTile::createTri(colour, GorvanTile::kShowAtOnce, (c.x + c.y) % 2 == 0), c.x,
                                  c.y);
                break;
            default: board->addTile(GorvanTile::create(colour, GorvanTile::kShowAtOnce, 0), c.x, c.y); break;
        }
    }
}

void BlocksTutorial::addHintCells(const GorvanTutorialStep& step, int colour) {
    GorvanMap* board = _host.tutorialBoard();
    const char kind = _host.tutorialKind();
    for (const BoardCell& c : step.hints) {
        switch (kind) {
            case 'h': board->addTileHexaBoardOnly(GorvanTile::createHexa(colour, GorvanTile::kFaint), c.x, c.y); break;
            case 't':
                board->addTileTriBoardOnly(GorvanTile::createTri(colour, GorvanTile::kFaint, (c.x + c.y) % 2 == 0),
                                           c.x, c.y);
                break;
            default: board->addTileBoardOnly(GorvanTile::create(colour, GorvanTile::kFaint, 0), c.x, c.y); break;
        }
    }
}

void BlocksTutorial::removeHintCells() {
    GorvanMap* board = _host.tutorialBoard();
    // Hints are looked for both on the board itself and on its tile layer, which may be null. A
    // lookup by tag yields one child at a time, so it repeats until none is left.
    for (qe::Node* layer : {static_cast<qe::Node*>(board), board->getTileLayer()}) {
        if (!layer) continue;
        while (qe::Node* hint = layer->getChildByTag(kHintTag)) hint->removeFromParent();
    }
}

// Over the middle of the hint cells: where the piece's centre lands.
qe::Vec2 BlocksTutorial::target() const {
    GorvanMap* board = _host.tutorialBoard();
    const int index = _host.tutorialIndex();
    if (_host.tutorialNumbersMode()) {
        const GorvanMakeTenStep* step = GorvanTutorialSteps::makeTenStep(index);
        // Without hints there is nothing to average, and the division below would be by zero; the
        // board's origin stands in.
        if (!step || step->pieceHints.empty()) return board->convertToWorldSpace({0, 0});
        qe::Vec2 sum;
        for (const GorvanNumberedCell& c : step->pieceHints) sum += _host.tutorialCellCentre(c.cell.x, c.cell.y);
        return board->convertToWorldSpace(sum / float(step->pieceHints.size()));
    }
    const GorvanTutorialStep* step = GorvanTutorialSteps::blocksStep(_host.tutorialKind(), index);
    if (!step || step->hints.empty()) return board->convertToWorldSpace({0, 0});
    qe::Vec2 sum;
    // The average of the cell centres: hints at (100, 50) and (200, 50) give (150, 50), converted
    // from board to world space on return.
    for (const BoardCell& c : step->hints) sum += _host.tutorialCellCentre(c.x, c.y);
    return board->convertToWorldSpace(sum / float(step->hints.size()));
}

void BlocksTutorial::step() {
    if (!_hand) return;
    // Stopping the old loop and going back home first lets this be called again at any time
    // without two loops pulling at the hand.
    _hand->stopAllActions();
    const qe::Vec2 home = _host.tutorialHandHome();
    _hand->setPosition(home);
    // The move runs in the space of the hand's parent, so the world point is converted to that
    // layer.
    const qe::Vec2 to = _host.tutorialLayer()->convertToNodeSpace(target());
    // The callbacks capture the sprite itself, so the loop does not depend on _hand, which
    // removeHand() clears.
    qe::Sprite* hand = _hand;
    // One round takes 2.05 seconds: 0.3 pressed at the slot, 1.0 dragging, 0.15 resting on the
    // target and 0.6 going back with the first image.
    _hand->runAction(qe::RepeatForever::create(qe::Sequence::create(
        {qe::CallFunc::create([hand] { hand->setSpriteFrame("tHand2.png"); }), qe::DelayTime::create(0.3f),
         qe::MoveTo::create(1.0f, to), qe::DelayTime::create(0.15f),
         qe::CallFunc::create([hand] { hand->setSpriteFrame("tHand.png"); }), qe::MoveTo::create(0.6f, home)})));
}
