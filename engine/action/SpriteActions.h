#pragma once

#include "engine/action/Action.h"

namespace qe {

// Instant flips for sprites; on any other node they do nothing.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
protected:
    void execute() override;
private:
    bool _flipped = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
protected:
    void execute() override;
private:
    bool _flipped = false;
};

}  // namespace qe
