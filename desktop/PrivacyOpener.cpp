#include "desktop/PrivacyOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "desktop/PrivacyPanel.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "host/DesktopHost.h"

extern char** environ;

namespace {
constexpr const char* kPollKey = "privacy-opener";
}

struct PrivacyOpener::Child {
    pid_t pid = -1;
    std::string file;
    std::chrono::steady_clock::time_point started;
    std::function<void(const std::string&)> fallback;

    // True while the opener runs.
    bool poll() {
        if (pid <= 0) return false;
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == 0) return true;
        pid = -1;
        // done < 0: someone else reaped it (SIGCHLD ignored); nothing to say then.
        const bool failed = done > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (failed && seconds < kQuickFailSeconds && fallback) fallback(file);
        return false;
    }
};

PrivacyOpener::PrivacyOpener(std::string searchPath, std::string logFile,
                             std::function<void(const std::string&)> fallback)
    : _searchPath(std::move(searchPath)), _logFile(std::move(logFile)), _fallback(std::move(fallback)) {}

std::string PrivacyOpener::findProgram(const std::string& name, const std::string& searchPath) {
    std::istringstream dirs(searchPath);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty entry would mean the working directory: never look there.
        if (dir.empty() || dir[0] != '/') continue;
        const std::string candidate = dir + "/" + name;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

bool PrivacyOpener::open(const std::string& file) {
    // A second click while the first opener still runs opens nothing more.
    if (_child && _child->pid > 0 && _child->poll()) return true;
    std::error_code ec;
    // Absolute, so that the opener can never take it for an option.
    const std::string path = std::filesystem::absolute(file, ec).lexically_normal().string();
    const std::string program = findProgram(kOpener, _searchPath);
    if (ec || program.empty()) {
        if (_fallback) _fallback(file);
        return false;
    }

    int out = _logFile.empty() ? -1 : ::open(_logFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (out < 0) out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    if (out >= 0) {
        posix_spawn_file_actions_adddup2(&files, out, 1);
        posix_spawn_file_actions_adddup2(&files, out, 2);
    }
    // The opener starts with no signal of ours blocked or handled, in a group of its own, so
    // that Ctrl+C in the game's terminal does not close what it opened.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> argv = {const_cast<char*>(kOpener), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (out >= 0) ::close(out);
    if (spawned != 0) {
        if (_fallback) _fallback(file);
        return false;
    }

    _child = std::make_shared<Child>();
    _child->pid = pid;
    _child->file = file;
    _child->started = std::chrono::steady_clock::now();
    _child->fallback = _fallback;
    // The timer holds the child, not this opener: it may outlive either.
    std::shared_ptr<Child> child = _child;
    qe::Scheduler* scheduler = qe::Director::getInstance()->getScheduler();
    scheduler->schedule(
        [child, scheduler](float) {
            if (!child->poll()) scheduler->unschedule(kPollKey, child.get());
        },
        child.get(), kPollSeconds, false, kPollKey);
    return true;
}

bool PrivacyOpener::poll() { return _child && _child->poll(); }

void openPrivacyOnTheDesktop(DesktopHost& host, const std::string& logFile) {
    const char* path = std::getenv("PATH");
    auto opener = std::make_shared<PrivacyOpener>(path ? path : "", logFile,
                                                  [](const std::string& file) { PrivacyPanel::show(file); });
    host.setPrivacyOpener([opener](const std::string& file) { opener->open(file); });
}
