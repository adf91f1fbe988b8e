#pragma once

#include "blocks/GorvanLineFinder.h"
#include "desktop/GorvanSceneBot.h"

// The Blocks player, for square, hexagonal and triangular boards alike: it takes the
// placement that clears the most lines, then the one that leaves the fewest isolated holes
// (empty cells with no empty neighbour), keeps the other offered pieces placeable and packs
// the piece against what is already there.
class BlocksBot : public GorvanSceneBot {
public:
    using GorvanSceneBot::GorvanSceneBot;

    // Empty cells in play whose every neighbour is filled or off the board.
    static int isolatedHoles(const GorvanLineGrid& grid);
    // Whether the piece fits anywhere the game searches, on the grid instead of the board.
    bool fitsAnywhere(const GorvanLineGrid& grid, const GorvanTileSeq* piece) const;

protected:
    void beginChoice() override;
    Value evaluate(GorvanTileSeq* piece, int column, int row, GorvanTileSeq* const others[2]) override;

private:
    bool fitsAt(const GorvanLineGrid& grid, const GorvanTileSeq* piece, int column, int row) const;

    GorvanLineGrid _board;
};
