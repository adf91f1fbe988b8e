#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace qe {

class Texture2D;

// One corner of a drawn triangle: world position in design points, texture coordinate in
// [0, 1], and the colour the texel is multiplied by (opacity in alpha).
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color4B color;
};

// What nodes draw with. The window backend turns these calls into pixels; headless runs
// pass no renderer at all, so drawing code must not be needed for game logic.
class Renderer {
public:
    virtual ~Renderer() = default;
    // texture may be null for flat-coloured triangles.
    virtual void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    // Clip rectangles are in world design points and nest by intersection.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
};

// Draws the node-space rectangle (0, 0)–(size) whole: the texture's top edge at the top,
// or a flat fill when texture is null.
void drawRect(Renderer* renderer, Texture2D* texture, const AffineTransform& nodeToWorld, const Size& size,
              const Color4B& color);

}  // namespace qe
