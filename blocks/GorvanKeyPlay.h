#pragma once

#include "blocks/GorvanKeyMoves.h"
#include "engine/core/Geometry.h"
#include "engine/event/Event.h"
#include "ui/BackReleaseLatch.h"

class GorvanScene;
class GorvanTileSeq;

// Plays the pieces of a Blocks or Make 10 screen from the keyboard by touching for the
// player: 1, 2 and 3 (or Tab and Shift+Tab among the offered pieces) pick a piece up with a
// touch on its slot, the arrows move that touch so the piece floats over the next board cell
// (GorvanKeyMoves), Return or Space lets go (the drop rule of any touch) and the back key
// cancels the touch, so the piece goes home and the screen does not go back. Picked up by
// key, a piece shows at its drag size at once, so the cell under it never changes mid-growth.
// The cursor is kept between pieces.
class GorvanKeyPlay {
public:
    explicit GorvanKeyPlay(GorvanScene& scene) : _scene(scene) {}

    // True when the key was for the pieces; the screen's other key handling then hears nothing.
    bool onKey(qe::KeyCode key, bool pressed, bool shift);
    // A piece is held by key now.
    bool isHolding() const;
    int heldSlot() const { return isHolding() ? _slot : -1; }
    const BoardCell& cursor() const { return _cursor; }

private:
    bool handle(qe::KeyCode key, bool pressed, bool shift);
    bool canPlay() const;
    bool pickUp(int slot);
    // The next offered slot after `from` in that direction, -1 when none.
    int nextSlot(int from, int direction) const;
    GorvanKeyMoves movesFor(const GorvanTileSeq* piece) const;
    void moveTo(const BoardCell& cell);
    void letGo(bool cancel);
    // Lets go of a touch this class made whose piece has gone meanwhile (the game restarted).
    void forgetLostPiece();

    GorvanScene& _scene;
    GorvanTileSeq* _piece = nullptr;
    int _slot = -1;
    bool _touching = false;
    bool _cursorSet = false;
    BoardCell _cursor{0, 0};
    BackReleaseLatch _backRelease;
};
