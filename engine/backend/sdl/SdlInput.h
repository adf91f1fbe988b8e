#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Geometry.h"

union SDL_Event;

namespace qe {

// Turns SDL input events into the dispatcher's one finger and keys (the back key, arrows,
// Return, Space, Tab and the digits; arrows and Tab repeat while held). The left mouse
// button (a touch of PointerKind::Mouse) or the first touch-screen finger is the finger;
// anything else pressed while it is down is ignored, except a right click or Escape, which
// cancel it (a dragged piece goes back). Mouse positions arrive in window units and are scaled by the pixel ratio
// (drawable ÷ window size) before Director::convertWindowToWorld; finger positions arrive
// normalised to 0..1 of the window. The mouse wheel scrolls the scroll view under the
// pointer (wheel up, delta > 0, brings the top of the content into view).
class SdlInput {
public:
    using ScrollHook = std::function<void(const Vec2& world, float delta)>;

    SdlInput();

    void setPixelRatio(float x, float y);
    // Replaces the default hook (the scroll view under the pointer).
    void setScrollHook(ScrollHook hook) { _scroll = std::move(hook); }

    // True when the event was input this class handled.
    bool handle(const SDL_Event& event);
    // Ends a finger that is down as cancelled (focus lost, window closed).
    void cancelTouch();
    bool isFingerDown() const { return _source != Source::None; }

private:
    enum class Source { None, Mouse, Finger };

    Vec2 windowToWorld(float x, float y) const;
    Vec2 normalisedToWorld(float x, float y) const;

    Source _source = Source::None;
    int64_t _fingerId = 0;
    bool _escapeCancelled = false;
    float _ratioX = 1, _ratioY = 1;
    Vec2 _pointer;
    ScrollHook _scroll;
};

}  // namespace qe
