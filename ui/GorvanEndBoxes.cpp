/*
 * Builds the two end-of-game boxes as node trees and moves them on and off the screen. A look
 * table supplies frames, fonts, captions and colours, while the layout code is the same for each
 * game. A builder returns the box without a position or parent; the caller adds it to the scene,
 * and the slide-in sets its start position and brings it to the middle. The slide-out ends by
 * removing the box, so a box pointer should not be used after that. No state is kept between
 * calls: the button callbacks are moved into the buttons.
 */
#include "ui/GorvanEndBoxes.h"

#include <string>
#include <vector>

#include "ui/GorvanSceneWidgets.h"
#include "ui/GorvanSprite.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

namespace {

using W = GorvanSceneWidgets;

constexpr const char* kGameName = "Quirnel";
constexpr qe::Color3B kGameOverColour{255, 248, 242};
constexpr qe::Color3B kButtonText{249, 243, 237};
// The same dots on every look: they sit on the box's light band.
constexpr qe::Color3B kDotColour{103, 78, 78};

// The width as drawn, with the node's own horizontal scale. A label that could not be made counts
// as 0, so the layout sums need no checks of their own.
float widthOf(const qe::Node* n) { return n ? n->getContentSize().width * n->getScaleX() : 0; }

void addTo(qe::Node* parent, qe::Node* child, int z) {
    if (child) parent->addChild(child, z);
}

qe::Size visibleSize() { return qe::Director::getInstance()->getVisibleSize(); }

constexpr float kRatingSlideSeconds = 0.5f;

}  // namespace

// Values are matched by position: cap, middle, then the colours for title, question, name, close
// and rate, then the caption of the rate button. A new field in the struct must be added at the
// same place in each table.
const GorvanEndBoxes::RatingLook GorvanEndBoxes::kBlocksRating = {
    "rateBox1.png", "rateBox2.png", {113, 73, 71}, {185, 125, 89}, {100, 175, 191}, {165, 137, 156},
    {100, 175, 191}, "Rate"};
const GorvanEndBoxes::RatingLook GorvanEndBoxes::kMakeTenRating = {
    "rateBox1Make10.png", "rateBox2Make10.png", {253, 244, 235}, {253, 244, 235}, {61, 184, 235},
    {145, 102, 94}, {67, 174, 218}, "Rate"};
// Same as the Blocks look except for the button's caption.
const GorvanEndBoxes::RatingLook GorvanEndBoxes::kSlideRating = {
    "rateBox1.png", "rateBox2.png", {113, 73, 71}, {185, 125, 89}, {100, 175, 191}, {165, 137, 156},
    {100, 175, 191}, "Rate Me"};

// The five colours at the end are, in order, score caption, score value, goal text, goal number
// and experience bar. Neighbours share a type, so swapped values would still compile.
const GorvanEndBoxes::LevelEndLook GorvanEndBoxes::kBlocksLevelEnd = {
    "LevelEndBox1.png", "LevelEndBox2.png", "LevelEndButtonRepeat.png", "LevelEndButtonRepeatPressed.png",
    "LevelEndButtonMenu.png", "LevelEndButtonMenuPressed.png", W::kBoldFont, {251, 158, 67}, {103, 78, 78},
    {103, 78, 78}, {251, 158, 67}, {219, 234, 255}};
const GorvanEndBoxes::LevelEndLook GorvanEndBoxes::kMakeTenLevelEnd = {
    "LevelEndBox1Make10.png", "LevelEndBox2Make10.png", "LevelEndButtonRepeatMake10.png",
    "LevelEndButtonRepeatPressedMake10.png", "LevelEndButtonMenuMake10.png", "LevelEndButtonMenuPressedMake10.png",
    W::kBoldFont, {255, 181, 76}, {253, 244, 235}, {253, 244, 235}, {255, 181, 76}, {182, 49, 159}};
// Block Slide's word is light and its number bright, the other way round from Blocks.
const GorvanEndBoxes::LevelEndLook GorvanEndBoxes::kSlideLevelEnd = {
    "LevelEndBox1.png", "LevelEndBox2.png", "LevelEndButtonRepeat.png", "LevelEndButtonRepeatPressed.png",
    "LevelEndButtonMenu.png", "LevelEndButtonMenuPressed.png", W::kRegularFont, {103, 78, 78}, {251, 158, 67},
    {103, 78, 78}, {251, 158, 67}, {219, 234, 255}};

