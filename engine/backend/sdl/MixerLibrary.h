#pragma once

#include <SDL_mixer.h>

#include <string>

// Every Mix_ function SdlAudio calls, without its prefix.
#define QE_MIXER_FUNCTIONS(X)                                                                    \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(QuerySpec) X(AllocateChannels) X(LoadWAV)      \
    X(FreeChunk) X(PlayChannel) X(GroupOldest) X(Volume) X(SetPanning) X(Pause) X(Resume)       \
    X(HaltChannel) X(PauseMusic) X(ResumeMusic) X(HaltMusic)

namespace qe {

// The SDL2_mixer functions SdlAudio calls. On the desktop the library is loaded at run time,
// only when a sound device is about to open: a launch that plays nothing (headless, no sound
// card) then never loads it, nor the twenty codec libraries it pulls in (each costs the
// dynamic linker time before main()). The browser build links the mixer in, and its table
// holds the linked functions themselves.
struct MixerLibrary {
    static constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

    // The library's table, loaded on the first ask and kept to the end of the process (the
    // mixer's threads and exit handlers live in it). nullptr when it cannot be loaded or lacks
    // a function; error() then says why.
    static const MixerLibrary* load(const std::string& soname = kSoname);
    // Why the last load failed, for the log.
    static const std::string& error();

#define QE_MIXER_MEMBER(name) decltype(&Mix_##name) name;
    QE_MIXER_FUNCTIONS(QE_MIXER_MEMBER)
#undef QE_MIXER_MEMBER
};

}  // namespace qe
