/*
 * Assembles buttons, boxes and label rows from atlas sprites and hands back nodes that the caller
 * adds to a scene. Both button builders use the same layout: the normal image is a black, faint
 * sprite with the coloured face as its raised child, and the selected image is the face alone, so
 * pressing seems to push the face down. centredOn does the placing inside a parent. fitWidth and
 * row work on finished nodes, and fitWidth has to come first because row measures the scale a node
 * has at that moment.
 */
#include "ui/GorvanSceneWidgets.h"

#include "ui/GorvanSprite.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr qe::Color3B kBarFace{100, 175, 191};
constexpr qe::Color3B kBarIcon{247, 232, 217};
constexpr float kBarLift = 8;
constexpr uint8_t kBarShadowOpacity = 35;

qe::Sprite* centredOn(qe::Sprite* parent, const std::string& frame, const qe::Vec2& offset) {
    qe::Sprite* child = GorvanSprite::frame(frame);
    const qe::Size size = parent->getContentSize();
    // The offset counts from the middle of the parent: on an 80 by 80 parent, an offset of (0, 8)
    // gives (40, 48).
    child->setPosition(size.width / 2 + offset.x, size.height / 2 + offset.y);
    parent->addChild(child);
    return child;
}

}  // namespace

qe::Label* GorvanSceneWidgets::text(const std::string& text, const char* font, float size,
                                    const qe::Color3B& colour, qe::TextHAlignment alignment) {
    qe::Label* label = qe::Label::createWithTTF(text, font, size, alignment);
    // A label that could not be created is returned as null, so callers must test the result, as
    // faceButton does; row skips such entries.
    if (label) label->setColor(colour);
    return label;
}

GorvanSceneWidgets::BarButton GorvanSceneWidgets::barButton(const std::string& icon,
                                                            std::function<void()> onPress) {
    BarButton button;
    qe::Sprite* shadow = GorvanSprite::frame("buttonMenu.png");
    shadow->setColor(qe::Color3B::BLACK());
    shadow->setOpacity(kBarShadowOpacity);
    button.faces[0] = centredOn(shadow, "buttonMenu.png", {0, kBarLift});
    // The icon hangs on the face and not on the shadow, so it is lifted together with it.
    button.icons[0] = centredOn(button.faces[0], icon, {0, 0});

    button.faces[1] = GorvanSprite::frame("buttonMenu.png");
    button.icons[1] = centredOn(button.faces[1], icon, {0, 0});
    for (int i = 0; i < 2; ++i) {
        button.faces[i]->setColor(kBarFace);
        button.icons[i]->setColor(kBarIcon);
    }
    // The callback is called without a test, so onPress must hold something callable.
    button.item = qe::MenuItemSprite::create(shadow, button.faces[1],
                                             [onPress = std::move(onPress)](qe::Ref*) { onPress(); });
    return button;
}

qe::Node* GorvanSceneWidgets::stretchedBox(const std::string& cap, const std::string& middle,
                                           float width) {
    qe::Node* box = qe::Node::create();
    qe::Sprite* left = GorvanSprite::frame(cap);
    const qe::Size capSize = left->getContentSize();
    box->setContentSize({width, capSize.height});
    box->setAnchorPoint({0.5f, 0.5f});

    left->setAnchorPoint({0, 0});
    box->addChild(left);
    qe::Sprite* mid = GorvanSprite::frame(middle);
    mid->setAnchorPoint({0, 0});
    mid->setPosition(capSize.width, 0);
    // The middle fills what the caps leave: with caps of 20 and a width of 300 it is 260 wide,
    // starting at 20. Below two cap widths it shrinks to 0 and the caps overlap.
    mid->setContentSize({std::max(0.0f, width - 2 * capSize.width), capSize.height});
    box->addChild(mid);
    qe::Sprite* right = GorvanSprite::frame(cap);
    right->setFlippedX(true);
    // Anchored at its right edge, the mirrored cap ends exactly at the box's width.
    right->setAnchorPoint({1, 0});
    right->setPosition(width, 0);
    box->addChild(right);
    return box;
}

qe::MenuItemSprite* GorvanSceneWidgets::faceButton(const std::string& frame, const qe::Color3B& face,
                                                   float lift, uint8_t shadowOpacity,
                                                   const std::string& caption,
                                                   const qe::Color3B& captionColour,
                                                   std::function<void()> onPress) {
    // Each face needs a label of its own, since a node can have only one parent.
    auto addCaption = [&](qe::Sprite* onFace) {
        if (qe::Label* label = text(caption, kBoldFont, 38, captionColour)) {
            const qe::Size size = onFace->getContentSize();
            label->setPosition(size.width / 2, size.height / 2);
            onFace->addChild(label);
        }
    };
    qe::Sprite* shadow = GorvanSprite::frame(frame);
    shadow->setColor(qe::Color3B::BLACK());
    shadow->setOpacity(shadowOpacity);
    qe::Sprite* raised = centredOn(shadow, frame, {0, lift});
    raised->setColor(face);
    addCaption(raised);

    qe::Sprite* pressed = GorvanSprite::frame(frame);
    pressed->setColor(face);
    addCaption(pressed);
    return qe::MenuItemSprite::create(shadow, pressed,
                                      [onPress = std::move(onPress)](qe::Ref*) { onPress(); });
}

void GorvanSceneWidgets::fitWidth(qe::Node* node, float width) {
    const float w = node->getContentSize().width * node->getScaleX();
    // The current scale is part of the measurement, so a second call with the same width changes
    // nothing. A 400-point node fitted to 300 gets scale 0.75, on both axes.
    if (w > width && w > 0) node->setScale(node->getScaleX() * width / w);
}

// The total width must be known before the first item can be placed, hence two passes. Widths 100
// and 60 with gap 10 around x 200 make 170, so the items start at 115 and 225. Null entries are
// skipped in both passes and take no gap.
void GorvanSceneWidgets::row(const std::vector<qe::Node*>& items, float gap, float centreX, float y) {
    float total = 0;
    int count = 0;
    for (qe::Node* n : items) {
        if (!n) continue;
        total += n->getContentSize().width * n->getScaleX();
        ++count;
    }
    if (count > 1) total += gap * float(count - 1);
    float x = centreX - total / 2;
    for (qe::Node* n : items) {
        if (!n) continue;
        n->setAnchorPoint({0, 0.5f});
        n->setPosition(x, y);
        x += n->getContentSize().width * n->getScaleX() + gap;
    }
}
