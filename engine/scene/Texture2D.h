#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace qe {

class PixelRows;

// An image the renderer can draw from, measured in pixels (one pixel is one design point).
// File textures know only their size until a window renderer asks for pixelsRGBA(), so
// headless runs never decode an image. A window may start the decode early on a worker
// thread (startDecoding, of all its rows or some) and drop the
// decoded copy once uploaded (releasePixels): a PNG file texture decodes again on demand.
// Pixels are straight (not premultiplied) RGBA8, rows from the top. version() changes
// whenever the pixels do, so a renderer can re-upload; no two textures ever share a version,
// so (texture, version) names one picture even when a freed texture's address is reused.
class Texture2D : public Ref {
public:
    // Rows [first, first + count) of a picture, counted from the top.
    struct Rows {
        int first = 0, count = 0;
        int end() const { return first + count; }
        bool empty() const { return count <= 0; }
        bool contains(const Rows& other) const {
            return other.empty() || (!empty() && first <= other.first && other.end() <= end());
        }
        // Clamped to a picture `height` rows high.
        Rows within(int height) const;
        bool operator==(const Rows& other) const { return first == other.first && count == other.count; }
    };

    // Kept for code that asks for a pixel format; every texture is RGBA8 in memory.
    enum class PixelFormat { RGBA8888, RGBA4444, RGB888, RGB565, A8 };
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

    // fullPath must be a path FileUtils returned. Null when the file is no readable image.
    static Texture2D* createWithFile(const std::string& fullPath);
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba);
    Texture2D();
    ~Texture2D() override;

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    // Empty for textures made from pixels (labels).
    const std::string& getSourceFile() const { return _sourceFile; }

    const std::vector<uint8_t>& pixelsRGBA();
    // True for PNG file textures, whose pixels can be decoded again from the file.
    bool isRedecodable() const { return _pngFile; }
    // Whether decoded pixels are held or being decoded: decodedRows() answers without
    // decoding now (pixelsRGBA() too, when they are all the rows).
    bool hasPixels() const { return _decoded || _pending.valid(); }
    // Begins decoding a PNG file texture on a worker thread, all of it or only some rows;
    // pixelsRGBA() and decodedRows() wait for it.
    void startDecoding();
    void startDecoding(Rows rows);
    // The decoded pixels held now, after any decode begun (`rows` says which rows, the first
    // at the pointer); null when none are.
    const uint8_t* decodedRows(Rows& rows);
    // Decodes the file into caller memory, rows `pitch` bytes apart; safe on any thread.
    // Transparent where the file cannot be read.
    bool decodeInto(uint8_t* rgba, int pitch) const;
    // The same for some rows only: the first of them lands at rgba. Decoding stops after the
    // last, so the rows near the top are the cheapest.
    bool decodeRowsInto(uint8_t* rgba, int pitch, Rows rows) const;
    // Those rows mapped straight from the decoded image cache, without decoding or copying;
    // null when the cache holds no good entry with them. Safe on any thread.
    std::unique_ptr<PixelRows> mapCachedRows(Rows rows) const;
    // Those rows as memory of their own to draw from: mapped from the decoded image cache
    // where it holds them, else decoded as decodeRowsInto would. Null for a texture made from
    // pixels, or when no memory could be had. Safe on any thread.
    std::unique_ptr<PixelRows> rowsOfItsOwn(Rows rows) const;
    // Decodes, on the decoded image cache's thread, the files whose decodes it deferred, and
    // keeps them there (a window calls it once its first frame is shown).
    static void cacheDeferredDecodes();
    // Frees the decoded pixels of a redecodable texture (the picture, and so the version,
    // stay the same); other textures keep theirs.
    void releasePixels();
    // Replaces size and pixels at once; rgba holds width * height * 4 bytes.
    void updatePixels(int width, int height, std::vector<uint8_t> rgba);
    uint64_t version() const { return _version; }

    // A slot for the window renderer's own copy of the texture; release is called with the
    // handle when the texture dies or the handle is replaced.
    using HandleRelease = void (*)(void* handle);
    void* backendHandle() const { return _backendHandle; }
    void setBackendHandle(void* handle, HandleRelease release);

private:
    bool initWithFile(const std::string& fullPath);
    void settleDecoding();

    int _width = 0, _height = 0;
    std::string _sourceFile;
    std::vector<uint8_t> _pixels;
    // _pixels holds rows _held when _decoded.
    Rows _held;
    std::future<std::vector<uint8_t>> _pending;
    Rows _pendingRows;
    bool _decoded = false;
    bool _pngFile = false;
    uint64_t _version;
    void* _backendHandle = nullptr;
    HandleRelease _handleRelease = nullptr;
};

}  // namespace qe
