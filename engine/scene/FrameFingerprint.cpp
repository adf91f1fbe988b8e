#include "engine/scene/FrameFingerprint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/scene/Texture2D.h"

namespace qe {
namespace {

constexpr uint64_t kFnvPrime = 0x100000001b3ull;
// Marks where one call ends, so that moving data between calls changes the hash.
constexpr uint8_t kTriangles = 1, kPushClip = 2, kPopClip = 3;

// Empty (zero size) when they do not overlap.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

Rect unionOf(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool paints(const Rect& box) { return box.size.width > 0 && box.size.height > 0; }

}  // namespace

// Eight bytes a step: a busy frame hashes tens of kilobytes of vertices.
uint64_t FrameFingerprint::mix(uint64_t h, const void* bytes, size_t size) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * kFnvPrime;
        h ^= h >> 31;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * kFnvPrime;
    return h;
}

void FrameFingerprint::add(const void* bytes, size_t size) { _hash = mix(_hash, bytes, size); }

void FrameFingerprint::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                     int indexCount) {
    uint64_t h = mix(kBasis, &kTriangles, 1);
    const uint64_t version = texture ? texture->version() : 0;
    h = mix(h, &version, sizeof version);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        // Packed by hand: the struct's padding, if any, is not to be hashed.
        uint8_t packed[20];
        const float values[4] = {v.position.x, v.position.y, v.uv.x, v.uv.y};
        std::memcpy(packed, values, sizeof values);
        const uint8_t color[4] = {v.color.r, v.color.g, v.color.b, v.color.a};
        std::memcpy(packed + sizeof values, color, sizeof color);
        h = mix(h, packed, sizeof packed);
        minX = i ? std::min(minX, v.position.x) : v.position.x;
        minY = i ? std::min(minY, v.position.y) : v.position.y;
        maxX = i ? std::max(maxX, v.position.x) : v.position.x;
        maxY = i ? std::max(maxY, v.position.y) : v.position.y;
    }
    h = mix(h, &vertexCount, sizeof vertexCount);
    h = mix(h, indices, sizeof(int) * size_t(indexCount > 0 ? indexCount : 0));
    Rect box(minX, minY, maxX - minX, maxY - minY);
    if (!_clips.empty()) {
        // The same triangles under another clip paint other pixels.
        const Rect& clip = _clips.back();
        const float values[4] = {clip.origin.x, clip.origin.y, clip.size.width, clip.size.height};
        h = mix(h, values, sizeof values);
        box = intersection(box, clip);
    }
    _calls.push_back({h, box, texture != nullptr});
    add(&h, sizeof h);
}

void FrameFingerprint::pushClip(const Rect& worldRect) {
    add(&kPushClip, 1);
    const float values[4] = {worldRect.origin.x, worldRect.origin.y, worldRect.size.width, worldRect.size.height};
    add(values, sizeof values);
    _clips.push_back(_clips.empty() ? worldRect : intersection(_clips.back(), worldRect));
}

void FrameFingerprint::popClip() {
    add(&kPopClip, 1);
    if (!_clips.empty()) _clips.pop_back();
}

bool ChangedArea::covers(const Vec2& world) const {
    if (whole) return true;
    return std::any_of(areas.begin(), areas.end(), [&](const Rect& r) { return r.containsPoint(world); });
}

Rect ChangedArea::bounds() const {
    if (areas.empty()) return Rect();
    Rect box = areas.front();
    for (const Rect& r : areas) box = unionOf(box, r);
    return box;
}

namespace {

float areaOf(const Rect& r) { return r.size.width * r.size.height; }

// Merges the pair of rectangles whose union adds the fewest pixels, while that union costs no
// more than the two apart or the list is longer than `most`.
void mergeWhereItSaves(std::vector<Rect>& rects, size_t most) {
    while (rects.size() > 1) {
        size_t bestI = 0, bestJ = 1;
        float bestExtra = INFINITY;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const float extra = areaOf(unionOf(rects[i], rects[j])) - areaOf(rects[i]) - areaOf(rects[j]);
                if (extra < bestExtra) {
                    bestExtra = extra;
                    bestI = i;
                    bestJ = j;
                }
            }
        if (bestExtra > 0 && rects.size() <= most) return;
        rects[bestI] = unionOf(rects[bestI], rects[bestJ]);
        rects.erase(rects.begin() + std::ptrdiff_t(bestJ));
    }
}

}  // namespace

ChangedArea ChangedArea::between(const std::vector<FrameFingerprint::Call>& before,
                                 const std::vector<FrameFingerprint::Call>& after) {
    ChangedArea area;
    std::vector<Rect> marked;
    // Marks the calls of one frame that the other lacks (as many times as it lacks them);
    // returns the sequence of the shared ones.
    auto shared = [&](const std::vector<FrameFingerprint::Call>& mine,
                      const std::vector<FrameFingerprint::Call>& theirs) {
        std::unordered_map<uint64_t, int> left;
        for (const auto& c : theirs) ++left[c.hash];
        std::vector<uint64_t> kept;
        for (const auto& c : mine) {
            auto found = left.find(c.hash);
            if (found != left.end() && found->second > 0) {
                --found->second;
                kept.push_back(c.hash);
            } else if (paints(c.box)) {
                // Nothing painted (clipped away, or no area) changes nothing.
                marked.push_back(c.box);
            }
        }
        return kept;
    };
    if (shared(before, after) != shared(after, before)) {
        area.whole = true;
        return area;
    }
    std::vector<Rect>& rects = area.areas;
    rects = std::move(marked);
    mergeWhereItSaves(rects, kMaxAreas);
    return area;
}

}  // namespace qe
