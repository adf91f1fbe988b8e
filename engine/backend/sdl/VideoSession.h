#pragma once

#include <functional>
#include <string>

namespace qe {

// SDL's video held open from the start of a window run, so that the run learns there is no
// display before it writes anything; the window's own SDL_InitSubSystem is then a second
// reference and SDL shuts down when the last one goes.
class VideoSession {
public:
    VideoSession() = default;
    ~VideoSession();
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;

    // Starts video on a driver that reaches a display; false when there is none, or only one
    // that shows nobody anything (offscreen, dummy).
    bool open();

    // The video drivers to try, for SDL_VIDEODRIVER, or "" to leave SDL's own choice. A
    // driver the player named stands; otherwise Wayland is left out when no compositor
    // socket exists, since its library then complains on standard error before failing.
    // `env` reads an environment variable (null when unset), `exists` a path.
    static std::string chooseDrivers(const std::function<const char*(const char*)>& env,
                                     const std::function<bool(const std::string&)>& exists);

private:
    bool _open = false;
};

}  // namespace qe
