/*
 * Plays sound effects through a mixer library loaded at run time, keeping loaded files and their
 * resampled copies in two maps until end(). open() tries the device once: success loads the
 * preloads kept so far, failure reports the reason and leaves the device watch running. The next
 * preload or play then asks that watch, through reopenIfAdded(), whether another try is
 * worthwhile. After end() no device is opened again.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/backend/sdl/MixerLibrary.h"
#include "engine/backend/sdl/SoundDeviceWatch.h"
#include "engine/runtime/FileUtils.h"

namespace qe {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
// At 44100 Hz, 1024 frames are about 23 ms of sound.
constexpr int kBufferFrames = 1024;
constexpr int kMixChannels = 16;
// Pitches are cached in thousandths: closer ones share a chunk.
constexpr float kPitchSteps = 1000.0f;
// Two octaves either way; the lower bound also limits a resampled copy to about four times the
// length of its source.
constexpr float kMinPitch = 0.25f, kMaxPitch = 4.0f;

// A chunk whose sample buffer Mix_FreeChunk frees with SDL_free.
Mix_Chunk* makeChunk(Uint8* samples, Uint32 bytes) {
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
        // The samples belong to this function from the call on, so the caller has nothing to free
        // when it gets null.
        SDL_free(samples);
        return nullptr;
    }
    chunk->allocated = 1;
    chunk->abuf = samples;
    chunk->alen = bytes;
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

// Linear-interpolation resample of signed 16-bit interleaved frames: pitch 2 plays twice as
// fast and an octave up, as a turntable would.
Mix_Chunk* resampleS16(const Mix_Chunk& source, int channels, float pitch) {
    const size_t frameBytes = sizeof(Sint16) * size_t(channels);
    const size_t inFrames = source.alen / frameBytes;
    // Each output frame mixes two neighbouring input frames, and inFrames - 2 below would wrap
    // around with fewer than two.
    if (inFrames < 2) return nullptr;
    // Stops short of the last input frame so that a right-hand neighbour exists: 1000 frames at
    // pitch 2 give 499, the last one read at position 996.
    const size_t outFrames = std::max<size_t>(1, size_t(double(inFrames - 1) / pitch));
    auto* out = static_cast<Sint16*>(SDL_malloc(outFrames * frameBytes));
    if (!out) return nullptr;
    const auto* in = reinterpret_cast<const Sint16*>(source.abuf);
    for (size_t i = 0; i < outFrames; ++i) {
        const double pos = double(i) * pitch;
        const size_t i0 = std::min(size_t(pos), inFrames - 2);
        // How far pos lies between the two frames: at pitch 1.5, output frame 3 sits at 4.5, so i0
        // is 4 and t is 0.5, and samples 100 and 300 give 200.
        const double t = std::min(1.0, pos - double(i0));
        for (int c = 0; c < channels; ++c) {
            const double a = in[i0 * channels + c], b = in[(i0 + 1) * channels + c];
            out[i * channels + c] = Sint16(std::lround(a + (b - a) * t));
        }
    }
    return makeChunk(reinterpret_cast<Uint8*>(out), Uint32(outFrames * frameBytes));
}

}  // namespace

SdlAudio::SdlAudio() : SdlAudio(Options()) {}

SdlAudio::SdlAudio(Options options) : _options(std::move(options)) {
    if (_options.mixerLibrary.empty()) _options.mixerLibrary = MixerLibrary::kSoname;
    // The watch starts first, so a device added while the first open fails is not missed.
    _deviceWatch = std::make_unique<SoundDeviceWatch>(_options.deviceFolder);
    if (_options.openNow) open();
}

SdlAudio::~SdlAudio() { end(); }

bool SdlAudio::open() {
    if (_tried || _ended) return _open;
    // Set before the outcome is known, so a failed open is not repeated from here; later tries
    // come through reopenIfAdded, which calls openDevice directly.
    _tried = true;
    if (openDevice())
        opened();
    else
        reportSilence();
    return _open;
}

void SdlAudio::opened() {
    _deviceWatch.reset();
    // loadChunk uses _mix, so the kept preloads have to wait until openDevice has succeeded.
    for (const std::string& file : _pendingPreloads) loadChunk(file);
    _pendingPreloads.clear();
}

void SdlAudio::setOnSilent(std::function<void(const std::string&)> onSilent) {
    _onSilent = std::move(onSilent);
    // Covers an open that failed in the constructor, before a callback could be set.
    reportSilence();
}

void SdlAudio::reportSilence() {
    // Without a callback the reason stays unreported, so one set later still hears it.
    if (_silence.empty() || _silenceReported || !_onSilent) return;
    _silenceReported = true;
    _onSilent(_silence);
}

bool SdlAudio::openDevice() {
    // Only the first reason is kept: it is the one the player is told.
    const auto silent = [this](std::string why) {
        if (_silence.empty()) _silence = std::move(why);
        return false;
    };
    // When the audio subsystem already runs, the device folder is not consulted, and the subsystem
    // is not closed here or in end().
    const bool audioRuns = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (!audioRuns &&
        !SoundDeviceWatch::outputMayExist([](const char* name) { return SDL_getenv(name); }, _options.deviceFolder))
        return silent("no sound device");
    // The mixer loads only now that a device may open: a launch with no sound never pays for it.
    if (!_mix) _mix = MixerLibrary::load(_options.mixerLibrary);
    if (!_mix) return silent("no sound library (" + _options.mixerLibrary + ")");
    if (!audioRuns) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent("no sound device");
        _ownsAudioSubsystem = true;
    }
    _mix->Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (_mix->OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames) == 0) {
        _open = true;
        _mix->AllocateChannels(kMixChannels);
        return true;
    }
    // Undoes the steps in reverse order. _mix keeps its pointer, so a later try does not load the
    // library again.
    _mix->Quit();
    if (_ownsAudioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _ownsAudioSubsystem = false;
    }
    return silent("no sound device");
}

void SdlAudio::reopenIfAdded() {
    // While _tried is false the owner has yet to call open(), and an early preload or effect must
    // not open the device ahead of it.
    if (!_tried || _open || _ended || !_deviceWatch || !_deviceWatch->takeChange()) return;
    // A try that fails here keeps the watch, so another added device gets its chance.
    if (openDevice()) opened();
}

Mix_Chunk* SdlAudio::loadChunk(const std::string& file) {
    auto found = _chunks.find(file);
    if (found != _chunks.end()) return found->second;
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    Mix_Chunk* chunk = path.empty() ? nullptr : _mix->LoadWAV(path.c_str());
    // A file that cannot be loaded stays remembered as silent, so it is not retried per play.
    _chunks[file] = chunk;
    return chunk;
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& file, float pitch) {
    Mix_Chunk* chunk = loadChunk(file);
    if (!chunk) return nullptr;
    // The rounded key decides which copy is shared: 1.2344 becomes 1234, 5 is clamped to 4000, and
    // 1.0004 becomes 1000, which is the original chunk.
    const int key = int(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * kPitchSteps));
    if (key == int(kPitchSteps)) return chunk;
    const auto id = std::make_pair(file, key);
    auto found = _pitched.find(id);
    if (found != _pitched.end()) return found->second;

    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_Chunk* pitched = nullptr;
    // The mixer converts files to the device's format as it loads them, so the device's format and
    // channel count describe the chunk too. The resampler reads signed 16-bit samples and can take
    // no other format.
    if (_mix->QuerySpec(&frequency, &format, &channels) && format == AUDIO_S16SYS)
        pitched = resampleS16(*chunk, channels, float(key) / kPitchSteps);
    // Without a copy at that pitch the sound still plays, at its own pitch.
    _pitched[id] = pitched ? pitched : nullptr;
    return pitched ? pitched : chunk;
}

size_t SdlAudio::cachedChunkCount() const {
    size_t count = 0;
    // Null marks a file that did not load, so it adds nothing to the count.
    for (const auto& [name, chunk] : _chunks) count += chunk != nullptr;
    for (const auto& [id, chunk] : _pitched) count += chunk != nullptr;
    return count;
}

void SdlAudio::preloadEffect(const std::string& file) {
    // Comes first, so that a device found now loads this file at once instead of queueing it.
    reopenIfAdded();
    if (_open)
        loadChunk(file);
    else if (!_ended && std::find(_pendingPreloads.begin(), _pendingPreloads.end(), file) == _pendingPreloads.end())
        _pendingPreloads.push_back(file);
}

int SdlAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    reopenIfAdded();
    if (!_open) return 0;
    Mix_Chunk* chunk = chunkFor(file, pitch);
    if (!chunk) return 0;
    // Channel -1 means any free one; a loop count of -1 repeats until halted, 0 plays once.
    int channel = _mix->PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: the newest sound matters more than the oldest one.
        const int oldest = _mix->GroupOldest(-1);
        if (oldest >= 0) channel = _mix->PlayChannel(oldest, chunk, loop ? -1 : 0);
    }
    if (channel < 0) return 0;
    // A channel keeps its volume from the sound before, so it is set for every play; gain 0.5
    // gives 64 of 128.
    _mix->Volume(channel, int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // The side panned towards stays full while the other fades: pan 0.5 gives left 128 and right
    // 255, pan -1 gives 255 and 0.
    const auto left = Uint8(std::lround(255 * std::min(1.0f, 1.0f - p)));
    const auto right = Uint8(std::lround(255 * std::min(1.0f, 1.0f + p)));
    _mix->SetPanning(channel, left, right);
    // Counts plays and is not a channel number; it starts at 1 because 0 means nothing played.
    return _nextId++;
}

void SdlAudio::pauseAllEffects() {
    if (_open) _mix->Pause(-1);
}

void SdlAudio::resumeAllEffects() {
    if (_open) _mix->Resume(-1);
}

void SdlAudio::stopAllEffects() {
    if (_open) _mix->HaltChannel(-1);
}

void SdlAudio::pauseBackgroundMusic() {
    if (_open) _mix->PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    if (_open) _mix->ResumeMusic();
}

void SdlAudio::end() {
    _ended = true;
    _deviceWatch.reset();
    _pendingPreloads.clear();
    // Playback halts before the chunks are freed, since a playing channel still reads its samples,
    // and the chunks go before the mixer closes. The destructor may run all this a second time:
    // empty maps and cleared flags leave it nothing to do.
    if (_open) {
        _mix->HaltChannel(-1);
        _mix->HaltMusic();
    }
    // This map holds resampled copies but not the originals, so no chunk is freed twice.
    for (auto& [id, chunk] : _pitched)
        if (chunk) _mix->FreeChunk(chunk);
    for (auto& [name, chunk] : _chunks)
        if (chunk) _mix->FreeChunk(chunk);
    _pitched.clear();
    _chunks.clear();
    if (_open) {
        _mix->CloseAudio();
        _mix->Quit();
        _open = false;
    }
    if (_ownsAudioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _ownsAudioSubsystem = false;
    }
}

}  // namespace qe
