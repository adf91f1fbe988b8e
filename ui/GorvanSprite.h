#pragma once

#include <string>

namespace qe {
class Sprite;
}

// Sprites by atlas frame name for the Blocks screens. A frame missing from the loaded atlases
// gives a blank sprite that remembers the name it was asked for (as its node name), so a
// missing picture never stops the game and the driver still sees what was meant.
class GorvanSprite {
public:
    static qe::Sprite* frame(const std::string& name);
    // The frame a sprite shows, or the name it was asked for when the frame was missing.
    static std::string frameNameOf(const qe::Sprite* sprite);
};
