#pragma once

#include <functional>

namespace qe {

// What happens when the X server goes away under a window. Xlib finds out inside whatever
// call next reaches the server and, by default, calls exit() from there: static destructors
// then run under live scenes and worker threads, which corrupts the heap. Instead the
// process runs `lastWords` and ends with _exit(kExitCode). Unwinding back to the frame loop
// is not an option: Xlib's handler must not return, and SDL would only reach the dead
// connection again while tearing the window down. The settings store writes every value as
// it changes, so nothing but what `lastWords` writes is lost.
class DisplayLoss {
public:
    static constexpr int kExitCode = 1;

    // Takes over Xlib's I/O error handler when SDL runs on X11; false with any other video
    // driver. `lastWords` runs once, on the thread that found the loss; it must not draw.
    static bool watch(std::function<void()> lastWords);
    // Nothing more to say (the window is going); a loss still ends the process at once.
    static void forget();
};

}  // namespace qe
