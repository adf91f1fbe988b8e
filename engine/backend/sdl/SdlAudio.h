#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/runtime/AudioEngine.h"

struct Mix_Chunk;

namespace qe {

struct MixerLibrary;
class SoundDeviceWatch;

// Sound effects through SDL2_mixer. Files are found through FileUtils. A pitch other than 1
// plays a copy of the chunk resampled once per distinct pitch and kept; gain sets the chunk
// channel's volume, pan its stereo position. With every channel busy the oldest sound gives
// way to the new one. When no audio device opens, or the mixer's library cannot be loaded,
// every call is accepted and nothing plays (playEffect returns 0). A device that failed to
// open is not asked again (SDL's audio layer, left running, would look for devices ten times
// a second): the audio layer closes, and the next sound after the system adds a device (in
// deviceFolder) tries once more.
// Opened later (openNow false), the device and the mixer wait for open(): until then a
// preload is remembered and loads as the device opens, and an effect is dropped.
class SdlAudio : public AudioEngine {
public:
    struct Options {
        std::string deviceFolder = "/dev/snd";
        // The mixer's shared library; "" is its usual name (tests name one that does not exist).
        std::string mixerLibrary;
        // False waits for open(), so a window's first frame does not wait for the sound server.
        bool openNow = true;
    };

    SdlAudio();
    explicit SdlAudio(Options options);
    ~SdlAudio() override;

    // Opens the device unless that was tried already; whether one is open.
    bool open();
    bool hasDevice() const { return _open; }
    // Called once, the first time an open ends without sound, with why ("no sound device",
    // or that the library did not load); at once if that has happened already.
    void setOnSilent(std::function<void(const std::string& why)> onSilent);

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
    // Once a device is open: the watch ends and the preloads kept meanwhile load.
    void opened();
    void reportSilence();
    // After a failed open: opens again when the system has added a device since.
    void reopenIfAdded();
    Mix_Chunk* chunkFor(const std::string& file, float pitch);
    Mix_Chunk* loadChunk(const std::string& file);

    Options _options;
    const MixerLibrary* _mix = nullptr;
    bool _tried = false;
    bool _open = false;
    bool _ownsAudioSubsystem = false;
    bool _ended = false;
    // Why the first open gave no sound; reported once.
    std::string _silence;
    bool _silenceReported = false;
    std::function<void(const std::string&)> _onSilent;
    // Preloads asked for before the device opened (or while none could).
    std::vector<std::string> _pendingPreloads;
    std::unique_ptr<SoundDeviceWatch> _deviceWatch;
    int _nextId = 1;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    // Resampled copies keyed by file and pitch in thousandths.
    std::map<std::pair<std::string, int>, Mix_Chunk*> _pitched;
};

}  // namespace qe
