// Make 10 on the Blocks screen: loading the numbers board, the sums beside it with their
// drag preview, the rule of ten played as chain passes, and the Make 10 tutorial with its
// explanation boxes.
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

constexpr int kBoardSize = 6;
constexpr float kSumCell = 128;
constexpr float kSumFirst = 66;
constexpr float kSumGap = 27;
constexpr int kGrowTag = 1;
constexpr int kShrinkTag = 2;
constexpr int kColours = 7;
constexpr int kExplanationZ = 1000;
constexpr qe::Color3B kSumBelow{184, 169, 165};
constexpr qe::Color3B kSumTen{0, 148, 28};
constexpr qe::Color3B kSumAbove{255, 85, 117};

qe::Size visibleSize() { return qe::Director::getInstance()->getVisibleSize(); }

}  // namespace

void GorvanScene::buildSumLabels() {
    _columnSumNode = qe::Node::create();
    _columnSumNode->setContentSize({kSumCell * kSumCount, kSumCell});
    _rowSumNode = qe::Node::create();
    _rowSumNode->setContentSize({kSumCell, kSumCell * kSumCount});
    for (int i = 0; i < kSumCount; ++i) {
        _columnSumLabels[i] = GorvanSceneWidgets::text("0", GorvanSceneWidgets::kBoldFont, 48, kSumBelow);
        _rowSumLabels[i] = GorvanSceneWidgets::text("0", GorvanSceneWidgets::kBoldFont, 48, kSumBelow);
        if (!_columnSumLabels[i] || !_rowSumLabels[i]) continue;
        _columnSumLabels[i]->setPosition(kSumFirst + kSumCell * float(i), kSumCell / 2);
        _columnSumNode->addChild(_columnSumLabels[i]);
        _rowSumLabels[i]->setPosition(kSumCell / 2, kSumFirst + kSumCell * float(i));
        _rowSumNode->addChild(_rowSumLabels[i]);
    }
    _board->addChild(_columnSumNode, 5);
    _board->addChild(_rowSumNode, 5);
    _columnSumNode->setVisible(false);
    _rowSumNode->setVisible(false);
}

void GorvanScene::setNumbersMode(bool on) {
    _numbersMode = on;
    _columnSumNode->setVisible(on);
    _rowSumNode->setVisible(on);
    for (int i = 0; i < kSumCount; ++i) {
        for (qe::Label* label : {_columnSumLabels[i], _rowSumLabels[i]}) {
            if (!label) continue;
            label->stopAllActions();
            label->setScale(1);
            label->setString("0");
            label->setColor(kSumBelow);
        }
        _columnSums[i] = 0;
        _rowSums[i] = 0;
    }
    _previewColumn = kNoPreviewColumn;
    _previewFits = false;
}

void GorvanScene::loadNumbersMapMode() {
    const float W = visibleSize().width;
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
    _tutorialIdx = getTutorialIdx();
    _tutorialSubState = 0;
    _placedCount = _chainPoints = _chainLines = 0;
    _chainClears.clear();

    const qe::Size boardSize = _board->getContentSize();
    _columnSumNode->setPosition(0, boardSize.height + kSumGap);
    _rowSumNode->setPosition(boardSize.width + kSumGap, 0);
    rescaleBoard();
    const float y = _boardCentreY - _columnSumNode->getContentSize().height / 2;
    _board->stopAllActions();
    _board->setPosition(1.5f * W, y);
    _board->runAction(qe::Sequence::create(
        {qe::DelayTime::create(0.375f), qe::EaseExponentialIn::create(qe::MoveTo::create(0.525f, {W / 2, y})),
         qe::CallFunc::create([this] {
             if (_tutorialIdx != 0) stepTutorial();
         })}));

    if (openLoadedGame()) VLInterface::sendNumbersGameStartEvent();
    _gameLoaded = true;
}

GorvanNumberGrid GorvanScene::numberGrid() const {
    GorvanNumberGrid grid(_mapData.columns, _mapData.rows);
    for (int x = 0; x < grid.width; ++x)
        for (int y = 0; y < grid.height; ++y)
            if (GorvanTile* tile = _board->getTile(x, y)) grid.set(x, y, tile->getNumber(), tile->isMarked());
    return grid;
}

