/*
 * Runs the Make 10 chain and keeps the row and column sums beside the board up to date. Each pass
 * takes a fresh number grid from the board, lets the rule of ten mark cells in it, and either has
 * the host clear them and schedule another pass or scores the chain and hands control back. The
 * counters carry points and lines from pass to pass, so reset has to come before a new chain. The
 * labels must be built before any sums are shown; each has a cached value that decides whether it
 * is redrawn.
 */
#include "blocks/MakeTenChain.h"

#include <string>

#include "blocks/GorvanMap.h"
#include "blocks/GorvanTenRule.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTileSeq.h"
#include "data/CollectionDB.h"
#include "engine/action/Actions.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Label.h"
#include "ui/GorvanSceneWidgets.h"

namespace {

constexpr float kSumCell = 128;
// Centre of the first label along its strip; the rest follow one cell apart, from 66 for index 0
// to 706 for index 5, inside a strip 768 long.
constexpr float kSumFirst = 66;
// The tags let a label tell whether it is already growing or shrinking.
constexpr int kGrowTag = 1;
constexpr int kShrinkTag = 2;
constexpr qe::Color3B kSumBelow{184, 169, 165};
constexpr qe::Color3B kSumTen{0, 148, 28};
constexpr qe::Color3B kSumAbove{255, 85, 117};

}  // namespace

void MakeTenChain::build() {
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
    GorvanMap* board = _host.chainBoard();
    board->addChild(_columnSumNode, 5);
    board->addChild(_rowSumNode, 5);
    _columnSumNode->setVisible(false);
    _rowSumNode->setVisible(false);
}

void MakeTenChain::showSums(bool on) {
    _columnSumNode->setVisible(on);
    _rowSumNode->setVisible(on);
    for (int i = 0; i < kSumCount; ++i) {
        for (qe::Label* label : {_columnSumLabels[i], _rowSumLabels[i]}) {
            if (!label) continue;
            // Actions stop before the scale is set, since one still running would overwrite it.
            label->stopAllActions();
            label->setScale(1);
            label->setString("0");
            label->setColor(kSumBelow);
        }
        // The cached sums return to 0 with the text. If they kept old values, a new sum equal to
        // the old one would count as unchanged and the label would go on showing 0.
        _columnSums[i] = 0;
        _rowSums[i] = 0;
    }
    forgetPreview();
}

void MakeTenChain::reset() {
    // Only the counters are cleared; a pass already scheduled is not cancelled here.
    _placedCount = _chainPoints = _chainLines = 0;
    _chainClears.clear();
}

void MakeTenChain::forgetPreview() {
    // The column alone is enough to make the next position compare as new, so the row keeps its
    // old value.
    _previewColumn = kNoPreviewColumn;
    _previewFits = false;
}

GorvanNumberGrid MakeTenChain::numberGrid() const {
    GorvanMap* board = _host.chainBoard();
    GorvanNumberGrid grid(_host.chainColumns(), _host.chainRows());
    for (int x = 0; x < grid.width; ++x)
        for (int y = 0; y < grid.height; ++y)
            if (GorvanTile* tile = board->getTile(x, y)) grid.set(x, y, tile->getNumber(), tile->isMarked());
    return grid;
}

void MakeTenChain::updateSums(bool settle) {
    const GorvanNumberGrid grid = numberGrid();
    // settle travels as the covered flag. It matters only for a sum that has not changed: a label
    // that grew to preview 10 and still reads 10 after the drop is brought back to normal size.
    for (int j = 0; j < kSumCount && j < grid.width; ++j)
        setColumnSum(j, GorvanTenRule::columnSum(grid, j, false), false, settle);
    for (int i = 0; i < kSumCount && i < grid.height; ++i)
        setRowSum(i, GorvanTenRule::rowSum(grid, i, false), false, settle);
}

void MakeTenChain::updateSumsWithPreview(int column, int row, GorvanTileSeq* piece) {
    if (!piece || (column == _previewColumn && row == _previewRow)) return;
    _previewColumn = column;
    _previewRow = row;
    const bool fits = _host.chainBoard()->canApplySequenceAt(piece, column, row);
    // Moving between two places that do not fit changes nothing. Moving from a fitting place to
    // one that does not still goes on once, to take the piece's numbers out of the sums.
    if (!fits && !_previewFits) return;
    _previewFits = fits;

    const GorvanNumberGrid grid = numberGrid();
    // A negative argument stands for the whole range: pieceSum(1, -1) adds up the piece's column
    // 1.
    auto pieceSum = [piece](int pieceColumn, int pieceRow) {
        int sum = 0;
        for (int x = 0; x < piece->getGridWidth(); ++x)
            for (int y = 0; y < piece->getGridHeight(); ++y)
                if ((pieceColumn < 0 || x == pieceColumn) && (pieceRow < 0 || y == pieceRow))
                    if (GorvanTile* tile = piece->getTile(x, y)) sum += tile->getNumber();
        return sum;
    };
    for (int j = 0; j < kSumCount && j < grid.width; ++j) {
        // A piece two cells wide at column 2 covers j = 2 and 3, and j = 3 reads the piece's
        // column 1.
        const bool covered = fits && j >= column && j < column + piece->getGridWidth();
        const int sum = GorvanTenRule::columnSum(grid, j, false) + (covered ? pieceSum(j - column, -1) : 0);
        setColumnSum(j, sum, true, covered);
    }
    for (int i = 0; i < kSumCount && i < grid.height; ++i) {
        const bool covered = fits && i >= row && i < row + piece->getGridHeight();
        const int sum = GorvanTenRule::rowSum(grid, i, false) + (covered ? pieceSum(-1, i - row) : 0);
        setRowSum(i, sum, true, covered);
    }
}

