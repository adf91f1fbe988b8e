#include "desktop/ProfileLock.h"

#include <SDL.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>

ProfileLock::~ProfileLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool ProfileLock::acquire(const std::string& profileDir) {
    profileDir_ = profileDir;
    std::error_code ec;
    std::filesystem::create_directories(profileDir, ec);
    const std::string file = (std::filesystem::path(profileDir) / kFileName).string();
    // Not passed on to anything the game starts, which would otherwise keep the profile.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const bool writable = fd >= 0;
    if (!writable) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool inUse = errno == EWOULDBLOCK;
        if (inUse) {
            char text[32] = {};
            const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            holder_ = n > 0 ? std::strtol(text, nullptr, 10) : 0;
        }
        ::close(fd);
        // A file system without locks cannot tell: play rather than refuse.
        return !inUse;
    }
    fd_ = fd;
    // Only a courtesy for the message of a refused start: whether it lands does not matter.
    const std::string id = std::to_string(::getpid()) + "\n";
    if (writable && ::ftruncate(fd, 0) == 0) {
        const ssize_t written = ::pwrite(fd, id.data(), id.size(), 0);
        (void)written;
    }
    return true;
}

int ProfileLock::refuse(std::ostream& err, bool window) const {
    const std::string by = holder_ > 0 ? " (process " + std::to_string(holder_) + ")" : "";
    err << "quirnel: the profile '" << profileDir_ << "' is in use by another quirnel" << by
        << "; close that one first\n";
    if (window) {
        const std::string text = "The profile '" + profileDir_ + "' is in use by another Quirnel" + by +
                                 ".\nClose that one first, or start with another --profile.";
        // Fails at once where there is no display: the line above has said it.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quirnel: profile in use", text.c_str(), nullptr);
    }
    return kExitInUse;
}