qe::Node* GorvanEndBoxes::ratingBox(const RatingLook& look, float width, std::function<void()> onClose,
                                    std::function<void()> onRate) {
    qe::Node* box = W::stretchedBox(look.cap, look.middle, width);
    const float w = box->getContentSize().width, h = box->getContentSize().height;

    if (qe::Label* title = W::text("Rate Me", W::kRegularFont, 64, look.title)) {
        title->setPosition(w / 2, h - 70);
        box->addChild(title, 1);
    }
    // Three labels because the game's name has a colour of its own. They are measured and set side
    // by side to read as one centred line.
    std::vector<qe::Node*> line = {W::text("Do you enjoy", W::kBoldFont, 38, look.question),
                                   W::text(kGameName, W::kBoldFont, 38, look.name),
                                   W::text("?", W::kBoldFont, 38, look.question)};
    // Starts at 10 for the two gaps of 5. With widths 200, 120 and 20 the line is 350 wide: the
    // labels start at -175, 30 and 155 from the middle and end at 175.
    float lineWidth = 10;
    for (qe::Node* n : line) lineWidth += widthOf(n);
    float x = w / 2 - lineWidth / 2;
    for (qe::Node* n : line) {
        if (!n) continue;
        // Anchored at the left edge, so x is where the label begins and can simply advance by its
        // width.
        n->setAnchorPoint({0, 0.5f});
        n->setPosition(x, h - 150);
        box->addChild(n, 1);
        x += widthOf(n) + 5;
    }
    if (qe::Label* ask = W::text("Please tell us how we are doing.", W::kBoldFont, 38, look.question)) {
        ask->setAnchorPoint({0.5f, 1});
        ask->setPosition(w / 2, h - 180);
        box->addChild(ask, 1);
    }
    for (int i = 0; i < 5; ++i) {
        qe::Sprite* star = GorvanSprite::frame("rateBoxStar.png");
        // i - 2 runs from -2 to 2, which puts the third star on the middle line. A star 60 wide
        // gives steps of 72.
        star->setPosition(w / 2 + float(i - 2) * (star->getContentSize().width + 12), h / 2 - 10);
        box->addChild(star, 1);
    }

    auto* close = W::faceButton("rateBoxButton.png", look.close, 6, 40, "Close", kButtonText, std::move(onClose));
    auto* rate = W::faceButton("rateBoxButton.png", look.rate, 6, 40, look.rateCaption, kButtonText, std::move(onRate));
    qe::Menu* menu = qe::Menu::create();
    // With the menu at the box's origin, the button positions below are coordinates of the box.
    menu->setPosition(0, 0);
    if (close) {
        // The buttons are anchored at the edges that face each other, so the gap between them
        // stays 12 however wide their captions make them.
        close->setAnchorPoint({1, 0});
        close->setPosition(w / 2 - 6, 18);
        close->setName("Close");
        menu->addChild(close);
    }
    if (rate) {
        rate->setAnchorPoint({0, 0});
        rate->setPosition(w / 2 + 6, 18);
        rate->setName("Rate");
        menu->addChild(rate);
    }
    box->addChild(menu, 2);
    return box;
}

