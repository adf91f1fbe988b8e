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
#include "blocks/GorvanSprite.h"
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
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "host/TestHost.h"
#include "slide/DragDragMap.h"
#include "slide/DragDragScene.h"
#include "slide/DragDragTileData.h"

// Runs the real Block Slide screen on the headless backend: a fresh profile (tutorial done
// unless a test says otherwise), the shipped assets, a recording host and audio, virtual
// time and a fixed seed.
class SlideSceneFixture : public ::testing::Test {
protected:
    static constexpr double kStartTime = 1.8e9;
    static constexpr unsigned kSeed = 4321;
    static constexpr const char* kTutorialKey = "c.qv.slide.tut.s";

    void SetUp() override {
        char pattern[] = "/tmp/quirnel_slide_XXXXXX";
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
        DragDragScene::setLeaveHandler([this] { ++leaves; });
    }

    void TearDown() override {
        DragDragScene::setLeaveHandler(nullptr);
        qe::Director* director = qe::Director::getInstance();
        if (director->getEventDispatcher()->isTouchActive()) director->getEventDispatcher()->touchCancelled();
        qe::Director::reset();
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

    // Opens Block Slide as the title does, without the slide-in, and lets the first rows settle.
    void start(int tutorialState = 3) {
        if (tutorialState != 0) qe::UserDefault::getInstance().setIntegerForKey(kTutorialKey, tutorialState);
        GameApp::Options options;
        options.seed = kSeed;
        options.firstScene = [](bool) { return DragDragScene::createScene(); };
        app_ = std::make_unique<GameApp>(options);
        ASSERT_TRUE(backend.launch(*app_));
        backend.frames(1);
        qe::Scene* running = qe::Director::getInstance()->getRunningScene();
        ASSERT_NE(running, nullptr);
        for (qe::Node* child : running->getChildren())
            if (auto* layer = dynamic_cast<DragDragScene*>(child)) scene = layer;
        ASSERT_NE(scene, nullptr);
        board = scene->getBoard();
        seconds(2);
        scene->loadMap(false);
        seconds(1);
    }

    void seconds(double s) { backend.advance(s); }

    // An empty, quiet, idle board outside the start phase, ready for hand-placed blocks.
    void emptyBoard() {
        ASSERT_FALSE(board->isBusy());
        board->removeAllBlocks();
        seconds(0.5);
    }
    struct Block {
        int width, column, row, type = 0;
    };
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
    void settle(double max = 20) {
        for (double t = 0; t < max && board->isBusy(); t += 0.1) seconds(0.1);
    }

    static void visit(qe::Node* root, const std::function<void(qe::Node*)>& f) {
        for (qe::Node* child : root->getChildren()) {
            f(child);
            visit(child, f);
        }
    }
    bool hasLabel(qe::Node* root, const std::string& text) const {
        bool found = false;
        visit(root, [&](qe::Node* node) {
            if (auto* l = dynamic_cast<qe::Label*>(node); l && l->getString() == text) found = true;
        });
        return found;
    }
    int hostCalls(const std::string& method) const {
        int n = 0;
        for (const HostCall& call : host->calls()) n += call.method == method;
        return n;
    }
    int effectCount(const std::string& file) const {
        int n = 0;
        for (const qe::AudioCall& call : audio->playedEffects()) n += call.file == file;
        return n;
    }

    qe::HeadlessBackend backend{qe::Size(1080, 1920)};
    std::shared_ptr<TestHost> host;
    std::shared_ptr<qe::RecordingAudio> audio;
    DragDragScene* scene = nullptr;
    DragDragMap* board = nullptr;
    int leaves = 0;

private:
    std::string profile_;
    std::unique_ptr<GameApp> app_;
};
