#pragma once

struct SDL_Window;

namespace qe {

// Once a window manager has framed the window, its title bar and borders count too: a
// window whose frame hangs off the usable part of its screen slides back onto it, and
// shrinks when even then it would not fit. A window no manager framed is left alone (its
// place was already kept on screen before it opened). True when it moved or shrank.
bool keepFramedWindowOnScreen(SDL_Window* window);

}  // namespace qe
