#pragma once

#include "slide/DragDragMapData.h"

namespace qe {
class Sprite;
class SpriteBatchNode;
}  // namespace qe

// The move the board points at: after 15 idle seconds the best move the search finds, or the
// move the tutorial demands. A ghost shows where the block goes, an arrow which way, and for a
// demanded move a hand plays it out. It knows the board only through Host.
class DragDragHint {
public:
    static constexpr int kIdleSeconds = 15;
    static constexpr int kHandTag = 7283;
    static constexpr int kHandZ = 5000;

    // What the hint asks of the board it points on.
    class Host {
    public:
        // The layer the blocks live in; the ghost, the arrow and the hand go there too.
        virtual qe::SpriteBatchNode* hintLayer() const = 0;
        virtual const DragDragMapData& hintBoard() const = 0;
        // Whether idle time counts towards a hint now.
        virtual bool hintWanted() const = 0;
        virtual DragDragMapData::Move bestMove() = 0;
        virtual bool isHoldingBlock() const = 0;

    protected:
        ~Host() = default;
    };

    explicit DragDragHint(Host& host) : _host(host) {}

    // Once a second: idle time, and the hint once there has been enough of it.
    void tick(float dt);
    // Puts the ghost and the arrow (and the hand) on a move of the block at (column, row).
    void show(int column, int row, int target, bool withHand);
    // A move only that block may make, shown with the hand.
    void demand(int column, int row, int target);
    void hide();
    void hideArrow();
    // The arrow comes back after a drag that made no move.
    void restoreArrow();
    void forget() { _shown = false; }
    void resetIdle() { _idleSeconds = 0; }

    const DragDragMapData::Move& move() const { return _move; }
    bool isShown() const { return _shown; }
    int idleSeconds() const { return _idleSeconds; }
    qe::Sprite* ghost() const { return _ghost; }
    qe::Sprite* arrow() const { return _arrow; }
    qe::Sprite* hand() const;

private:
    Host& _host;
    DragDragMapData::Move _move;
    bool _shown = false;
    int _idleSeconds = 0;
    qe::Sprite* _ghost = nullptr;
    qe::Sprite* _arrow = nullptr;
};
