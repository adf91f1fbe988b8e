/*
 * Builds the node trees for the title's cards: wide main menu cards that follow the screen width,
 * and sub-menu cards of fixed width in an open or a locked form. Each starts from a background of
 * cap, stretched middle and mirrored cap, and puts pictures and texts above it by z order. Numbers
 * that may change carry tags, so they can be found on a finished card. A text that could not be
 * made is left out and the rest of the card still stands.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ui/GorvanSceneWidgets.h"
#include "ui/GorvanSprite.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "menu/CollectionModeCatalog.h"
#include "menu/GorvanTitle.h"

namespace {

namespace Catalog = CollectionModeCatalog;

const qe::Color3B kDarkTitle(77, 77, 77);
const qe::Color3B kLightTitle(247, 232, 217);
const qe::Color3B kCountOnLight(63, 127, 157);
const qe::Color3B kCountOnDark(255, 217, 64);
const qe::Color3B kBestCaption(139, 139, 139);
const qe::Color3B kGrey(82, 82, 82);
const qe::Color3B kModeStars(134, 92, 141);
const qe::Color3B kUnlockValue(59, 193, 222);
const qe::Color3B kUnlockStars(250, 152, 59);
constexpr float kSubCardWidth = 448;
constexpr float kRaisedLift = 10;
// Space kept between a locked card's unlock line and each star ribbon.
constexpr float kRibbonClearance = 6;

qe::Color3B colour(const Catalog::RGB& c) { return qe::Color3B(c.r, c.g, c.b); }

qe::Label* bold(const std::string& text, float size, const qe::Color3B& c) {
    return GorvanSceneWidgets::text(text, GorvanSceneWidgets::kBoldFont, size, c);
}

// A null child is skipped, so a label that could not be made costs only itself. A tag of -1 leaves
// the child untagged.
void add(qe::Node* parent, qe::Node* child, int z, int tag = -1) {
    if (!child) return;
    parent->addChild(child, z);
    if (tag != -1) child->setTag(tag);
}

// End cap, stretched middle and mirrored end cap filling `width`, standing `lift` points up.
void addCapsAndMiddle(qe::Node* card, const char* cap, const char* middle, float width, float lift, int z) {
    // The cap's own width decides where the middle begins, so the width asked for must be more
    // than two caps. With a width of 448 and a cap 100 wide, the middle starts at 100 and is
    // stretched to 248.
    qe::Sprite* left = GorvanSprite::frame(cap);
    left->setAnchorPoint({0, 0});
    left->setPosition(0, lift);
    card->addChild(left, z);
    const float capWidth = left->getContentSize().width;
    qe::Sprite* centre = GorvanSprite::frame(middle);
    centre->setAnchorPoint({0, 0});
    centre->setPosition(capWidth, lift);
    // A middle frame without width keeps its scale, as there is nothing to divide by.
    if (centre->getContentSize().width > 0)
        centre->setScaleX((width - 2 * capWidth) / centre->getContentSize().width);
    card->addChild(centre, z);
    // The mirrored cap is anchored at its right edge, so the card ends exactly at the width
    // whatever the cap measures.
    qe::Sprite* right = GorvanSprite::frame(cap);
    right->setAnchorPoint({1, 0});
    right->setFlippedX(true);
    right->setPosition(width, lift);
    card->addChild(right, z);
}

}  // namespace

qe::Node* GorvanTitle::createMainMenuItem(const std::string& previewPicture, const std::string& title, int stars,
                                          int maxStars, bool raised, int style) {
    // A style outside 0-2 takes the look of style 0, so the table is read only at those three
    // places.
    const Catalog::CardStyle& look = Catalog::kCardStyles[style < 0 || style > 2 ? 0 : style];
    const float W = qe::Director::getInstance()->getVisibleSize().width;
    // The lift moves all the card's parts but not its content size. A raised and a flat card at
    // the same position therefore differ by 10 points in height and by nothing else in layout.
    const float G = raised ? kRaisedLift : 0;
    const float h = GorvanSprite::frame(look.endCap)->getContentSize().height;
    // The side margin is a tenth of the screen cut to whole points: a width of 1085 gives margins
    // of 108 and a card of 869.
    const float width = W - 2 * float(int(0.1f * W));

    qe::Node* card = qe::Node::create();
    card->setContentSize(qe::Size(width, h));
    card->setAnchorPoint({0.5f, 0.5f});
    card->setIgnoreAnchorPointForPosition(false);
    addCapsAndMiddle(card, look.endCap, look.middle, width, G, 1);

    qe::Sprite* capsule = GorvanSprite::frame(look.starCapsule);
    capsule->setAnchorPoint({1, 1});
    capsule->setPosition(width - 15, h + G - 5);
    add(card, capsule, 2, kStarsTag);

    qe::Sprite* preview = GorvanSprite::frame(previewPicture);
    preview->setPosition(h / 2, h / 2 + G + 10);
    card->addChild(preview, 3);

    const bool light = style == 0;
    if (qe::Label* label = bold(title, 72, light ? kDarkTitle : kLightTitle)) {
        label->setPosition(2.f / 3 * width, h / 2 + G);
        card->addChild(label, 4);
    }

    // Count and maximum meet at this point, one right-aligned and one left-aligned, so the slash
    // stays in place when the count gains a digit.
    const qe::Vec2 point(143, 0.45f * capsule->getContentSize().height);
    qe::Label* count = bold(std::to_string(stars), 42, light ? kCountOnLight : kCountOnDark);
    qe::Label* maximum = bold(std::string("/").append(std::to_string(maxStars)), 42, light ? kDarkTitle : kLightTitle);
    if (count) {
        count->setAnchorPoint({1, 0.5f});
        count->setPosition(point);
        // The capsule and the count inside it share one tag, so the number is reached in two
        // steps: from the card to the capsule, then from the capsule to the count.
        add(capsule, count, 0, kStarsTag);
    }
    if (maximum) {
        maximum->setAnchorPoint({0, 0.5f});
        maximum->setPosition(point);
        capsule->addChild(maximum, 0);
        qe::Sprite* star = GorvanSprite::frame("titleStar.png");
        star->setAnchorPoint({0.5f, 0.4f});
        // The star's left edge touches the end of the maximum. If that text is 60 wide and the
        // star 40, the star's centre is at 143 + 60 + 20 = 223.
        star->setPosition(point.x + maximum->getContentSize().width + star->getContentSize().width / 2, point.y);
        capsule->addChild(star, 1);
    }
    return card;
}

qe::Node* GorvanTitle::createSubMenuItem(int kind, int type, const std::string& name, const std::string& pieces,
                                         int best, int stars, int maxStars, bool locked, int unlockStars) {
    // Kind and type index the tables directly, so the caller must pass values that both tables
    // hold.
    const Catalog::ArcadeMode& mode = Catalog::kArcadeModes[kind][type];
    const Catalog::TypeColours& colours = Catalog::kTypeColours[type];
    qe::Node* card = qe::Node::create();
    // This sprite is only measured and never added: its height becomes the card's, and its width
    // places the star ribbons.
    qe::Sprite* probe = GorvanSprite::frame("modeSlot1.png");
    const float h = probe->getContentSize().height;
    const float capWidth = probe->getContentSize().width;
    card->setContentSize(qe::Size(kSubCardWidth, h));
    addCapsAndMiddle(card, "modeSlot1.png", "modeSlot2.png", kSubCardWidth, 0, 0);
    // The star label hangs from the top of the right cap, in the card's own space.
    auto starLabel = [&](bool mirrored) {
        qe::Sprite* label = GorvanSprite::frame("modeStarLabel.png");
        label->setAnchorPoint({mirrored ? 0.f : 1.f, 1});
        label->setFlippedX(mirrored);
        // The two positions mirror each other about the card's middle. With a cap 100 wide the
        // left ribbon starts at 43 and the right one ends at 405, each 43 from its end of the
        // card.
        label->setPosition(mirrored ? capWidth - 57 : kSubCardWidth - capWidth + 57, 124);
        card->addChild(label, 2);
        return label;
    };

    // Only an open card gets the best and stars tags; a lookup by tag on a locked card finds
    // neither.
    if (!locked) {
        qe::Sprite* icon = GorvanSprite::frame(mode.icon);
        icon->setPosition(kSubCardWidth / 2, h / 2);
        card->addChild(icon, 1);
        if (qe::Label* caption = bold("Best", 34, kBestCaption)) {
            caption->setPosition(100, 126);
            card->addChild(caption, 2);
        }
        if (qe::Label* value = bold(std::to_string(best), 34, kGrey)) {
            value->setPosition(100, 80);
            add(card, value, 2, kBestTag);
        }
        qe::Sprite* star = GorvanSprite::frame("titleStar.png");
        star->setAnchorPoint({0.5f, 0.45f});
        star->setPosition(360, 75);
        card->addChild(star, 2);
        if (qe::Label* count = bold(std::to_string(stars) + "/" + std::to_string(maxStars), 44, kModeStars)) {
            count->setAnchorPoint({1, 0.5f});
            count->setPosition(320, 75);
            // The tagged text here is the whole "stars/maximum", unlike the main card's, which is
            // the count alone. Whoever rewrites it has to write the maximum too.
            add(card, count, 2, kStarsTag);
        }
        starLabel(false);
    } else {
        qe::Sprite* lock = GorvanSprite::frame("modeLock.png");
        lock->setPosition(kSubCardWidth / 2, h / 2);
        card->addChild(lock, 1);
        // Both boxes are in the card's space, the same space in which the unlock line is placed
        // and measured below.
        const qe::Rect right = starLabel(false)->getBoundingBox();
        const qe::Rect left = starLabel(true)->getBoundingBox();
        std::vector<qe::Label*> line = {bold("Get", 38, kGrey), bold(std::to_string(unlockStars), 52, kUnlockValue),
                                        bold("stars", 38, kUnlockStars), bold("to unlock", 38, kGrey)};
        float widths = 0, tallest = 0;
        bool complete = true;
        for (qe::Label* part : line) {
            if (!part) {
                complete = false;
                continue;
            }
            widths += part->getContentSize().width;
            tallest = std::max(tallest, part->getContentSize().height);
        }
        // One missing word drops the whole line, so a sentence with a hole is never shown.
        if (complete) {
            // One node for the line, so that a two-digit target shrinks all of it to the room
            // between the ribbons; a line that fits keeps its size and place.
            const float total = widths + 15;
            // The total includes three gaps of 5 between the four words. Anchoring at a whole
            // number of points keeps the left edge on one: a total of 301 gives 150, so the line
            // starts at 224 - 150 = 74 and not at 73.5.
            const int L = int(total) / 2;
            qe::Node* unlock = qe::Node::create();
            unlock->setContentSize(qe::Size(total, tallest));
            unlock->setAnchorPoint({float(L) / total, 0.5f});
            unlock->setPosition(kSubCardWidth / 2, 80);
            float x = 0;
            for (qe::Label* part : line) {
                part->setAnchorPoint({0, 0.5f});
                part->setPosition(x, tallest / 2);
                unlock->addChild(part);
                x += part->getContentSize().width + 5;
            }
            // The line is centred, so the narrower side sets the limit for both. If the ribbons
            // leave 150 on the right and 140 on the left, the line may be 2 * (140 - 6) = 268
            // wide.
            const float room = std::min(right.getMinX() - kSubCardWidth / 2, kSubCardWidth / 2 - left.getMaxX());
            GorvanSceneWidgets::fitWidth(unlock, 2 * (room - kRibbonClearance));
            card->addChild(unlock, 2);
        }
    }
    if (qe::Label* title = bold(name, 58, colour(colours.name))) {
        title->setPosition(kSubCardWidth / 2, h - 55);
        card->addChild(title, 2);
    }
    if (qe::Label* second = locked ? bold("- Locked -", 36, kGrey) : bold(pieces, 36, colour(colours.pieces))) {
        second->setPosition(kSubCardWidth / 2, h - 120);
        card->addChild(second, 2);
    }
    return card;
}
