/*
 * Shrinks and moves a window so that its frame, not just its contents, lies within the display's
 * usable area. It returns true only when it asked SDL for a change.
 */
#include "engine/backend/sdl/WindowPlacement.h"

#include <SDL.h>

#include <algorithm>

namespace qe {

bool keepFramedWindowOnScreen(SDL_Window* window) {
    if (!window || (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) return false;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 || top + left + bottom + right == 0)
        return false;
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect usable;
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return false;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    const int fitW = std::min(w, usable.w - left - right), fitH = std::min(h, usable.h - top - bottom);
    if (fitW < 1 || fitH < 1) return false;
    // SDL positions exclude the frame, hence the border offsets. fitW leaves room for both
    // borders, so the lower bound never passes the upper. With usable y 0 and a top border of 30,
    // y = 0 becomes 30.
    const int fitX = std::clamp(x, usable.x + left, usable.x + usable.w - right - fitW);
    const int fitY = std::clamp(y, usable.y + top, usable.y + usable.h - bottom - fitH);
    if (fitX == x && fitY == y && fitW == w && fitH == h) return false;
    if (fitW != w || fitH != h) SDL_SetWindowSize(window, fitW, fitH);
    SDL_SetWindowPosition(window, fitX, fitY);
    return true;
}

}  // namespace qe
