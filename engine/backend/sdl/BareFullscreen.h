#pragma once

#include "engine/backend/sdl/WindowState.h"

struct SDL_Window;

namespace qe {

// Fullscreen where no window manager runs (a bare X server: kiosks, some tiling set-ups).
// There SDL's fullscreen is a request to a window manager that nobody answers: SDL takes
// the screen's size as granted while the X window keeps its own, and the picture never
// matches the window again. Without a manager the server obeys the window itself, so
// fullscreen here is the window made borderless and laid over the whole screen, and
// leaving it puts back the border and the windowed size and place.
class BareFullscreen {
public:
    // Whether a window manager looks after the window (always, off X11).
    static bool windowManagerRuns(SDL_Window* window);

    bool active() const { return _active; }
    void enter(SDL_Window* window);
    void leave(SDL_Window* window, const WindowState& windowed);

private:
    bool _active = false;
};

}  // namespace qe
