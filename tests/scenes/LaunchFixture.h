/*
 * Sets up the process-wide services a full game launch needs, starts the game on a headless
 * backend and offers helpers to drive and inspect it. SetUp must run before launch(), which builds
 * the app around a scene factory chosen by the test. After that a test advances virtual time,
 * sends keys or touches, and searches the running scene's tree or the recorded host and audio
 * calls. endRun() drops the app but keeps the profile, so a test can launch again on the same
 * saved data. TearDown ends the run and the process state, then deletes the profile.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/RunTeardown.h"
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
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "host/TestHost.h"
#include "menu/GorvanTitle.h"

// Launches the real game on the headless backend with a chosen first scene: a fresh profile,
// the shipped assets, a recording host and audio, and virtual time. The title is purged after
// each test so that every test builds its own.
class LaunchFixture : public ::testing::Test {
protected:
    // A fixed start time and seed let results that depend on the clock or on chance repeat from
    // run to run.
    static constexpr double kStartTime = 1.8e9;
    static constexpr unsigned kLaunchSeed = 1234;

    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/quirnel_launch_XXXXXX";
        profile_ = mkdtemp(pattern);
        qe::UserDefault::getInstance().open(profile_);
        qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
        host = std::make_shared<TestHost>();
        VLInterface::setHostChannel(host);
        VLInterface::setCanShowAds(true);
        audio = std::make_shared<qe::RecordingAudio>();
        qe::AudioEngine::setInstance(audio);
        qe::Clock::getInstance().setVirtual(kStartTime);
        // Drops a collection database left by an earlier test, which would not match the new,
        // empty profile.
        CollectionDB::purgeSharedDB();
    }

    void TearDown() override {
        endRun();
        endGameProcess();
        qe::Clock::getInstance().setReal();
        // The directory goes last, once the app that uses it is gone.
        std::filesystem::remove_all(profile_);
    }

    // Ends the run as the process's end would, keeping the profile: the next launch is a new start.
    void endRun() {
        qe::Director* director = qe::Director::getInstance();
        // A touch still down is cancelled while the app and its scene are there to receive it.
        if (director->getEventDispatcher()->isTouchActive()) director->getEventDispatcher()->touchCancelled();
        app_.reset();
        // Every launch loads the sheets again; start each run with empty caches.
        endGameRun();
    }

    // Call endRun() before a second launch: the new app is constructed before the assignment
    // destroys the old one, so the two would overlap. The ASSERT leaves only this function, so a
    // caller that must stop on failure wraps the call in ASSERT_NO_FATAL_FAILURE.
    void launch(std::function<qe::Scene*()> firstScene, unsigned seed = kLaunchSeed) {
        GameApp::Options options;
        options.seed = seed;
        // The option passes a bool that is ignored here, so the test's scene comes first whatever
        // its value.
        options.firstScene = [firstScene = std::move(firstScene)](bool) { return firstScene(); };
        app_ = std::make_unique<GameApp>(options);
        ASSERT_TRUE(backend.launch(*app_));
    }

    void seconds(double s) { backend.advance(s); }
    // A key pressed and let go, then a frame.
    void press(qe::KeyCode key, bool shift = false) {
        // Both the press and the release arrive before the frame runs, so code that polls for a
        // held key in its update would not see one.
        qe::EventDispatcher* events = qe::Director::getInstance()->getEventDispatcher();
        events->dispatchKey(key, true, shift);
        events->dispatchKey(key, false, shift);
        backend.frames(1);
    }

    qe::Scene* running() const { return qe::Director::getInstance()->getRunningScene(); }
    // The running scene's layer of type T, or nullptr.
    template <class T>
    T* runningLayer() const {
        // Looks only at direct children of the scene and returns the first match; a layer nested
        // deeper is not found.
        if (!running()) return nullptr;
        for (qe::Node* child : running()->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }

    // Hands over each child before that child's own descendants. The root itself is not visited.
    static void visit(qe::Node* root, const std::function<void(qe::Node*)>& f) {
        for (qe::Node* child : root->getChildren()) {
            f(child);
            visit(child, f);
        }
    }
    static qe::Label* findLabel(qe::Node* root, const std::string& text) {
        qe::Label* found = nullptr;
        visit(root, [&](qe::Node* node) {
            // The text must match exactly. The walk has no early exit, so the check on found is
            // what keeps the first match when several labels share a text.
            if (auto* l = dynamic_cast<qe::Label*>(node); l && !found && l->getString() == text) found = l;
        });
        return found;
    }
    static bool hasLabel(qe::Node* root, const std::string& text) { return findLabel(root, text) != nullptr; }
    static int countFrames(qe::Node* root, const std::string& frame) {
        int n = 0;
        visit(root, [&](qe::Node* node) {
            // Hidden sprites count too, since visibility is not looked at.
            if (auto* s = dynamic_cast<qe::Sprite*>(node); s && s->getSpriteFrameName() == frame) ++n;
        });
        return n;
    }
    // Takes the middle in the node's own coordinates and converts it, so the point allows for
    // where its parents stand, as a touch needs.
    static qe::Vec2 worldCentre(const qe::Node* node) {
        const qe::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    int hostCalls(const std::string& method) const {
        int n = 0;
        // Adds each comparison as 0 or 1 over all the calls the host holds. To count the calls one
        // step makes, compare the totals before and after it.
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

private:
    // Outlives each run within a test, so a launch after endRun() finds what the previous one
    // saved.
    std::string profile_;
    // Declared after the backend, so it is destroyed first if it still exists when the fixture
    // goes.
    std::unique_ptr<GameApp> app_;
};
