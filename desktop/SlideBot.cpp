/*
 * Plays the Block Slide board through its scene. isWaitingForMove tells when the board is at rest,
 * chooseMove turns a slide into a touch from one point to another, and landsAsChosen checks the
 * block while it is still held. The last two share _chosen, so the check speaks for the latest
 * move chooseMove returned. When the game's own search clears no row, lowestStackMove plays out
 * each possible slide on a scratch copy of the grid.
 */
#include "desktop/SlideBot.h"

#include <cstring>

#include "slide/DragDragMap.h"
#include "slide/DragDragScene.h"
#include "slide/DragDragTileData.h"

namespace {

constexpr int kRows = DragDragMapData::kRows;
constexpr int kColumns = DragDragMapData::kColumns;
// A finger presses on a block briefly before sliding it.
constexpr float kHoldSeconds = 0.2f;

// The lowest row above every block: 0 for an empty board.
int stackHeight(const DragDragMapData::Grid& grid) {
    // The grid holds a block's pointer at its left cell only, which is enough here: the first one
    // met from the top decides, so a highest block in row 4 gives 5.
    for (int row = kRows - 1; row >= 0; --row)
        for (int column = 0; column < kColumns; ++column)
            if (grid[row][column]) return row + 1;
    return 0;
}

// Rows close to full are worth most: the sum over rows of the square of their covered cells.
int fullness(const DragDragMapData::Grid& grid) {
    // Squares reward uneven cover: rows with 6 and 2 covered cells make 40, two rows with 4 each
    // only 32.
    int total = 0;
    for (int row = 0; row < kRows; ++row) {
        int covered = 0;
        for (int column = 0; column < kColumns; ++column)
            if (const DragDragTileData* block = grid[row][column]) covered += block->width;
        total += covered * covered;
    }
    return total;
}

}  // namespace

DragDragMap& SlideBot::board() const { return *_scene.getBoard(); }

qe::Node* SlideBot::screen() const { return &_scene; }

qe::Node* SlideBot::levelEndBox() const { return _scene.getLevelEnd(); }

bool SlideBot::isPlaying() const { return _scene.isVisible() && _scene.isGameShown() && !_scene.isGameOver(); }

bool SlideBot::inTutorial() const { return board().getTutorialPart() != 0; }

int SlideBot::score() const { return _scene.getScore(); }

bool SlideBot::isWaitingForMove() const {
    const DragDragMap& map = board();
    return isPlaying() && map.isEnabled() && !map.isBusy() && !map.getDraggedBlock() &&
           map.getNumberOfRunningActions() == 0;
}

DragDragMapData::Move SlideBot::lowestStackMove(const DragDragMapData::Grid& grid, DragDragTileData* const* nextRow) {
    DragDragMapData::Move best;
    // An overflowing slide scores kRows + 1 as well and wins the tie on rows against -1, so a
    // slide comes back even when every one ends the game.
    int bestHeight = kRows + 1, bestFullness = -1, bestRows = -1;
    // Trial passes only move pointers about; the scratch grid owns nothing.
    DragDragMapData::Grid scratch;
    DragDragMapData trial;
    for (int row = 0; row < kRows; ++row) {
        int emptyBefore = 0;
        for (int c = 0; c < kColumns;) {
            DragDragTileData* block = grid[row][c];
            if (!block) {
                ++emptyBefore;
                ++c;
                continue;
            }
            int emptyAfter = 0;
            for (int x = c + block->width; x < kColumns && !grid[row][x]; ++x) ++emptyAfter;
            // The block can go anywhere in the gap around it: width 2 at column 3, with columns 1,
            // 2 and 5 free, gives targets 1 to 4, less 3 itself.
            for (int target = c - emptyBefore; target <= c + emptyAfter; ++target) {
                if (target == c) continue;
                std::memcpy(scratch, grid, sizeof scratch);
                scratch[row][c] = nullptr;
                scratch[row][target] = block;
                int rows = trial.settleTrial(scratch);
                // The next row pushes everything up by one; a block pushed off the top ends the game.
                int height = stackHeight(scratch);
                if (nextRow && height < kRows) {
                    // The shift drops the top row, which height < kRows has shown to be empty.
                    std::memmove(scratch[1], scratch[0], sizeof(scratch[0]) * (kRows - 1));
                    std::memcpy(scratch[0], nextRow, sizeof(scratch[0]));
                    rows += trial.settleTrial(scratch);
                    height = stackHeight(scratch);
                } else if (nextRow) {
                    height = kRows + 1;
                }
                const int full = fullness(scratch);
                // Strict comparisons keep the first of equal slides, the one from the lowest row,
                // furthest left.
                if (height < bestHeight || (height == bestHeight && (rows > bestRows || (rows == bestRows && full > bestFullness)))) {
                    best = {c, row, target, rows};
                    bestHeight = height;
                    bestRows = rows;
                    bestFullness = full;
                }
            }
            emptyBefore = 0;
            c += block->width;
        }
    }
    return best;
}

std::optional<BotStrategy::Move> SlideBot::chooseMove() {
    DragDragMap& map = board();
    DragDragMapData& data = map.getData();
    DragDragMapData::Move move = inTutorial() ? map.getHintMove() : data.simulateBestResult();
    if (!inTutorial() && move.rows == 0) move = lowestStackMove(data.grid(), map.getNextRow());
    const DragDragTileData* block = data.at(move.column, move.row);
    // A result of no move has its target equal to its column and stops here, before _chosen
    // changes.
    if (!block || move.target == move.column) return std::nullopt;
    _chosen = move;
    // A block is held at its middle; the target keeps that middle over the same spot.
    const int w = block->width;
    // Width 3 at column 2 averages the centres of columns 2 and 4; an even width gives the border
    // between two cells.
    auto middle = [&](int column) {
        return (map.cellCentreInWorld(column, move.row) + map.cellCentreInWorld(column + w - 1, move.row)) * 0.5f;
    };
    Move touch;
    touch.from = middle(move.column);
    touch.to = middle(move.target);
    touch.holdSeconds = kHoldSeconds;
    touch.clears = move.rows;
    return touch;
}

bool SlideBot::landsAsChosen() const {
    const DragDragMap& map = board();
    return map.getDraggedBlock() && map.getDragTargetColumn() == _chosen.target;
}
