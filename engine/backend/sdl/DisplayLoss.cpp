#include "engine/backend/sdl/DisplayLoss.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

namespace qe {
namespace {

// Xlib's own types, as far as the handler needs them: SDL loads libX11 itself, so the game
// does not link it and only looks the one function up in the copy SDL loaded.
struct XDisplay;
using IOErrorHandler = int (*)(XDisplay*);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

std::function<void()>& lastWordsSlot() {
    static std::function<void()> slot;
    return slot;
}

int onDisplayLost(XDisplay*) {
    static bool lost = false;
    // Lost again while saying the last words: nothing more can be said.
    if (!lost) {
        lost = true;
        if (std::function<void()> words = lastWordsSlot()) words();
    }
    _exit(DisplayLoss::kExitCode);
}

SetIOErrorHandler findSetter() {
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return nullptr;
    auto setter = reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
    // SDL keeps the library loaded for as long as its window; this handle only counts it once more.
    dlclose(x11);
    return setter;
}

}  // namespace

bool DisplayLoss::watch(std::function<void()> lastWords) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    SetIOErrorHandler setter = findSetter();
    if (!setter) return false;
    lastWordsSlot() = std::move(lastWords);
    setter(onDisplayLost);
    return true;
}

void DisplayLoss::forget() { lastWordsSlot() = nullptr; }

}  // namespace qe
