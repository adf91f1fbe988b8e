#pragma once

namespace qe {

// Wall-clock seconds since the epoch as the game sees them. Real by default; tests and the
// automation driver switch it to virtual time, which the director advances frame by frame.
class Clock {
public:
    static Clock& getInstance();

    double now() const;
    // From here on, time starts at `seconds` and moves only through advance().
    void setVirtual(double seconds);
    void setReal();
    bool isVirtual() const { return _virtual; }
    void advance(double dt);

private:
    bool _virtual = false;
    double _virtualNow = 0;
};

}  // namespace qe
