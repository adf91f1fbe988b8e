#pragma once

#include "blocks/GorvanMapCatalog.h"
#include "desktop/BotStrategy.h"

class GorvanMap;
class GorvanScene;
class GorvanTileSeq;

// What Blocks and Make 10 share as players of the Blocks screen: when the screen waits for a
// move, the drop places the rules accept (inside the board, fitting, allowed by a running
// tutorial step) and the touch points that put a piece's cell (0, 0) on a board cell. The
// subclasses say what a placement is worth; the first of the best in slot, column, row order wins.
class GorvanSceneBot : public BotStrategy {
public:
    // numbers: the bot plays Make 10, else Blocks.
    GorvanSceneBot(GorvanScene& scene, bool numbers) : _scene(scene), _numbers(numbers) {}

    qe::Node* screen() const override;
    qe::Node* levelEndBox() const override;
    bool isPlaying() const override;
    bool isWaitingForMove() const override;
    std::optional<Move> chooseMove() override;
    bool landsAsChosen() const override;
    int score() const override;
    bool inTutorial() const override;

protected:
    struct Value {
        double worth = 0;
        int clears = 0;
    };
    // What putting `piece` with its cell (0, 0) on (column, row) is worth; `others` are the
    // other pieces still offered (null for empty slots).
    virtual Value evaluate(GorvanTileSeq* piece, int column, int row, GorvanTileSeq* const others[2]) = 0;
    // Called once before the places of one choice are evaluated: the board as it stands.
    virtual void beginChoice() {}

    GorvanScene& scene() const { return _scene; }
    GorvanMap& board() const;

private:
    GorvanScene& _scene;
    bool _numbers;
    GorvanTileSeq* _chosen = nullptr;
    BoardCell _target{0, 0};
};
