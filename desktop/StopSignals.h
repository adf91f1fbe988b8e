#pragma once

#include <iosfwd>
#include <string>

// SIGTERM, SIGINT and SIGHUP end a run the way quitting does: the handler only notes the
// signal (and gives standard input an end, for a driver reading it), and the frame loops
// and the driver look at the note and end the run through the director, so that the window
// state and a recording are written as at any other quit. Installed before SDL starts, so
// that SDL leaves these signals to us.
class StopSignals {
public:
    static void install();
    // The first stop signal that arrived, 0 while none has.
    static int received();
    // Ends the director's run once a stop signal has arrived; true from then on.
    static bool endRunIfAsked();
    // "SIGTERM" and the like.
    static std::string name(int signal);
    // How a run that ends now exits: after a stop signal with 128 + its number, as a shell
    // reports a process the signal ended, saying so in one line on `err`; else `otherwise`.
    static int exitCode(int otherwise, std::ostream& err);
};
