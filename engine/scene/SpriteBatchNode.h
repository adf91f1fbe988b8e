#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace qe {

class Texture2D;

// A parent for sprites that all draw from one texture, so a renderer can send them together.
// A child that is no sprite, or a sprite on another texture, is refused (not added); sprites
// held by the batch also refuse frames from other textures.
class SpriteBatchNode : public Node {
public:
    static constexpr int kDefaultCapacity = 29;
    // Null when the image is missing.
    static SpriteBatchNode* create(const std::string& imageFile, int capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = kDefaultCapacity);
    bool initWithTexture(Texture2D* texture, int capacity);
    ~SpriteBatchNode() override;
    const char* getTypeName() const override { return "SpriteBatchNode"; }

    Texture2D* getTexture() const { return _texture; }
    using Node::addChild;
    void addChild(Node* child, int localZOrder) override;

private:
    Texture2D* _texture = nullptr;
};

}  // namespace qe
