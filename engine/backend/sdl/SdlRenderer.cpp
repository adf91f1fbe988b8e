#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

namespace qe {
namespace {

// Rows beyond those a draw's texture coordinates reach that filtering may still read.
constexpr int kFilterRows = 2;

// The rows of the texture's picture that vertices' texture coordinates sample.
Texture2D::Rows rowsSampled(const Texture2D* texture, const Vertex* vertices, int count) {
    float low = INFINITY, high = -INFINITY;
    for (int i = 0; i < count; ++i) {
        low = std::min(low, vertices[i].uv.y);
        high = std::max(high, vertices[i].uv.y);
    }
    if (!(low <= high)) return {};
    const int height = texture->getPixelsHigh();
    const int first = int(std::floor(std::clamp(low, 0.f, 1.f) * float(height))) - kFilterRows;
    const int end = int(std::ceil(std::clamp(high, 0.f, 1.f) * float(height))) + kFilterRows;
    return Texture2D::Rows{first, end - first}.within(height);
}

Texture2D::Rows unite(const Texture2D::Rows& a, const Texture2D::Rows& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int first = std::min(a.first, b.first);
    return Texture2D::Rows{first, std::max(a.end(), b.end()) - first};
}

// Gathers the textures a visit draws from, each once, in first-drawn order, with the rows
// of each that its draws sample.
class TextureCollector : public Renderer {
public:
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int*, int) override {
        if (!texture) return;
        auto it = std::find_if(textures.begin(), textures.end(), [&](const auto& seen) { return seen.first == texture; });
        if (it == textures.end()) it = textures.insert(it, {texture, {}});
        it->second = unite(it->second, rowsSampled(texture, vertices, vertexCount));
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    std::vector<std::pair<Texture2D*, Texture2D::Rows>> textures;
};

Texture2D::Rows allRows(const Texture2D* texture) { return Texture2D::Rows{0, texture->getPixelsHigh()}; }

// An SDL texture of w × h RGBA pixels, blended and filtered as every texture here is. RGBA32
// names the byte order R, G, B, A in memory (ABGR8888 on little-endian).
SDL_Texture* newTexture(SDL_Renderer* renderer, int access, int w, int h) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, access, w, h);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target)
    : _renderer(renderer), _givenTarget(target), _target(target) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    updateMapping();
}

SdlRenderer::~SdlRenderer() { releaseTextures(true); }

void SdlRenderer::updateMapping() {
    const Director* director = Director::getInstance();
    const Size frame = director->getFrameSize();
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(_renderer, &outW, &outH) != 0 || outW <= 0 || outH <= 0) {
        outW = int(frame.width);
        outH = int(frame.height);
    }
    _frameHeight = std::max(1.0f, frame.height);
    _targetScaleX = float(outW) / std::max(1.0f, frame.width);
    _targetScaleY = float(outH) / _frameHeight;
    _viewport = director->getViewportInPixels();
    _scaleX = director->getContentScaleX();
    _scaleY = director->getContentScaleY();

    // Nothing draws outside the play area, nor outside the design area under a letterboxing
    // policy: what lies there is bars.
    _letterbox = director->getResolutionPolicy() == ResolutionPolicy::SHOW_ALL;
    const Rect shown = _letterbox ? _viewport : director->getPlayAreaInPixels();
    const int left = int(std::lround(shown.origin.x * _targetScaleX));
    const int top = int(std::lround((_frameHeight - shown.getMaxY()) * _targetScaleY));
    const int right = int(std::lround(shown.getMaxX() * _targetScaleX));
    const int bottom = int(std::lround((_frameHeight - shown.origin.y) * _targetScaleY));
    _baseClip = PixelRect{left, top, right - left, bottom - top};
    _baseClipOn = left > 0 || top > 0 || right < outW || bottom < outH;
}

void SdlRenderer::startFrame() {
    updateMapping();
    if (_software && !_givenTarget) {
        // A resized window gets a new surface, which the software renderer takes up as well.
        SDL_Window* window = SDL_RenderGetWindow(_renderer);
        _target = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    // Text is rasterised at the pixels it covers, so it stays sharp at any window scale.
    Label::setRenderScale(pixelsPerPoint());
    _clips.clear();
    releaseTextures(false);
}

void SdlRenderer::beginFrame() {
    startFrame();
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Bars beside the play area carry the backdrop colour; a letterbox is black.
    const bool blackBars = _letterbox && _baseClipOn;
    if (blackBars) {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
    }
    const Color4B clear = Director::getInstance()->getClearColor();
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, 255);
    if (blackBars) {
        const SDL_Rect area{_baseClip.x, _baseClip.y, _baseClip.w, _baseClip.h};
        SDL_RenderFillRect(_renderer, &area);
    } else {
        SDL_RenderClear(_renderer);
    }
    applyClip();
}

