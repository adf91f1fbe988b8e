/*
 * Holds the process-wide engine in a function-local static that starts as the null backend on
 * first use, so getInstance() always has an object to return.
 */
#include "engine/runtime/AudioEngine.h"

#include "engine/backend/null/NullAudio.h"

namespace qe {

namespace {

std::shared_ptr<AudioEngine>& currentEngine() {
    static std::shared_ptr<AudioEngine> engine = std::make_shared<NullAudio>();
    return engine;
}

}  // namespace

AudioEngine& AudioEngine::getInstance() { return *currentEngine(); }

void AudioEngine::setInstance(std::shared_ptr<AudioEngine> engine) {
    currentEngine() = engine ? std::move(engine) : std::make_shared<NullAudio>();
}

}  // namespace qe
