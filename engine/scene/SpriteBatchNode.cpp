/*
 * Holds a reference to one texture, from initWithTexture until the destructor, and takes in
 * through addChild only parentless sprites that draw from that same texture; any other child is
 * dropped without a report.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace qe {

SpriteBatchNode* SpriteBatchNode::create(const std::string& imageFile, int capacity) {
    return createWithTexture(TextureCache::getInstance()->addImage(imageFile), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    return createWith(&SpriteBatchNode::initWithTexture, texture, capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (!texture || !Node::init()) return false;
    texture->retain();
    _texture = texture;
    // Capacity only reserves space. A negative one counts as 0, since -1 cast to size_t would ask
    // for an enormous block.
    _children.reserve(size_t(capacity > 0 ? capacity : 0));
    return true;
}

SpriteBatchNode::~SpriteBatchNode() {
    if (_texture) _texture->release();
}

void SpriteBatchNode::addChild(Node* child, int localZOrder) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite || sprite->getTexture() != _texture || sprite->getParent()) return;
    Node::addChild(child, localZOrder);
}

}  // namespace qe
