/*
 * Holds the prepared tutorial positions and decides which step runs and where its piece may land.
 * A new game asks for its step, which comes from the settings store; that number then selects the
 * prepared position and the drop filter. Step 0 means that no tutorial runs, and then every drop
 * is accepted. The code here only reads the stored progress and never advances it.
 */
#include "blocks/GorvanTutorialSteps.h"

#include "engine/runtime/UserDefault.h"

namespace {

// The default for a key that was never written, so a first game opens at step 1.
constexpr int kNotStarted = 1;

std::vector<BoardCell> row(int y, std::initializer_list<int> columns) {
    std::vector<BoardCell> cells;
    for (int x : columns) cells.push_back({x, y});
    return cells;
}

std::vector<BoardCell> span(int y, int fromColumn, int toColumn) {
    std::vector<BoardCell> cells;
    for (int x = fromColumn; x <= toColumn; ++x) cells.push_back({x, y});
    return cells;
}

std::vector<BoardCell> columnSpan(int x, int fromRow, int toRow) {
    std::vector<BoardCell> cells;
    for (int y = fromRow; y <= toRow; ++y) cells.push_back({x, y});
    return cells;
}

std::vector<BoardCell> join(std::initializer_list<std::vector<BoardCell>> parts) {
    std::vector<BoardCell> cells;
    for (const auto& part : parts) cells.insert(cells.end(), part.begin(), part.end());
    return cells;
}

// In each step the hint cells fill the gap left by the laid-out cells, and the drop cell is also
// the first hint. Step 1 completes row 3 over columns 0 to 7. Step 2 closes a 2 by 2 hole and so
// completes rows 3 and 4 and columns 3 and 4 together. Step 3 completes rows 3 and 4 and column 5.
const GorvanTutorialStep kSquare[] = {
    {2, 1, {3, 3}, row(3, {0, 1, 2, 5, 6, 7}), {{3, 3}, {4, 3}}},
    {11, 0, {3, 3},
     join({span(3, 0, 2), span(3, 5, 7), span(4, 0, 2), span(4, 5, 7), columnSpan(3, 0, 2),
           columnSpan(3, 5, 7), columnSpan(4, 0, 2), columnSpan(4, 5, 7)}),
     {{3, 3}, {4, 3}, {3, 4}, {4, 4}}},
    {7, 0, {4, 3},
     join({span(3, 0, 2), span(3, 6, 7), span(4, 0, 2), span(4, 6, 7), {{3, 3}, {3, 4}, {4, 4}},
           columnSpan(5, 0, 2), columnSpan(5, 6, 7)}),
     {{4, 3}, {5, 3}, {5, 4}, {5, 5}}},
};

// Step 1 lays out columns 0 to 3 and 6 to 9 of row 4, and the two-cell piece closes the gap at 4
// and 5.
const GorvanTutorialStep kHexagonal[] = {
    {2, 1, {4, 4}, row(4, {0, 1, 2, 3, 6, 7, 8, 9}), {{4, 4}, {5, 4}}},
    {5, 0, {3, 4},
     {{1, 1}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}, {4, 5}, {4, 6}, {4, 7}, {5, 6},
      {5, 7}, {5, 8}, {6, 8}},
     {{3, 4}, {4, 4}, {3, 5}}},
    {4, 1, {3, 4},
     join({span(0, 1, 3), span(1, 1, 3), span(2, 2, 4), span(3, 2, 4), row(4, {0, 1, 2, 7, 8}),
           span(5, 3, 5), span(6, 4, 6), span(7, 4, 6), row(8, {5, 6})}),
     {{3, 4}, {4, 4}, {5, 4}, {6, 4}}},
};

// The third triangular step leaves rows 3 and 4 open exactly where the five-cell zigzag
// goes, so the drop at (5, 3) clears both rows.
const GorvanTutorialStep kTriangular[] = {
    {3, 0, {6, 4}, join({span(4, 0, 5), span(4, 9, 15)}), {{6, 4}, {7, 4}, {8, 4}}},
    {15, 0, {6, 4},
     join({span(0, 2, 5), span(1, 3, 6), span(2, 4, 7), span(3, 5, 8), span(6, 8, 11),
           span(7, 9, 12), {{9, 4}, {9, 5}, {10, 5}}}),
     {{6, 4}, {7, 4}, {8, 4}, {7, 5}}},
    {5, 2, {5, 3}, join({span(3, 0, 4), span(3, 7, 14), span(4, 0, 5), span(4, 8, 14)}),
     {{5, 3}, {6, 3}, {6, 4}, {7, 4}, {7, 5}}},
};

