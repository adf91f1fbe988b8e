#include "desktop/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ostream>

#include "engine/runtime/Director.h"

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t gReceived = 0;

extern "C" void noteStopSignal(int signal) {
    if (gReceived != 0) return;
    gReceived = signal;
    // The driver may be about to read standard input, past its last look at the note: from
    // now on that read ends at once. One already waiting is cut short (no SA_RESTART).
    const int saved = errno;
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) {
        dup2(nothing, STDIN_FILENO);
        close(nothing);
    }
    errno = saved;
}

}  // namespace

void StopSignals::install() {
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read of the driver's standard input is cut short and the run ends
    // with it, instead of waiting for a line that may never come.
    action.sa_flags = 0;
    for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

int StopSignals::received() { return gReceived; }

bool StopSignals::endRunIfAsked() {
    if (gReceived == 0) return false;
    qe::Director* director = qe::Director::getInstance();
    if (!director->isEnded()) director->end();
    return true;
}

int StopSignals::exitCode(int otherwise, std::ostream& err) {
    if (gReceived == 0) return otherwise;
    err << "quirnel: stopped by " << name(gReceived) << "\n";
    return 128 + gReceived;
}

std::string StopSignals::name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal " + std::to_string(signal);
    }
}
