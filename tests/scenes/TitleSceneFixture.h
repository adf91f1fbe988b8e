#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/VLInterface.h"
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
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "host/TestHost.h"
#include "menu/GorvanTitle.h"

// Launches the whole game on the headless backend with a fresh profile and the shipped assets,
// so the title is the first scene; a recording host and audio, virtual time. Taps go to the
// centre of a node, in world points.
class TitleSceneFixture : public ::testing::Test {
protected:
    static constexpr double kStartTime = 1.8e9;

    void SetUp() override {
        char pattern[] = "/tmp/quirnel_title_XXXXXX";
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
    }

    void TearDown() override {
        stop();
        CollectionDB::purgeSharedDB();
        VLInterface::setHostChannel(nullptr);
        qe::AudioEngine::setInstance(nullptr);
        qe::Clock::getInstance().setReal();
        qe::UserDefault::getInstance().close();
        std::filesystem::remove_all(profile_);
    }

    // Launches the game; the title stays for the process unless stop() ends it.
    void start() {
        app_ = std::make_unique<GameApp>(GameApp::Options{1234u, nullptr});
        backend = std::make_unique<qe::HeadlessBackend>(qe::Size(1080, 1920));
        ASSERT_TRUE(backend->launch(*app_));
        backend->frames(1);
        title = GorvanTitle::getInstance();
        ASSERT_NE(title, nullptr);
    }
    // Ends the run as a process end would, keeping the profile.
    void stop() {
        qe::Director* director = qe::Director::getInstance();
        if (director->getEventDispatcher()->isTouchActive()) director->getEventDispatcher()->touchCancelled();
        GorvanTitle::purgeInstance();
        qe::Director::reset();
        qe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qe::TextureCache::getInstance()->removeAllTextures();
        app_.reset();
        backend.reset();
        title = nullptr;
    }

    void seconds(double s) { backend->advance(s); }
    static qe::Vec2 centreOf(const qe::Node* node) {
        const qe::Size size = node->getContentSize();
        return node->convertToWorldSpace(qe::Vec2(size.width / 2, size.height / 2));
    }
    void tap(const qe::Node* node) { tapAt(centreOf(node)); }
    void tapAt(const qe::Vec2& at) {
        backend->touchBegan(at);
        backend->frames(1);
        backend->touchEnded(at);
        backend->frames(1);
    }
    void backKey() {
        qe::EventDispatcher* events = qe::Director::getInstance()->getEventDispatcher();
        events->dispatchKey(qe::KeyCode::Back, true);
        events->dispatchKey(qe::KeyCode::Back, false);
        backend->frames(1);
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
    // The text of the label tagged `tag` under `node`.
    static std::string labelText(const qe::Node* node, int tag) {
        auto* label = node ? dynamic_cast<const qe::Label*>(node->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    static bool hasLabel(const qe::Node* root, const std::string& text) {
        for (const qe::Node* child : root->getChildren()) {
            auto* label = dynamic_cast<const qe::Label*>(child);
            if ((label && label->getString() == text) || hasLabel(child, text)) return true;
        }
        return false;
    }
    // Gives a Blocks mode exactly `stars` stars through its best score.
    static void giveStars(int kind, int type, int stars) {
        if (stars <= 0) return;
        CollectionDB::sharedDB()->setOrmoHighscore(kind, type, CollectionDB::ormoStarSteps(kind, type)[stars - 1]);
    }

    std::unique_ptr<qe::HeadlessBackend> backend;
    std::shared_ptr<TestHost> host;
    std::shared_ptr<qe::RecordingAudio> audio;
    GorvanTitle* title = nullptr;

private:
    std::string profile_;
    std::unique_ptr<GameApp> app_;
};
