/*
 * Scores placements by playing each one out on a copy of the board. beginChoice takes a snapshot
 * of the map, and evaluate drops the piece on a copy of it, runs the chain of clears and weighs
 * what is left. The snapshot must be taken before evaluate is called, and again whenever the board
 * has changed.
 */
#include "desktop/MakeTenBot.h"

#include "blocks/GorvanMap.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTileSeq.h"

namespace {

constexpr double kPointWorth = 10;
constexpr double kLineWorth = 100;
constexpr double kDeadLineCost = 40;
constexpr double kStrandedPieceCost = 400;
constexpr double kGameOverCost = 100000;

// Empty cells of the piece's box are skipped, so only its tiles need free cells. The bounds are
// tested first, so isFilled is asked only about cells inside the grid.
bool fitsAt(const GorvanNumberGrid& grid, const GorvanTileSeq* piece, int column, int row) {
    for (int i = 0; i < piece->getGridWidth(); ++i)
        for (int j = 0; j < piece->getGridHeight(); ++j) {
            if (!piece->getTile(i, j)) continue;
            const int x = column + i, y = row + j;
            if (x < 0 || y < 0 || x >= grid.width || y >= grid.height || grid.isFilled(x, y)) return false;
        }
    return true;
}

bool fitsAnywhere(const GorvanNumberGrid& grid, const GorvanTileSeq* piece) {
    // A grid 10 wide and a piece 3 wide give columns 0 to 7; a piece larger than the grid gives no
    // turn at all and so does not fit.
    for (int a = 0; a <= grid.width - piece->getGridWidth(); ++a)
        for (int b = 0; b <= grid.height - piece->getGridHeight(); ++b)
            if (fitsAt(grid, piece, a, b)) return true;
    return false;
}

}  // namespace

MakeTenBot::Chain MakeTenBot::runChain(GorvanNumberGrid& grid) {
    Chain chain;
    for (;;) {
        const GorvanTenPass pass = GorvanTenRule::findAndMark(grid);
        if (pass.newlyMarked.empty()) return chain;
        for (const BoardCell& c : pass.newlyMarked) {
            const size_t at = size_t(c.x + grid.width * c.y);
            grid.filled[at] = 0;
            grid.marked[at] = 0;
            grid.number[at] = 0;
        }
        // Added before the points are multiplied: a pass with 1 line and 20 points gives 20, and a
        // next one with 2 lines and 30 points gives 30 * 3 = 90.
        chain.lines += pass.lines;
        // Each pass's products count as many times as lines have cleared in the chain so far.
        chain.points += pass.points * chain.lines;
    }
}

void MakeTenBot::beginChoice() {
    const GorvanMap& map = board();
    _board = GorvanNumberGrid(map.getColumns(), map.getRows());
    for (int x = 0; x < _board.width; ++x)
        for (int y = 0; y < _board.height; ++y)
            if (const GorvanTile* tile = map.getTile(x, y)) _board.set(x, y, tile->getNumber(), tile->isMarked());
}

GorvanSceneBot::Value MakeTenBot::evaluate(GorvanTileSeq* piece, int column, int row, GorvanTileSeq* const others[2]) {
    // The copy keeps _board unchanged for the next placement. Whether the piece fits is not tested
    // here, so column and row must name a legal place.
    GorvanNumberGrid grid = _board;
    for (int i = 0; i < piece->getGridWidth(); ++i)
        for (int j = 0; j < piece->getGridHeight(); ++j)
            if (const GorvanTile* tile = piece->getTile(i, j)) grid.set(column + i, row + j, tile->getNumber());
    const Chain chain = runChain(grid);

    int dead = 0;
    for (int x = 0; x < grid.width; ++x) dead += GorvanTenRule::columnSum(grid, x, true) > GorvanTenRule::kTarget;
    for (int y = 0; y < grid.height; ++y) dead += GorvanTenRule::rowSum(grid, y, true) > GorvanTenRule::kTarget;
    int stranded = 0;
    bool anyLeft = false;
    for (int k = 0; k < 2; ++k) {
        if (!others[k]) continue;
        anyLeft = true;
        if (!fitsAnywhere(grid, others[k])) ++stranded;
    }
    // With one piece left that fits nowhere, the game is over; with two left and one still
    // placeable, only the stranded cost is due.
    const bool over = GorvanTenRule::everyLineAboveTarget(grid) || (anyLeft && stranded == 2) ||
                      (anyLeft && stranded == 1 && (!others[0] || !others[1]));

    Value value;
    value.clears = chain.lines;
    // For example, 1 line, 20 points and 2 dead lines give 200 + 100 - 80 = 220.
    value.worth = kPointWorth * chain.points + kLineWorth * chain.lines - kDeadLineCost * dead -
                  kStrandedPieceCost * stranded - (over ? kGameOverCost : 0);
    return value;
}
