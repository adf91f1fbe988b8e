#include <gtest/gtest.h>

#include "engine/runtime/Director.h"
#include "engine/scene/FocusFrame.h"
#include "engine/scene/Scene.h"
#include "test_sdl_canvas.h"

namespace qe {
namespace {

// The ring drawn round a light box and a dark one: its sides show a gold band between dark
// rims on both, its corners are round (the box's corner shows through where a square ring
// would be), and the box inside is left as it is.
TEST(FocusFrameTest, DrawsARoundCorneredGoldRingThatLeavesTheBoxInside) {
    Director::reset();
    Director::getInstance()->setDesignResolutionSize(400, 400, ResolutionPolicy::FIXED_WIDTH);
    for (const Color4B ground : {Color4B(250, 240, 225, 255), Color4B(60, 50, 60, 255)}) {
        SCOPED_TRACE(int(ground.r));
        Director::getInstance()->setClearColor(ground);
        Scene* scene = Scene::create();
        FocusFrame* ring = FocusFrame::create();
        ASSERT_NE(ring, nullptr);
        scene->addChild(ring);
        ring->frame(Rect(100, 100, 200, 150));
        Director::getInstance()->runWithScene(scene);
        SoftwareCanvas canvas(400, 400);
        canvas.drawScene();
        // Pixels from the top left: the box spans x 100..300 and y 150..300.
        const float gap = FocusFrame::kGap, rim = FocusFrame::kRim, band = FocusFrame::kBand;
        const int bandX = int(100 - gap - rim - band / 2), innerRimX = int(100 - gap - rim / 2),
                  outerRimX = int(100 - gap - 2 * rim - band + rim / 2);
        EXPECT_TRUE(sameColor(canvas.at(bandX, 225), Color4B(255, 200, 40, 255), 12)) << "the band";
        EXPECT_LT(int(canvas.at(innerRimX, 225).g), 90) << "the inner rim is dark";
        EXPECT_LT(int(canvas.at(outerRimX, 225).g), 90) << "the outer rim is dark";
        EXPECT_TRUE(sameColor(canvas.at(200, 225), ground)) << "the box shows through";
        const int corner = int(100 - gap - 2 * rim - band) + 1;
        EXPECT_TRUE(sameColor(canvas.at(corner, int(150 - gap - 2 * rim - band) + 1), ground)) << "a round corner";
        EXPECT_TRUE(sameColor(canvas.at(corner, 225), canvas.at(outerRimX, 225), 40)) << "the straight side is whole";
        Director::reset();
        Director::getInstance()->setDesignResolutionSize(400, 400, ResolutionPolicy::FIXED_WIDTH);
    }
    Director::reset();
}

}  // namespace
}  // namespace qe
