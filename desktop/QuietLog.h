#pragma once

#include <string>

class DesktopHost;

// The terminal carries only what a player must act on. Everything else a run has to say
// (the native entry's line, the desktop host's stand-in lines) goes to the log file in the
// profile, and with --verbose to standard error as well; ALSA's complaints about a missing
// card (dozens a start) only with --verbose. Until open() names the file, lines are kept
// back, so that a launch that stops early writes nothing to the profile.
class QuietLog {
public:
    // Takes the native entry's line and, once attached, the host's. Call before anything logs.
    static void install(bool verbose);
    // The file lines go to from now on; the lines kept back go there first.
    static void open(const std::string& file);
    // The host writes its own lines to the same file; this decides where else they go.
    static void attach(DesktopHost& host);
    // ALSA reports every device it fails to open on standard error: only --verbose shows
    // that now. Harmless when ALSA is not installed.
    static void quietAlsa();

    static void line(const std::string& tag, const std::string& text);
    static bool verbose();
};
