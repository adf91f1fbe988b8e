#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SoundDeviceWatch.h"
#include "engine/runtime/FileUtils.h"

namespace qe {
namespace {

namespace fs = std::filesystem;

// Writes a mono 16-bit 22050 Hz sine as a WAV file.
void writeTone(const fs::path& file, int frames) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) samples[size_t(i)] = int16_t(8000 * std::sin(i * 0.05));
    const uint32_t dataBytes = uint32_t(samples.size() * 2), rate = 22050, byteRate = rate * 2;
    const uint16_t pcm = 1, mono = 1, blockAlign = 2, bits = 16;
    const uint32_t fmtBytes = 16, riffBytes = 36 + dataBytes;
    std::ofstream out(file, std::ios::binary);
    auto put = [&out](const void* p, size_t n) { out.write(static_cast<const char*>(p), std::streamsize(n)); };
    put("RIFF", 4); put(&riffBytes, 4); put("WAVE", 4);
    put("fmt ", 4); put(&fmtBytes, 4); put(&pcm, 2); put(&mono, 2); put(&rate, 4); put(&byteRate, 4);
    put(&blockAlign, 2); put(&bits, 2);
    put("data", 4); put(&dataBytes, 4); put(samples.data(), dataBytes);
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qe_sdl_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        writeTone(dir / "tone.wav", 4000);
        FileUtils::getInstance().setAssetRoot(dir.string());
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        fs::remove_all(dir);
    }
    fs::path dir;
};

// The dummy driver is a real device as far as the mixer knows, so chunks load and play.
TEST_F(SdlAudioTest, PitchedCopiesAreMadeOncePerDistinctPitch) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio;
    ASSERT_TRUE(audio.hasDevice()) << SDL_GetError();
    audio.preloadEffect("tone.wav");
    EXPECT_EQ(audio.cachedChunkCount(), 1u);
    const int first = audio.playEffect("tone.wav", false, 1.0f, 0.0f, 0.5f);
    EXPECT_GT(first, 0);
    EXPECT_NE(audio.playEffect("tone.wav", false, 1.5f, -1.0f, 1.0f), first);
    audio.playEffect("tone.wav", false, 1.5f, 1.0f, 1.0f);
    audio.playEffect("tone.wav", false, 0.5f);
    EXPECT_EQ(audio.cachedChunkCount(), 3u) << "the plain chunk and one copy per pitch (1.5, 0.5)";
    EXPECT_EQ(audio.playEffect("missing.wav"), 0);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.end();
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(audio.playEffect("tone.wav"), 0) << "silent after end";
}

// The game's own effects are MP3 files: each decodes and plays, also resampled.
TEST_F(SdlAudioTest, ShippedEffectsPlay) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
    SdlAudio audio;
    ASSERT_TRUE(audio.hasDevice()) << SDL_GetError();
    int files = 0;
    for (const auto& entry : fs::directory_iterator(QUIRNEL_TEST_ASSETS)) {
        if (entry.path().extension() != ".mp3") continue;
        ++files;
        const std::string name = entry.path().filename().string();
        EXPECT_GT(audio.playEffect(name), 0) << name;
        EXPECT_GT(audio.playEffect(name, false, 1.25f), 0) << name;
    }
    EXPECT_GT(files, 0);
    EXPECT_EQ(audio.cachedChunkCount(), size_t(files) * 2);
}

TEST_F(SdlAudioTest, NoDeviceIsSilenceNotFailure) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudio audio;
    EXPECT_FALSE(audio.hasDevice());
    audio.preloadEffect("tone.wav");
    EXPECT_EQ(audio.playEffect("tone.wav", true, 2.0f), 0);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.end();
    EXPECT_EQ(audio.cachedChunkCount(), 0u);
}

// The disk driver opens a file as its device: in a folder not yet made, the open fails, as a
// missing sound card's does, until the folder exists.
TEST_F(SdlAudioTest, AFailedOpenStopsProbingUntilTheSystemAddsADevice) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    const fs::path card = dir / "card", devices = dir / "devices";
    setenv("SDL_DISKAUDIOFILE", (card / "out.raw").c_str(), 1);
    fs::create_directories(devices);
    SdlAudio::Options options;
    options.deviceFolder = devices.string();
    SdlAudio audio(options);
    ASSERT_FALSE(audio.hasDevice());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio layer, left running, keeps looking for devices";

    fs::create_directories(card);
    EXPECT_EQ(audio.playEffect("tone.wav"), 0) << "no notice from the system: no new look";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    std::ofstream(devices / "pcmC0D0p").put('\n');
    EXPECT_GT(audio.playEffect("tone.wav"), 0) << "a device was added: the next sound opens it";
    EXPECT_TRUE(audio.hasDevice());
    audio.end();
}

