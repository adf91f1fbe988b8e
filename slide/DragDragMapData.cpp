/*
 * Settles a grid of blocks by letting them fall and clearing full rows, and searches for the
 * single sideways slide that clears the most rows. The same pass serves the real board, where it
 * records moves and removals, and trial grids, where it only shuffles borrowed pointers. Each grid
 * is paired with per-row bit masks that have to change together with it, since the pass decides
 * from the masks and then dereferences the grid cells they point to. The search copies the board
 * to the scratch grid for each slide, settles the copy and keeps the best count.
 */
#include "slide/DragDragMapData.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "slide/DragDragTileData.h"

namespace {
// No block is wider than this, so a block covering a column starts at most this far left of it.
constexpr int kWidestBlock = 4;
}  // namespace

DragDragMapData::DragDragMapData() {
    // Both grids are plain arrays without initialisers, and clear() deletes whatever the board
    // cells hold, so they must start as null.
    std::memset(_grid, 0, sizeof _grid);
    std::memset(_scratch, 0, sizeof _scratch);
}

DragDragMapData::~DragDragMapData() { clear(); }

DragDragTileData* DragDragMapData::take(int column, int row) {
    DragDragTileData* block = _grid[row][column];
    _grid[row][column] = nullptr;
    return block;
}

void DragDragMapData::clear() {
    for (auto& row : _grid)
        for (DragDragTileData*& block : row) {
            delete block;
            block = nullptr;
        }
    // Blocks here have already left the grid, so nothing is deleted twice. The scratch grid is
    // skipped because its pointers belong to the board.
    for (DragDragTileData* block : _destroyed) delete block;
    _destroyed.clear();
}

// Width 3 at column 2 gives 7 << 2 = 28, which is columns 2, 3 and 4. The cast drops bits past
// column 7.
uint8_t DragDragMapData::span(int column, int width) { return uint8_t(((1u << width) - 1) << column); }

void DragDragMapData::readBits(const Grid& grid, RowBits& bits) {
    for (int r = 0; r < kRows; ++r) {
        uint8_t cells = 0, starts = 0;
        for (int c = 0; c < kColumns; ++c)
            if (const DragDragTileData* b = grid[r][c]) {
                cells |= span(c, b->width);
                starts |= uint8_t(1u << c);
            }
        bits.cells[r] = cells;
        bits.starts[r] = starts;
    }
}

// The cell must hold a block, as its width is read to clear the mask. Without recording only the
// pointer is dropped, because the real board still owns the block.
void DragDragMapData::destroy(Grid& grid, RowBits& bits, int column, int row, bool record) {
    DragDragTileData* block = grid[row][column];
    grid[row][column] = nullptr;
    bits.cells[row] &= uint8_t(~span(column, block->width));
    bits.starts[row] &= uint8_t(~(1u << column));
    if (record) _destroyed.push_back(block);
}

bool DragDragMapData::destroyOverlapping(Grid& grid, RowBits& bits, int row, int column, int width, bool record) {
    if (!(bits.cells[row] & span(column, width))) return false;
    // A hit on one column removes the whole block. With column 4, a block of width 3 starting at 2
    // reaches it (2 + 3 > 4), while one of width 2 does not (2 + 2 = 4).
    for (int s = std::max(column - kWidestBlock, 0); s < column + width && s < kColumns; ++s) {
        const DragDragTileData* other = grid[row][s];
        if (other && s + other->width > column) destroy(grid, bits, s, row, record);
    }
    return true;
}

int32_t DragDragMapData::stepSimulation(Grid& grid, bool record) {
    RowBits bits;
    // The masks are rebuilt on each call because put(), take() and grid() change cells without
    // touching them.
    readBits(grid, bits);
    return pass(grid, bits, record, 0);
}

