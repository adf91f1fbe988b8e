/*
 * Draws a rectangle as two triangles that share a diagonal, with its corners already moved to
 * world space.
 */
#include "engine/scene/Renderer.h"

namespace qe {

void drawRect(Renderer* renderer, Texture2D* texture, const AffineTransform& nodeToWorld, const Size& size,
              const Color4B& color) {
    const float w = size.width, h = size.height;
    // Texture v runs downwards while node y runs upwards, so the bottom corners take v = 1.
    const Vertex v[4] = {{nodeToWorld.apply(Vec2(0, 0)), {0, 1}, color},
                         {nodeToWorld.apply(Vec2(w, 0)), {1, 1}, color},
                         {nodeToWorld.apply(Vec2(w, h)), {1, 0}, color},
                         {nodeToWorld.apply(Vec2(0, h)), {0, 0}, color}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    renderer->drawTriangles(texture, v, 4, indices, 6);
}

}  // namespace qe
