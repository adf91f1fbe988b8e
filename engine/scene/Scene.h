#pragma once

#include "engine/scene/Node.h"

namespace qe {

// The root of what is on screen; as large as the visible area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* getTypeName() const override { return "Scene"; }
};

// A full-screen container for a screen's content; anchored at its lower-left corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* getTypeName() const override { return "Layer"; }
};

// A layer filled with one colour (alpha from opacity).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    const char* getTypeName() const override { return "LayerColor"; }
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
};

}  // namespace qe
