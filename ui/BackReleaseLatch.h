#pragma once

// A back key press that put a held piece back claims its own release too, so the release
// is not taken for a back key that leaves the screen.
class BackReleaseLatch {
public:
    void claim() { _claimed = true; }

    // True once for the release of a claimed press.
    bool release() {
        const bool claimed = _claimed;
        _claimed = false;
        return claimed;
    }

private:
    bool _claimed = false;
};
