#include "engine/scene/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <functional>

#include "engine/scene/DecodedImageCache.h"
#include "engine/scene/PixelRows.h"

namespace qe {
namespace {

Texture2D::PixelFormat defaultAlphaFormat = Texture2D::PixelFormat::RGBA8888;

uint64_t nextVersion() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

// Width and height from the PNG signature and IHDR chunk, without decoding.
bool readPngSize(const std::string& path, int& width, int& height) {
    std::array<unsigned char, 24> head{};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (head[i] != signature[i]) return false;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
    auto be32 = [&](int at) {
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) |
               uint32_t(head[at + 3]);
    };
    const uint32_t w = be32(16), h = be32(20);
    // Larger than any texture a device would take: treat as corrupt.
    constexpr uint32_t kMaxSide = 16384;
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    width = int(w);
    height = int(h);
    return true;
}

void clearRows(uint8_t* rgba, int pitch, int width, int rows) {
    for (int y = 0; y < rows; ++y) std::fill_n(rgba + size_t(y) * pitch, size_t(width) * 4, uint8_t(0));
}

// Any PNG through libpng's simplified reader, which converts every colour type to RGBA8;
// rows outside [first, first + count) are decoded into a scratch picture and dropped.
bool decodeAnyPng(const std::string& path, int width, int height, uint8_t* rgba, int pitch, int first, int count) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    if (int(image.width) != width || int(image.height) != height) {
        png_image_free(&image);
        return false;  // the file changed under us; stay transparent rather than overrun
    }
    if (first == 0 && count == height) return png_image_finish_read(&image, nullptr, rgba, pitch, nullptr) != 0;
    std::vector<uint8_t> whole(size_t(width) * height * 4);
    if (!png_image_finish_read(&image, nullptr, whole.data(), width * 4, nullptr)) return false;
    for (int y = 0; y < count; ++y)
        std::copy_n(whole.data() + size_t(first + y) * width * 4, size_t(width) * 4, rgba + size_t(y) * pitch);
    return true;
}

// The file in memory, handed to libpng as it asks.
struct PngBytes {
    std::vector<uint8_t> data;
    size_t at = 0;
};

void readPngBytes(png_structp png, png_bytep out, size_t length) {
    auto* bytes = static_cast<PngBytes*>(png_get_io_ptr(png));
    if (length > bytes->data.size() - bytes->at) png_error(png, "truncated");
    std::copy_n(bytes->data.data() + bytes->at, length, out);
    bytes->at += length;
}

[[noreturn]] void failPng(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignorePngWarning(png_structp, png_const_charp) {}

bool readFile(const std::string& path, std::vector<uint8_t>& data) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0) return false;
    data.resize(size_t(size));
    in.seekg(0);
    return bool(in.read(reinterpret_cast<char*>(data.data()), size));
}

