#pragma once

#include <iosfwd>
#include <string>

// One profile, one running game: two processes on the same records would each write back
// what it read at start over the other's. The lock is the kernel's (flock on a file in the
// profile), so it goes with the process however that ends, and a killed game leaves
// nothing behind that blocks the next start.
class ProfileLock {
public:
    ProfileLock() = default;
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    // Takes the profile for as long as this object lives. False when another process
    // holds it. A profile where no lock can be made (a read-only folder) is not refused:
    // nothing can be written to it anyway.
    bool acquire(const std::string& profileDir);
    bool held() const { return fd_ >= 0; }

    // Says on one line (and, for a window run, in a message box where a display exists)
    // that the profile is in use; returns the exit code for a refused start.
    int refuse(std::ostream& err, bool window) const;

    static constexpr const char* kFileName = "quirnel.lock";
    static constexpr int kExitInUse = 2;

private:
    int fd_ = -1;
    std::string profileDir_;
    long holder_ = 0;  // the other process, when it wrote its id
};
