#pragma once

#include <vector>

#include "blocks/GorvanMapCatalog.h"

// One prepared step of a Blocks tutorial: the piece offered in slot 0, the one cell where its
// drop is accepted, the cells filled before it is offered and the hint cells that show where
// it goes. Cells are (column, row) on the mode-0 board of the kind.
struct GorvanTutorialStep {
    int pieceType;
    int rotation;
    BoardCell drop;
    std::vector<BoardCell> filled;
    std::vector<BoardCell> hints;
};

// A numbered cell of a prepared Make 10 position; colour -1 draws one at random.
struct GorvanNumberedCell {
    BoardCell cell;
    int number;
    int colour;
};

// One prepared step of the Make 10 tutorial: the piece offered in slot 0 (its numbers
// argument fixes the numbers it carries), the numbered cells laid out before it, the hint
// cells where the piece goes (its own colour) and hint copies over filled cells (theirs).
struct GorvanMakeTenStep {
    int pieceType;
    int rotation;
    int numbersFlag;
    std::vector<GorvanNumberedCell> filled;
    std::vector<GorvanNumberedCell> pieceHints;
    std::vector<GorvanNumberedCell> overHints;
};

// The guided first games: which step a mode starts at (read from the settings store), the
// prepared steps of each board kind and the drop filter while a step runs. Step numbers
// count from 1; the stored value equals the done value once a tutorial has been finished.
class GorvanTutorialSteps {
public:
    static constexpr int kBlocksStepCount = 3;
    static constexpr int kBlocksDone = 4;
    static constexpr int kMakeTenDone = 3;

    // Settings key of a board kind index (0 square, 1 hexagonal, 2 triangular), or null.
    static const char* blocksKey(int kindIndex);
    static const char* makeTenKey();

    // The running step for a new game, 0 when no tutorial runs.
    static int tutorialIndex(bool numbersMode, int kindIndex, int modeType);
    // Step 1-3 of kind 'o', 'h' or 't'; null for anything else.
    static const GorvanTutorialStep* blocksStep(char kind, int step);
    // Step 1 or 2 of Make 10; null for anything else (step 3 finishes).
    static const GorvanMakeTenStep* makeTenStep(int step);
    // Whether a drop of the step's piece with its cell (0, 0) on (column, row) is accepted.
    static bool isDropAllowed(int tutorialIndex, bool numbersMode, char kind, int column, int row);
};