void GorvanScene::updateNumbersDisplay(bool settle) {
    const GorvanNumberGrid grid = numberGrid();
    for (int j = 0; j < kSumCount && j < grid.width; ++j)
        setNumbersDisplayColumn(j, GorvanTenRule::columnSum(grid, j, false), false, settle);
    for (int i = 0; i < kSumCount && i < grid.height; ++i)
        setNumbersDisplayRow(i, GorvanTenRule::rowSum(grid, i, false), false, settle);
}

void GorvanScene::updateNumbersDisplayWithPreview(int column, int row, GorvanTileSeq* piece) {
    if (!piece || (column == _previewColumn && row == _previewRow)) return;
    _previewColumn = column;
    _previewRow = row;
    const bool fits = _board->canApplySequenceAt(piece, column, row);
    if (!fits && !_previewFits) return;
    _previewFits = fits;

    const GorvanNumberGrid grid = numberGrid();
    auto pieceSum = [piece](int pieceColumn, int pieceRow) {
        int sum = 0;
        for (int x = 0; x < piece->getGridWidth(); ++x)
            for (int y = 0; y < piece->getGridHeight(); ++y)
                if ((pieceColumn < 0 || x == pieceColumn) && (pieceRow < 0 || y == pieceRow))
                    if (GorvanTile* tile = piece->getTile(x, y)) sum += tile->getNumber();
        return sum;
    };
    for (int j = 0; j < kSumCount && j < grid.width; ++j) {
        const bool covered = fits && j >= column && j < column + piece->getGridWidth();
        const int sum = GorvanTenRule::columnSum(grid, j, false) + (covered ? pieceSum(j - column, -1) : 0);
        setNumbersDisplayColumn(j, sum, true, covered);
    }
    for (int i = 0; i < kSumCount && i < grid.height; ++i) {
        const bool covered = fits && i >= row && i < row + piece->getGridHeight();
        const int sum = GorvanTenRule::rowSum(grid, i, false) + (covered ? pieceSum(-1, i - row) : 0);
        setNumbersDisplayRow(i, sum, true, covered);
    }
}

void GorvanScene::setNumbersDisplayColumn(int index, int sum, bool preview, bool covered) {
    if (index < 0 || index >= kSumCount) return;
    setSumLabel(_columnSumLabels[index], _columnSums[index], sum, preview, covered);
}

void GorvanScene::setNumbersDisplayRow(int index, int sum, bool preview, bool covered) {
    if (index < 0 || index >= kSumCount) return;
    setSumLabel(_rowSumLabels[index], _rowSums[index], sum, preview, covered);
}

// A sum the drop would change grows and wobbles; one it leaves alone shrinks back.
void GorvanScene::setSumLabel(qe::Label* label, int& shown, int sum, bool preview, bool covered) {
    if (!label) return;
    if (sum == shown) {
        if (covered && !preview) {
            label->stopAllActions();
            label->setScale(1);
        }
        return;
    }
    if (!preview) {
        label->stopAllActions();
        label->setScale(1);
    } else if (covered) {
        if (!label->getActionByTag(kGrowTag)) {
            label->stopActionByTag(kShrinkTag);
            qe::Action* grow = qe::EaseElasticOut::create(qe::ScaleTo::create(0.65f, 1.4f), 0.3f);
            grow->setTag(kGrowTag);
            label->runAction(grow);
        }
    } else if (!label->getActionByTag(kShrinkTag)) {
        label->stopActionByTag(kGrowTag);
        qe::Action* shrink = qe::ScaleTo::create(0.35f, 1.0f);
        shrink->setTag(kShrinkTag);
        label->runAction(shrink);
    }
    shown = sum;
    label->setString(std::to_string(sum));
    label->setColor(sum < GorvanTenRule::kTarget ? kSumBelow : sum == GorvanTenRule::kTarget ? kSumTen : kSumAbove);
}

void GorvanScene::setPiecesDraggable(bool draggable) {
    for (GorvanTileSeq* piece : _pieces)
        if (piece) piece->setDraggable(draggable);
}

