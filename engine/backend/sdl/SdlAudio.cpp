#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/backend/sdl/SoundDeviceWatch.h"
#include "engine/runtime/FileUtils.h"

namespace qe {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kMixChannels = 16;
// Pitches are cached in thousandths: closer ones share a chunk.
constexpr float kPitchSteps = 1000.0f;
constexpr float kMinPitch = 0.25f, kMaxPitch = 4.0f;

// A chunk whose sample buffer Mix_FreeChunk frees with SDL_free.
Mix_Chunk* makeChunk(Uint8* samples, Uint32 bytes) {
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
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
    if (inFrames < 2) return nullptr;
    const size_t outFrames = std::max<size_t>(1, size_t(double(inFrames - 1) / pitch));
    auto* out = static_cast<Sint16*>(SDL_malloc(outFrames * frameBytes));
    if (!out) return nullptr;
    const auto* in = reinterpret_cast<const Sint16*>(source.abuf);
    for (size_t i = 0; i < outFrames; ++i) {
        const double pos = double(i) * pitch;
        const size_t i0 = std::min(size_t(pos), inFrames - 2);
        const double t = std::min(1.0, pos - double(i0));
        for (int c = 0; c < channels; ++c) {
            const double a = in[i0 * channels + c], b = in[(i0 + 1) * channels + c];
            out[i * channels + c] = Sint16(std::lround(a + (b - a) * t));
        }
    }
    return makeChunk(reinterpret_cast<Uint8*>(out), Uint32(outFrames * frameBytes));
}

}  // namespace

SdlAudio::SdlAudio(std::string deviceFolder) : _deviceFolder(std::move(deviceFolder)) {
    // The watch starts first, so a device added while the first open fails is not missed.
    _deviceWatch = std::make_unique<SoundDeviceWatch>(_deviceFolder);
    if (openDevice()) _deviceWatch.reset();
}

SdlAudio::~SdlAudio() { end(); }

bool SdlAudio::openDevice() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (!SoundDeviceWatch::outputMayExist([](const char* name) { return SDL_getenv(name); }, _deviceFolder))
            return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        _ownsAudioSubsystem = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames) == 0) {
        _open = true;
        Mix_AllocateChannels(kMixChannels);
        return true;
    }
    Mix_Quit();
    if (_ownsAudioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _ownsAudioSubsystem = false;
    }
    return false;
}

void SdlAudio::reopenIfAdded() {
    if (_open || _ended || !_deviceWatch || !_deviceWatch->takeChange()) return;
    if (openDevice()) _deviceWatch.reset();
}

Mix_Chunk* SdlAudio::loadChunk(const std::string& file) {
    auto found = _chunks.find(file);
    if (found != _chunks.end()) return found->second;
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    // A file that cannot be loaded stays remembered as silent, so it is not retried per play.
    _chunks[file] = chunk;
    return chunk;
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& file, float pitch) {
    Mix_Chunk* chunk = loadChunk(file);
    if (!chunk) return nullptr;
    const int key = int(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * kPitchSteps));
    if (key == int(kPitchSteps)) return chunk;
    const auto id = std::make_pair(file, key);
    auto found = _pitched.find(id);
    if (found != _pitched.end()) return found->second;

    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_Chunk* pitched = nullptr;
    if (Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_S16SYS)
        pitched = resampleS16(*chunk, channels, float(key) / kPitchSteps);
    // Without a copy at that pitch the sound still plays, at its own pitch.
    _pitched[id] = pitched ? pitched : nullptr;
    return pitched ? pitched : chunk;
}

size_t SdlAudio::cachedChunkCount() const {
    size_t count = 0;
    for (const auto& [name, chunk] : _chunks) count += chunk != nullptr;
    for (const auto& [id, chunk] : _pitched) count += chunk != nullptr;
    return count;
}

void SdlAudio::preloadEffect(const std::string& file) {
    reopenIfAdded();
    if (_open) loadChunk(file);
}

int SdlAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    reopenIfAdded();
    if (!_open) return 0;
    Mix_Chunk* chunk = chunkFor(file, pitch);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: the newest sound matters more than the oldest one.
        const int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) channel = Mix_PlayChannel(oldest, chunk, loop ? -1 : 0);
    }
    if (channel < 0) return 0;
    Mix_Volume(channel, int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto left = Uint8(std::lround(255 * std::min(1.0f, 1.0f - p)));
    const auto right = Uint8(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    return _nextId++;
}

void SdlAudio::pauseAllEffects() {
    if (_open) Mix_Pause(-1);
}

void SdlAudio::resumeAllEffects() {
    if (_open) Mix_Resume(-1);
}

void SdlAudio::stopAllEffects() {
    if (_open) Mix_HaltChannel(-1);
}

void SdlAudio::pauseBackgroundMusic() {
    if (_open) Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    if (_open) Mix_ResumeMusic();
}

void SdlAudio::end() {
    _ended = true;
    _deviceWatch.reset();
    if (_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [id, chunk] : _pitched)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [name, chunk] : _chunks)
        if (chunk) Mix_FreeChunk(chunk);
    _pitched.clear();
    _chunks.clear();
    if (_open) {
        Mix_CloseAudio();
        Mix_Quit();
        _open = false;
    }
    if (_ownsAudioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _ownsAudioSubsystem = false;
    }
}

}  // namespace qe
