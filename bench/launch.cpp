// The launch's heaviest single steps, each on its own: decoding a 2048 × 2048 sprite sheet
// (whole, and only its top rows, as a first screen that draws from there needs) and encoding a
// full-screen 1080 × 1920 screenshot. The whole launch is measured on the real executable by
// tools/bench-table.py.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/backend/sdl/Screenshot.h"
#include "engine/core/Ref.h"
#include "engine/runtime/FileUtils.h"
#include "engine/scene/Texture2D.h"

namespace {

constexpr const char* kSheet = "sheet_b.png";
constexpr int kShotW = 1080, kShotH = 1920;

qe::Texture2D* sheet() {
    qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
    qe::Texture2D* texture = qe::Texture2D::createWithFile(qe::FileUtils::getInstance().fullPathForFilename(kSheet));
    if (texture) texture->retain();
    return texture;
}

// state.range(0): the share of the sheet's rows decoded, in percent.
void BM_DecodeSheet(benchmark::State& state) {
    qe::Texture2D* texture = sheet();
    if (!texture) {
        state.SkipWithError("no sheet");
        return;
    }
    const int w = texture->getPixelsWide(), rows = int(texture->getPixelsHigh() * state.range(0) / 100);
    std::vector<uint8_t> rgba(size_t(w) * size_t(rows) * 4);
    for (auto _ : state) {
        texture->decodeRowsInto(rgba.data(), w * 4, qe::Texture2D::Rows{0, rows});
        benchmark::ClobberMemory();
    }
    texture->release();
}
BENCHMARK(BM_DecodeSheet)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// A screenshot-like picture: the sheet's pictures tiled over a flat backdrop.
void BM_EncodeScreenshot(benchmark::State& state) {
    qe::Texture2D* texture = sheet();
    if (!texture) {
        state.SkipWithError("no sheet");
        return;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, kShotW, kShotH, 32, SDL_PIXELFORMAT_RGBA32);
    const std::vector<uint8_t>& sheetPixels = texture->pixelsRGBA();
    const int sheetW = texture->getPixelsWide(), sheetH = texture->getPixelsHigh();
    for (int y = 0; y < kShotH; ++y) {
        auto* row = static_cast<uint8_t*>(shot->pixels) + size_t(y) * shot->pitch;
        for (int x = 0; x < kShotW; ++x) {
            const uint8_t* texel = &sheetPixels[(size_t(y % sheetH) * sheetW + size_t(x % sheetW)) * 4];
            const int a = texel[3];
            for (int c = 0; c < 3; ++c) row[x * 4 + c] = uint8_t((texel[c] * a + 120 * (255 - a)) / 255);
            row[x * 4 + 3] = 255;
        }
    }
    const std::string file = "/tmp/quirnel-bench-shot.png";
    for (auto _ : state) benchmark::DoNotOptimize(qe::writePngFile(shot, file));
    std::remove(file.c_str());
    SDL_FreeSurface(shot);
    texture->release();
}
BENCHMARK(BM_EncodeScreenshot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
