/*
 * Answers the time from the system clock or from a stored number of seconds, as one switch
 * decides; advancing has no effect while the real clock is used.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace qe {

Clock& Clock::getInstance() {
    static Clock clock;
    return clock;
}

double Clock::now() const {
    if (_virtual) return _virtualNow;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Clock::setVirtual(double seconds) {
    _virtual = true;
    _virtualNow = seconds;
}

void Clock::setReal() { _virtual = false; }

void Clock::advance(double dt) {
    if (_virtual) _virtualNow += dt;
}

}  // namespace qe