// Beside the grid each row keeps one bit a covered column and one bit a block start, so that
// "does anything below overlap", "is the row full" and "where are the blocks" are bit tests.
int32_t DragDragMapData::pass(Grid& grid, RowBits& bits, bool record, int fromRow) {
    bool clearing = true;
    bool falling = true;
    bool fell = false;
    int32_t cleared = 0;
    int row = fromRow;
    while (row < kRows) {
        if (bits.cells[row] == 0) {
            ++row;
            continue;
        }
        int landedOn = -1;
        // Walk the row's blocks left to right; a block falls when no row below covers it.
        if (falling && row > 0 && (bits.cells[row] & ~bits.cells[row - 1]))
            for (unsigned starts = bits.starts[row]; starts; starts &= starts - 1) {
                const int c = std::countr_zero(starts);
                DragDragTileData* block = grid[row][c];
                const uint8_t cells = span(c, block->width);
                // One covered cell directly below is enough to hold the whole block.
                if (bits.cells[row - 1] & cells) continue;
                int landing = 0;
                // The block stops above the first row that overlaps it, or on row 0. From row 4
                // with rows 3 and 2 free below it and row 1 in the way, the landing row is 2.
                for (int below = row - 2; below >= 0; --below)
                    if (bits.cells[below] & cells) {
                        landing = below + 1;
                        break;
                    }
                grid[landing][c] = block;
                grid[row][c] = nullptr;
                bits.cells[row] &= uint8_t(~cells);
                bits.starts[row] &= uint8_t(~(1u << c));
                bits.cells[landing] |= cells;
                bits.starts[landing] |= uint8_t(1u << c);
                fell = true;
                if (record) {
                    block->moved = true;
                    clearing = false;
                }
                landedOn = landing;
                break;
            }
        // Walk again from where the block landed, so that what stood on it follows.
        if (landedOn >= 0) {
            row = landedOn;
            continue;
        }
        // After a recorded fall a full row stays in place until a later pass.
        if (bits.cells[row] != kFullRow || !clearing) {
            ++row;
            continue;
        }

        bool reachedBelow = false;
        // The loop runs on a copy of the start bits, so destroy() can clear the originals
        // meanwhile.
        for (unsigned starts = bits.starts[row]; starts; starts &= starts - 1) {
            const int c = std::countr_zero(starts);
            DragDragTileData* block = grid[row][c];
            if (block->type == DragDragTileData::kSpecialType) {
                // Neighbours go before the rows above shift down, while row + 1 still means the
                // row above.
                if (row + 1 < kRows) destroyOverlapping(grid, bits, row + 1, c, block->width, record);
                if (row > 0 && destroyOverlapping(grid, bits, row - 1, c, block->width, record)) reachedBelow = true;
            }
            destroy(grid, bits, c, row, record);
        }
        // Going upwards means each row moves into one that has just been emptied. The row index is
        // not advanced, so the row that dropped in is examined too.
        for (int r = row + 1; r < kRows; ++r) {
            bits.cells[r - 1] = bits.cells[r];
            bits.starts[r - 1] = bits.starts[r];
            for (unsigned starts = bits.starts[r]; starts; starts &= starts - 1) {
                const int c = std::countr_zero(starts);
                DragDragTileData* block = grid[r][c];
                grid[r - 1][c] = block;
                grid[r][c] = nullptr;
                if (record) block->moved = true;
            }
        }
        bits.cells[kRows - 1] = 0;
        bits.starts[kRows - 1] = 0;
        ++cleared;
        if (record) falling = false;
        // The cleared row now holds the row above; a gap torn below is walked first.
        if (reachedBelow) --row;
    }
    // A trial reports only clears, so a result of 0 does not mean that nothing fell.
    return record && fell ? -2 : cleared;
}

int32_t DragDragMapData::settleTrial(Grid& grid) {
    RowBits bits;
    readBits(grid, bits);
    return settleTrial(grid, bits, 0);
}

int32_t DragDragMapData::settleTrial(Grid& grid, RowBits& bits, int fromRow) {
    int32_t total = pass(grid, bits, false, fromRow);
    if (total == 0) return 0;
    while (int32_t rows = pass(grid, bits, false, 0)) total += rows;
    return total;
}

DragDragMapData::Move DragDragMapData::simulateBestResult() {
    Move best;
    RowBits bits;
    readBits(_grid, bits);
    // On a settled board a slide that lets nothing fall changes nothing, so only slides that
    // pull the support from under a block (or from under the slid block) need a settle.
    std::memcpy(_scratch, _grid, sizeof _grid);
    // The count alone would miss falls, so the grids are compared as well.
    const bool settled = stepSimulation(_scratch, false) == 0 && std::memcmp(_scratch, _grid, sizeof _grid) == 0;

    for (int row = 0; row < kRows; ++row) {
        int emptyBefore = 0;
        for (int c = 0; c < kColumns;) {
            DragDragTileData* block = _grid[row][c];
            if (!block) {
                ++emptyBefore;
                ++c;
                continue;
            }
            const int width = block->width;
            int emptyAfter = 0;
            for (int x = c + width; x < kColumns && !_grid[row][x]; ++x) ++emptyAfter;
            auto tryMove = [&](int target) {
                // A slide keeps the number of covered cells in its row, so without a fall it
                // cannot fill one.
                if (settled && !letsSomethingFall(bits, row, c, width, target)) return;
                std::memcpy(_scratch, _grid, sizeof _grid);
                _scratch[row][c] = nullptr;
                _scratch[row][target] = block;
                RowBits moved = bits;
                moved.cells[row] = uint8_t((bits.cells[row] & ~span(c, width)) | span(target, width));
                moved.starts[row] = uint8_t((bits.starts[row] & ~(1u << c)) | (1u << target));
                // Below the slid block a settled board has nothing to do.
                const int32_t rows = settleTrial(_scratch, moved, settled ? row : 0);
                // The strict comparison keeps the first of equal moves, so the loop order decides
                // ties.
                if (rows > best.rows) best = {c, row, target, rows};
            };
            // A block of width 2 at column 3 with two free cells before it and three after tries
            // 2, 1, then 4, 5, 6.
            for (int target = c - 1; target >= c - emptyBefore; --target) tryMove(target);
            for (int target = c + 1; target <= c + emptyAfter; ++target) tryMove(target);
            emptyBefore = 0;
            // Skipping the full width keeps the null cells the block covers from being counted as
            // empty.
            c += width;
        }
    }
    return best;
}

bool DragDragMapData::letsSomethingFall(const RowBits& bits, int row, int column, int width, int target) const {
    const uint8_t moved = span(target, width);
    if (row > 0 && !(bits.cells[row - 1] & moved)) return true;
    if (row + 1 >= kRows) return false;
    // Only the row directly above needs testing, as higher blocks can lose support only after one
    // there falls. If a width 2 block slides from column 0 to 2, a single-cell block above column
    // 1 is left with nothing under it.
    const uint8_t after = uint8_t((bits.cells[row] & ~span(column, width)) | moved);
    for (unsigned starts = bits.starts[row + 1]; starts; starts &= starts - 1) {
        const int s = std::countr_zero(starts);
        if (!(after & span(s, _grid[row + 1][s]->width))) return true;
    }
    return false;
}
