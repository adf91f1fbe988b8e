#pragma once

#include <vector>

// A board cell: column x from the left, row y from the bottom.
struct BoardCell {
    int x;
    int y;
    bool operator==(const BoardCell&) const = default;
};

// The fixed shapes of the arcade boards: which cells of a hexagonal or triangular board are
// in play (square boards use their whole rectangle) and which cells start blocked. Hexagonal
// masks are chosen by board width, triangular ones by mode type, as the arcade modes pair them.
class GorvanMapCatalog {
public:
    static bool activeMask(char kind, int width, int type, int column, int row);
    static std::vector<BoardCell> blockedCells(char kind, int type, int width, int height);
};
