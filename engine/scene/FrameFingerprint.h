#pragma once

#include <cstdint>

#include "engine/scene/Renderer.h"

namespace qe {

// A renderer that draws nothing and folds every call it gets (texture and its version,
// vertices, indices, clip rectangles) into one 64-bit hash. Two visits of a scene that would
// paint the same pixels give the same value, so the window can skip presenting a frame that
// equals the one on screen. Floats are hashed by their bits: any movement counts.
class FrameFingerprint : public Renderer {
public:
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    void add(const void* bytes, size_t size);
    uint64_t value() const { return _hash; }

private:
    // FNV-1a offset basis.
    uint64_t _hash = 0xcbf29ce484222325ull;
};

}  // namespace qe
