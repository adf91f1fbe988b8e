#include "app/PlaceholderScene.h"

#include "engine/core/Color.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

const qe::Color4B kBackground(193, 131, 92, 255);
const qe::Color4B kStripe(185, 125, 89, 255);
const qe::Color4B kBottomBar(161, 101, 75, 255);
constexpr float kStripeWidth = 70;
constexpr float kStripeSpacing = 2 * kStripeWidth;
constexpr float kStripeAngle = 45;
constexpr float kBottomBarHeight = 220;
// One cell of each board kind, in several colours.
const char* const kCells[] = {"ortho1.png", "ortho3.png", "ortho5.png", "hexa2.png", "tri3a.png", "ortho7.png"};
constexpr float kCellGap = 12;
const char* const kBoldFont = "fonts/TitilliumWeb-Bold.ttf";
const char* const kRegularFont = "fonts/TitilliumWeb-Regular.ttf";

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

    qe::Node* cells = qe::Node::create();
    addChild(cells, 3, "cells");
    float x = 0;
    for (const char* name : kCells) {
        qe::Sprite* cell = qe::Sprite::createWithSpriteFrameName(name);
        if (!cell) continue;
        const qe::Size size = cell->getContentSize();
        cell->setPosition(x + size.width / 2, 0);
        cells->addChild(cell);
        x += size.width + kCellGap;
    }
    cells->setPosition(origin + qe::Vec2((visible.width - (x - kCellGap)) / 2, visible.height * 0.45f));

    if (qe::Label* title = qe::Label::createWithTTF("Quirnel", kBoldFont, 150, qe::TextHAlignment::CENTER)) {
        title->setPosition(origin + qe::Vec2(visible.width / 2, visible.height * 0.68f));
        addChild(title, 4, "title");
    }
    if (qe::Label* games = qe::Label::createWithTTF("Blocks \xc2\xb7 Make 10 \xc2\xb7 Block Slide", kRegularFont, 54,
                                                    qe::TextHAlignment::CENTER)) {
        games->setPosition(origin + qe::Vec2(visible.width / 2, visible.height * 0.6f));
        addChild(games, 4, "games");
    }
    return true;
}
