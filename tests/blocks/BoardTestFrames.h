/*
 * Fills the shared sprite frame cache with placeholder frames, so board code under test can look
 * its pictures up by name, and empties it again afterwards. Call the first function before the
 * code under test asks for a frame, and the second when the test is done.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"

// Registers every cell and board picture by name as a frame of one small white texture, so
// that tests can read frame names without the game's sprite sheets.
inline void registerBoardTestFrames() {
    auto* cache = qe::SpriteFrameCache::getInstance();
    // Four bytes per pixel, all 255, make 65536 bytes of opaque white. The largest frame is 124 by
    // 124, so each one fits inside this texture.
    qe::Texture2D* white =
        qe::Texture2D::createWithPixels(128, 128, std::vector<uint8_t>(128 * 128 * 4, 255));
    auto add = [cache, white](const std::string& name, float w, float h) {
        cache->addSpriteFrame(qe::SpriteFrame::create(white, qe::Rect(0, 0, w, h)), name);
    };
    // Triangles need two pictures per number, a and b, where squares and hexagons have one.
    for (int i = 0; i <= 7; ++i) {
        add("ortho" + std::to_string(i) + ".png", 102, 102);
        add("hexa" + std::to_string(i) + ".png", 94, 108);
        add("tri" + std::to_string(i) + "a.png", 112, 96);
        add("tri" + std::to_string(i) + "b.png", 112, 96);
    }
    for (int n = 1; n <= 6; ++n) {
        add("makeTenBlock" + std::to_string(n) + ".png", 124, 124);
        add("makeTenBlock" + std::to_string(n) + "Grey.png", 124, 124);
    }
    for (const char* name : {"orthoGrey.png", "hexaGrey.png", "triGreyA.png", "triGreyB.png", "triGrid.png",
                             "makeTenBlockBoard.png", "boardOrtho.png", "boardHexa.png",
                             "boardHexaBottom.png", "boardHexaGrid.png", "boardTri.png", "t10x10.png"})
        add(name, 10, 10);
}

inline void removeBoardTestFrames() { qe::SpriteFrameCache::getInstance()->removeSpriteFrames(); }
