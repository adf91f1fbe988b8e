#pragma once

#include <optional>

#include "engine/core/Geometry.h"

namespace qe {
class Node;
}

// One game's player. It reads its game screen and picks the next move as a finger would make
// it: put down on `from`, hold, slide to `to` and let go there. The autoplay runner carries the
// move out through the touch dispatcher and deals with the menus and boxes around the game.
// Points are world design points. A strategy keeps no randomness of its own, so that the same
// board always gets the same move.
class BotStrategy {
public:
    struct Move {
        qe::Vec2 from, to;
        float holdSeconds = 0;
        // Lines (or rows) the move is expected to clear, chains included.
        int clears = 0;
    };

    virtual ~BotStrategy() = default;
    // The game's screen, which holds its rating box (tag 6666) when one is up.
    virtual qe::Node* screen() const = 0;
    // The level-end box once it is up, else null.
    virtual qe::Node* levelEndBox() const = 0;
    // The game has been loaded on its screen and is not over.
    virtual bool isPlaying() const = 0;
    // Nothing is moving that the next move depends on, and a move may be made.
    virtual bool isWaitingForMove() const = 0;
    // The best move now, or nothing when no offered piece can be placed.
    virtual std::optional<Move> chooseMove() = 0;
    // With the finger at the move's end, whether letting go there makes the chosen move.
    virtual bool landsAsChosen() const = 0;
    virtual int score() const = 0;
    // A guided tutorial step is running.
    virtual bool inTutorial() const = 0;
};
