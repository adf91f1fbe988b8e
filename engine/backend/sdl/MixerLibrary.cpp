/*
 * Fills a table of SDL_mixer function pointers, either from the linked functions or by looking
 * each name up in a shared library. The list macro drives both ways, so a name added to it is
 * resolved in each build. When a library fails to load, load returns nullptr and leaves the reason
 * in lastError.
 */
#include "engine/backend/sdl/MixerLibrary.h"

#include <SDL.h>

#include <map>

namespace qe {
namespace {

std::string& lastError() {
    static std::string error;
    return error;
}

}  // namespace

const std::string& MixerLibrary::error() { return lastError(); }

#ifdef __EMSCRIPTEN__

// Linked in: nothing to load.
const MixerLibrary* MixerLibrary::load(const std::string&) {
    static const MixerLibrary linked = [] {
        MixerLibrary m{};
#define QE_MIXER_LINKED(name) m.name = &Mix_##name;
        QE_MIXER_FUNCTIONS(QE_MIXER_LINKED)
#undef QE_MIXER_LINKED
        return m;
    }();
    return &linked;
}

#else

namespace {

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    if (!function) lastError() = std::string("no ") + name + " in it";
    return function != nullptr;
}

}  // namespace

const MixerLibrary* MixerLibrary::load(const std::string& soname) {
    // A library that loaded stays; one that did not is tried again at the next ask.
    static std::map<std::string, MixerLibrary> loaded;
    if (auto found = loaded.find(soname); found != loaded.end()) return &found->second;
    void* library = SDL_LoadObject(soname.c_str());
    if (!library) {
        lastError() = SDL_GetError();
        return nullptr;
    }
    MixerLibrary m{};
    bool complete = true;
// The && stops the lookups at the first missing function, so the error names that one, as in "no
// Mix_Init in it".
#define QE_MIXER_FIND(name) complete = complete && find(library, "Mix_" #name, m.name);
    QE_MIXER_FUNCTIONS(QE_MIXER_FIND)
#undef QE_MIXER_FIND
    if (!complete) {
        lastError() = soname + ": " + lastError();
        SDL_UnloadObject(library);
        return nullptr;
    }
    // Map entries do not move when others are added, so pointers handed out earlier stay valid.
    return &loaded.emplace(soname, m).first->second;
}

#endif

}  // namespace qe
