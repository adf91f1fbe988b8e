/*
 * Scores one placement of an offered piece by playing it on a copy of the board. beginChoice()
 * reads the live map into _board once per choice, and evaluate() starts from that snapshot, so the
 * snapshot has to be taken first. The open-cell tests read a grid, while the landing cells still
 * come from the live board. Contact is counted before lines are cleared, holes and stranded pieces
 * after.
 */
#include "desktop/BlocksBot.h"

#include "blocks/GorvanGeoHelper.h"
#include "blocks/GorvanMap.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTileSeq.h"

namespace {

// A cleared line outweighs any shape; a hole or a piece left without a place costs more than
// a tight fit gains.
constexpr double kLineWorth = 1000;
constexpr double kHoleCost = 60;
constexpr double kStrandedPieceCost = 400;
// Two contact edges are worth 4, so it takes 30 of them to make up for one hole and 200 for one
// stranded piece.
constexpr double kContactWorth = 2;

// The cells sharing an edge with a cell. A triangle points up when column + row is even: its
// flat edge is at the bottom, so its third neighbour is below it, else above.
int edgeNeighbours(char kind, const BoardCell& c, BoardCell out[6]) {
    switch (kind) {
        case 'h':
            for (int d = 0; d < 6; ++d) out[d] = GorvanGeoHelper::hexNeighbor(c, d);
            return 6;
        case 't':
            out[0] = {c.x - 1, c.y};
            out[1] = {c.x + 1, c.y};
            // The parity test pairs cells both ways: (2, 1) has the odd sum 3 and looks up to (2,
            // 2), whose even sum 4 looks back down to (2, 1).
            out[2] = {c.x, ((c.x + c.y) & 1) == 0 ? c.y - 1 : c.y + 1};
            return 3;
        default:
            out[0] = {c.x - 1, c.y};
            out[1] = {c.x + 1, c.y};
            out[2] = {c.x, c.y - 1};
            out[3] = {c.x, c.y + 1};
            return 4;
    }
}

// The bounds test comes first, so neighbours off the board are never looked up and count as
// closed.
bool isOpen(const GorvanLineGrid& grid, const BoardCell& c) { return grid.inBounds(c.x, c.y) && !grid.isFilled(c.x, c.y); }

}  // namespace

int BlocksBot::isolatedHoles(const GorvanLineGrid& grid) {
    int holes = 0;
    BoardCell around[6];
    for (int x = 0; x < grid.width; ++x)
        for (int y = 0; y < grid.height; ++y) {
            if (!isOpen(grid, {x, y})) continue;
            const int n = edgeNeighbours(grid.kind, {x, y}, around);
            bool alone = true;
            // Two open cells side by side each see the other, so neither is a hole; only gaps of a
            // single cell count.
            for (int i = 0; i < n && alone; ++i) alone = !isOpen(grid, around[i]);
            holes += alone;
        }
    return holes;
}

void BlocksBot::beginChoice() {
    const GorvanMap& map = board();
    _board = GorvanLineGrid(map.getKind(), map.getColumns(), map.getRows());
    for (int x = 0; x < _board.width; ++x)
        for (int y = 0; y < _board.height; ++y) {
            _board.setActive(x, y, map.coorAreInBounds(x, y));
            const GorvanTile* tile = map.getTile(x, y);
            _board.setFilled(x, y, tile != nullptr);
            _board.setSpecial(x, y, tile && tile->isSpecial());
            _board.setMarked(x, y, tile && tile->isMarked());
        }
}

bool BlocksBot::fitsAt(const GorvanLineGrid& grid, const GorvanTileSeq* piece, int column, int row) const {
    // A triangular piece whose flag is set needs an odd column + row, so it may go to (2, 1) but
    // not to (2, 2).
    if (piece->getKind() == 't' && ((column + row) & 1) != (piece->getOrientationFlag() ? 1 : 0)) return false;
    for (int i = 0; i < piece->getGridWidth(); ++i)
        for (int j = 0; j < piece->getGridHeight(); ++j)
            if (piece->getTile(i, j) && !isOpen(grid, board().landingCell(piece, column, row, i, j))) return false;
    return true;
}

bool BlocksBot::fitsAnywhere(const GorvanLineGrid& grid, const GorvanTileSeq* piece) const {
    // The last start is included: a piece 3 wide on a grid 10 wide is tried at columns 0 to 7.
    for (int a = 0; a <= grid.width - piece->getGridWidth(); ++a)
        for (int b = 0; b <= grid.height - piece->getGridHeight(); ++b)
            if (fitsAt(grid, piece, a, b)) return true;
    return false;
}

GorvanSceneBot::Value BlocksBot::evaluate(GorvanTileSeq* piece, int column, int row, GorvanTileSeq* const others[2]) {
    GorvanLineGrid grid = _board;
    std::vector<BoardCell> placed;
    for (int i = 0; i < piece->getGridWidth(); ++i)
        for (int j = 0; j < piece->getGridHeight(); ++j)
            if (piece->getTile(i, j)) {
                // Nothing here checks that the piece fits; the caller must pass a placement that
                // does.
                const BoardCell c = board().landingCell(piece, column, row, i, j);
                grid.setFilled(c.x, c.y, true);
                placed.push_back(c);
            }
    // The piece is already filled in, so its own cells touch each other too: a domino in the open
    // has a contact of 2.
    int contact = 0;
    BoardCell around[6];
    for (const BoardCell& c : placed) {
        const int n = edgeNeighbours(grid.kind, c, around);
        for (int k = 0; k < n; ++k) contact += !isOpen(grid, around[k]);
    }
    const GorvanLineResult found = GorvanLineFinder::findAndMark(grid);
    for (int x = 0; x < grid.width; ++x)
        for (int y = 0; y < grid.height; ++y)
            if (grid.isMarked(x, y) && !grid.isSpecial(x, y)) {
                grid.setFilled(x, y, false);
                grid.setMarked(x, y, false);
            }
    int stranded = 0;
    // An empty slot is null and strands nothing. The cleared grid is used, so a line may make the
    // room a piece needs.
    for (int k = 0; k < 2; ++k)
        if (others[k] && !fitsAnywhere(grid, others[k])) ++stranded;

    Value value;
    value.clears = found.lines;
    // One line, two holes, one stranded piece and 8 contacts give 1000 - 120 - 400 + 16 = 496.
    value.worth = kLineWorth * found.lines - kHoleCost * isolatedHoles(grid) - kStrandedPieceCost * stranded +
                  kContactWorth * contact;
    return value;
}
