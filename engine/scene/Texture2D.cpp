#include "engine/scene/Texture2D.h"

#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>

namespace qe {
namespace {

Texture2D::PixelFormat defaultAlphaFormat = Texture2D::PixelFormat::RGBA8888;

bool decodeOnLoad = false;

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

// Other formats through SDL2_image; decodes at once, since there is no cheap header read.
bool loadWithSdlImage(const std::string& path, int& width, int& height, std::vector<uint8_t>& pixels) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    width = rgba->w;
    height = rgba->h;
    pixels.resize(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        std::copy(row, row + size_t(width) * 4, pixels.begin() + size_t(y) * width * 4);
    }
    SDL_FreeSurface(rgba);
    return true;
}

// Fills rgba (rows pitch bytes apart) with the PNG's pixels; clears it when the file cannot be
// read or no longer has the expected size. Touches nothing shared, so workers can run it.
bool decodePng(const std::string& path, int width, int height, uint8_t* rgba, int pitch) {
    auto clear = [&] {
        for (int y = 0; y < height; ++y) std::fill_n(rgba + size_t(y) * pitch, size_t(width) * 4, uint8_t(0));
        return false;
    };
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return clear();
    image.format = PNG_FORMAT_RGBA;
    if (int(image.width) != width || int(image.height) != height) {
        png_image_free(&image);
        return clear();  // the file changed under us; stay transparent rather than overrun
    }
    if (!png_image_finish_read(&image, nullptr, rgba, pitch, nullptr)) return clear();
    return true;
}

}  // namespace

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

void Texture2D::setDecodeOnLoad(bool decode) { decodeOnLoad = decode; }

bool Texture2D::initWithFile(const std::string& fullPath) {
    if (fullPath.empty()) return false;
    _sourceFile = fullPath;
    if (readPngSize(fullPath, _width, _height)) {
        _pngFile = true;
        if (decodeOnLoad) startDecoding();
        return true;
    }
    if (!loadWithSdlImage(fullPath, _width, _height, _pixels)) return false;
    _decoded = true;
    return true;
}

Texture2D::~Texture2D() {
    if (_pending.valid()) _pending.wait();
    if (_handleRelease && _backendHandle) _handleRelease(_backendHandle);
}

const std::vector<uint8_t>& Texture2D::pixelsRGBA() {
    if (_pending.valid()) {
        _pixels = _pending.get();
        _decoded = true;
    }
    if (!_decoded) {
        _pixels.assign(size_t(_width) * _height * 4, 0);
        decodeInto(_pixels.data(), _width * 4);
        _decoded = true;
    }
    return _pixels;
}

void Texture2D::startDecoding() {
    if (!_pngFile || hasPixels()) return;
    _pending = std::async(std::launch::async, [path = _sourceFile, w = _width, h = _height] {
        std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
        decodePng(path, w, h, rgba.data(), w * 4);
        return rgba;
    });
}

bool Texture2D::decodeInto(uint8_t* rgba, int pitch) const { return decodePng(_sourceFile, _width, _height, rgba, pitch); }

void Texture2D::releasePixels() {
    if (!_pngFile || !_decoded) return;
    _decoded = false;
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
    _version = nextVersion();
}

void Texture2D::setBackendHandle(void* handle, HandleRelease release) {
    if (_handleRelease && _backendHandle && _backendHandle != handle) _handleRelease(_backendHandle);
    _backendHandle = handle;
    _handleRelease = release;
}

}  // namespace qe
