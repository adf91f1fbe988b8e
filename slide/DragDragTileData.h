#pragma once

#include <cstdint>

namespace qe {
class Sprite;
}

// One horizontal Block Slide block: 1 to 4 cells wide, colour 0-6 or 7 for the special block
// whose clear also takes the overlapping blocks in the rows above and below. `row` is where
// the sprite was last put; the physics moves the block in the grid and leaves `row` behind, so
// the difference is the fall to animate. The block keeps its sprite alive until it is deleted.
class DragDragTileData {
public:
    static constexpr int32_t kSpecialType = 7;

    DragDragTileData(int32_t width, int32_t type);
    ~DragDragTileData();
    DragDragTileData(const DragDragTileData&) = delete;
    DragDragTileData& operator=(const DragDragTileData&) = delete;

    // Creates the sprite "driftyBlock<type + 1>_<width>.png", anchored at its lower left corner.
    void build();

    int32_t row = 0;
    int32_t width;
    int32_t type;
    qe::Sprite* sprite = nullptr;
    bool moved = false;
};
