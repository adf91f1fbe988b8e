#pragma once

#include "engine/core/Geometry.h"

namespace qe {
class Node;
class Sprite;
}  // namespace qe

class GorvanMap;
struct GorvanTutorialStep;

// The guided first game of each Blocks board kind: the prepared cells, the single offered
// piece, the hint cells and the hand that shows the drag (Make 10's tutorial uses the hand
// too). It knows the screen only through Host.
class BlocksTutorial {
public:
    // The tag of a faint hint cell on the board.
    static constexpr int kHintTag = 7373;

    // What the tutorial asks of the screen it runs on.
    class Host {
    public:
        // The layer the hand is shown on.
        virtual qe::Node* tutorialLayer() = 0;
        virtual GorvanMap* tutorialBoard() const = 0;
        virtual char tutorialKind() const = 0;
        virtual int tutorialKindIndex() const = 0;
        virtual int tutorialModeType() const = 0;
        virtual bool tutorialNumbersMode() const = 0;
        virtual int tutorialIndex() const = 0;
        // The centre of the first slot, where the hand starts each drag, in layer space.
        virtual qe::Vec2 tutorialHandHome() const = 0;
        // The centre of a board cell in board space.
        virtual qe::Vec2 tutorialCellCentre(int column, int row) const = 0;
        virtual void showTutorialRepeat(bool shown) = 0;
        // The step's piece, offered in the first slot.
        virtual void offerTutorialPiece(int type, int rotation, int colour) = 0;
        virtual void makeNumbersTutorialStep(int step) = 0;
        // The tutorial has run out: a real game begins.
        virtual void tutorialFinished() = 0;

    protected:
        ~Host() = default;
    };

    explicit BlocksTutorial(Host& host) : _host(host) {}

    // Lays out a step (Make 10's through Host), or ends the tutorial after the last one.
    void make(int step);
    // The hand shows the drag from the first slot to the hint cells, over and over.
    void step();
    void finish();
    void removeHintCells();

    qe::Sprite* hand() const { return _hand; }
    void hideHand();
    void removeHand();

private:
    void placePreparedCells(const GorvanTutorialStep& step);
    void addHintCells(const GorvanTutorialStep& step, int colour);
    qe::Vec2 target() const;

    Host& _host;
    qe::Sprite* _hand = nullptr;
};
