#pragma once

#include "blocks/GorvanMapCatalog.h"
#include "engine/event/Event.h"

// Where the arrow keys take a held piece. The cursor is the board cell under the piece's cell
// (0, 0) and stays where the whole piece box lies on the board: columns 0..maxColumn, rows
// 0..maxRow. Left and Right go one column, Up and Down one row (rows count from the bottom).
// On a hexagonal board a row step keeps the column index, so it lands on the neighbour up or
// down to the right from an even row and to the left from an odd one, and Up then Down comes
// back. A triangular piece fits only where its orientation does ((column + row) & 1 == parity),
// so it steps two columns sideways and one column with each row, zigzagging the same way back.
struct GorvanKeyMoves {
    char kind = 'o';
    int maxColumn = 0;
    int maxRow = 0;
    // The orientation a triangular piece needs; ignored on other boards.
    int parity = 0;

    // The cursor after one arrow; the same cell when the arrow leads off the board or the
    // key is no arrow.
    BoardCell step(const BoardCell& from, qe::KeyCode arrow) const;
    // The nearest cell a piece may rest on: clamped, and on a triangular board moved to the
    // piece's orientation.
    BoardCell place(const BoardCell& wanted) const;
    bool contains(const BoardCell& cell) const;
};
