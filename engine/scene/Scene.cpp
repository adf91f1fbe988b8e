/*
 * Builds the full-window container nodes: each init reads the Director's window size once, so that
 * size must be known before a scene or layer is created. The colour layer runs the same init, then
 * puts its own size and colour over the defaults, and draws one untextured rectangle from them.
 */
#include "engine/scene/Scene.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Renderer.h"

namespace qe {

Scene* Scene::create() { return createWith(&Scene::init); }

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create() { return createWith(&Layer::init); }

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWith(&LayerColor::initWithColor, color, width, height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Has to follow Layer::init, which sets the window size.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    // draw reads alpha back through the displayed opacity.
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    drawRect(renderer, nullptr, nodeToWorld, _contentSize, Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace qe
