#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LaunchFixture.h"
#include "slide/DragDragMap.h"
#include "slide/DragDragScene.h"
#include "slide/DragDragTileData.h"

// Runs the real Block Slide screen on the headless backend, launched as LaunchFixture
// launches the game (fresh profile, shipped assets, recording host and audio, virtual time)
// with a seed of its own; the tutorial is done unless a test says otherwise.
class SlideSceneFixture : public LaunchFixture {
protected:
    static constexpr unsigned kSeed = 4321;
    static constexpr const char* kTutorialKey = "c.qv.slide.tut.s";

    void SetUp() override {
        LaunchFixture::SetUp();
        DragDragScene::setLeaveHandler([this] { ++leaves; });
    }

    void TearDown() override {
        DragDragScene::setLeaveHandler(nullptr);
        LaunchFixture::TearDown();
    }

    // Opens Block Slide as the title does, without the slide-in, and lets the first rows settle.
    void start(int tutorialState = 3) {
        if (tutorialState != 0) qe::UserDefault::getInstance().setIntegerForKey(kTutorialKey, tutorialState);
        ASSERT_NO_FATAL_FAILURE(launch([] { return DragDragScene::createScene(); }, kSeed));
        backend.frames(1);
        scene = runningLayer<DragDragScene>();
        ASSERT_NE(scene, nullptr);
        board = scene->getBoard();
        seconds(2);
        scene->loadMap(false);
        seconds(1);
    }

    // An empty, quiet, idle board outside the start phase, ready for hand-placed blocks.
    void emptyBoard() {
        ASSERT_FALSE(board->isBusy());
        board->removeAllBlocks();
        seconds(0.5);
    }

public:
    // A block to place by hand: its width, its leftmost cell and its colour.
    struct Block {
        int width, column, row, type = 0;
    };

protected:
    void place(const std::vector<Block>& blocks) {
        for (const Block& b : blocks) board->placeBlock(b.width, b.type, b.column, b.row);
    }
    // "w@c" for every block of a row, left to right.
    std::string rowText(int row) {
        std::string out;
        for (int c = 0; c < DragDragMap::kColumns; ++c)
            if (const DragDragTileData* b = board->getData().at(c, row))
                out += (out.empty() ? "" : " ") + std::to_string(b->width) + "@" + std::to_string(c);
        return out;
    }
    int blockCount() {
        int n = 0;
        for (int r = 0; r < DragDragMap::kRows; ++r)
            for (int c = 0; c < DragDragMap::kColumns; ++c) n += board->getData().at(c, r) != nullptr;
        return n;
    }
    // Drags the block whose leftmost cell is (column, row) so that it would start at `to`,
    // by touches, and lets go.
    void drag(int column, int row, int to, bool release = true) {
        const DragDragTileData* b = board->getData().at(column, row);
        ASSERT_NE(b, nullptr) << column << "," << row;
        const qe::Vec2 step = board->cellCentreInWorld(column + 1, row) - board->cellCentreInWorld(column, row);
        // The finger holds the middle of the block.
        const qe::Vec2 from = board->cellCentreInWorld(column, row) + step * (float(b->width - 1) / 2);
        backend.touchBegan(from);
        backend.frames(1);
        backend.touchMoved(from + step * (float(to - column) * 0.5f));
        backend.frames(1);
        backend.touchMoved(from + step * float(to - column));
        backend.frames(1);
        if (!release) return;
        backend.touchEnded(from + step * float(to - column));
        backend.frames(1);
    }
    // Game starts reported to the host: "driftyDone" with (0, 0).
    int startEvents() const {
        int n = 0;
        for (const HostCall& call : host->calls())
            n += call.method == "driftyDone" && call.args == std::vector<HostArg>{0, 0};
        return n;
    }
    void settle(double max = 20) {
        for (double t = 0; t < max && board->isBusy(); t += 0.1) seconds(0.1);
    }

    DragDragScene* scene = nullptr;
    DragDragMap* board = nullptr;
    int leaves = 0;
};
