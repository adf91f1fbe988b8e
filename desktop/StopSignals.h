#pragma once

#include <string>

// SIGTERM, SIGINT and SIGHUP end a run the way quitting does: the handler only notes the
// signal, and the frame loops look at the note and end the run through the director, so
// that the window state and a recording are written as at any other quit. Installed
// before SDL starts, so that SDL leaves these signals to us.
class StopSignals {
public:
    static void install();
    // The first stop signal that arrived, 0 while none has.
    static int received();
    // Ends the director's run once a stop signal has arrived; true from then on.
    static bool endRunIfAsked();
    // "SIGTERM" and the like.
    static std::string name(int signal);
};
