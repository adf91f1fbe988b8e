#pragma once

#include <vector>

#include "engine/core/Geometry.h"

namespace qe {

class UserDefault;

// Where the window stood, how large it was and whether it filled the screen, kept in the
// settings store so that the next start opens the same. All in window units, top-left
// origin. The rectangle is the windowed one even while fullscreen, so that leaving
// fullscreen after a restart lands where the player had the window.
struct WindowState {
    // The least window the menus can still be read and tapped in, in window units.
    static constexpr int kMinWidth = 180, kMinHeight = 320;

    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;

    // Nothing stored (or nothing usable): the caller picks its default.
    bool known() const { return width > 0 && height > 0; }

    // A stored size below the least one comes back as the least one.
    static WindowState load(UserDefault& store);
    void save(UserDefault& store) const;

    // Keeps the window wholly on screens that exist now: a window that no display would show
    // enough of to grab (a monitor unplugged since) is centred on the first display, one
    // larger than its display shrinks to fit, and one hanging off the screens slides back
    // onto the display it was on. `displays` are usable bounds.
    void keepOnScreen(const std::vector<Rect>& displays);
};

}  // namespace qe