// The sheets' own form (8-bit RGBA, not interlaced) straight into rgba, a row at a time, and
// only as far down as asked. The file is read in one go. Adler-32 goes unchecked: the chunk
// CRCs, which libpng still checks, already cover the compressed bytes, and summing 16 MB of
// pixels costs a tenth of the decode. Returns false with `other` set for any other form.
// eachRow, when given, takes every decoded row in turn (rgba is then not written), and may
// stop the decode by answering false.
bool decodeRgbaPng(std::vector<uint8_t>& file, int width, int height, uint8_t* rgba, int pitch, int first, int count,
                   bool& other, const std::function<bool(const uint8_t*)>* eachRow = nullptr) {
    other = false;
    PngBytes bytes;
    bytes.data.swap(file);
    // The bytes go back to the caller however this ends.
    struct GiveBack {
        std::vector<uint8_t>& to;
        PngBytes& from;
        ~GiveBack() { to.swap(from.data); }
    } giveBack{file, bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failPng, ignorePngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> skipped(size_t(width) * 4);
    // Nothing below owns anything libpng's longjmp would skip past but these locals.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &bytes, readPngBytes);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (int(w) != width || int(h) != height) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (depth != 8 || colour != PNG_COLOR_TYPE_RGBA || interlace != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&png, &info, nullptr);
        other = true;
        return false;
    }
    bool complete = true;
    for (int y = 0; complete && y < first + count; ++y) {
        png_read_row(png, eachRow || y < first ? skipped.data() : rgba + size_t(y - first) * pitch, nullptr);
        if (eachRow) complete = (*eachRow)(skipped.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return complete;
}

// Fills rgba (rows pitch bytes apart) with rows [first, first + count) of the PNG; clears
// them when the file cannot be read or no longer has the expected size. With the decoded
// image cache on, the rows come from its entry for these bytes when it holds them; else they
// are decoded and kept there, with the rows above them, for next time. Touches nothing shared but the
// cache's own files, so workers can run it.
// A PNG file's bytes as read, and their key in the decoded image cache when it is on.
struct PngFile {
    bool read = false, caching = false;
    std::vector<uint8_t> bytes;
    uint64_t hash = 0;
};

PngFile readPng(const std::string& path) {
    PngFile png;
    png.read = readFile(path, png.bytes);
    png.caching = png.read && !DecodedImageCache::entryPath(png.bytes.size(), 0).empty();
    if (png.caching) png.hash = DecodedImageCache::hashOf(png.bytes);
    return png;
}

bool decodePng(const std::string& path, PngFile& png, int width, int height, uint8_t* rgba, int pitch, int first,
               int count) {
    bool other = false, decoded = false;
    std::vector<uint8_t>& file = png.bytes;
    if (png.read) {
        bool caching = png.caching;
        const uint64_t hash = png.hash;
        if (caching && DecodedImageCache::readRows(file, hash, width, height, rgba, pitch, first, count)) return true;
        // A window's first frame waits for nothing more than the decode it asked for.
        if (caching && DecodedImageCache::defersMisses()) {
            DecodedImageCache::noteMiss(path, width, height);
            caching = false;
        }
        if (caching) {
            // Decoding runs from the top row anyway: every row down to the last asked for is
            // kept, straight from the caller's memory when those rows start at the top.
            const int end = first + count;
            const bool fromTop = first == 0 && pitch == width * 4;
            std::vector<uint8_t> scratch(fromTop ? 0 : size_t(width) * size_t(end) * 4);
            uint8_t* target = fromTop ? rgba : scratch.data();
            decoded = decodeRgbaPng(file, width, height, target, width * 4, 0, end, other);
            if (decoded) {
                DecodedImageCache::store(file, hash, width, height, end, target);
                for (int y = 0; !fromTop && y < count; ++y)
                    std::copy_n(target + size_t(first + y) * size_t(width) * 4, size_t(width) * 4,
                                rgba + size_t(y) * size_t(pitch));
            }
        } else {
            decoded = decodeRgbaPng(file, width, height, rgba, pitch, first, count, other);
        }
    }
    decoded = decoded || (other && decodeAnyPng(path, width, height, rgba, pitch, first, count));
    if (!decoded) clearRows(rgba, pitch, width, count);
    return decoded;
}

bool decodePng(const std::string& path, int width, int height, uint8_t* rgba, int pitch, int first, int count) {
    PngFile png = readPng(path);
    return decodePng(path, png, width, height, rgba, pitch, first, count);
}

}  // namespace

void Texture2D::cacheDeferredDecodes() {
    DecodedImageCache::fillDeferred([](std::vector<uint8_t>& png, int width, int height,
                                       const std::function<bool(const uint8_t*)>& eachRow) {
        bool other = false;
        return decodeRgbaPng(png, width, height, nullptr, 0, 0, height, other, &eachRow);
    });
}

Texture2D::Rows Texture2D::Rows::within(int height) const {
    const int top = std::clamp(first, 0, std::max(0, height));
    const int bottom = std::clamp(end(), top, std::max(0, height));
    return Rows{top, bottom - top};
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { defaultAlphaFormat = format; }
Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return defaultAlphaFormat; }

Texture2D::Texture2D() : _version(nextVersion()) {}

Texture2D* Texture2D::createWithFile(const std::string& fullPath) {
    return createWith(&Texture2D::initWithFile, fullPath);
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    auto* texture = new Texture2D();
    texture->updatePixels(width, height, std::move(rgba));
    texture->autorelease();
    return texture;
}

bool Texture2D::initWithFile(const std::string& fullPath) {
    if (fullPath.empty()) return false;
    _sourceFile = fullPath;
    // Every picture the game ships is a PNG, and nothing else is read: SDL2_image's other
    // readers take damaged files for an SVG (and leak) or for a BMP of petabytes.
    if (!readPngSize(fullPath, _width, _height)) return false;
    _pngFile = true;
    return true;
}

Texture2D::~Texture2D() {
    if (_pending.valid()) _pending.wait();
    if (_handleRelease && _backendHandle) _handleRelease(_backendHandle);
}

void Texture2D::settleDecoding() {
    if (!_pending.valid()) return;
    _pixels = _pending.get();
    _held = _pendingRows;
    _decoded = true;
}

const std::vector<uint8_t>& Texture2D::pixelsRGBA() {
    settleDecoding();
    if (!_decoded || !(_held == Rows{0, _height})) {
        _pixels.assign(size_t(_width) * _height * 4, 0);
        decodeInto(_pixels.data(), _width * 4);
        _held = Rows{0, _height};
        _decoded = true;
    }
    return _pixels;
}

const uint8_t* Texture2D::decodedRows(Rows& rows) {
    settleDecoding();
    rows = _decoded ? _held : Rows{};
    return _decoded ? _pixels.data() : nullptr;
}

void Texture2D::startDecoding() { startDecoding(Rows{0, _height}); }

void Texture2D::startDecoding(Rows rows) {
    rows = rows.within(_height);
    if (!_pngFile || hasPixels() || rows.empty()) return;
    _pendingRows = rows;
#ifdef __EMSCRIPTEN__
    // A page without threads decodes when the pixels are first asked for.
    constexpr auto policy = std::launch::deferred;
#else
    constexpr auto policy = std::launch::async;
#endif
    _pending = std::async(policy, [path = _sourceFile, w = _width, h = _height, rows] {
        std::vector<uint8_t> rgba(size_t(w) * size_t(rows.count) * 4);
        decodePng(path, w, h, rgba.data(), w * 4, rows.first, rows.count);
        return rgba;
    });
}

bool Texture2D::decodeInto(uint8_t* rgba, int pitch) const { return decodeRowsInto(rgba, pitch, Rows{0, _height}); }

bool Texture2D::decodeRowsInto(uint8_t* rgba, int pitch, Rows rows) const {
    rows = rows.within(_height);
    return decodePng(_sourceFile, _width, _height, rgba, pitch, rows.first, rows.count);
}

std::unique_ptr<PixelRows> Texture2D::mapCachedRows(Rows rows) const {
    rows = rows.within(_height);
    if (!_pngFile || rows.empty() || DecodedImageCache::entryPath(0, 0).empty()) return nullptr;
    const PngFile png = readPng(_sourceFile);
    return png.caching ? DecodedImageCache::mapRows(png.bytes, png.hash, _width, _height, rows.first, rows.count)
                       : nullptr;
}

std::unique_ptr<PixelRows> Texture2D::rowsOfItsOwn(Rows rows) const {
    rows = rows.within(_height);
    if (!_pngFile || rows.empty()) return nullptr;
    // The file is read and keyed once, whether its rows are mapped or decoded.
    PngFile png = readPng(_sourceFile);
    if (png.caching)
        if (auto mapped = DecodedImageCache::mapRows(png.bytes, png.hash, _width, _height, rows.first, rows.count))
            return mapped;
    std::unique_ptr<PixelRows> held = PixelRows::allocate(_width, rows.count);
    if (held) decodePng(_sourceFile, png, _width, _height, held->writable(), held->pitch(), rows.first, rows.count);
    return held;
}

void Texture2D::releasePixels() {
    settleDecoding();
    if (!_pngFile || !_decoded) return;
    _decoded = false;
    _held = Rows{};
    std::vector<uint8_t>().swap(_pixels);
}

void Texture2D::updatePixels(int width, int height, std::vector<uint8_t> rgba) {
    if (_pending.valid()) _pending.get();
    _pngFile = false;
    _width = width;
    _height = height;
    rgba.resize(size_t(width) * height * 4);
    _pixels = std::move(rgba);
    _decoded = true;
    _held = Rows{0, height};
    _version = nextVersion();
}

void Texture2D::setBackendHandle(void* handle, HandleRelease release) {
    if (_handleRelease && _backendHandle && _backendHandle != handle) _handleRelease(_backendHandle);
    _backendHandle = handle;
    _handleRelease = release;
}

}  // namespace qe
