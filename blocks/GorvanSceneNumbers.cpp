// Make 10 on the Blocks screen: loading the numbers board, what the chain and its sums
// (MakeTenChain) ask of the screen, and the Make 10 tutorial with its explanation boxes.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/VLInterface.h"
#include "blocks/GorvanMap.h"
#include "blocks/GorvanScene.h"
#include "ui/GorvanSceneWidgets.h"
#include "blocks/GorvanTenRule.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTileSeq.h"
#include "blocks/GorvanTutorialSteps.h"
#include "data/CollectionDB.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// Used for both columns and rows, so the board is square; the tutorial's explanations name cells 0
// to 5 and depend on it.
constexpr int kBoardSize = 6;
constexpr float kSumGap = 27;
constexpr int kColours = 7;
constexpr int kExplanationZ = 1000;

qe::Size visibleSize() { return qe::Director::getInstance()->getVisibleSize(); }

}  // namespace

// The flag also decides whether finishChainAway has a chain to play out, so it changes together
// with the visible sums.
void GorvanScene::setNumbersMode(bool on) {
    _numbersMode = on;
    _makeTen->showSums(on);
}

// Sets up the board in a fixed order: whatever is left of the last game goes first, then the map
// data is filled in and built, then the sums are placed against the built board, and only then
// does the board slide in.
void GorvanScene::loadNumbersMapMode() {
    const float W = visibleSize().width;
    // A chain pass still waiting from the last game would otherwise run against the new board.
    unschedule(kClearAnimKey);
    removeExplanations();
    setColorSheme(1);
    setNumbersMode(true);

    _mapData.kind = 'o';
    _mapData.mode = 0;
    _mapData.columns = kBoardSize;
    _mapData.rows = kBoardSize;
    _mapData.tilemap = CollectionDB::sharedDB()->getTilemap('o', 0);
    _kindIndex = 0;
    _modeType = 0;
    _board->setMapData(_mapData);
    _board->build(true);
    slideBarsIn();
    removePieces();
    // Read before the slide starts, because the callback at its end tests this index to decide
    // whether a tutorial step follows.
    _tutorialIdx = getTutorialIdx();
    _tutorialSubState = 0;
    _makeTen->reset();

    const qe::Size boardSize = _board->getContentSize();
    // Both sum nodes are placed in the board's own coordinates, kSumGap beyond its top and right
    // edges. showExplanation relies on this when it stretches its opening over a sum.
    _makeTen->columnSumNode()->setPosition(0, boardSize.height + kSumGap);
    _makeTen->rowSumNode()->setPosition(boardSize.width + kSumGap, 0);
    rescaleBoard();
    // Lowered by half the height of the column sums, so that the board and the sums above it are
    // centred as one block.
    const float y = _boardCentreY - _makeTen->columnSumNode()->getContentSize().height / 2;
    _board->stopAllActions();
    // The board starts one screen width to the right of its resting place: with W = 1080 it moves
    // from x = 1620 to 540. Stopping its actions first keeps an earlier slide from pulling against
    // this one, and the whole entry takes 0.375 + 0.525 = 0.9 s.
    _board->setPosition(1.5f * W, y);
    _board->runAction(qe::Sequence::create(
        {qe::DelayTime::create(0.375f), qe::EaseExponentialIn::create(qe::MoveTo::create(0.525f, {W / 2, y})),
         qe::CallFunc::create([this] {
             if (_tutorialIdx != 0) stepTutorial();
         })}));

    if (openLoadedGame()) VLInterface::sendNumbersGameStartEvent();
    // Until this is set, doNumbersTutorialSumup returns without doing anything.
    _gameLoaded = true;
}

GorvanNumberGrid GorvanScene::numberGrid() const { return _makeTen->numberGrid(); }

void GorvanScene::updateNumbersDisplay(bool settle) { _makeTen->updateSums(settle); }

void GorvanScene::updateNumbersDisplayWithPreview(int column, int row, GorvanTileSeq* piece) {
    _makeTen->updateSumsWithPreview(column, row, piece);
}

