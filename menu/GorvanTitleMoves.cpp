/*
 * Carries the title from one screen to the next by sliding cards and bars past the edges of the
 * visible area; despite the names of the methods, only the background stripes change opacity. Main
 * menu and sub-menu each have two ways out, which differ in direction and order. The sub-menu
 * methods make their items first, because row heights and slides read them. The background change
 * runs apart from the slides, on a colour layer that exists only while the tint lasts.
 */
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "menu/CollectionScrollMenu.h"
#include "menu/GorvanTitle.h"

// The title's slides: every move is a move-to with exponential easing after an optional
// delay, and every operation first stops what the nodes it moves were doing.
namespace {

constexpr float kMainInSeconds = 0.75f;
constexpr float kMenuOutSeconds = 0.525f;
constexpr float kBarSeconds = 0.525f;
constexpr float kBarInDelay = 0.45f;
constexpr float kTopBarOutSeconds = 0.8f;
constexpr float kBottomBarHeight = 220;

qe::Size visibleSize() { return qe::Director::getInstance()->getVisibleSize(); }

qe::FiniteTimeAction* easeOut(float seconds, const qe::Vec2& to) {
    return qe::EaseExponentialOut::create(qe::MoveTo::create(seconds, to));
}

qe::FiniteTimeAction* easeIn(float seconds, const qe::Vec2& to) {
    return qe::EaseExponentialIn::create(qe::MoveTo::create(seconds, to));
}

// Moves x only, keeping y, after `delay` seconds.
void slideX(qe::Node* node, float x, float delay, float seconds) {
    if (!node) return;
    // Stopping comes first, or an older slide would go on pulling the node towards its own target.
    // The new target keeps the height read here, so the height has to be set before this call.
    node->stopAllActions();
    const qe::Vec2 to(x, node->getPositionY());
    if (delay > 0) node->runAction(qe::Sequence::create({qe::DelayTime::create(delay), easeOut(seconds, to)}));
    else node->runAction(easeOut(seconds, to));
}

// A sub menu's four items leave from the middle after their own delays: all to the left, or
// every other one to the right.
void slideSubItemsOut(qe::MenuItemSprite* const* items, const float (&delays)[4], bool alternateSides) {
    const float W = visibleSize().width;
    for (int type = 0; type < 4; ++type) {
        qe::MenuItemSprite* item = items[type];
        item->stopAllActions();
        // An item caught while still sliding in jumps to the middle first, so each one leaves over
        // the same distance.
        item->setPositionX(W / 2);
        const bool right = alternateSides && type % 2 != 0;
        // The targets put an item's position half a screen beyond the edge, at -540 or 1620 on a
        // width of 1080. Delays shrink to three quarters, so 0.3 becomes 0.225 seconds.
        slideX(item, right ? 1.5f * W : -0.5f * W, 0.75f * delays[type], kMenuOutSeconds);
    }
}

}  // namespace

float GorvanTitle::subMenuRowY(int type) const {
    const float H = visibleSize().height;
    const float b = float(_bannerHeight);
    // The middle of the space between the banner and a badge's height below the top. With a height
    // of 1920, a banner of 100 and a badge of 220 it is 900; items 500 high then have their rows
    // at 1150 and 650.
    const float c = b + (H - b - _badge->getContentSize().height) / 2;
    // The height comes from the first item, so the sub-menu must have been made before this is
    // called.
    const float h = _subItems[0]->getContentSize().height;
    return type < 2 ? c + h / 2 : c - h / 2;
}

void GorvanTitle::fadeInMainMenu(float d) {
    const float W = visibleSize().width;
    _mainMenu->setEnabled(true);
    slideX(_privacyButton, W - 10, 0.75f * d, kMainInSeconds);
    // With a delay of 0.4 the last card starts after 0.75 * 1.1 = 0.825 seconds and rests at
    // 1.575.
    const float delays[kMainItemCount] = {d, d + 0.25f, d + 0.5f, d + 0.65f, d + 0.7f};
    for (int which = 0; which < kMainItemCount; ++which)
        slideX(_mainItems[which], W / 2, 0.75f * delays[which], kMainInSeconds);
    _backButton->setVisible(false);
}

void GorvanTitle::fadeOutMainMenu() {
    const float W = visibleSize().width;
    // The menu is disabled before the cards move, and fadeInMainMenu enables it again.
    _mainMenu->setEnabled(false);
    slideX(_privacyButton, W + 2 * _privacyButton->getContentSize().width, 0, kMenuOutSeconds);
    const float targets[kMainItemCount] = {1.5f * W, -0.5f * W, 1.5f * W, -0.5f * W, -0.5f * W};
    // These delays are used as they stand, without the factor of 0.75 applied on the way in. The
    // last card is out after 0.4125 + 0.525 = 0.9375 seconds.
    const float delays[kMainItemCount] = {0, 0.1125f, 0.225f, 0.3375f, 0.4125f};
    for (int which = 0; which < kMainItemCount; ++which)
        slideX(_mainItems[which], targets[which], delays[which], kMenuOutSeconds);
    _backButton->setVisible(true);
}

// All the cards leave to the right here, and the back button keeps whatever visibility it had.
void GorvanTitle::fadeOutMainMenu2() {
    const float W = visibleSize().width;
    _mainMenu->setEnabled(false);
    slideX(_privacyButton, W + 2 * _privacyButton->getContentSize().width, 0, kMenuOutSeconds);
    const float delays[kMainItemCount] = {0, 0.1125f, 0.225f, 0.3375f, 0.4125f};
    for (int which = 0; which < kMainItemCount; ++which)
        slideX(_mainItems[which], 1.5f * W, delays[which], kMenuOutSeconds);
}

