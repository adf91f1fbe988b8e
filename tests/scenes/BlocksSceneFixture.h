#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LaunchFixture.h"
#include "blocks/GorvanMap.h"
#include "blocks/GorvanScene.h"
#include "ui/GorvanSprite.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTileSeq.h"
#include "engine/scene/Menu.h"

// A board kind as part of a test's name: 'o' Square, 'h' Hexagonal, 't' Triangular.
inline std::string boardKindName(char kind) {
    return kind == 'o' ? "Square" : kind == 'h' ? "Hexagonal" : "Triangular";
}

// Runs the real Blocks scene on the headless backend, launched as LaunchFixture launches the
// game (fresh profile, shipped assets, recording host and audio, virtual time, fixed seed).
class BlocksSceneFixture : public LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        GorvanScene::setLeaveHandler([this] { ++leaves; });
    }

    void TearDown() override {
        GorvanScene::setLeaveHandler(nullptr);
        LaunchFixture::TearDown();
    }

    // Starts the game straight into a Blocks mode and waits until the first offer is made.
    void start(char kind, int type, double settleSeconds = 1.2) {
        ASSERT_NO_FATAL_FAILURE(launch([kind, type] { return GorvanScene::createSceneForMode(kind, type); }));
        backend.frames(1);
        scene = runningLayer<GorvanScene>();
        ASSERT_NE(scene, nullptr);
        board = scene->getBoard();
        backend.advance(settleSeconds);
    }

    // Puts a plain tile on every listed cell of the board.
    void fill(const std::vector<BoardCell>& cells) {
        for (const BoardCell& c : cells) {
            if (board->getKind() == 'h')
                board->addTileHexa(GorvanTile::createHexa(0, GorvanTile::kShowAtOnce), c.x, c.y);
            else if (board->getKind() == 't')
                board->addTileTri(GorvanTile::createTri(0, GorvanTile::kShowAtOnce, (c.x + c.y) % 2 == 0), c.x, c.y);
            else
                board->addTile(GorvanTile::create(0, GorvanTile::kShowAtOnce, 0), c.x, c.y);
        }
    }
    static std::vector<BoardCell> rowCells(int row, int from, int to) {
        std::vector<BoardCell> cells;
        for (int x = from; x <= to; ++x) cells.push_back({x, row});
        return cells;
    }
    static std::vector<BoardCell> columnCells(int column, int from, int to) {
        std::vector<BoardCell> cells;
        for (int y = from; y <= to; ++y) cells.push_back({column, y});
        return cells;
    }

    // Replaces the offer of one slot with a known piece, faded in.
    GorvanTileSeq* offer(int slot, int type, int rotation) {
        scene->addSeq(type, rotation, slot, 2);
        seconds(0.8);
        return scene->getSlotPiece(slot);
    }
    // Drags the piece in `slot` by touches so that its cell (0, 0) lands on (column, row).
    void drag(int slot, int column, int row) {
        GorvanTileSeq* piece = scene->getSlotPiece(slot);
        ASSERT_NE(piece, nullptr) << "slot " << slot;
        const qe::Rect r = piece->getTouchRect();
        const qe::Vec2 from(r.getMidX(), r.getMidY());
        backend.touchBegan(from);
        // Let the pick-up growth settle so the drop point is exact.
        seconds(0.75);
        const qe::Vec2 to = scene->dropPointFor(piece, column, row);
        backend.touchMoved((from + to) * 0.5f);
        backend.frames(1);
        backend.touchMoved(to);
        backend.frames(1);
        backend.touchEnded(to);
        backend.frames(1);
    }

public:
    // Every node below `root` (depth first).
    using LaunchFixture::visit;
    int countFrames(const std::string& frame) const {
        int n = 0;
        visit(scene, [&](qe::Node* node) {
            if (auto* s = dynamic_cast<qe::Sprite*>(node); s && GorvanSprite::frameNameOf(s) == frame) ++n;
        });
        return n;
    }

protected:
    int offeredCount() const {
        int n = 0;
        for (int i = 0; i < GorvanScene::kSlotCount; ++i) n += scene->getSlotPiece(i) != nullptr;
        return n;
    }

    GorvanScene* scene = nullptr;
    GorvanMap* board = nullptr;
    int leaves = 0;
};