void GorvanScene::setNumbersDisplayColumn(int index, int sum, bool preview, bool covered) {
    _makeTen->setColumnSum(index, sum, preview, covered);
}

void GorvanScene::setNumbersDisplayRow(int index, int sum, bool preview, bool covered) {
    _makeTen->setRowSum(index, sum, preview, covered);
}

// A slot without a piece holds null and is skipped.
void GorvanScene::setPiecesDraggable(bool draggable) {
    for (GorvanTileSeq* piece : _pieces)
        if (piece) piece->setDraggable(draggable);
}

void GorvanScene::setChainPlayEnabled(bool enabled) {
    _topMenu->setEnabled(enabled);
    setPiecesDraggable(enabled);
}

// The point comes in board coordinates and goes through world space, because the board is moved
// and scaled apart from the screen node that shows the points.
void GorvanScene::showChainPoints(int points, int lines, const qe::Vec2& boardPoint) {
    showPoints(points, lines, convertToNodeSpace(_board->convertToWorldSpace(boardPoint)));
}

// The scheduled callback owns the pass. It runs under kClearAnimKey, the same key that
// isChainPassScheduled tests and that cancelChainPass and loadNumbersMapMode use to drop it.
void GorvanScene::scheduleChainPass(std::function<void()> pass, float delay) {
    scheduleOnce([pass = std::move(pass)](float) { pass(); }, delay, kClearAnimKey);
}

bool GorvanScene::isChainPassScheduled() const { return isScheduled(kClearAnimKey); }

void GorvanScene::cancelChainPass() { unschedule(kClearAnimKey); }

// In the second tutorial step, sub-state 2 means the first explanation has been tapped away and
// its line played, so the chain pauses for the combo explanation. In every other state the next
// pass starts directly.
void GorvanScene::continueChain(int placed) {
    if (_tutorialIdx != 0 && _tutorialSubState == 2)
        doNumbersTutorialSumup(placed, 0, 0);
    else
        onSequencePlaced(placed);
}

void GorvanScene::endIfStuck() {
    if (offerEndsGame()) recordGameEnd();
}

// A chain cut short by leaving is played out at once.
void GorvanScene::finishChainAway() {
    if (_numbersMode) _makeTen->finishAway();
}

// Lays out one prepared position: filled cells, the piece on offer, then the faint hints. The sums
// are refreshed once all cells are in place, and stepTutorial takes over from there. A step
// without a prepared position ends the tutorial.
void GorvanScene::makeNumbersTutorial(int step) {
    const GorvanMakeTenStep* prepared = GorvanTutorialSteps::makeTenStep(step);
    if (!prepared) {
        finishNumbersTutorial();
        return;
    }
    _repeatItem->setVisible(false);
    _tutorialSubState = 0;
    // A negative colour in the prepared data means any of the colours 0 to 6.
    auto colourOf = [](const GorvanNumberedCell& c) { return c.colour >= 0 ? c.colour : std::rand() % kColours; };
    for (const GorvanNumberedCell& c : prepared->filled)
        _board->addTile(GorvanTile::create(colourOf(c), GorvanTile::kShowAtOnce, c.number), c.cell.x, c.cell.y);
    // Drawn once, so the piece and the hints for where it goes carry the same colour.
    const int colour = std::rand() % kColours;
    addSeqQuad(prepared->pieceType, prepared->rotation, 0, colour, prepared->numbersFlag);
    for (const GorvanNumberedCell& c : prepared->pieceHints)
        _board->addTileBoardOnly(GorvanTile::create(colour, GorvanTile::kFaint, c.number), c.cell.x, c.cell.y);
    for (const GorvanNumberedCell& c : prepared->overHints)
        _board->addTileBoardOnly(GorvanTile::create(colourOf(c), GorvanTile::kFaint, c.number), c.cell.x, c.cell.y);
    updateNumbersDisplay(true);
    stepTutorial();
}

