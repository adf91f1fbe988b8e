/*
 * Detects an X11 display without a window manager, and makes a window cover its screen by moving
 * and resizing it directly. windowManagerRuns answers true whenever it cannot tell. enter and
 * leave share the _active flag, so a repeated call of either does nothing.
 */
#include "engine/backend/sdl/BareFullscreen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace qe {
namespace {

// libX11 as SDL loaded it: reached by name, so that the game needs no X11 of its own.
using XInternAtomFn = unsigned long (*)(void*, const char*, int);
using XDefaultRootWindowFn = unsigned long (*)(void*);
using XGetWindowPropertyFn = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long,
                                     unsigned long*, int*, unsigned long*, unsigned long*, unsigned char**);
using XFreeFn = int (*)(void*);

}  // namespace

bool BareFullscreen::windowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo checks this version, so it has to be set before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // RTLD_NOLOAD yields a handle only if the library is already in the process; it still adds a
    // reference, which dlclose below gives back.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return true;
    auto internAtom = reinterpret_cast<XInternAtomFn>(dlsym(x11, "XInternAtom"));
    auto rootWindow = reinterpret_cast<XDefaultRootWindowFn>(dlsym(x11, "XDefaultRootWindow"));
    auto getProperty = reinterpret_cast<XGetWindowPropertyFn>(dlsym(x11, "XGetWindowProperty"));
    auto xFree = reinterpret_cast<XFreeFn>(dlsym(x11, "XFree"));
    bool runs = true;
    if (internAtom && rootWindow && getProperty && xFree) {
        void* display = info.info.x11.display;
        // A compliant manager names its check window on the root window (EWMH).
        const unsigned long check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", 1);
        unsigned long type = 0, count = 0, after = 0;
        int format = 0;
        unsigned char* data = nullptr;
        // An atom of 0 means the server has never seen that name, so no manager has announced
        // itself. XGetWindowProperty also returns 0 (Success) for an absent property, hence the
        // separate test that an item came back.
        runs = check != 0 && getProperty(display, rootWindow(display), check, 0, 1, 0, 0 /* AnyPropertyType */,
                                         &type, &format, &count, &after, &data) == 0 &&
               count > 0;
        if (data) xFree(data);
    }
    dlclose(x11);
    return runs;
#else
    (void)window;
    return true;
#endif
}

void BareFullscreen::enter(SDL_Window* window) {
    if (_active || !window) return;
    SDL_Rect screen;
    const int display = SDL_GetWindowDisplayIndex(window);
    // Without bounds the window is left as it was and _active stays false, so leave has nothing to
    // undo.
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0) return;
    _active = true;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, screen.x, screen.y);
    SDL_SetWindowSize(window, screen.w, screen.h);
    SDL_RaiseWindow(window);
}

void BareFullscreen::leave(SDL_Window* window, const WindowState& windowed) {
    if (!_active || !window) return;
    _active = false;
    SDL_SetWindowBordered(window, SDL_TRUE);
    // With no windowed state known, the border returns but the window keeps its size and place.
    if (windowed.known()) {
        SDL_SetWindowSize(window, windowed.width, windowed.height);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }
}

}  // namespace qe
