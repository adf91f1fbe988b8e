#include "engine/backend/sdl/VideoSession.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/backend/sdl/SdlBackend.h"

namespace qe {

std::string VideoSession::chooseDrivers(const std::function<const char*(const char*)>& env,
                                        const std::function<bool(const std::string&)>& exists) {
    auto set = [&](const char* name) {
        const char* value = env(name);
        return value && *value;
    };
    if (set("SDL_VIDEODRIVER") || set("WAYLAND_SOCKET")) return "";
    // Where libwayland looks: $WAYLAND_DISPLAY if it is a path, else that name (wayland-0
    // by default) in $XDG_RUNTIME_DIR.
    const std::string name = set("WAYLAND_DISPLAY") ? env("WAYLAND_DISPLAY") : "wayland-0";
    if (name[0] == '/') {
        if (exists(name)) return "";
    } else if (set("XDG_RUNTIME_DIR") && exists(std::string(env("XDG_RUNTIME_DIR")) + "/" + name)) {
        return "";
    }
    return "x11,kmsdrm";
}

bool VideoSession::open() {
    if (_open) return true;
    const std::string drivers = chooseDrivers([](const char* name) { return std::getenv(name); },
                                              [](const std::string& path) {
                                                  std::error_code ec;
                                                  return std::filesystem::exists(path, ec);
                                              });
    // Over an empty SDL_VIDEODRIVER too, which SDL would read before a plain hint.
    if (!drivers.empty()) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
    // The game takes no text, so the X input method needs no compose table: libX11 would
    // parse the locale's whole Compose file (thousands of lines, a third of opening the
    // display) as it opens. A table the player named is theirs; nothing started later sees
    // the setting.
    const char* composeSetting = "XCOMPOSEFILE";
    const bool emptyCompose = !std::getenv(composeSetting);
    if (emptyCompose) setenv(composeSetting, "/dev/null", 1);
    const bool initialised = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (emptyCompose) unsetenv(composeSetting);
    if (!initialised) return false;
    _open = true;
    return !SdlBackend::isInvisibleVideoDriver(SDL_GetCurrentVideoDriver());
}

VideoSession::~VideoSession() {
    if (!_open) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace qe
