#include "slide/DragDragTutorial.h"

#include <vector>

#include "engine/runtime/UserDefault.h"
#include "slide/DragDragTileData.h"

namespace {

constexpr const char* kTutorialKey = "c.qv.slide.tut.s";
constexpr int kDone = 3;

struct Placed {
    int width, type, column, row;
};
const std::vector<Placed> kBoards[2] = {
    {{3, 2, 1, 0}, {2, 3, 4, 0}, {3, 4, 0, 1}, {2, 5, 4, 1}, {1, 1, 0, 2}, {4, 6, 4, 2}, {1, 2, 0, 3}},
    {{1, 0, 0, 0},
     {2, 1, 1, 0},
     {4, 2, 3, 0},
     {4, DragDragTileData::kSpecialType, 2, 1},
     {2, 3, 6, 1},
     {3, 4, 0, 2},
     {2, 5, 4, 2},
     {2, 2, 6, 2},
     {2, 6, 3, 3},
     {3, 0, 3, 4},
     {3, 4, 3, 5}},
};

struct Demand {
    int column, row, target;
};
const Demand kScript[2][2] = {
    {{4, 0, 6}, {0, 1, 1}},
    {{2, 1, 0}, {3, 1, 0}},
};

}  // namespace

int DragDragTutorial::storedState() { return qe::UserDefault::getInstance().getIntegerForKey(kTutorialKey, 0); }

void DragDragTutorial::prepare() {
    int part = storedState();
    if (part == 0) part = 1;
    if (part >= kDone) part = 0;
    if (part == _part) return;
    _part = part;
    build();
}

void DragDragTutorial::begin(int part) {
    _part = part;
    build();
}

void DragDragTutorial::build() {
    _host.clearForTutorial();
    _step = 0;
    if (_part != 1 && _part != 2) return;

    for (const Placed& p : kBoards[_part - 1]) _host.placeTutorialBlock(p.width, p.type, p.column, p.row);
    advance();
}

void DragDragTutorial::advance() {
    if (_part != 1 && _part != 2) return;
    if (_step < 2) {
        const Demand& d = kScript[_part - 1][_step];
        _host.demandMove(d.column, d.row, d.target);
        ++_step;
        return;
    }
    auto& store = qe::UserDefault::getInstance();
    if (_part == 1) {
        _part = 2;
        store.setIntegerForKey(kTutorialKey, 2);
        build();
        return;
    }
    stop();
    store.setIntegerForKey(kTutorialKey, kDone);
    _host.tutorialFinished();
}

void DragDragTutorial::stop() {
    _part = 0;
    _step = 0;
}