// Step 1 completes row 3 (2 + 2 + 3 + 2 + 1); step 2 completes column 3 (4 + 2 + 1 + 3),
// after which rows 1 and 2 reach ten in the next pass of the chain.
const GorvanMakeTenStep kMakeTen[] = {
    {2, 1, 2, {{{3, 3}, 3, -1}, {{4, 3}, 2, -1}, {{5, 3}, 1, -1}}, {{{1, 3}, 2, -1}, {{2, 3}, 2, -1}}, {}},
    {21, 0, 3,
     {{{3, 0}, 4, -1},
      {{1, 1}, 2, -1},
      {{2, 1}, 3, -1},
      {{3, 1}, 2, 3},
      {{4, 1}, 2, -1},
      {{5, 1}, 3, -1},
      {{3, 2}, 1, 2},
      {{4, 2}, 4, -1},
      {{5, 2}, 1, -1}},
     {{{2, 2}, 5, -1}, {{3, 3}, 3, -1}},
     {{{3, 2}, 1, 2}, {{3, 1}, 2, 3}}},
};

// Ordered by kind index. Progress is looked up under these exact strings, so changing one starts
// that tutorial again from step 1.
const char* const kBlocksKeys[] = {"c.qv.grvn.tut.o", "c.qv.grvn.tut.h", "c.qv.grvn.tut.t"};

}  // namespace

const char* GorvanTutorialSteps::blocksKey(int kindIndex) {
    return kindIndex >= 0 && kindIndex < 3 ? kBlocksKeys[kindIndex] : nullptr;
}

const char* GorvanTutorialSteps::makeTenKey() { return "c.qv.grvn.tut.m10"; }

int GorvanTutorialSteps::tutorialIndex(bool numbersMode, int kindIndex, int modeType) {
    auto& store = qe::UserDefault::getInstance();
    if (numbersMode) {
        const int stored = store.getIntegerForKey(makeTenKey(), kNotStarted);
        // A stored 2 resumes at step 2, while the done value 3 becomes 0. Board kind and mode type
        // play no part in Make 10.
        return stored == kMakeTenDone ? 0 : stored;
    }
    const char* key = blocksKey(kindIndex);
    if (!key || modeType != 0) return 0;
    const int stored = store.getIntegerForKey(key, kNotStarted);
    return stored == kBlocksDone ? 0 : stored;
}

const GorvanTutorialStep* GorvanTutorialSteps::blocksStep(char kind, int step) {
    // Steps count from 1 but the arrays from 0, so this check must come before the index is
    // formed.
    if (step < 1 || step > kBlocksStepCount) return nullptr;
    switch (kind) {
        case 'o': return &kSquare[step - 1];
        case 'h': return &kHexagonal[step - 1];
        case 't': return &kTriangular[step - 1];
        default: return nullptr;
    }
}

const GorvanMakeTenStep* GorvanTutorialSteps::makeTenStep(int step) {
    return step == 1 || step == 2 ? &kMakeTen[step - 1] : nullptr;
}

bool GorvanTutorialSteps::isDropAllowed(int tutorialIndex, bool numbersMode, char kind, int column,
                                        int row) {
    if (tutorialIndex == 0) return true;
    if (numbersMode) {
        // Either column completes the row: the cells at columns 3 to 5 hold 3 + 2 + 1 = 6, and the
        // piece brings 2 + 2 whether it covers columns 0 and 1 or 1 and 2.
        if (tutorialIndex == 1) return row == 3 && (column == 0 || column == 1);
        if (tutorialIndex == 2) return column == 2 && row == 2;
        return true;
    }
    const GorvanTutorialStep* step = blocksStep(kind, tutorialIndex);
    // An index or kind without a prepared step restricts nothing.
    return !step || (step->drop.x == column && step->drop.y == row);
}
