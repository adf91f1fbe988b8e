/*
 * Keeps up to three image nodes as children at once and shows one of them by switching visibility.
 * The setters share replaceImage, which swaps the child in a slot, and state changes end in
 * showState, which picks the node from the flags kept by MenuItem. The image variant turns names
 * into sprites and hands them to the same initialiser.
 */
#include "engine/scene/MenuItemSprite.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace qe {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    return createWith(&MenuItemSprite::initWithImages, normal, selected, disabled, callback);
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    // Only the normal image is required. A null selected or disabled image leaves its slot empty,
    // and showState then falls back to the normal one.
    if (!normal || !initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Setting the same node again must stop here, since the removal below could free the very node
    // being set.
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = nullptr;
    if (image) {
        if (image->getParent()) return;  // already shown elsewhere
        addChild(image);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        slot = image;
    }
    showState();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normal, image);
    // The normal image alone sets the content size, and with it the touch area; a larger pressed
    // image does not widen it.
    if (_normal) setContentSize(_normal->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(_selectedImage, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(_disabled, image); }

void MenuItemSprite::showState() {
    Node* shown = _normal;
    // A disabled item without a disabled image shows the normal one even while selected, because
    // the second case asks for _enabled too.
    if (!_enabled && _disabled) shown = _disabled;
    else if (_enabled && _selected && _selectedImage) shown = _selectedImage;
    for (Node* image : {_normal, _selectedImage, _disabled})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showState();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showState();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showState();
}

namespace {
Node* imageNamed(const std::string& name) {
    // The null made here is accepted by initWithImages for the selected and disabled images but
    // makes it fail for the normal one.
    if (name.empty()) return nullptr;
    // The frame cache is asked first, so a cached frame wins over whatever Sprite::create would
    // find under the same name.
    if (SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return Sprite::createWithSpriteFrameName(name);
    return Sprite::create(name);
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const Callback& callback) {
    return create(normal, selected, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    return createWith(&MenuItemImage::initWithNames, normal, selected, disabled, callback);
}

bool MenuItemImage::initWithNames(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, const Callback& callback) {
    return initWithImages(imageNamed(normal), imageNamed(selected), imageNamed(disabled), callback);
}

}  // namespace qe