void SdlRenderer::beginFrame(const Rect& worldArea) {
    startFrame();
    const Vec2 a = worldToPixels(worldArea.origin);
    const Vec2 b = worldToPixels(Vec2(worldArea.getMaxX(), worldArea.getMaxY()));
    int x0 = int(std::floor(std::min(a.x, b.x))) - kAreaMarginPixels;
    int y0 = int(std::floor(std::min(a.y, b.y))) - kAreaMarginPixels;
    int x1 = int(std::ceil(std::max(a.x, b.x))) + kAreaMarginPixels;
    int y1 = int(std::ceil(std::max(a.y, b.y))) + kAreaMarginPixels;
    PixelRect bounds = _baseClip;
    if (!_baseClipOn) {
        bounds = PixelRect{0, 0, 0, 0};
        SDL_GetRendererOutputSize(_renderer, &bounds.w, &bounds.h);
    }
    x0 = std::max(x0, bounds.x);
    y0 = std::max(y0, bounds.y);
    x1 = std::min(x1, bounds.x + bounds.w);
    y1 = std::min(y1, bounds.y + bounds.h);
    _baseClip = PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    _baseClipOn = true;

    SDL_RenderSetClipRect(_renderer, nullptr);
    const Color4B clear = Director::getInstance()->getClearColor();
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, 255);
    const SDL_Rect area{_baseClip.x, _baseClip.y, _baseClip.w, _baseClip.h};
    SDL_RenderFillRect(_renderer, &area);
    applyClip();
}

float SdlRenderer::pixelsPerPoint() const { return std::max(_scaleX * _targetScaleX, _scaleY * _targetScaleY); }

Vec2 SdlRenderer::worldToPixels(const Vec2& world) const {
    const float frameX = _viewport.origin.x + world.x * _scaleX;
    const float frameYUp = _viewport.origin.y + world.y * _scaleY;
    return Vec2(frameX * _targetScaleX, (_frameHeight - frameYUp) * _targetScaleY);
}

void SdlRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return;
    // An empty clip paints nothing, and SDL takes an empty clip rectangle for none at all: a
    // repaint of an area wholly beyond the window's edge would paint the scene unclipped.
    const PixelRect* clip = !_clips.empty() ? &_clips.back() : _baseClipOn ? &_baseClip : nullptr;
    if (clip && (clip->w <= 0 || clip->h <= 0)) return;

    _xy.resize(size_t(vertexCount) * 2);
    _uv.resize(size_t(vertexCount) * 2);
    _rgba.resize(size_t(vertexCount) * 4);
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        const Vec2 p = worldToPixels(v.position);
        _xy[2 * i] = p.x;
        _xy[2 * i + 1] = p.y;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        _uv[2 * i] = v.uv.x;
        _uv[2 * i + 1] = v.uv.y;
        _rgba[4 * i] = v.color.r;
        _rgba[4 * i + 1] = v.color.g;
        _rgba[4 * i + 2] = v.color.b;
        _rgba[4 * i + 3] = v.color.a;
    }
    // Outside the clip nothing would be painted: a frame that repaints a few small areas
    // passes over most of its calls this way.
    if (!_clips.empty() || _baseClipOn) {
        const PixelRect& clip = _clips.empty() ? _baseClip : _clips.back();
        if (maxX < float(clip.x) - 1 || minX > float(clip.x + clip.w) + 1 || maxY < float(clip.y) - 1 ||
            minY > float(clip.y + clip.h) + 1)
            return;
    }
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        CachedTexture* entry = textureFor(texture, rowsSampled(texture, vertices, vertexCount));
        if (!entry) return;
        if (_software) {
            SoftwareTexture source;
            source.texture = entry->sdlTexture;
            if (const PixelRows* own = entry->pixels.get()) {
                source.pixels = own->pixels();
                source.pitch = own->pitch();
                source.width = own->width();
                source.height = own->rows();
                source.makeTexture = [this, entry] { return textureOfPixels(*entry); };
            }
            _softwareGeometry.draw(_renderer, _target, source, entry->rows.first, texture->getPixelsHigh(),
                                   _xy.data(), _uv.data(), _rgba.data(), indices, indexCount);
            return;
        }
        sdlTexture = entry->sdlTexture;
    }
    // Opaque flat colour needs no blending, and unblended fills are far cheaper in software.
    bool opaque = !sdlTexture;
    for (int i = 0; opaque && i < vertexCount; ++i) opaque = vertices[i].color.a == 255;
    if (opaque) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    constexpr int kStride2 = int(sizeof(float) * 2), kStride4 = 4;
    SDL_RenderGeometryRaw(_renderer, sdlTexture, _xy.data(), kStride2,
                          reinterpret_cast<const SDL_Color*>(_rgba.data()), kStride4,
                          sdlTexture ? _uv.data() : nullptr, kStride2, vertexCount, indices, indexCount,
                          int(sizeof(int)));
    if (opaque) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::CachedTexture* SdlRenderer::entryFor(Texture2D* texture, Texture2D::Rows rows) {
    const int w = texture->getPixelsWide(), h = rows.count;
    if (w <= 0 || h <= 0) return nullptr;
    CachedTexture* entry = &entryOf(texture);
    if (entry->sdlTexture) {
        int oldW = 0, oldH = 0;
        SDL_QueryTexture(entry->sdlTexture, nullptr, nullptr, &oldW, &oldH);
        if (oldW != w || oldH != h) {
            SDL_DestroyTexture(entry->sdlTexture);
            entry->sdlTexture = nullptr;
        }
    }
    if (!entry->sdlTexture) {
        // In software a streaming texture is its plain surface, which SoftwareGeometry reads.
        const int access = _software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        entry->sdlTexture = newTexture(_renderer, access, w, h);
        if (!entry->sdlTexture) return nullptr;
        entry->version = 0;
    }
    entry->pixels.reset();
    entry->rows = rows;
    return entry;
}

