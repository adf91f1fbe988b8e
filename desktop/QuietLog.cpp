/*
 * Sends log lines to a file and, when verbose, to standard error, around one shared State.
 * install() routes the platform log into line(), which holds lines back until open() names the
 * file and writes them out. The host's echo and ALSA's handler go straight to standard error, and
 * only when verbose.
 */
#include "desktop/QuietLog.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <vector>

#include "app/NativeEntry.h"
#include "host/DesktopHost.h"

namespace {

// The mutex guards `file` and `held`; an empty `file` means that open() has not run yet. `verbose`
// is set without the lock, so install() belongs before other threads log.
struct State {
    std::mutex mutex;
    bool verbose = false;
    std::string file;
    std::vector<std::string> held;
};

State& state() {
    static State s;
    return s;
}

// ALSA's error handler type: file, line, function, error number, then a printf format.
using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetHandler = int (*)(AlsaHandler);

void alsaLine(const char* file, int line, const char* function, int, const char* format, ...) {
    char text[512];
    // A start without a card brings dozens of these: worth reading only when asked for.
    if (!QuietLog::verbose()) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::cerr << "alsa: " << (file ? file : "?") << ":" << line << " (" << (function ? function : "?") << ") " << text
              << std::endl;
}

}  // namespace

void QuietLog::install(bool verbose) {
    state().verbose = verbose;
    setPlatformLog([](const std::string& tag, const std::string& text) {
        line(tag, text);
        return true;
    });
}

void QuietLog::open(const std::string& file) {
    State& s = state();
    // Held through the whole write, so a line from another thread cannot get into the file ahead
    // of the ones kept back.
    std::lock_guard<std::mutex> lock(s.mutex);
    s.file = file;
    if (s.held.empty()) return;
    std::ofstream out(file, std::ios::app);
    for (const std::string& held : s.held) out << held << "\n";
    s.held.clear();
}

void QuietLog::attach(DesktopHost& host) {
    host.setLogEcho([](const std::string& text) {
        if (verbose()) std::cerr << "host: " << text << "\n";
    });
}

bool QuietLog::verbose() { return state().verbose; }

void QuietLog::line(const std::string& tag, const std::string& text) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const std::string whole = tag + ": " + text;
    if (s.verbose) std::cerr << whole << std::endl;
    // The stream lives for this one line: its end flushes and closes the file, so lines already
    // logged outlast a crash.
    if (s.file.empty())
        s.held.push_back(whole);
    else
        std::ofstream(s.file, std::ios::app) << whole << "\n";
}

void QuietLog::quietAlsa() {
    // The same copy SDL loads later; kept loaded so that the handler stays.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<AlsaSetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(alsaLine);
}
