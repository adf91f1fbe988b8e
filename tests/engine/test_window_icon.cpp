#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/WindowIcon.h"

namespace qe {
namespace {

// A red pixel beside three clear ones halves to red at a quarter of its cover, not to a
// dark red: clear pixels carry no colour.
TEST(WindowIcon, HalvingKeepsTheColourOfWhatCoversAndAveragesTheCover) {
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(square, nullptr);
    auto* px = static_cast<Uint8*>(square->pixels);
    SDL_memset(px, 0, size_t(square->pitch) * 2);
    px[0] = 255, px[3] = 255;
    SDL_Surface* half = halveIcon(square);
    ASSERT_NE(half, nullptr);
    const auto* out = static_cast<const Uint8*>(half->pixels);
    EXPECT_EQ(half->w, 1);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{255, 0, 0, 64}));
    SDL_FreeSurface(half);
    SDL_FreeSurface(square);
}

TEST(WindowIcon, ThePackagedIconComesDownToASizeEveryReaderTakes) {
    SDL_Surface* icon = loadWindowIcon(std::string(QUIRNEL_TEST_ASSETS) + "/../packaging/quirnel.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->w, kLargestIconSide);
    EXPECT_EQ(icon->h, kLargestIconSide);
    SDL_FreeSurface(icon);
    EXPECT_EQ(loadWindowIcon("no-such-icon.png"), nullptr);
}

}  // namespace
}  // namespace qe
