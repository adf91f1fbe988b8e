/*
 * Checks that the global audio engine stays silent until another is installed, and that the
 * recording engine logs what it is asked to do. Tests install a recorder, call it through the
 * global accessor and read the log from their own shared pointer. The installed engine is
 * process-wide state, so each test passes null before it finishes, which brings the silent default
 * back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/AudioEngine.h"
#include "engine/runtime/RecordingAudio.h"

namespace {

TEST(AudioEngine, DefaultsToSilenceAndCanBeSwapped) {
    EXPECT_EQ(qe::AudioEngine::getInstance().playEffect("x.mp3"), 0);

    auto recorder = std::make_shared<qe::RecordingAudio>();
    qe::AudioEngine::setInstance(recorder);
    EXPECT_EQ(&qe::AudioEngine::getInstance(), recorder.get());
    qe::AudioEngine::setInstance(nullptr);
    EXPECT_NE(&qe::AudioEngine::getInstance(), recorder.get());
    // An id of 0 means nothing was played, whereas the recorder hands out ids above 0.
    EXPECT_EQ(qe::AudioEngine::getInstance().playEffect("x.mp3"), 0);
}

TEST(RecordingAudio, RecordsEveryCallWithItsArgumentsAndTime) {
    auto recorder = std::make_shared<qe::RecordingAudio>();
    double now = 1.5;
    // The clock captures now by reference, so assigning 2.25 later stamps the second effect
    // without touching the first.
    recorder->setTimeSource([&now] { return now; });
    qe::AudioEngine::setInstance(recorder);
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();

    audio.preloadEffect("a.mp3");
    int first = audio.playEffect("a.mp3");
    now = 2.25;
    int second = audio.playEffect("b.mp3", false, 0.8f, 0.0f, 0.6f);
    audio.pauseAllEffects();
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.end();
    qe::AudioEngine::setInstance(nullptr);

    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    const auto& calls = recorder->calls();
    ASSERT_EQ(calls.size(), 9u);
    const char* ops[] = {"preloadEffect",        "playEffect",       "playEffect",
                         "pauseAllEffects",      "pauseBackgroundMusic",
                         "resumeBackgroundMusic", "resumeAllEffects", "stopAllEffects", "end"};
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].op, ops[i]) << i;

    // Only the two playEffect calls out of the nine logged are returned, in the order they were
    // made.
    auto played = recorder->playedEffects();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].file, "a.mp3");
    EXPECT_FLOAT_EQ(played[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(played[0].gain, 1.0f);
    EXPECT_DOUBLE_EQ(played[0].time, 1.5);
    EXPECT_EQ(played[0].id, first);
    EXPECT_EQ(played[1].file, "b.mp3");
    EXPECT_FLOAT_EQ(played[1].pitch, 0.8f);
    EXPECT_FLOAT_EQ(played[1].gain, 0.6f);
    EXPECT_DOUBLE_EQ(played[1].time, 2.25);

    recorder->clear();
    EXPECT_TRUE(recorder->calls().empty());
}

}  // namespace
