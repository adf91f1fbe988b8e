#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/SoftwareGeometry.h"
#include "engine/core/Geometry.h"
#include "engine/scene/PixelRows.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Texture2D.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace qe {

class Node;

// Draws the engine's triangles with an SDL_Renderer (window or offscreen software surface).
// World design points map to target pixels through the director's viewport and scale, with
// y flipped (world y grows up, pixel y grows down). Textures are uploaded from their RGBA8
// pixels once per version and held (with a reference on the texture) until the texture is
// dropped by everyone else; a file texture's decoded pixels are freed once uploaded. In
// software a file texture holds at first only the rows the frame that first draws it
// samples; the first frame that samples others gets the whole picture.
// Blending is straight (non-premultiplied) alpha. Clip rectangles nest by intersection;
// the play area (under a letterboxing policy, the viewport) is the outermost clip, and the
// bars beside it show the clear colour (a letterbox, black). On a software SDL_Renderer
// textured triangles go through SoftwareGeometry. Triangles with an index outside the
// vertices are not drawn at all.
class SdlRenderer : public Renderer {
public:
    // The SDL_Renderer stays the caller's; it must outlive this object. A software renderer
    // made for a surface draws its rectangles itself only when given that surface (a
    // window's it finds).
    explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Starts a frame: reads the target size, fills the target with the director's clear
    // colour (a letterbox black), resets the clip stack, drops textures nobody holds, and
    // sets the label render scale to target pixels per design point.
    void beginFrame();
    // Starts a frame that repaints only the pixels under the world area, widened by
    // kAreaMarginPixels (clear colour, then whatever the scene draws there), and keeps the
    // rest of the target as it was: for targets that keep their pixels between frames, such
    // as the software renderer's.
    void beginFrame(const Rect& worldArea);
    static constexpr int kAreaMarginPixels = 2;
    bool isSoftware() const { return _software; }
    // Target pixels per design point, as of the last frame begun.
    float pixelsPerPoint() const;

    // Decodes, side by side on worker threads, every PNG file texture the scene is about to
    // draw for the first time, so a first frame waits for its slowest sheet rather than for
    // all of them; in software each decodes into memory it is drawn from, only the rows the
    // scene samples, or maps them from the decoded image cache.
    void prepareTextures(Node* scene);
    // Begins decoding, on worker threads, every PNG file texture the scene would draw, before
    // any renderer exists: a window decodes while it makes its renderer.
    static void startDecoding(Node* scene);
    // Begins decoding, on worker threads, each of the PNG file textures given that this
    // renderer does not hold yet, so that the first frame to draw one later need not wait
    // for its decode. In software the rows come as the renderer's own, mapped from the
    // decoded image cache where it holds them.
    void startDecodingAhead(const std::vector<Texture2D*>& textures);

    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    // World design point → target pixel (top-left origin), for tests and input checks.
    Vec2 worldToPixels(const Vec2& world) const;
    size_t cachedTextureCount() const { return _textures.size(); }
    // The rows of the texture's picture held for drawing (none when not cached).
    Texture2D::Rows heldRows(Texture2D* texture) const;
    // Texture uploads so far (a texture uploads again only when its version changes).
    unsigned long uploadCount() const { return _uploads; }

private:
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct CachedTexture {
        SDL_Texture* sdlTexture = nullptr;
        // In software, a file texture's rows are drawn from here, decoded or mapped from the
        // decoded image cache; an SDL texture of them is made only if triangles need one.
        std::unique_ptr<PixelRows> pixels;
        uint64_t version = 0;
        // The picture's rows held, the first at the top.
        Texture2D::Rows rows;
    };

    void updateMapping();
    // What every frame starts with: mapping, label scale, clip stack, unheld textures dropped.
    void startFrame();
    // The entry to draw rows `sampled` of the texture from, uploaded; null when it cannot be.
    CachedTexture* textureFor(Texture2D* texture, Texture2D::Rows sampled);
    // The texture's cache entry, made (and the texture held) when new.
    CachedTexture& entryOf(Texture2D* texture);
    // The cache entry with an SDL texture that holds `rows` (version 0 when new).
    CachedTexture* entryFor(Texture2D* texture, Texture2D::Rows rows);
    // Uploads the texture's decoded rows if they hold `sampled`, else its whole picture.
    CachedTexture* uploadDecoded(Texture2D* texture, Texture2D::Rows sampled);
    // Holds `pixels` (rows `rows` of the picture) as the texture's, in place of what it held.
    void holdPixels(Texture2D* texture, Texture2D::Rows rows, std::unique_ptr<PixelRows> pixels);
    // An SDL texture of the entry's own pixels, made on first need; null when it cannot be.
    SDL_Texture* textureOfPixels(CachedTexture& entry);
    // Holds the rows decoded ahead for the texture, if any, waiting for them if need be.
    void takeDecodedAhead(Texture2D* texture);
    void applyClip();
    void releaseTextures(bool all);

    SDL_Renderer* _renderer;
    bool _software = false;
    SoftwareGeometry _softwareGeometry;
    // The software renderer's pixels: the surface given, or the window's, found each frame.
    SDL_Surface* _givenTarget = nullptr;
    SDL_Surface* _target = nullptr;
    // Target pixels per frame pixel (the target may differ from the director's frame size).
    float _targetScaleX = 1, _targetScaleY = 1;
    float _frameHeight = 0;
    Rect _viewport;
    float _scaleX = 1, _scaleY = 1;
    PixelRect _baseClip;
    bool _baseClipOn = false;
    bool _letterbox = false;
    std::vector<PixelRect> _clips;
    std::unordered_map<Texture2D*, CachedTexture> _textures;
    // Software: whole pictures decoding ahead, each texture held by a reference until taken.
    std::unordered_map<Texture2D*, std::future<std::unique_ptr<PixelRows>>> _ahead;
    unsigned long _uploads = 0;
    std::vector<float> _xy;
    std::vector<uint8_t> _rgba;
    std::vector<float> _uv;
};

}  // namespace qe
