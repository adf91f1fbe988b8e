#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/runtime/AudioEngine.h"

struct Mix_Chunk;

namespace qe {

// Sound effects through SDL2_mixer. Files are found through FileUtils. A pitch other than 1
// plays a copy of the chunk resampled once per distinct pitch and kept; gain sets the chunk
// channel's volume, pan its stereo position. With every channel busy the oldest sound gives
// way to the new one. When no audio device opens, every call is accepted and nothing plays
// (playEffect returns 0).
class SdlAudio : public AudioEngine {
public:
    SdlAudio();
    ~SdlAudio() override;

    bool hasDevice() const { return _open; }

    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void end() override;

    // Number of distinct (file, pitch) chunks held, for tests.
    size_t cachedChunkCount() const;

private:
    Mix_Chunk* chunkFor(const std::string& file, float pitch);
    Mix_Chunk* loadChunk(const std::string& file);

    bool _open = false;
    bool _ownsAudioSubsystem = false;
    int _nextId = 1;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    // Resampled copies keyed by file and pitch in thousandths.
    std::map<std::pair<std::string, int>, Mix_Chunk*> _pitched;
};

}  // namespace qe
