#include "app/PlaceholderScene.h"

#include "engine/core/Color.h"
#include "engine/runtime/Director.h"

namespace {

const qe::Color4B kBackground(193, 131, 92, 255);
const qe::Color4B kStripe(185, 125, 89, 255);
const qe::Color4B kBottomBar(161, 101, 75, 255);
constexpr float kStripeWidth = 70;
constexpr float kStripeSpacing = 2 * kStripeWidth;
constexpr float kStripeAngle = 45;
constexpr float kBottomBarHeight = 220;

}  // namespace

qe::Scene* PlaceholderScene::createScene() {
    qe::Scene* scene = qe::Scene::create();
    if (PlaceholderScene* layer = create()) scene->addChild(layer);
    return scene;
}

PlaceholderScene* PlaceholderScene::create() { return qe::createWith(&PlaceholderScene::init); }

bool PlaceholderScene::init() {
    if (!qe::Layer::init()) return false;
    qe::Director* director = qe::Director::getInstance();
    const qe::Size visible = director->getVisibleSize();
    const qe::Vec2 origin = director->getVisibleOrigin();

    qe::LayerColor* background = qe::LayerColor::create(kBackground, visible.width, visible.height);
    background->setPosition(origin);
    addChild(background, 0, "background");

    // Diagonal stripes long enough to cross the whole screen at any window shape.
    qe::Node* stripes = qe::Node::create();
    addChild(stripes, 1, "stripes");
    const float length = visible.width + visible.height;
    for (float x = -visible.height; x < visible.width + visible.height; x += kStripeSpacing) {
        qe::LayerColor* stripe = qe::LayerColor::create(kStripe, kStripeWidth, length);
        stripe->setIgnoreAnchorPointForPosition(false);
        stripe->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
        stripe->setRotation(kStripeAngle);
        stripe->setPosition(origin + qe::Vec2(x, visible.height / 2));
        stripes->addChild(stripe);
    }

    qe::LayerColor* bottomBar = qe::LayerColor::create(kBottomBar, visible.width, kBottomBarHeight);
    bottomBar->setPosition(origin);
    addChild(bottomBar, 2, "bottomBar");
    return true;
}