SdlRenderer::CachedTexture& SdlRenderer::entryOf(Texture2D* texture) {
    auto found = _textures.find(texture);
    if (found != _textures.end()) return found->second;
    // Held so the pointer cannot be reused by another texture while cached.
    texture->retain();
    return _textures[texture];
}

void SdlRenderer::holdPixels(Texture2D* texture, Texture2D::Rows rows, std::unique_ptr<PixelRows> pixels) {
    CachedTexture& entry = entryOf(texture);
    if (entry.sdlTexture) SDL_DestroyTexture(entry.sdlTexture);
    entry.sdlTexture = nullptr;
    entry.pixels = std::move(pixels);
    entry.rows = rows;
    entry.version = texture->version();
    ++_uploads;
}

SDL_Texture* SdlRenderer::textureOfPixels(CachedTexture& entry) {
    if (entry.sdlTexture || !entry.pixels) return entry.sdlTexture;
    const PixelRows& own = *entry.pixels;
    entry.sdlTexture = newTexture(_renderer, SDL_TEXTUREACCESS_STREAMING, own.width(), own.rows());
    if (entry.sdlTexture) SDL_UpdateTexture(entry.sdlTexture, nullptr, own.pixels(), own.pitch());
    return entry.sdlTexture;
}

SdlRenderer::CachedTexture* SdlRenderer::textureFor(Texture2D* texture, Texture2D::Rows sampled) {
    takeDecodedAhead(texture);
    auto found = _textures.find(texture);
    if (found != _textures.end() && found->second.version == texture->version() &&
        found->second.rows.contains(sampled))
        return &found->second;
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    if (w <= 0 || h <= 0 || texture->pixelsRGBA().size() < size_t(w) * size_t(h) * 4) return nullptr;
    return uploadDecoded(texture, allRows(texture));
}

Texture2D::Rows SdlRenderer::heldRows(Texture2D* texture) const {
    auto found = _textures.find(texture);
    return found == _textures.end() ? Texture2D::Rows{} : found->second.rows;
}

void SdlRenderer::startDecoding(Node* scene) {
    if (!scene) return;
    TextureCollector collector;
    scene->visit(&collector, AffineTransform::identity());
    for (const auto& entry : collector.textures) entry.first->startDecoding();
}

void SdlRenderer::startDecodingAhead(const std::vector<Texture2D*>& textures) {
    for (Texture2D* texture : textures) {
        if (_textures.find(texture) != _textures.end()) continue;
#ifdef __EMSCRIPTEN__
        // A page without threads decodes when the pixels are first asked for.
        const bool threads = false;
#else
        const bool threads = true;
#endif
        if (!_software || !threads || !texture->isRedecodable() || texture->hasPixels()) {
            texture->startDecoding();
            continue;
        }
        if (_ahead.count(texture)) continue;
        texture->retain();
        _ahead[texture] =
            std::async(std::launch::async, [texture] { return texture->rowsOfItsOwn(allRows(texture)); });
    }
}

void SdlRenderer::takeDecodedAhead(Texture2D* texture) {
    auto found = _ahead.find(texture);
    if (found == _ahead.end()) return;
    std::unique_ptr<PixelRows> rows = found->second.get();
    _ahead.erase(found);
    if (rows && _textures.find(texture) == _textures.end()) holdPixels(texture, allRows(texture), std::move(rows));
    texture->release();
}

