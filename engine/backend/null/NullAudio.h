#pragma once

#include <string>

#include "engine/runtime/AudioEngine.h"

namespace qe {

// The headless audio backend: accepts every call and plays nothing. playEffect
// returns 0, the id of no sound.
class NullAudio : public AudioEngine {
public:
    void preloadEffect(const std::string&) override {}
    int playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    void end() override {}
};

}  // namespace qe