void GorvanScene::numbersPass(int placed) {
    const bool tutorial = _tutorialIdx != 0;
    _topMenu->setEnabled(false);
    setPiecesDraggable(false);

    GorvanNumberGrid grid = numberGrid();
    const GorvanTenPass pass = GorvanTenRule::findAndMark(grid);
    if (!tutorial && pass.lines >= 1) _chainClears.push_back(pass.lines);
    if (!pass.newlyMarked.empty()) {
        qe::Vec2 sum;
        for (const BoardCell& c : pass.newlyMarked) {
            if (GorvanTile* tile = _board->getTile(c.x, c.y)) tile->setMarked(true);
            sum += qe::Vec2(float(c.x * GorvanTile::getTileWidth()), float(c.y * GorvanTile::getTileHeight()));
        }
        const qe::Vec2 anchor = sum / float(pass.newlyMarked.size());
        const int lines = pass.lines + _chainLines;
        showPoints(lines * pass.points, lines, convertToNodeSpace(_board->convertToWorldSpace(anchor)));

        const float stagger = clearMarkedCells(pass.lines);
        _placedCount = placed;
        _chainLines += pass.lines;
        _chainPoints += pass.points * _chainLines;
        scheduleOnce(
            [this](float) {
                if (_tutorialIdx != 0 && _tutorialSubState == 2)
                    doNumbersTutorialSumup(_placedCount, 0, 0);
                else
                    onSequencePlaced(_placedCount);
            },
            stagger + 0.1f, kClearAnimKey);
        return;
    }

    // The chain has run out: score it and go on, its records in one commit.
    qe::UserDefault::Transaction oneCommit;
    if (_chainLines >= 1 && !tutorial) praiseClear(_chainLines);
    scoreChain(placed);
    checkMapForSteps(true);
}

void GorvanScene::scoreChain(int placed) {
    _topMenu->setEnabled(true);
    setPiecesDraggable(true);
    CollectionDB* db = CollectionDB::sharedDB();
    for (int lines : _chainClears) db->clearedNumberOfRows(lines);
    _chainClears.clear();
    if (_chainLines >= 1) addToScore(placed + _chainPoints);
    _chainLines = 0;
    if (placed >= 1) addToScore(placed);
}

// A chain cut short by leaving is played out at once, unseen and unheard: its points, best
// score and line counts are what they would have been, and when the offer it leaves ends the
// game, the game ends as one finished away. No new pieces are offered.
void GorvanScene::finishChainAway() {
    if (!_numbersMode || !isScheduled(kClearAnimKey)) return;
    unschedule(kClearAnimKey);
    qe::UserDefault::Transaction oneCommit;
    const bool tutorial = _tutorialIdx != 0;
    for (;;) {
        GorvanNumberGrid grid = numberGrid();
        const GorvanTenPass pass = GorvanTenRule::findAndMark(grid);
        if (!tutorial && pass.lines >= 1) _chainClears.push_back(pass.lines);
        if (pass.newlyMarked.empty()) break;
        for (const BoardCell& c : pass.newlyMarked) {
            GorvanTile* tile = _board->getTile(c.x, c.y);
            _board->emptySlot(c.x, c.y);
            if (tile) tile->removeFromParent();
        }
        _chainLines += pass.lines;
        _chainPoints += pass.points * _chainLines;
    }
    scoreChain(_placedCount);
    if (offerEndsGame()) recordGameEnd();
}

void GorvanScene::makeNumbersTutorial(int step) {
    const GorvanMakeTenStep* prepared = GorvanTutorialSteps::makeTenStep(step);
    if (!prepared) {
        finishNumbersTutorial();
        return;
    }
    _repeatItem->setVisible(false);
    _tutorialSubState = 0;
    auto colourOf = [](const GorvanNumberedCell& c) { return c.colour >= 0 ? c.colour : std::rand() % kColours; };
    for (const GorvanNumberedCell& c : prepared->filled)
        _board->addTile(GorvanTile::create(colourOf(c), GorvanTile::kShowAtOnce, c.number), c.cell.x, c.cell.y);
    const int colour = std::rand() % kColours;
    addSeqQuad(prepared->pieceType, prepared->rotation, 0, colour, prepared->numbersFlag);
    for (const GorvanNumberedCell& c : prepared->pieceHints)
        _board->addTileBoardOnly(GorvanTile::create(colour, GorvanTile::kFaint, c.number), c.cell.x, c.cell.y);
    for (const GorvanNumberedCell& c : prepared->overHints)
        _board->addTileBoardOnly(GorvanTile::create(colourOf(c), GorvanTile::kFaint, c.number), c.cell.x, c.cell.y);
    updateNumbersDisplay(true);
    stepTutorial();
}