void SdlRenderer::prepareTextures(Node* scene) {
    if (!scene) return;
    // The visit lays out the scene's text: at the scale this frame draws it, or the frame
    // would render it all again.
    updateMapping();
    Label::setRenderScale(pixelsPerPoint());
    TextureCollector collector;
    scene->visit(&collector, AffineTransform::identity());
    struct Job {
        Texture2D* texture;
        Texture2D::Rows sampled, rows;
    };
    std::vector<Job> decodeInPlace, upload;
    for (const auto& [texture, sampled] : collector.textures) {
        if (!texture->isRedecodable()) continue;
        takeDecodedAhead(texture);
        auto found = _textures.find(texture);
        const bool current = found != _textures.end() && found->second.version == texture->version();
        if (current && found->second.rows.contains(sampled)) continue;
        // In software a sheet's first frame takes the rows it samples, and one that samples
        // more takes them all, so a sheet grows at most once. OpenGL always takes them all:
        // it interpolates texture coordinates in floating point, and coordinates moved to a
        // texture of fewer rows would now and then sample a hair off.
        const Job job{texture, sampled, current || !_software ? allRows(texture) : sampled};
        if (texture->hasPixels()) {
            upload.push_back(job);
        } else if (_software) {
            decodeInPlace.push_back(job);
        } else {
            texture->startDecoding(job.rows);
            upload.push_back(job);
        }
    }
    // A second launch maps the rows its first left in the decoded image cache: no decode, no
    // copy, no fresh memory.
    std::vector<std::unique_ptr<PixelRows>> decoded(decodeInPlace.size());
    auto decode = [&decoded, &decodeInPlace](size_t i) {
        decoded[i] = decodeInPlace[i].texture->rowsOfItsOwn(decodeInPlace[i].rows);
    };
#ifdef __EMSCRIPTEN__
    // A page without threads decodes them one after another.
    for (size_t i = 0; i < decodeInPlace.size(); ++i) decode(i);
#else
    std::vector<std::thread> workers;
    for (size_t i = 0; i < decodeInPlace.size(); ++i) workers.emplace_back(decode, i);
    for (std::thread& worker : workers) worker.join();
#endif
    for (size_t i = 0; i < decodeInPlace.size(); ++i)
        if (decoded[i]) holdPixels(decodeInPlace[i].texture, decodeInPlace[i].rows, std::move(decoded[i]));
    for (const Job& job : upload) uploadDecoded(job.texture, job.sampled);
}

SdlRenderer::CachedTexture* SdlRenderer::uploadDecoded(Texture2D* texture, Texture2D::Rows sampled) {
    Texture2D::Rows rows;
    const uint8_t* pixels = texture->decodedRows(rows);
    if (!pixels || !rows.contains(sampled) || (!_software && !(rows == allRows(texture)))) {
        pixels = texture->pixelsRGBA().data();
        rows = allRows(texture);
    }
    CachedTexture* entry = entryFor(texture, rows);
    if (!entry) return nullptr;
    SDL_UpdateTexture(entry->sdlTexture, nullptr, pixels, texture->getPixelsWide() * 4);
    entry->version = texture->version();
    ++_uploads;
    // The uploaded copy is the one drawn from; a file can be decoded again if ever needed.
    texture->releasePixels();
    return entry;
}

void SdlRenderer::releaseTextures(bool all) {
    for (auto it = _ahead.begin(); it != _ahead.end();) {
        // Decoded ahead for a texture nobody else holds any more: nobody will draw it.
        const bool unheld = it->first->getReferenceCount() <= 1 &&
                            it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (all || unheld) {
            it->second.wait();
            it->first->release();
            it = _ahead.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of one is our own reference: nobody else can draw it again.
        if (all || it->first->getReferenceCount() <= 1) {
            if (it->second.sdlTexture) SDL_DestroyTexture(it->second.sdlTexture);
            it->first->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    const Vec2 a = worldToPixels(worldRect.origin);
    const Vec2 b = worldToPixels(Vec2(worldRect.getMaxX(), worldRect.getMaxY()));
    PixelRect r;
    r.x = int(std::lround(std::min(a.x, b.x)));
    r.y = int(std::lround(std::min(a.y, b.y)));
    r.w = int(std::lround(std::max(a.x, b.x))) - r.x;
    r.h = int(std::lround(std::max(a.y, b.y))) - r.y;

    const PixelRect& outer = _clips.empty() ? _baseClip : _clips.back();
    const int x0 = std::max(r.x, outer.x), y0 = std::max(r.y, outer.y);
    const int x1 = std::min(r.x + r.w, outer.x + outer.w), y1 = std::min(r.y + r.h, outer.y + outer.h);
    _clips.push_back(PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void SdlRenderer::popClip() {
    if (!_clips.empty()) _clips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (_clips.empty() && !_baseClipOn) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const PixelRect& r = _clips.empty() ? _baseClip : _clips.back();
    // An empty clip draws nothing; drawTriangles skips it, SDL would treat 0 × 0 as "off".
    if (r.w <= 0 || r.h <= 0) return;
    const SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_RenderSetClipRect(_renderer, &rect);
}

}  // namespace qe