// Opened later, as a window does after its first frame: nothing of the sound layer runs
// before; a preload asked for meanwhile loads as the device opens, an effect asked for is dropped.
TEST_F(SdlAudioTest, ALaterOpenKeepsThePreloadsAskedBefore) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio::Options options;
    options.openNow = false;
    SdlAudio audio(options);
    audio.preloadEffect("tone.wav");
    EXPECT_EQ(audio.playEffect("tone.wav"), 0) << "no device yet: the effect is dropped";
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device waits for open()";
    EXPECT_EQ(audio.cachedChunkCount(), 0u);

    ASSERT_TRUE(audio.open()) << SDL_GetError();
    EXPECT_EQ(audio.cachedChunkCount(), 1u) << "the preload asked for before the open";
    EXPECT_GT(audio.playEffect("tone.wav", false, 1.5f), 0);
    EXPECT_TRUE(audio.open()) << "a second ask keeps the device";
    audio.end();
}

// Each way of ending up silent is said once, whenever the listener is set, and every call
// after it is accepted. A mixer library that is not there is one of them.
TEST_F(SdlAudioTest, ASilentOpenSaysWhyOnce) {
    struct Case {
        const char* driver;
        const char* library;
        std::string why;
    };
    const Case cases[] = {
        {"no-such-driver", "", "no sound device"},
        {"dummy", "libquirnel-no-such-mixer.so.0", "no sound library (libquirnel-no-such-mixer.so.0)"},
    };
    for (const Case& c : cases) {
        for (const bool listenFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.driver) + (listenFirst ? ", listening before the open" : ", after it"));
            setenv("SDL_AUDIODRIVER", c.driver, 1);
            SdlAudio::Options options;
            options.openNow = false;
            options.mixerLibrary = c.library;
            SdlAudio audio(options);
            std::vector<std::string> said;
            const auto listen = [&] { audio.setOnSilent([&said](const std::string& why) { said.push_back(why); }); };
            if (listenFirst) listen();
            audio.preloadEffect("tone.wav");
            EXPECT_FALSE(audio.open());
            if (!listenFirst) listen();
            EXPECT_FALSE(audio.open());
            EXPECT_EQ(audio.playEffect("tone.wav", true, 2.0f), 0);
            audio.pauseAllEffects();
            audio.resumeAllEffects();
            audio.stopAllEffects();
            audio.pauseBackgroundMusic();
            audio.resumeBackgroundMusic();
            EXPECT_EQ(said, std::vector<std::string>{c.why});
            EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a silent open leaves SDL's audio layer closed";
            audio.end();
            EXPECT_EQ(audio.cachedChunkCount(), 0u);
        }
    }
}

#if defined(__linux__)
// Where no output could open, SDL's audio layer is not even started: a device folder with no
// playback node, no sound server, no driver asked for.
TEST_F(SdlAudioTest, SoundOutputMayExistOnlyWithADeviceAServerOrADriverNamed) {
    std::map<std::string, std::string> env;
    auto getenv = [&env](const char* name) -> const char* {
        auto found = env.find(name);
        return found == env.end() ? nullptr : found->second.c_str();
    };
    const fs::path devices = dir / "snd", runtime = dir / "run";
    fs::create_directories(devices);
    fs::create_directories(runtime);
    std::ofstream(devices / "timer").put('\n');
    env["XDG_RUNTIME_DIR"] = runtime.string();
    EXPECT_FALSE(SoundDeviceWatch::outputMayExist(getenv, devices.string()));
    std::ofstream(runtime / "pipewire-0").put('\n');
    EXPECT_TRUE(SoundDeviceWatch::outputMayExist(getenv, devices.string())) << "a sound server";
    fs::remove(runtime / "pipewire-0");
    std::ofstream(devices / "pcmC0D0p").put('\n');
    EXPECT_TRUE(SoundDeviceWatch::outputMayExist(getenv, devices.string())) << "a playback device";
    fs::remove(devices / "pcmC0D0p");
    env["SDL_AUDIODRIVER"] = "dummy";
    EXPECT_TRUE(SoundDeviceWatch::outputMayExist(getenv, devices.string())) << "a driver asked for";
}
#endif

}  // namespace
}  // namespace qe
