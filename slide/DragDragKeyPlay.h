#pragma once

#include "engine/core/Geometry.h"
#include "engine/event/Event.h"
#include "ui/BackReleaseLatch.h"

namespace qe {
class FocusFrame;
}

class DragDragScene;
class DragDragTileData;

// Plays Block Slide from the keyboard by touching for the player. The arrows move a cursor
// over the blocks (Left and Right to the next block in the row, Up and Down to the block of
// the next row with blocks nearest the cursor's column); Return or Space takes the block with
// a touch on it, Left and Right then slide that touch one column within the block's limits
// (the drag's column highlight and hint), Return or Space lets go and the back key cancels,
// so the block goes back and the screen does not go back. A frame marks the cursor's block
// while the keys are in use.
class DragDragKeyPlay {
public:
    explicit DragDragKeyPlay(DragDragScene& scene) : _scene(scene) {}
    ~DragDragKeyPlay();
    DragDragKeyPlay(const DragDragKeyPlay&) = delete;
    DragDragKeyPlay& operator=(const DragDragKeyPlay&) = delete;

    // True when the key was for the board; the screen's other key handling then hears nothing.
    bool onKey(qe::KeyCode key, bool pressed, bool shift);
    bool isHolding() const;
    int cursorColumn() const { return _column; }
    int cursorRow() const { return _row; }
    // Frames the cursor's block, or hides the frame; runs after every frame that runs while shown.
    void refreshFrame();

private:
    bool canPlay() const;
    // Puts the cursor on a block: the one under it, else the nearest; false when none.
    bool settleCursor();
    // The first column of the block covering (column, row), -1 for none.
    int blockStart(int column, int row) const;
    void moveCursor(qe::KeyCode arrow);
    qe::Vec2 touchPointFor(int column, int row, int width) const;
    void take();
    void slide(int by);
    void letGo(bool cancel);
    void forgetLostBlock();

    DragDragScene& _scene;
    int _column = 0;
    int _row = 0;
    bool _touching = false;
    DragDragTileData* _held = nullptr;
    int _heldColumn = 0;
    BackReleaseLatch _backRelease;
    qe::FocusFrame* _frame = nullptr;
};
