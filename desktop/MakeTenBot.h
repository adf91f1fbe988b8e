#pragma once

#include "blocks/GorvanTenRule.h"
#include "desktop/GorvanSceneBot.h"

// The Make 10 player: it takes the placement whose chain of tens earns the most points, then
// the one that leaves the fewest lines already past ten (they can no longer clear by
// themselves), keeps the other offered pieces placeable and never ends the game when it can help it.
class MakeTenBot : public GorvanSceneBot {
public:
    using GorvanSceneBot::GorvanSceneBot;

    struct Chain {
        int lines = 0;
        int points = 0;
    };
    // Plays the rule of ten pass after pass on the grid, clearing what each pass marks, as
    // the game does after a drop.
    static Chain runChain(GorvanNumberGrid& grid);

protected:
    void beginChoice() override;
    Value evaluate(GorvanTileSeq* piece, int column, int row, GorvanTileSeq* const others[2]) override;

private:
    GorvanNumberGrid _board;
};