void GorvanScene::finishNumbersTutorial() {
    _repeatItem->setVisible(true);
    qe::UserDefault::getInstance().setIntegerForKey(GorvanTutorialSteps::makeTenKey(),
                                                    GorvanTutorialSteps::kMakeTenDone);
    if (_hand) {
        _hand->removeFromParent();
        _hand = nullptr;
    }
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

void GorvanScene::doNumbersTutorialSumup(int placed, int, int) {
    if (!_gameLoaded) return;
    if (_hand) _hand->setVisible(false);
    if (_tutorialIdx == 1 && _tutorialSubState == 0) {
        _tutorialSubState = 1;
        showExplanation("2 + 2 + 3 + 2 + 1 = 10\nGet a 10 to clear the line.", kExplanationTag, {0, 3}, {5, 3},
                        [this, placed] { onSequencePlaced(placed); });
    } else if (_tutorialIdx == 2 && _tutorialSubState == 0) {
        _tutorialSubState = 1;
        showExplanation("3 + 1 + 2 + 4 = 10", kExplanationTag, {3, 0}, {3, 5}, [this, placed] {
            _tutorialSubState = 2;
            onSequencePlaced(placed);
        });
    } else if (_tutorialIdx == 2 && _tutorialSubState == 2) {
        updateNumbersDisplay(true);
        _tutorialSubState = 3;
        showExplanation("5 + 4 + 1 = 10\nCleared lines can generate combos.", kComboExplanationTag, {0, 2}, {5, 2},
                        [this, placed] { onSequencePlaced(placed); });
    } else {
        onSequencePlaced(placed);
    }
}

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
    qe::Vec2 far(float(to.x + 1) * tile, float(to.y + 1) * tile);
    if (from.y == to.y) far.x = _rowSumNode->getPositionX() + _rowSumNode->getContentSize().width;
    if (from.x == to.x) far.y = _columnSumNode->getPositionY() + _columnSumNode->getContentSize().height;
    const qe::Vec2 a = convertToNodeSpace(_board->convertToWorldSpace({float(from.x) * tile, float(from.y) * tile}));
    const qe::Vec2 b = convertToNodeSpace(_board->convertToWorldSpace(far));
    const float left = std::max(0.0f, std::min(a.x, b.x) - kPadding);
    const float right = std::min(W, std::max(a.x, b.x) + kPadding);
    const float bottom = std::max(0.0f, std::min(a.y, b.y) - kPadding);
    const float top = std::min(H, std::max(a.y, b.y) + kPadding);

    qe::Menu* menu = qe::Menu::create();
    menu->setPosition(0, 0);
    auto* item = qe::MenuItem::create([menu, onTap = std::move(onTap)](qe::Ref*) {
        menu->setEnabled(false);
        menu->setVisible(false);
        menu->setTag(qe::Node::INVALID_TAG);
        // Removed after this tap has been handled; the menu is still running it.
        menu->runAction(qe::RemoveSelf::create());
        onTap();
    });
    item->setContentSize({W, H});
    item->setPosition(W / 2, H / 2);
    menu->addChild(item);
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
    qe::Label* label = GorvanSceneWidgets::text(text, GorvanSceneWidgets::kBoldFont, 64, {255, 255, 255});
    if (label) {
        // A long line shrinks to the screen rather than running off it.
        const float width = label->getContentSize().width;
        const float scale = width > W - 2 * kTextMargin ? (W - 2 * kTextMargin) / width : 1.0f;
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

void GorvanScene::removeExplanations() {
    for (int tag : {kExplanationTag, kComboExplanationTag})
        while (qe::Node* box = getChildByTag(tag)) box->removeFromParent();
}
