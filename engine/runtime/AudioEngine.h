#pragma once

#include <memory>
#include <string>

namespace qe {

// What the game asks of sound: short effects by file name and the background music
// switch. Effect ids are positive and name one playing instance; 0 means nothing
// plays. Pitch 1 is the recorded pitch, pan -1..1 left to right, gain 0..1. The
// process-wide engine is the silent null backend until a backend is installed.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void preloadEffect(const std::string& file) = 0;
    virtual int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                           float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // Releases the device and everything loaded; the engine stays usable and silent.
    virtual void end() = 0;

    static AudioEngine& getInstance();
    // Installs the process-wide engine; nullptr puts the null backend back.
    static void setInstance(std::shared_ptr<AudioEngine> engine);
};

}  // namespace qe
