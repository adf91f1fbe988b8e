#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace qe {

// Attributes of the drawing surface an application asks for.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

// The window (or the pretend window of a headless run): a name and a size in pixels.
class GLView {
public:
    GLView(std::string name, const Size& frameSizePixels) : _name(std::move(name)), _frameSize(frameSizePixels) {}
    const std::string& getViewName() const { return _name; }
    Size getFrameSize() const { return _frameSize; }
    void setFrameSize(const Size& pixels) { _frameSize = pixels; }

    static void setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }
    static GLContextAttrs getGLContextAttrs() { return contextAttrs(); }

private:
    static GLContextAttrs& contextAttrs() {
        static GLContextAttrs attrs;
        return attrs;
    }
    std::string _name;
    Size _frameSize;
};

}  // namespace qe
