#pragma once

#include "engine/core/Geometry.h"

namespace qe {

class Application;

// Runs the game with no window and no sound device on virtual time: every frame is exactly
// 1/60 s and frames run as fast as the CPU allows. Lacks: drawing (no renderer is set unless
// a caller installs one) and real input (callers inject touches through the dispatcher).
class HeadlessBackend {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit HeadlessBackend(const Size& framePixels = Size(1080, 1920));
    // Installs the pretend window and launches the application.
    bool launch(Application& app);
    void frames(int count);
    // Runs whole frames covering `seconds` (rounded to the nearest frame).
    void advance(double seconds);
    void enterBackground();
    void enterForeground();

    void touchBegan(const Vec2& world);
    void touchMoved(const Vec2& world);
    void touchEnded(const Vec2& world);
    // Touch down, one frame, touch up.
    void tap(const Vec2& world);

private:
    Size _framePixels;
    Application* _app = nullptr;
};

}  // namespace qe
