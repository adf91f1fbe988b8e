#pragma once

#include <cstdint>
#include <vector>

class DragDragTileData;

// The Block Slide well: 10 rows by 8 columns, row 0 at the bottom, column 0 on the left. A
// block sits only in the cell of its leftmost column; the other cells it covers are null.
// The grid owns its blocks; blocks a recording pass removes go to the destroyed list, in
// order of removal, for the controller to animate and delete. The scratch grid lends the
// board's pointers to the move search and never owns anything.
class DragDragMapData {
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 8;
    using Grid = DragDragTileData* [kRows][kColumns];

    // Source column and row of a block, where it goes, and the rows that move clears.
    struct Move {
        int32_t column = 0;
        int32_t row = 0;
        int32_t target = 0;
        int32_t rows = 0;
    };

    DragDragMapData();
    ~DragDragMapData();
    DragDragMapData(const DragDragMapData&) = delete;
    DragDragMapData& operator=(const DragDragMapData&) = delete;

    Grid& grid() { return _grid; }
    DragDragTileData* at(int column, int row) const { return _grid[row][column]; }
    // Takes ownership of the block and stores it at (column, row).
    void put(DragDragTileData* block, int column, int row) { _grid[row][column] = block; }
    // Gives the block up: the cell becomes empty and the caller owns what it held.
    DragDragTileData* take(int column, int row);
    std::vector<DragDragTileData*>& destroyed() { return _destroyed; }
    // Deletes every block of the grid and of the destroyed list.
    void clear();

    // One physics pass over `grid`. Recording (the real board): moved blocks are marked,
    // removed ones listed, and the pass either lets blocks fall (-2) or clears rows (their
    // count). A trial pass does both as it meets them and returns the rows cleared.
    int32_t stepSimulation(Grid& grid, bool record);
    // Trial passes until one clears nothing; the rows cleared in all.
    int32_t settleTrial(Grid& grid);
    // The single sideways move that clears the most rows; all zeros when none clears any.
    // Ties go to the lower row, then the block further left, then left moves, then nearer.
    Move simulateBestResult();

private:
    static constexpr uint8_t kFullRow = 0xff;
    // Per row, bit c set where column c is covered, and where a block starts.
    struct RowBits {
        uint8_t cells[kRows];
        uint8_t starts[kRows];
    };
    // Bit c set for each of the columns [column, column + width).
    static uint8_t span(int column, int width);
    static void readBits(const Grid& grid, RowBits& bits);
    // One pass that starts its visit at `fromRow`, keeping `bits` in step with the grid.
    int32_t pass(Grid& grid, RowBits& bits, bool record, int fromRow);
    int32_t settleTrial(Grid& grid, RowBits& bits, int fromRow);
    void destroy(Grid& grid, RowBits& bits, int column, int row, bool record);
    // Destroys every block of `row` that covers any of the columns [column, column + width);
    // false when there was none.
    bool destroyOverlapping(Grid& grid, RowBits& bits, int row, int column, int width, bool record);
    // Whether sliding the block at (column, row) to `target` leaves it or a block above it
    // without support.
    bool letsSomethingFall(const RowBits& bits, int row, int column, int width, int target) const;

    Grid _grid;
    Grid _scratch;
    std::vector<DragDragTileData*> _destroyed;
};
