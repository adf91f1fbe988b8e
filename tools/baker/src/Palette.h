#pragma once
// The one palette the whole collection is drawn from: the fixed colours of the
// title, the Make 10 and Block Slide looks, the seven cell colours and the
// text and accent colours the code tints with. Art files name colours only here.
#include "Rgb.h"

#include <array>

namespace palette {

// Warm title look.
inline constexpr Rgb titleBg{193, 131, 92};
inline constexpr Rgb titleStripe{185, 125, 89};
inline constexpr Rgb titleBar{161, 101, 75};
// Light Make 10 look and dark Block Slide look.
inline constexpr Rgb makeTenBg{253, 244, 235};
inline constexpr Rgb slideBg{71, 58, 73};

inline constexpr Rgb cream{247, 232, 217};
inline constexpr Rgb paper{253, 248, 242};
inline constexpr Rgb brownText{131, 80, 69};
inline constexpr Rgb darkBrown{103, 78, 78};
inline constexpr Rgb teal{100, 175, 191};
inline constexpr Rgb makeTenBlue{88, 170, 191};
inline constexpr Rgb sky{67, 174, 218};
inline constexpr Rgb orange{254, 147, 55};
inline constexpr Rgb scoreOrange{226, 123, 56};
inline constexpr Rgb gold{255, 204, 64};
inline constexpr Rgb plum{134, 92, 141};
inline constexpr Rgb magenta{182, 49, 159};
inline constexpr Rgb grey{150, 146, 150};
inline constexpr Rgb ink{77, 77, 77};

// The seven cell colours, 0..6, chosen so that every pair stays apart (about
// 25 CIELAB units or more) under simulated protan, deutan and tritan vision;
// each also carries its own inner mark, so none depends on hue alone.
inline constexpr std::array<Rgb, 7> cells{{
    {214, 44, 58},    // 0 red: dot
    {236, 128, 30},   // 1 orange: diamond
    {250, 226, 60},   // 2 yellow: plus
    {150, 214, 110},  // 3 green: triangle
    {60, 206, 210},   // 4 cyan: ring
    {44, 78, 204},    // 5 blue: two bars
    {192, 122, 230},  // 6 violet: star
}};

// Block Slide block colours, types 1..8 (index 0 is the grey game-over form).
inline constexpr std::array<Rgb, 9> slideBlocks{{
    {128, 120, 128},
    cells[0], cells[1], cells[2], cells[3], cells[4], cells[5], cells[6],
    {236, 110, 170},  // pink: hollow square
}};

// Make 10 numbers 1..6 (index 0 unused).
inline constexpr std::array<Rgb, 7> makeTen{{
    {0, 0, 0},
    {92, 190, 222},
    {107, 190, 84},
    {246, 190, 60},
    {247, 130, 60},
    {233, 83, 96},
    {168, 94, 205},
}};

}  // namespace palette
