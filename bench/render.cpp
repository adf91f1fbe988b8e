// Frame time of the SDL renderer on a busy screen, drawn by the software renderer into an
// offscreen 1080 × 1920 surface (the screenshot path; a GPU window is faster). The screen is
// a background, a grid of textured, tinted, half-transparent sprites and a few labels, as a
// full board with its pieces and chrome would be.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

namespace {

constexpr int kFrameW = 1080, kFrameH = 1920;
constexpr float kDesignW = 960, kDesignH = 1706;
// About the size of a board cell in pixels.
constexpr int kTextureSide = 96;

qe::Texture2D* makeCellTexture() {
    std::vector<uint8_t> rgba(size_t(kTextureSide) * kTextureSide * 4);
    for (int y = 0; y < kTextureSide; ++y)
        for (int x = 0; x < kTextureSide; ++x) {
            uint8_t* p = &rgba[(size_t(y) * kTextureSide + size_t(x)) * 4];
            const bool edge = x < 6 || y < 6 || x >= kTextureSide - 6 || y >= kTextureSide - 6;
            p[0] = edge ? 120 : 230;
            p[1] = edge ? 60 : 200;
            p[2] = uint8_t(x * 2);
            p[3] = edge ? 160 : 255;
        }
    return qe::Texture2D::createWithPixels(kTextureSide, kTextureSide, std::move(rgba));
}

// Builds the scene with `sprites` cells laid out in rows over the design area; tilted cells
// (as pieces being shaken or spun) take the triangle path instead of the rectangle copy.
void runBusyScene(int sprites, bool tilted) {
    qe::Director::reset();
    qe::Director* director = qe::Director::getInstance();
    director->setFrameSize(kFrameW, kFrameH);
    director->setDesignResolutionSize(kDesignW, kDesignH, qe::ResolutionPolicy::FIXED_WIDTH);
    qe::Scene* scene = qe::Scene::create();
    scene->addChild(qe::LayerColor::create(qe::Color4B(193, 131, 92, 255)));
    qe::Texture2D* texture = makeCellTexture();
    constexpr int kColumns = 10;
    constexpr float kCell = kDesignW / kColumns;
    for (int i = 0; i < sprites; ++i) {
        qe::Sprite* cell = qe::Sprite::createWithTexture(texture);
        cell->setPosition(kCell * (float(i % kColumns) + 0.5f), 40 + 18 * float(i / kColumns));
        cell->setScale(0.9f * kCell / kTextureSide);
        if (tilted) cell->setRotation(float(i % 7) * 3 + 1);
        cell->setColor(qe::Color3B(uint8_t(255 - i % 90), 255, uint8_t(150 + i % 100)));
        cell->setOpacity(uint8_t(180 + i % 75));
        scene->addChild(cell);
    }
    qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
    for (int i = 0; i < 4; ++i)
        if (qe::Label* label = qe::Label::createWithTTF("Score 12345", "fonts/TitilliumWeb-Bold.ttf", 60)) {
            label->setPosition(480, 1500 - 90 * float(i));
            scene->addChild(label);
        }
    director->runWithScene(scene);
}

void BM_SoftwareFrame(benchmark::State& state) {
    runBusyScene(int(state.range(0)), state.range(1) != 0);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    {
        qe::SdlRenderer renderer(software, surface);
        qe::Director* director = qe::Director::getInstance();
        director->setRenderer(&renderer);
        for (auto _ : state) {
            renderer.beginFrame();
            director->drawScene();
            SDL_RenderPresent(software);
            benchmark::ClobberMemory();
        }
        director->setRenderer(nullptr);
        state.counters["uploads"] = double(renderer.uploadCount());
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
    qe::Director::reset();
}
BENCHMARK(BM_SoftwareFrame)
    ->ArgNames({"quads", "tilted"})
    ->ArgsProduct({{0, 100, 400, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
