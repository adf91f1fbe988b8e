#include "engine/scene/FrameFingerprint.h"

#include <cstring>

#include "engine/scene/Texture2D.h"

namespace qe {
namespace {

constexpr uint64_t kFnvPrime = 0x100000001b3ull;
// Marks where one call ends, so that moving data between calls changes the hash.
constexpr uint8_t kTriangles = 1, kPushClip = 2, kPopClip = 3;

}  // namespace

// Eight bytes a step: a busy frame hashes tens of kilobytes of vertices.
void FrameFingerprint::add(const void* bytes, size_t size) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    uint64_t h = _hash;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * kFnvPrime;
        h ^= h >> 31;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * kFnvPrime;
    _hash = h;
}

void FrameFingerprint::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                     int indexCount) {
    add(&kTriangles, 1);
    const uint64_t version = texture ? texture->version() : 0;
    add(&version, sizeof version);
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        // Packed by hand: the struct's padding, if any, is not to be hashed.
        uint8_t packed[20];
        const float values[4] = {v.position.x, v.position.y, v.uv.x, v.uv.y};
        std::memcpy(packed, values, sizeof values);
        const uint8_t color[4] = {v.color.r, v.color.g, v.color.b, v.color.a};
        std::memcpy(packed + sizeof values, color, sizeof color);
        add(packed, sizeof packed);
    }
    add(&vertexCount, sizeof vertexCount);
    add(indices, sizeof(int) * size_t(indexCount > 0 ? indexCount : 0));
}

void FrameFingerprint::pushClip(const Rect& worldRect) {
    add(&kPushClip, 1);
    const float values[4] = {worldRect.origin.x, worldRect.origin.y, worldRect.size.width, worldRect.size.height};
    add(values, sizeof values);
}

void FrameFingerprint::popClip() { add(&kPopClip, 1); }

}  // namespace qe