void MakeTenChain::setColumnSum(int index, int sum, bool preview, bool covered) {
    if (index < 0 || index >= kSumCount) return;
    setSumLabel(_columnSumLabels[index], _columnSums[index], sum, preview, covered);
}

void MakeTenChain::setRowSum(int index, int sum, bool preview, bool covered) {
    if (index < 0 || index >= kSumCount) return;
    setSumLabel(_rowSumLabels[index], _rowSums[index], sum, preview, covered);
}

// A sum the drop would change grows and wobbles; one it leaves alone shrinks back.
void MakeTenChain::setSumLabel(qe::Label* label, int& shown, int sum, bool preview, bool covered) {
    if (!label) return;
    // shown also holds previewed sums, so this compares with what the label displays, not with the
    // board's last settled state.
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
        // A grow still under way is left to finish instead of starting again at each new sum. The
        // opposite action is stopped first because both drive the scale.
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

void MakeTenChain::pass(int placed) {
    const bool tutorial = _host.chainInTutorial();
    // Play stays off through every pass of the chain and comes back on in score.
    _host.setChainPlayEnabled(false);

    GorvanNumberGrid grid = numberGrid();
    const GorvanTenPass found = GorvanTenRule::findAndMark(grid);
    if (!tutorial && found.lines >= 1) _chainClears.push_back(found.lines);
    if (!found.newlyMarked.empty()) {
        GorvanMap* board = _host.chainBoard();
        qe::Vec2 sum;
        for (const BoardCell& c : found.newlyMarked) {
            // The rule marked only the copied grid. The tiles need the mark too, for the clearing
            // and for the next grid built from the board.
            if (GorvanTile* tile = board->getTile(c.x, c.y)) tile->setMarked(true);
            sum += qe::Vec2(float(c.x * GorvanTile::getTileWidth()), float(c.y * GorvanTile::getTileHeight()));
        }
        const qe::Vec2 anchor = sum / float(found.newlyMarked.size());
        // The lines of earlier passes multiply this pass's points. One line worth 4 shows 4; a
        // second pass with two lines worth 7 shows 3 * 7 = 21, and the chain then holds 25.
        const int lines = found.lines + _chainLines;
        _host.showChainPoints(lines * found.points, lines, anchor);

        const float stagger = _host.clearChainCells(found.lines);
        // Kept for the scheduled pass and for finishAway, which has no argument to take it from.
        _placedCount = placed;
        _chainLines += found.lines;
        // The line count has to be raised first, so that the total grows by the same amount as was
        // just shown.
        _chainPoints += found.points * _chainLines;
        // The callback holds a plain this, so the pass must be cancelled if this object goes away
        // before it is due.
        _host.scheduleChainPass([this] { _host.continueChain(_placedCount); }, stagger + 0.1f);
        return;
    }

    // The chain has run out: score it and go on, its records in one commit.
    qe::UserDefault::Transaction oneCommit;
    if (_chainLines >= 1 && !tutorial) _host.praiseChain(_chainLines);
    // Scoring comes before chainDone, so the next offer or the end of the game finds the points
    // already added.
    score(placed);
    _host.chainDone();
}

void MakeTenChain::score(int placed) {
    _host.setChainPlayEnabled(true);
    CollectionDB* db = CollectionDB::sharedDB();
    for (int lines : _chainClears) db->clearedNumberOfRows(lines);
    _chainClears.clear();
    // With placed 3 and 25 chain points the score receives 28 here and 3 below; a drop that clears
    // nothing receives just the 3.
    if (_chainLines >= 1) _host.addChainScore(placed + _chainPoints);
    // The points are left standing until reset.
    _chainLines = 0;
    if (placed >= 1) _host.addChainScore(placed);
}

// Unseen and unheard: its points, best score and line counts are what they would have been,
// and when the offer it leaves ends the game, the game ends as one finished away. No new
// pieces are offered.
void MakeTenChain::finishAway() {
    if (!_host.isChainPassScheduled()) return;
    // Cancelled first, so that the pending pass cannot run again over a board already played out.
    _host.cancelChainPass();
    // Lives until the method returns, so it spans the scoring and the check for the end of the
    // game.
    qe::UserDefault::Transaction oneCommit;
    const bool tutorial = _host.chainInTutorial();
    GorvanMap* board = _host.chainBoard();
    for (;;) {
        GorvanNumberGrid grid = numberGrid();
        const GorvanTenPass found = GorvanTenRule::findAndMark(grid);
        if (!tutorial && found.lines >= 1) _chainClears.push_back(found.lines);
        if (found.newlyMarked.empty()) break;
        for (const BoardCell& c : found.newlyMarked) {
            // The tile is fetched before its slot is emptied, as the cell no longer leads to it
            // afterwards. With the cells gone at once, the next round sees the board as it would
            // be after the clearing.
            GorvanTile* tile = board->getTile(c.x, c.y);
            board->emptySlot(c.x, c.y);
            if (tile) tile->removeFromParent();
        }
        // The same order as in pass, so both ways of finishing a chain give equal points.
        _chainLines += found.lines;
        _chainPoints += found.points * _chainLines;
    }
    score(_placedCount);
    _host.endIfStuck();
}
