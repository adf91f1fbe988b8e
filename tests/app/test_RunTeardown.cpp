/*
 * Launches the game headless, runs some frames and then ends it in two stages, checking after each
 * what the process-wide singletons still hold. endGameRun has to be checked before endGameProcess,
 * since the second stage also clears what the first must keep.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/NativeEntry.h"
#include "app/RunTeardown.h"
#include "app/VLInterface.h"
#include "engine/backend/null/HeadlessBackend.h"
#include "engine/runtime/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/RecordingAudio.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/SpriteFrameCache.h"
#include "host/TestHost.h"

namespace fs = std::filesystem;

// A run ended inside the process leaves nothing that the next run could find; the end of the
// process lets go of the host, the audio and the profile as well.
TEST(RunTeardown, EndingARunKeepsTheProfileAndHostAndEndingTheProcessLetsGoOfThem) {
    const fs::path profile = fs::temp_directory_path() / ("quirnel-teardown-" + std::to_string(::getpid()));
    fs::remove_all(profile);
    qe::UserDefault::getInstance().open(profile.string());
    qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
    VLInterface::setHostChannel(std::make_shared<TestHost>());
    qe::AudioEngine::setInstance(std::make_shared<qe::RecordingAudio>());

    qe::HeadlessBackend backend;
    // The fixed seed makes the run repeatable, and the null function leaves the choice of the
    // first scene to the app.
    ASSERT_TRUE(backend.launch(quirnelNativeEntry(GameApp::Options{1, nullptr})));
    backend.frames(30);
    ASSERT_NE(qe::Director::getInstance()->getRunningScene(), nullptr);
    // Scene and sheet are checked while the game runs; otherwise the null results after the
    // teardown would prove nothing.
    ASSERT_NE(qe::SpriteFrameCache::getInstance()->getSpriteFrameByName("topBar.png"), nullptr);

    endGameRun();
    EXPECT_EQ(quirnelApp(), nullptr);
    EXPECT_EQ(qe::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(qe::SpriteFrameCache::getInstance()->getSpriteFrameByName("topBar.png"), nullptr);
    EXPECT_TRUE(qe::UserDefault::getInstance().isOpen());
    EXPECT_NE(VLInterface::getHostChannel(), nullptr);

    endGameProcess();
    EXPECT_FALSE(qe::UserDefault::getInstance().isOpen());
    EXPECT_EQ(VLInterface::getHostChannel(), nullptr);
    // Deleted only now, after the profile has been closed.
    fs::remove_all(profile);
}
