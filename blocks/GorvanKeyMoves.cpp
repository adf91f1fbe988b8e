/*
 * Moves a cell cursor within the limits set by a piece's box and, on a triangular board, its
 * orientation. step() and place() both test their candidates with contains().
 */
#include "blocks/GorvanKeyMoves.h"

#include <algorithm>

bool GorvanKeyMoves::contains(const BoardCell& cell) const {
    if (cell.x < 0 || cell.y < 0 || cell.x > maxColumn || cell.y > maxRow) return false;
    return kind != 't' || ((cell.x + cell.y) & 1) == (parity & 1);
}

BoardCell GorvanKeyMoves::place(const BoardCell& wanted) const {
    // A piece larger than the board gives a negative limit, and std::clamp needs an upper bound no
    // lower than the lower one.
    BoardCell cell{std::clamp(wanted.x, 0, std::max(0, maxColumn)), std::clamp(wanted.y, 0, std::max(0, maxRow))};
    if (contains(cell)) return cell;
    // A side neighbour has the other parity, so the first one within the limits fits.
    for (const BoardCell& near : {BoardCell{cell.x + 1, cell.y}, BoardCell{cell.x - 1, cell.y},
                                  BoardCell{cell.x, cell.y + 1}, BoardCell{cell.x, cell.y - 1}})
        if (contains(near)) return near;
    return cell;
}

BoardCell GorvanKeyMoves::step(const BoardCell& from, qe::KeyCode arrow) const {
    const int across = kind == 't' ? 2 : 1;
    BoardCell to = from;
    switch (arrow) {
        case qe::KeyCode::Left: to.x -= across; break;
        case qe::KeyCode::Right: to.x += across; break;
        case qe::KeyCode::Up:
        case qe::KeyCode::Down: {
            const bool up = arrow == qe::KeyCode::Up;
            to.y += up ? 1 : -1;
            if (kind != 't') break;
            // From an even row both ways lean right, from an odd row left: the lower of two
            // rows decides, so Up then Down comes back.
            const int lean = (from.y & 1) == 0 ? 1 : -1;
            to.x += lean;
            // At a side edge the lean flips: with maxColumn 5, Up from (5, 2) tries column 6, then
            // takes 4.
            if (!contains(to)) to.x -= 2 * lean;
            break;
        }
        default: return from;
    }
    return contains(to) ? to : from;
}
