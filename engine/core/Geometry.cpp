/*
 * Holds the two affine operations too long for the header: the bounding box of a mapped rectangle,
 * and the inverse map.
 */
#include "engine/core/Geometry.h"

#include <algorithm>

namespace qe {

Rect AffineTransform::apply(const Rect& r) const {
    const Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                       apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    // A quarter turn (a 0, b 1, c -1, d 0) takes the rectangle 0, 0, 2, 1 to -1, 0, 1, 2.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverse() const {
    // Double precision keeps drop-point conversions exact enough for cell lookups.
    const double det = double(a) * d - double(b) * c;
    // A map that flattens the plane, such as a scale of 0, cannot be undone and yields the
    // identity.
    if (det == 0) return identity();
    const double inv = 1.0 / det;
    AffineTransform r;
    r.a = float(d * inv);
    r.b = float(-b * inv);
    r.c = float(-c * inv);
    r.d = float(a * inv);
    r.tx = float((double(c) * ty - double(d) * tx) * inv);
    r.ty = float((double(b) * tx - double(a) * ty) * inv);
    return r;
}

}  // namespace qe