// Stores the done value, then wipes the practice board, pieces and score. The tutorial index is
// back at 0 before addTileSequences offers the first pieces of the real game.
void GorvanScene::finishNumbersTutorial() {
    _repeatItem->setVisible(true);
    qe::UserDefault::getInstance().setIntegerForKey(GorvanTutorialSteps::makeTenKey(),
                                                    GorvanTutorialSteps::kMakeTenDone);
    _tutorial->removeHand();
    _tutorialIdx = 0;
    _tutorialSubState = 0;
    _board->clearMap();
    removePieces();
    _blacklistLetter = 0;
    _score = 0;
    setScoreText(0);
    VLInterface::sendNumbersGameStartEvent();
    addTileSequences();
}

// Holds the chain back while an explanation is open: the tap on the box is what calls
// onSequencePlaced with the same count. Step 1 goes from sub-state 0 to 1. Step 2 goes from 0 to
// 1, to 2 on the tap, and to 3 when continueChain comes back here for the combo. Any other state
// passes straight through.
void GorvanScene::doNumbersTutorialSumup(int placed, int, int) {
    if (!_gameLoaded) return;
    _tutorial->hideHand();
    if (_tutorialIdx == 1 && _tutorialSubState == 0) {
        // Moved on before the box opens, so another call in this step cannot open the same box
        // twice.
        _tutorialSubState = 1;
        showExplanation("2 + 2 + 3 + 2 + 1 = 10\nGet a 10 to clear the line.", kExplanationTag, {0, 3}, {5, 3},
                        [this, placed] { onSequencePlaced(placed); });
    } else if (_tutorialIdx == 2 && _tutorialSubState == 0) {
        _tutorialSubState = 1;
        // Both cells are in column 3, so the opening reaches up to that column's sum; the other
        // two boxes explain a row and reach right.
        showExplanation("3 + 1 + 2 + 4 = 10", kExplanationTag, {3, 0}, {3, 5}, [this, placed] {
            _tutorialSubState = 2;
            onSequencePlaced(placed);
        });
    } else if (_tutorialIdx == 2 && _tutorialSubState == 2) {
        // The first line has been played by now, so the sums are brought up to date before the box
        // frames one of them.
        updateNumbersDisplay(true);
        _tutorialSubState = 3;
        showExplanation("5 + 4 + 1 = 10\nCleared lines can generate combos.", kComboExplanationTag, {0, 2}, {5, 2},
                        [this, placed] { onSequencePlaced(placed); });
    } else {
        onSequencePlaced(placed);
    }
}

