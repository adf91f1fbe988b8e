#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Renderer.h"

namespace qe {

// A renderer that draws nothing and folds every call it gets (texture and its version,
// vertices, indices, clip rectangles) into one 64-bit hash. Two visits of a scene that would
// paint the same pixels give the same value, so the window can skip presenting a frame that
// equals the one on screen. Floats are hashed by their bits: any movement counts. Each draw
// call is also kept with its own hash and the world box it can paint (its vertices' bounds
// within the clip), so two frames can be compared call by call.
class FrameFingerprint : public Renderer {
public:
    struct Call {
        uint64_t hash;
        Rect box;
        bool textured;
    };

    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    void add(const void* bytes, size_t size);
    uint64_t value() const { return _hash; }
    std::vector<Call> takeCalls() { return std::move(_calls); }

private:
    // FNV-1a offset basis.
    static constexpr uint64_t kBasis = 0xcbf29ce484222325ull;
    static uint64_t mix(uint64_t hash, const void* bytes, size_t size);

    uint64_t _hash = kBasis;
    std::vector<Rect> _clips;
    std::vector<Call> _calls;
};

// The world areas to repaint so that one frame becomes another, from their calls. Calls
// found in only one of them mark their boxes; the calls both share must come in the same
// order, or the change is not bounded and `whole` is set. Marked boxes make a short list of
// rectangles: two are merged only where one rectangle around both costs no more pixels than
// the two apart, or to keep the list at kMaxAreas. An area's edge may cut any call: the
// software renderer paints the same pixels of a call whatever part of it is drawn. Empty when
// the frames are equal.
struct ChangedArea {
    static constexpr size_t kMaxAreas = 4;
    bool whole = false;
    std::vector<Rect> areas;
    bool empty() const { return !whole && areas.empty(); }
    // Whether a repaint of the areas (or of everything) covers the point.
    bool covers(const Vec2& world) const;
    // The box around every area.
    Rect bounds() const;
    static ChangedArea between(const std::vector<FrameFingerprint::Call>& before,
                               const std::vector<FrameFingerprint::Call>& after);
};

}  // namespace qe