// The title hangs from the top edge, while score, goal, bar and buttons have fixed heights above
// the bottom. Box art of another height would therefore move the title against all the rest.
GorvanEndBoxes::LevelEnd GorvanEndBoxes::levelEndBox(const LevelEndLook& look, float width, int score,
                                                     const GorvanEndRules::Goal& goal, float expFraction,
                                                     std::function<void()> onAgain, std::function<void()> onMenu) {
    qe::Node* box = W::stretchedBox(look.cap, look.middle, width);
    const float w = box->getContentSize().width, h = box->getContentSize().height;

    if (qe::Label* title = W::text("Game Over", W::kRegularFont, 64, kGameOverColour)) {
        title->setPosition(w / 2, h - 85);
        box->addChild(title, 1);
    }
    qe::Label* caption = W::text("Score", look.scoreCaptionFont, 64, look.scoreCaption);
    qe::Label* value = W::text(std::to_string(score), W::kBoldFont, 64, look.scoreValue);
    if (caption && value) {
        caption->setAnchorPoint({0, 0.5f});
        caption->setPosition(w / 2 - 192, 316);
        box->addChild(caption, 1);
        value->setAnchorPoint({1, 0.5f});
        value->setPosition(w / 2 + 192, 316);
        value->setName("score");
        box->addChild(value, 1);
        // The dots fill the space between caption and number, a row 384 wide in all. With widths
        // of 140 and 100 they run from -47 to 87 around the middle, which makes 8 dots. If the two
        // texts leave no room, `from` exceeds `to` and none are drawn.
        const float from = w / 2 - 192 + widthOf(caption) + 5;
        const float to = w / 2 + 192 - widthOf(value) - 5;
        for (float dx = from; dx <= to; dx += 18) {
            qe::Sprite* dot = GorvanSprite::frame("t10x10.png");
            dot->setContentSize({6, 6});
            dot->setColor(kDotColour);
            // Set 20 below the middle of the text line, so the dots run low along it like leader
            // dots.
            dot->setPosition(dx, 316 - 20);
            box->addChild(dot, 1);
        }
    }

    qe::Label* first = W::text(goal.first, W::kBoldFont, 42, look.goal);
    qe::Label* number = W::text(std::to_string(goal.number), W::kBoldFont, 42, look.goalNumber);
    qe::Label* third = W::text(goal.third, W::kBoldFont, 42, look.goal);
    qe::Label* fourth = W::text(goal.fourth, W::kBoldFont, 42, look.goal);
    if (number) number->setName("goalNumber");
    W::row({first, number, third}, 5, w / 2, 215);
    for (qe::Node* n : {first, number, third}) addTo(box, n, 1);
    if (fourth) {
        fourth->setName("goalLine");
        fourth->setPosition(w / 2, 163);
        box->addChild(fourth, 1);
        // The star stands 8 to the right of the fourth text, measured from its width, so it is
        // built only when that label exists.
        if (goal.starGoal) {
            qe::Sprite* star = GorvanSprite::frame("titleStar.png");
            star->setAnchorPoint({0, 0.5f});
            star->setPosition(w / 2 + widthOf(fourth) / 2 + 8, 163);
            star->setName("goalStar");
            box->addChild(star, 1);
        }
    }

    qe::Sprite* bar = GorvanSprite::frame("t10x10.png");
    bar->setAnchorPoint({0, 0});
    bar->setPosition(14, 408);
    // Anchored at the left, the bar grows to the right. A fraction from 0 to 1 keeps it within
    // margins of 14 on both sides: in a box 628 wide, 0.25 gives a bar of 150.
    bar->setContentSize({expFraction * (w - 28), 12});
    bar->setColor(look.bar);
    bar->setName("expBar");
    box->addChild(bar, 3);

    // The callbacks are called without a test, so both must hold a function; calling an empty
    // std::function throws.
    auto* again = qe::MenuItemSprite::create(GorvanSprite::frame(look.repeat), GorvanSprite::frame(look.repeatPressed),
                                             [onAgain = std::move(onAgain)](qe::Ref*) { onAgain(); });
    auto* menuButton = qe::MenuItemSprite::create(GorvanSprite::frame(look.menu), GorvanSprite::frame(look.menuPressed),
                                                  [onMenu = std::move(onMenu)](qe::Ref*) { onMenu(); });
    qe::Menu* menu = qe::Menu::create();
    menu->setPosition(0, 0);
    again->setName("again");
    again->setPosition(w / 2, 0);
    menu->addChild(again);
    menuButton->setName("menu");
    // Placed from the widths of both buttons, which leaves 24 between them. Widths of 160 and 120
    // put it 80 + 60 + 24 = 164 left of the middle.
    menuButton->setPosition(w / 2 - widthOf(again) / 2 - widthOf(menuButton) / 2 - 24, 0);
    menu->addChild(menuButton);
    box->addChild(menu, 2);
    // The menu is already a child of the box, so the caller adds only the box to the scene.
    return {box, menu};
}

// Starts with the box's centre half a screen past the right edge, so a box no wider than the
// screen begins out of sight: at a width of 640 it moves from 960 to 320. The easing is fast at
// first and slows into place.
void GorvanEndBoxes::slideRatingBoxIn(qe::Node* box) {
    const qe::Size vis = visibleSize();
    box->setPosition(1.5f * vis.width, 0.5f * vis.height);
    box->runAction(qe::EaseExponentialOut::create(
        qe::MoveTo::create(kRatingSlideSeconds, {0.5f * vis.width, 0.5f * vis.height})));
}

void GorvanEndBoxes::slideRatingBoxOut(qe::Node* box) {
    // A slide-in may still be running; two moves at once would both set the position.
    box->stopAllActions();
    box->runAction(qe::Sequence::create(
        {qe::EaseExponentialIn::create(
             qe::MoveTo::create(kRatingSlideSeconds, {-0.5f * visibleSize().width, box->getPositionY()})),
         qe::RemoveSelf::create()}));
}

// Same path as the rating box, but the easing starts slowly and arrives at full speed, and the
// caller sets the duration.
void GorvanEndBoxes::slideLevelEndIn(qe::Node* box, float seconds) {
    const qe::Size vis = visibleSize();
    box->setPosition(1.5f * vis.width, 0.5f * vis.height);
    box->runAction(
        qe::EaseExponentialIn::create(qe::MoveTo::create(seconds, {0.5f * vis.width, 0.5f * vis.height})));
}

// Goes back the way the box came in. The target height is the middle of the screen, so a box that
// stood elsewhere would also drift vertically.
void GorvanEndBoxes::slideLevelEndOut(qe::Node* box, float seconds) {
    const qe::Size vis = visibleSize();
    box->runAction(qe::Sequence::create(
        {qe::EaseExponentialIn::create(qe::MoveTo::create(seconds, {1.5f * vis.width, 0.5f * vis.height})),
         qe::RemoveSelf::create()}));
}