// Darkens the screen except for a rectangle around the cells from..to and their sum, and makes the
// whole screen one button. The tap closes the box and then runs onTap.
void GorvanScene::showExplanation(const std::string& text, int tag, const BoardCell& from, const BoardCell& to,
                                  std::function<void()> onTap) {
    const qe::Size vis = visibleSize();
    const float W = vis.width, H = vis.height;
    constexpr float kPadding = 12;
    constexpr uint8_t kShade = 170;
    constexpr float kOutline = 3;
    constexpr float kTextMargin = 30;

    // The open rectangle, in scene space, around the explained cells and their line's sum.
    const float tile = float(GorvanTile::getTileWidth());
    // The far corner is the outer edge of the last cell, hence the + 1: for row 3 with 102-unit
    // tiles the opening spans y = 306 to 408. The tile width serves both axes, so cells are taken
    // to be square.
    qe::Vec2 far(float(to.x + 1) * tile, float(to.y + 1) * tile);
    const qe::Node* rowSums = _makeTen->rowSumNode();
    const qe::Node* columnSums = _makeTen->columnSumNode();
    if (from.y == to.y) far.x = rowSums->getPositionX() + rowSums->getContentSize().width;
    if (from.x == to.x) far.y = columnSums->getPositionY() + columnSums->getContentSize().height;
    const qe::Vec2 a = convertToNodeSpace(_board->convertToWorldSpace({float(from.x) * tile, float(from.y) * tile}));
    const qe::Vec2 b = convertToNodeSpace(_board->convertToWorldSpace(far));
    // The padded rectangle is kept within the screen, as its edges also give the sizes of the
    // shades.
    const float left = std::max(0.0f, std::min(a.x, b.x) - kPadding);
    const float right = std::min(W, std::max(a.x, b.x) + kPadding);
    const float bottom = std::max(0.0f, std::min(a.y, b.y) - kPadding);
    const float top = std::min(H, std::max(a.y, b.y) + kPadding);

    qe::Menu* menu = qe::Menu::create();
    menu->setPosition(0, 0);
    auto* item = qe::MenuItem::create([menu, onTap = std::move(onTap)](qe::Ref*) {
        menu->setEnabled(false);
        menu->setVisible(false);
        // Without its tag the box is out of reach of removeExplanations, so an onTap that leads
        // there cannot remove this menu while its own callback is running.
        menu->setTag(qe::Node::INVALID_TAG);
        // Removed after this tap has been handled; the menu is still running it.
        menu->runAction(qe::RemoveSelf::create());
        onTap();
    });
    item->setContentSize({W, H});
    item->setPosition(W / 2, H / 2);
    menu->addChild(item);
    // The lower and upper shades span the full width and the side ones fill only the height
    // between them, so none overlap and the darkness is even. On a 1080 x 1920 screen with an
    // opening from (100, 600) to (900, 800) they measure 1080 x 600, 1080 x 1120, 100 x 200 and
    // 180 x 200.
    const struct {
        float x, y, w, h;
    } shades[] = {{0, 0, W, bottom}, {0, top, W, H - top}, {0, bottom, left, top - bottom},
                  {right, bottom, W - right, top - bottom}};
    for (const auto& s : shades) {
        qe::LayerColor* layer = qe::LayerColor::create({0, 0, 0, kShade}, std::max(0.0f, s.w), std::max(0.0f, s.h));
        layer->setPosition(s.x, s.y);
        item->addChild(layer, 0);
    }
    // In the band between the board and the slots, where it hides no cell.
    const float slotsTop =
        convertToNodeSpace(_bgBottom->convertToWorldSpace({0, _bgBottom->getContentSize().height})).y;
    const float boardBottom = convertToNodeSpace(_board->convertToWorldSpace({0, 0})).y;
    const float textY = (slotsTop + boardBottom) / 2;
    // If no label can be made, the shaded box still opens and still takes the tap, so the game
    // does not stall.
    qe::Label* label = GorvanSceneWidgets::text(text, GorvanSceneWidgets::kBoldFont, 64, {255, 255, 255});
    if (label) {
        // A long line shrinks to the screen rather than running off it.
        const float width = label->getContentSize().width;
        // With W = 1080 the text may be 1020 wide: a width of 1275 gives a scale of 0.8, while 900
        // stays at 1.
        const float scale = width > W - 2 * kTextMargin ? (W - 2 * kTextMargin) / width : 1.0f;
        // The outline is four black copies shifted left, right, down and up beneath the white
        // text. The shift is scaled along with the text, so 3 becomes 2.4 at a scale of 0.8.
        const qe::Vec2 outline[] = {{-kOutline, 0}, {kOutline, 0}, {0, -kOutline}, {0, kOutline}};
        for (const qe::Vec2& d : outline)
            if (qe::Label* copy = GorvanSceneWidgets::text(text, GorvanSceneWidgets::kBoldFont, 64, {0, 0, 0})) {
                copy->setAlignment(qe::TextHAlignment::CENTER);
                copy->setScale(scale);
                copy->setPosition(qe::Vec2(W / 2, textY) + d * scale);
                item->addChild(copy, 1);
            }
        label->setAlignment(qe::TextHAlignment::CENTER);
        label->setScale(scale);
        label->setPosition(W / 2, textY);
        label->setName("explanation");
        item->addChild(label, 2);
    }
    addChild(menu, kExplanationZ, tag);
}

// Loops on each tag because more than one box may carry it. A box removed here never runs its
// onTap.
void GorvanScene::removeExplanations() {
    for (int tag : {kExplanationTag, kComboExplanationTag})
        while (qe::Node* box = getChildByTag(tag)) box->removeFromParent();
}
