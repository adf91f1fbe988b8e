/*
 * Carries the window's rectangle and fullscreen flag between runs, and fits a loaded rectangle to
 * the displays at hand. A rectangle without a positive width and height counts as unknown: load()
 * then returns the default state, while save() and keepOnScreen() do nothing. load() raises the
 * size to the least one, but keepOnScreen() may cut it below that again on a small display.
 */
#include "engine/backend/sdl/WindowState.h"

#include <algorithm>

#include "engine/runtime/UserDefault.h"

namespace qe {
namespace {

constexpr const char* kX = "desktop.window.x";
constexpr const char* kY = "desktop.window.y";
constexpr const char* kWidth = "desktop.window.width";
constexpr const char* kHeight = "desktop.window.height";
constexpr const char* kFullscreen = "desktop.window.fullscreen";
// Enough of the title bar to grab the window by.
constexpr float kGrabbable = 64;

}  // namespace

WindowState WindowState::load(UserDefault& store) {
    WindowState state;
    state.width = store.getIntegerForKey(kWidth, 0);
    state.height = store.getIntegerForKey(kHeight, 0);
    state.x = store.getIntegerForKey(kX, 0);
    state.y = store.getIntegerForKey(kY, 0);
    state.fullscreen = store.getBoolForKey(kFullscreen, false);
    // Checked before the minimums are applied; otherwise a missing width of 0 would become 180 and
    // pass for a stored one.
    if (!state.known()) return WindowState();
    state.width = std::max(state.width, kMinWidth);
    state.height = std::max(state.height, kMinHeight);
    return state;
}

void WindowState::save(UserDefault& store) const {
    if (!known()) return;
    store.setIntegerForKey(kX, x);
    store.setIntegerForKey(kY, y);
    store.setIntegerForKey(kWidth, width);
    store.setIntegerForKey(kHeight, height);
    store.setBoolForKey(kFullscreen, fullscreen);
}

void WindowState::keepOnScreen(const std::vector<Rect>& displays) {
    if (!known() || displays.empty()) return;
    const Rect* home = nullptr;
    for (const Rect& d : displays) {
        // The top edge must be on this display, and enough of it to grab.
        const float overlap = std::min(float(x + width), d.getMaxX()) - std::max(float(x), d.origin.x);
        const bool topShown = float(y) >= d.origin.y && float(y) < d.getMaxY();
        if (overlap >= std::min(kGrabbable, float(width)) && topShown) {
            home = &d;
            break;
        }
    }
    const bool lost = home == nullptr;
    if (lost) home = &displays.front();
    // Shrinking comes before placing, because the centring and the clamps below use the new size.
    // A lost 800x600 window on a 1920x1080 display at 0, 0 lands at x 560, y 240.
    width = std::max(1, std::min(width, int(home->size.width)));
    height = std::max(1, std::min(height, int(home->size.height)));
    if (lost) {
        x = int(home->origin.x + (home->size.width - float(width)) / 2);
        y = int(home->origin.y + (home->size.height - float(height)) / 2);
        return;
    }
    // Wholly shown, if across screens side by side; otherwise slid onto its own screen.
    float shown = 0;
    for (const Rect& d : displays) {
        const float w = std::min(float(x + width), d.getMaxX()) - std::max(float(x), d.origin.x);
        const float h = std::min(float(y + height), d.getMaxY()) - std::max(float(y), d.origin.y);
        if (w > 0 && h > 0) shown += w * h;
    }
    // An 800x600 window with 300 of its width on one display and 500 on the next shows 180000 +
    // 300000 = 480000, its full area, and stays put.
    if (shown >= float(width) * float(height)) return;
    x = std::clamp(x, int(home->origin.x), int(home->getMaxX()) - width);
    y = std::clamp(y, int(home->origin.y), int(home->getMaxY()) - height);
}

}  // namespace qe
