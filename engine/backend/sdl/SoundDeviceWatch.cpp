/*
 * On Linux this turns inotify events into a yes-or-no answer to whether a sound device may have
 * appeared. The constructor opens one non-blocking descriptor with a watch on the folder and one
 * on its parent, and takeChange drains it only when called. outputMayExist is independent of the
 * watches: it looks at environment variables and the file system. Elsewhere the same methods give
 * fixed answers.
 */
#include "engine/backend/sdl/SoundDeviceWatch.h"

#include <filesystem>
#include <utility>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#endif

namespace qe {

#if defined(__linux__)

bool SoundDeviceWatch::outputMayExist(const std::function<const char*(const char*)>& getenv,
                                      const std::string& folder) {
    const auto set = [&](const char* name) {
        const char* value = getenv(name);
        return value && *value;
    };
    if (set("SDL_AUDIODRIVER") || set("PULSE_SERVER")) return true;
    std::error_code ec;
    if (set("XDG_RUNTIME_DIR")) {
        const std::filesystem::path runtime = getenv("XDG_RUNTIME_DIR");
        if (std::filesystem::exists(runtime / "pulse" / "native", ec) || std::filesystem::exists(runtime / "pipewire-0", ec))
            return true;
    }
    // With ec passed, a folder that cannot be opened gives an empty loop instead of an exception.
    // rfind from position 0 tests the prefix: "pcmC0D0p" matches, "controlC0" does not.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
}

SoundDeviceWatch::SoundDeviceWatch(std::string folder) : _folder(std::move(folder)) {
    _fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_fd < 0) return;
    // The parent tells when the folder itself appears (a first sound card on a machine that
    // had none); the folder, when a device node is added to it.
    const std::string parent = std::filesystem::path(_folder).parent_path().string();
    _parentWatch = inotify_add_watch(_fd, parent.c_str(), IN_CREATE | IN_MOVED_TO);
    // Fails while the folder does not exist, leaving _folderWatch at -1 for takeChange to retry.
    watchFolder();
    if (_parentWatch < 0 && _folderWatch < 0) {
        close(_fd);
        _fd = -1;
    }
}

SoundDeviceWatch::~SoundDeviceWatch() {
    if (_fd >= 0) close(_fd);
}

void SoundDeviceWatch::watchFolder() {
    // IN_ATTRIB also counts a node whose permissions change after it was created.
    if (_folderWatch < 0) _folderWatch = inotify_add_watch(_fd, _folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_ATTRIB);
}

bool SoundDeviceWatch::takeChange() {
    if (_fd < 0) return false;
    const std::string name = std::filesystem::path(_folder).filename().string();
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = read(_fd, buffer, sizeof buffer);
        // The descriptor is non-blocking, so an empty queue ends the loop here.
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* entry = buffer + at + sizeof event;
            if (event.wd == _folderWatch) {
                changed = true;
            } else if (event.wd == _parentWatch && event.len > 0 && name == entry) {
                // Nodes created before this watch is in place send no event, so the folder's
                // appearance itself counts as a change.
                watchFolder();
                changed = true;
            }
            // len includes the name's padding: a 16-byte header with len 16 steps 32 bytes.
            at += ssize_t(sizeof event + event.len);
        }
    }
    return changed;
}

#else

bool SoundDeviceWatch::outputMayExist(const std::function<const char*(const char*)>&, const std::string&) {
    return true;
}
SoundDeviceWatch::SoundDeviceWatch(std::string folder) : _folder(std::move(folder)) {}
SoundDeviceWatch::~SoundDeviceWatch() = default;
void SoundDeviceWatch::watchFolder() {}
bool SoundDeviceWatch::takeChange() { return false; }

#endif

}  // namespace qe
