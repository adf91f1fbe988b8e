#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/VLInterface.h"
#include "blocks/GorvanMap.h"
#include "blocks/GorvanScene.h"
#include "blocks/GorvanSprite.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTileSeq.h"
#include "data/CollectionDB.h"
#include "engine/backend/null/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/event/EventDispatcher.h"
#include "engine/runtime/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/RecordingAudio.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "host/TestHost.h"

// Runs the real Blocks scene on the headless backend: a fresh profile, the shipped assets,
// a recording host and audio, virtual time, and a fixed seed for the pieces.
class BlocksSceneFixture : public ::testing::Test {
protected:
    static constexpr double kStartTime = 1.8e9;
    static constexpr unsigned kSeed = 1234;

    void SetUp() override {
        char pattern[] = "/tmp/quirnel_scene_XXXXXX";
        profile_ = mkdtemp(pattern);
        qe::UserDefault::getInstance().open(profile_);
        qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
        host = std::make_shared<TestHost>();
        VLInterface::setHostChannel(host);
        VLInterface::setCanShowAds(true);
        audio = std::make_shared<qe::RecordingAudio>();
        qe::AudioEngine::setInstance(audio);
        qe::Clock::getInstance().setVirtual(kStartTime);
        CollectionDB::purgeSharedDB();
        GorvanScene::setLeaveHandler([this] { ++leaves; });
    }

    void TearDown() override {
        GorvanScene::setLeaveHandler(nullptr);
        qe::Director* director = qe::Director::getInstance();
        if (director->getEventDispatcher()->isTouchActive()) director->getEventDispatcher()->touchCancelled();
        qe::Director::reset();
        // Every launch loads the sheets again; start each test with empty caches.
        qe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qe::TextureCache::getInstance()->removeAllTextures();
        app_.reset();
        CollectionDB::purgeSharedDB();
        VLInterface::setHostChannel(nullptr);
        qe::AudioEngine::setInstance(nullptr);
        qe::Clock::getInstance().setReal();
        qe::UserDefault::getInstance().close();
        std::filesystem::remove_all(profile_);
    }

    // Starts the game straight into a Blocks mode and waits until the first offer is made.
    void start(char kind, int type, double settleSeconds = 1.2) {
        GameApp::Options options;
        options.seed = kSeed;
        options.firstScene = [kind, type](bool) { return GorvanScene::createSceneForMode(kind, type); };
        app_ = std::make_unique<GameApp>(options);
        ASSERT_TRUE(backend.launch(*app_));
        backend.frames(1);
        qe::Scene* running = qe::Director::getInstance()->getRunningScene();
        ASSERT_NE(running, nullptr);
        for (qe::Node* child : running->getChildren())
            if (auto* layer = dynamic_cast<GorvanScene*>(child)) scene = layer;
        ASSERT_NE(scene, nullptr);
        board = scene->getBoard();
        backend.advance(settleSeconds);
    }

    void seconds(double s) { backend.advance(s); }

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
    static void visit(qe::Node* root, const std::function<void(qe::Node*)>& f) {
        for (qe::Node* child : root->getChildren()) {
            f(child);
            visit(child, f);
        }
    }
    int countFrames(const std::string& frame) const {
        int n = 0;
        visit(scene, [&](qe::Node* node) {
            if (auto* s = dynamic_cast<qe::Sprite*>(node); s && GorvanSprite::frameNameOf(s) == frame) ++n;
        });
        return n;
    }
protected:
    bool hasLabel(qe::Node* root, const std::string& text) const {
        bool found = false;
        visit(root, [&](qe::Node* node) {
            if (auto* l = dynamic_cast<qe::Label*>(node); l && l->getString() == text) found = true;
        });
        return found;
    }
    int effectCount(const std::string& file) const {
        int n = 0;
        for (const qe::AudioCall& call : audio->playedEffects()) n += call.file == file;
        return n;
    }
    int hostCalls(const std::string& method) const {
        int n = 0;
        for (const HostCall& call : host->calls()) n += call.method == method;
        return n;
    }
    int offeredCount() const {
        int n = 0;
        for (int i = 0; i < GorvanScene::kSlotCount; ++i) n += scene->getSlotPiece(i) != nullptr;
        return n;
    }

    qe::HeadlessBackend backend{qe::Size(1080, 1920)};
    std::shared_ptr<TestHost> host;
    std::shared_ptr<qe::RecordingAudio> audio;
    GorvanScene* scene = nullptr;
    GorvanMap* board = nullptr;
    int leaves = 0;

private:
    std::string profile_;
    std::unique_ptr<GameApp> app_;
};
