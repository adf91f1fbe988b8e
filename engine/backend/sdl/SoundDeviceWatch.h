#pragma once

#include <functional>
#include <string>

namespace qe {

// Notices that the system added a sound device, from the system's own notice (a new entry in
// the device folder, or the folder itself appearing) rather than by asking the devices again
// and again: nothing runs or wakes until someone asks. Without such notices (not Linux, or
// the folder's parent cannot be watched) no change is ever reported.
class SoundDeviceWatch {
public:
    // Whether any sound output could open here: a sound server's socket, a playback device in
    // the folder, or a driver named in SDL_AUDIODRIVER. Where none can, SDL's audio layer is
    // not started at all (it would spend a tenth of a second looking, and more shutting down).
    // Always true where it cannot tell (not Linux).
    static bool outputMayExist(const std::function<const char*(const char*)>& getenv, const std::string& folder);

    explicit SoundDeviceWatch(std::string folder = "/dev/snd");
    ~SoundDeviceWatch();
    SoundDeviceWatch(const SoundDeviceWatch&) = delete;
    SoundDeviceWatch& operator=(const SoundDeviceWatch&) = delete;

    // Whether a device may have been added since the last call (or since the watch began).
    bool takeChange();
    bool watching() const { return _fd >= 0; }

private:
    void watchFolder();

    std::string _folder;
    int _fd = -1;
    [[maybe_unused]] int _folderWatch = -1;  // the watches exist only where the system sends notices
    [[maybe_unused]] int _parentWatch = -1;
};

}  // namespace qe
