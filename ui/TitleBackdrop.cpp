/*
 * Lays a full-size colour layer over the visible area and hangs the stripes on it, so moving or
 * removing the returned node takes both along.
 */
#include "ui/TitleBackdrop.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace {
const qe::Color4B kBackground(193, 131, 92, 255);
const qe::Color4B kStripe(185, 125, 89, 255);
constexpr float kStripeStep = 84;
constexpr float kStripeHeight = 42;
}  // namespace

qe::Node* createTitleBackdrop() {
    qe::Director* director = qe::Director::getInstance();
    director->setClearColor(kBackground);
    const qe::Size vis = director->getVisibleSize();
    qe::LayerColor* backdrop = qe::LayerColor::create(kBackground, vis.width, vis.height);
    backdrop->setPosition(director->getVisibleOrigin());
    backdrop->addChild(createTitleStripes(vis.width, vis.height));
    return backdrop;
}

qe::Node* createTitleStripes(float width, float height) {
    qe::Node* stripes = qe::Node::create();
    // Bands start at the bottom and may run past the top: a height of 200 gives bands at 0, 84 and
    // 168, the last reaching 210.
    for (float y = 0; y < height; y += kStripeStep) {
        qe::LayerColor* band = qe::LayerColor::create(kStripe, width, kStripeHeight);
        band->setPosition(0, y);
        stripes->addChild(band);
    }
    return stripes;
}