void GorvanTitle::fadeInSubMenu(int kind, float d) {
    // The check comes before the items are made, so a selection of -1 on the main menu neither
    // builds nor moves anything.
    if (kind < 0 || kind > 2) return;
    needSubMenu();
    const float W = visibleSize().width;
    // Items are stored four to a kind, so kind 1 shows 4-7. Another kind still sliding out
    // disappears at once.
    for (int index = 0; index < kSubItemCount; ++index) _subItems[index]->setVisible(index / 4 == kind);
    const float delays[4] = {d, d + 0.1f, d + 0.2f, d + 0.3f};
    for (int type = 0; type < 4; ++type) {
        qe::MenuItemSprite* item = _subItems[kind * 4 + type];
        // A slide still running would overwrite the start position set next. The height is worked
        // out afresh each time, so it follows the current banner.
        item->stopAllActions();
        item->setPosition(type % 2 == 0 ? -0.5f * W : 1.5f * W, subMenuRowY(type));
        slideX(item, W / 2, 0.75f * delays[type], kMenuOutSeconds);
    }
}

void GorvanTitle::fadeInSubMenu2(int kind, float d) {
    if (kind < 0 || kind > 2) return;
    needSubMenu();
    const float W = visibleSize().width;
    for (int index = 0; index < kSubItemCount; ++index) _subItems[index]->setVisible(index / 4 == kind);
    // All four come from the left, and in each row the second item goes ahead of the first: the
    // order is 1, 0, 3, 2.
    const float delays[4] = {d + 0.1f, d, d + 0.3f, d + 0.2f};
    for (int type = 0; type < 4; ++type) {
        qe::MenuItemSprite* item = _subItems[kind * 4 + type];
        item->stopAllActions();
        item->setPosition(-0.5f * W, subMenuRowY(type));
        slideX(item, W / 2, 0.75f * delays[type], kMenuOutSeconds);
    }
}

void GorvanTitle::fadeOutSubMenu(int kind, float d) {
    if (kind < 0 || kind > 2) return;
    // The slide below uses the item pointers without a check, so they have to exist even if this
    // sub-menu was never opened.
    needSubMenu();
    const float delays[4] = {d, d + 0.1f, d + 0.2f, d + 0.3f};
    slideSubItemsOut(&_subItems[kind * 4], delays, true);
}

void GorvanTitle::fadeOutSubMenu2(int kind, float d) {
    if (kind < 0 || kind > 2) return;
    needSubMenu();
    const float delays[4] = {d, d + 0.2f, d + 0.1f, d + 0.3f};
    slideSubItemsOut(&_subItems[kind * 4], delays, false);
}

void GorvanTitle::fadeOutTopMenu() {
    const float W = visibleSize().width;
    _topBar->stopAllActions();
    // The bar ends both off screen and hidden, so bringing it back takes showing it as well as
    // moving it.
    _topBar->runAction(qe::Sequence::create({easeOut(kTopBarOutSeconds, qe::Vec2(-W, 0)), qe::Hide::create()}));
}

void GorvanTitle::bottomBarOut() {
    _bottomBar->stopAllActions();
    _bottomBar->runAction(easeIn(kBarSeconds, qe::Vec2(0, -kBottomBarHeight)));
}

void GorvanTitle::bottomBarIn() {
    _bottomBar->stopAllActions();
    // The banner height is read now, not when the delay ends; a banner that changes during the
    // slide needs a new move.
    _bottomBar->runAction(qe::Sequence::create(
        {qe::DelayTime::create(kBarInDelay), easeOut(kBarSeconds, qe::Vec2(0, float(_bannerHeight)))}));
}

void GorvanTitle::changeBGColorTo(const qe::Color3B& colour, float duration, bool stripesVisible) {
    auto* layer = dynamic_cast<qe::LayerColor*>(getChildByTag(kColorLayerTag));
    if (!layer) {
        const qe::Size vis = visibleSize();
        // A new layer starts in the old background colour, so it has to be made before the member
        // takes the new one below.
        layer = qe::LayerColor::create(
            qe::Color4B(_backgroundColor.r, _backgroundColor.g, _backgroundColor.b, 255), vis.width, vis.height);
        addChild(layer, -1, kColorLayerTag);
    }
    // On a layer left from a change still running, this also cancels its pending removal. The new
    // tint then goes on from the colour reached so far.
    layer->stopAllActions();
    for (qe::Node* stripe : _stripes->getChildren()) {
        stripe->stopAllActions();
        // Stripes appear in the second half of the change and vanish in the first: over one second
        // they fade in from 0.5 to 1, or out from 0 to 0.5.
        if (stripesVisible)
            stripe->runAction(qe::Sequence::create(
                {qe::DelayTime::create(duration / 2), qe::FadeTo::create(duration / 2, 255)}));
        else
            stripe->runAction(qe::FadeTo::create(duration / 2, 0));
    }
    _backgroundColor = colour;
    // The bars beside the play area show the clear colour: they follow the tint as it runs.
    layer->schedule(
        [layer](float) {
            // The timer belongs to the layer and ends with it, so the captured pointer is not used
            // after the removal.
            const qe::Color3B now = layer->getColor();
            qe::Director::getInstance()->setClearColor(qe::Color4B(now.r, now.g, now.b, 255));
        },
        "BG_CLEAR_COLOUR");
    // The final colour is set once more before the layer goes, because the timer's last run may
    // have seen a tint just short of the end.
    layer->runAction(qe::Sequence::create({qe::TintTo::create(duration, colour), qe::CallFunc::create([this] {
                                               qe::Director::getInstance()->setClearColor(qe::Color4B(
                                                   _backgroundColor.r, _backgroundColor.g, _backgroundColor.b, 255));
                                           }),
                                           qe::RemoveSelf::create()}));
}
