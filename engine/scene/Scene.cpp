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
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Color3B c = getDisplayedColor();
    const Color4B color(c, getDisplayedOpacity());
    const float w = _contentSize.width, h = _contentSize.height;
    const Vertex v[4] = {{nodeToWorld.apply(Vec2(0, 0)), {0, 1}, color},
                         {nodeToWorld.apply(Vec2(w, 0)), {1, 1}, color},
                         {nodeToWorld.apply(Vec2(w, h)), {1, 0}, color},
                         {nodeToWorld.apply(Vec2(0, h)), {0, 0}, color}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    renderer->drawTriangles(nullptr, v, 4, indices, 6);
}

}  // namespace qe
