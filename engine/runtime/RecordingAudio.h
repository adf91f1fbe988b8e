#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/AudioEngine.h"

namespace qe {

// One call made to a RecordingAudio. `op` is the method name ("playEffect",
// "pauseAllEffects", ...); file, loop, pitch, pan and gain are filled for the
// effect calls and left at their defaults otherwise. `id` is what playEffect returned.
struct AudioCall {
    std::string op;
    std::string file;
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    double time = 0.0;
    int id = 0;
};

// An audio backend for tests and the automation driver: plays nothing and keeps the
// most recent calls in order (a long run keeps only the last history-limit ones),
// stamped by the time source (0 until one is set). Effect ids count up from 1.
class RecordingAudio : public AudioEngine {
public:
    void setTimeSource(std::function<double()> source) { timeSource_ = std::move(source); }
    const std::deque<AudioCall>& calls() const { return calls_; }
    void setHistoryLimit(std::size_t limit);
    // Only the playEffect calls, the sounds actually asked for.
    std::vector<AudioCall> playedEffects() const;
    void clear() { calls_.clear(); }

    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void pauseAllEffects() override { record("pauseAllEffects"); }
    void resumeAllEffects() override { record("resumeAllEffects"); }
    void stopAllEffects() override { record("stopAllEffects"); }
    void pauseBackgroundMusic() override { record("pauseBackgroundMusic"); }
    void resumeBackgroundMusic() override { record("resumeBackgroundMusic"); }
    void end() override { record("end"); }

private:
    // More than any test or scene asks about.
    static constexpr std::size_t kDefaultHistory = 1000;

    AudioCall& record(const char* op);

    std::function<double()> timeSource_;
    std::deque<AudioCall> calls_;
    std::size_t historyLimit_ = kDefaultHistory;
    int nextId_ = 1;
};

}  // namespace qe
