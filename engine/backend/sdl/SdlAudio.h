#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/runtime/AudioEngine.h"

struct Mix_Chunk;

namespace qe {

class SoundDeviceWatch;

// Sound effects through SDL2_mixer. Files are found through FileUtils. A pitch other than 1
// plays a copy of the chunk resampled once per distinct pitch and kept; gain sets the chunk
// channel's volume, pan its stereo position. With every channel busy the oldest sound gives
// way to the new one. When no audio device opens, every call is accepted and nothing plays
// (playEffect returns 0). A device that failed to open is not asked again (SDL's audio
// layer, left running, would look for devices ten times a second): the audio layer closes,
// and the next sound after the system adds a device (in deviceFolder) tries once more.
class SdlAudio : public AudioEngine {
public:
    explicit SdlAudio(std::string deviceFolder = "/dev/snd");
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
    bool openDevice();
    // After a failed open: opens again when the system has added a device since.
    void reopenIfAdded();
    Mix_Chunk* chunkFor(const std::string& file, float pitch);
    Mix_Chunk* loadChunk(const std::string& file);

    bool _open = false;
    bool _ownsAudioSubsystem = false;
    bool _ended = false;
    std::string _deviceFolder;
    std::unique_ptr<SoundDeviceWatch> _deviceWatch;
    int _nextId = 1;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    // Resampled copies keyed by file and pitch in thousandths.
    std::map<std::pair<std::string, int>, Mix_Chunk*> _pitched;
};

}  // namespace qe
