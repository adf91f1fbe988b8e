#pragma once

#include <cstdint>

class GorvanTilemap;

// The board a Blocks game is played on: kind, size in cells, mode and the piece set
// pieces are drawn from. The piece set is not owned (the record store owns every
// set). The preset fields are always 0: boards are built empty.
struct GorvanMapData {
    std::uint32_t presetStart = 0;
    std::uint32_t presetCount = 0;
    std::uint32_t reserved = 0;
    char kind = 'o';  // 'o' square, 'h' hexagonal, 't' triangular
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t mode = 0;  // 0-3 within the kind
    GorvanTilemap* tilemap = nullptr;
};
