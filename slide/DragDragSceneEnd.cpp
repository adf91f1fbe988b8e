// The end of a Block Slide game: the occasional rating box and the level-end panel with the
// score, the next goal, the experience bar and its two buttons. The rules (when the box is
// offered, milestones, goals) are the Blocks ones; the slide panel has its own colours.
#include <algorithm>
#include <string>
#include <vector>

#include "app/VLInterface.h"
#include "blocks/GorvanEndRules.h"
#include "blocks/GorvanSceneWidgets.h"
#include "blocks/GorvanSprite.h"
#include "data/CollectionDB.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "slide/DragDragMap.h"
#include "slide/DragDragScene.h"

namespace {

using W = GorvanSceneWidgets;

constexpr const char* kGameName = "Quirnel";
constexpr const char* kLevelEndCountKey = "qv.grvn.donelevelsfb";
constexpr int kRatingBoxZ = 900;
constexpr int kPressSound = 0;
constexpr int kBackSound = 2;

constexpr qe::Color3B kRateTitle{113, 73, 71}, kRateQuestion{185, 125, 89}, kRateName{100, 175, 191};
constexpr qe::Color3B kRateClose{165, 137, 156}, kRateButton{100, 175, 191}, kButtonText{249, 243, 237};
constexpr qe::Color3B kGameOverColour{255, 248, 242};
constexpr qe::Color3B kText{103, 78, 78}, kNumber{251, 158, 67}, kBar{219, 234, 255};

qe::Size visibleSize() { return qe::Director::getInstance()->getVisibleSize(); }

float widthOf(const qe::Node* n) { return n ? n->getContentSize().width * n->getScaleX() : 0; }

void addTo(qe::Node* parent, qe::Node* child, int z = 1) {
    if (child) parent->addChild(child, z);
}

}  // namespace

bool DragDragScene::canShowRatingBox() {
    return GorvanEndRules::canShowRatingBox(qe::UserDefault::getInstance(),
                                            std::int64_t(CollectionDB::sharedDB()->getTime()));
}

void DragDragScene::showRatingMenu(std::function<void()> continuation) {
    if (!canShowRatingBox()) {
        if (continuation) continuation();
        return;
    }
    _continuation = std::move(continuation);

    const qe::Size vis = visibleSize();
    qe::Node* box = W::stretchedBox("rateBox1.png", "rateBox2.png", std::max(vis.width - 176, 784.0f));
    const float w = box->getContentSize().width, h = box->getContentSize().height;

    if (qe::Label* title = W::text("Rate Me", W::kRegularFont, 64, kRateTitle)) {
        title->setPosition(w / 2, h - 70);
        box->addChild(title, 1);
    }
    std::vector<qe::Node*> line = {W::text("Do you enjoy", W::kBoldFont, 38, kRateQuestion),
                                   W::text(kGameName, W::kBoldFont, 38, kRateName),
                                   W::text("?", W::kBoldFont, 38, kRateQuestion)};
    W::row(line, 5, w / 2, h - 150);
    for (qe::Node* n : line) addTo(box, n);
    if (qe::Label* ask = W::text("Please tell us how we are doing.", W::kBoldFont, 38, kRateQuestion)) {
        ask->setAnchorPoint({0.5f, 1});
        ask->setPosition(w / 2, h - 180);
        box->addChild(ask, 1);
    }
    for (int i = 0; i < 5; ++i) {
        qe::Sprite* star = GorvanSprite::frame("rateBoxStar.png");
        star->setPosition(w / 2 + float(i - 2) * (star->getContentSize().width + 12), h / 2 - 10);
        box->addChild(star, 1);
    }

    auto* close = W::faceButton("rateBoxButton.png", kRateClose, 6, 40, "Close", kButtonText, [this] {
        CollectionDB::sharedDB()->playSE(kBackSound);
        dismissRatingBox(false);
    });
    auto* rate = W::faceButton("rateBoxButton.png", kRateButton, 6, 40, "Rate Me", kButtonText, [this] {
        CollectionDB::sharedDB()->playSE(kPressSound);
        dismissRatingBox(true);
    });
    qe::Menu* menu = qe::Menu::create();
    menu->setPosition(0, 0);
    if (close) {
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

    addChild(box, kRatingBoxZ, kRatingBoxTag);
    box->setPosition(1.5f * vis.width, 0.5f * vis.height);
    box->runAction(qe::EaseExponentialOut::create(qe::MoveTo::create(0.5f, {0.5f * vis.width, 0.5f * vis.height})));
}

void DragDragScene::dismissRatingBox(bool rate) {
    if (!_continuation) return;
    if (rate) VLInterface::rateApp();
    std::function<void()> continuation = std::move(_continuation);
    _continuation = nullptr;
    continuation();
    if (qe::Node* box = getChildByTag(kRatingBoxTag)) {
        box->setTag(qe::Node::INVALID_TAG);
        box->runAction(qe::Sequence::create(
            {qe::EaseExponentialIn::create(
                 qe::MoveTo::create(0.5f, {-0.5f * visibleSize().width, box->getPositionY()})),
             qe::RemoveSelf::create()}));
    }
}

qe::Node* DragDragScene::showLevelEnd(int score) {
    CollectionDB* db = CollectionDB::sharedDB();
    auto& store = qe::UserDefault::getInstance();
    const int shownBefore = store.getIntegerForKey(kLevelEndCountKey, 0);
    if (const char* event = GorvanEndRules::milestoneEvent(shownBefore)) VLInterface::sendFBEvent(event);
    store.setIntegerForKey(kLevelEndCountKey, shownBefore + 1);

    db->addExp(score);
    const int exp = db->getPlayerExp();
    const int next = db->getNextLevelExp();

    const qe::Size vis = visibleSize();
    qe::Node* box = W::stretchedBox("LevelEndBox1.png", "LevelEndBox2.png", vis.width - 200);
    const float w = box->getContentSize().width, h = box->getContentSize().height;

    if (qe::Label* title = W::text("Game Over", W::kRegularFont, 64, kGameOverColour)) {
        title->setPosition(w / 2, h - 85);
        box->addChild(title, 1);
    }
    qe::Label* caption = W::text("Score", W::kRegularFont, 64, kText);
    qe::Label* value = W::text(std::to_string(score), W::kBoldFont, 64, kNumber);
    if (caption && value) {
        caption->setAnchorPoint({0, 0.5f});
        caption->setPosition(w / 2 - 192, 316);
        box->addChild(caption, 1);
        value->setAnchorPoint({1, 0.5f});
        value->setPosition(w / 2 + 192, 316);
        value->setName("score");
        box->addChild(value, 1);
        // A dotted leader joins the word and the number.
        const float from = w / 2 - 192 + widthOf(caption) + 5;
        const float to = w / 2 + 192 - widthOf(value) - 5;
        for (float dx = from; dx <= to; dx += 18) {
            qe::Sprite* dot = GorvanSprite::frame("t10x10.png");
            dot->setContentSize({6, 6});
            dot->setColor(kText);
            dot->setPosition(dx, 316 - 20);
            box->addChild(dot, 1);
        }
    }

    const GorvanEndRules::Goal goal =
        GorvanEndRules::goalFor(db->driftyHighscore, CollectionDB::driftyStarSteps(), exp, next);
    qe::Label* first = W::text(goal.first, W::kBoldFont, 42, kText);
    qe::Label* number = W::text(std::to_string(goal.number), W::kBoldFont, 42, kNumber);
    qe::Label* third = W::text(goal.third, W::kBoldFont, 42, kText);
    qe::Label* fourth = W::text(goal.fourth, W::kBoldFont, 42, kText);
    if (number) number->setName("goalNumber");
    W::row({first, number, third}, 5, w / 2, 215);
    for (qe::Node* n : {first, number, third}) addTo(box, n);
    if (fourth) {
        fourth->setName("goalLine");
        fourth->setPosition(w / 2, 163);
        box->addChild(fourth, 1);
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
    const float fraction = next > 0 ? std::clamp(float(exp) / float(next), 0.0f, 1.0f) : 0.0f;
    bar->setContentSize({fraction * (w - 28), 12});
    bar->setColor(kBar);
    bar->setName("expBar");
    box->addChild(bar, 3);

    auto* again = qe::MenuItemSprite::create(GorvanSprite::frame("LevelEndButtonRepeat.png"),
                                             GorvanSprite::frame("LevelEndButtonRepeatPressed.png"), [this](qe::Ref*) {
                                                 if (!_levelEnd) return;
                                                 CollectionDB::sharedDB()->playSE(kPressSound);
                                                 closeLevelEnd(true, 0.375f);
                                             });
    auto* leave = qe::MenuItemSprite::create(GorvanSprite::frame("LevelEndButtonMenu.png"),
                                             GorvanSprite::frame("LevelEndButtonMenuPressed.png"), [this](qe::Ref*) {
                                                 if (!_levelEnd) return;
                                                 CollectionDB::sharedDB()->playSE(kBackSound);
                                                 closeLevelEnd(false, 0.375f);
                                             });
    qe::Menu* menu = qe::Menu::create();
    menu->setPosition(0, 0);
    again->setName("again");
    again->setPosition(w / 2, 0);
    menu->addChild(again);
    leave->setName("menu");
    leave->setPosition(w / 2 - widthOf(again) / 2 - widthOf(leave) / 2 - 24, 0);
    menu->addChild(leave);
    box->addChild(menu, 2);

    _levelEnd = box;
    _levelEndMenu = menu;
    box->setPosition(1.5f * vis.width, 0.5f * vis.height);
    box->runAction(qe::EaseExponentialIn::create(qe::MoveTo::create(0.375f, {0.5f * vis.width, 0.5f * vis.height})));
    return box;
}

void DragDragScene::closeLevelEnd(bool playAgain, float seconds) {
    if (!_levelEnd) return;
    qe::Node* box = _levelEnd;
    _levelEndMenu->setEnabled(false);
    _levelEnd = nullptr;
    _levelEndMenu = nullptr;
    _topMenu->setEnabled(true);
    if (playAgain) {
        newGame();
    } else {
        returnToTitle();
        _gameOver = false;
        if (_board->resetMap()) {
            _score = 0;
            addToScore(0);
        }
    }
    const qe::Size vis = visibleSize();
    box->setTag(qe::Node::INVALID_TAG);
    box->runAction(qe::Sequence::create(
        {qe::EaseExponentialIn::create(qe::MoveTo::create(seconds, {1.5f * vis.width, 0.5f * vis.height})),
         qe::RemoveSelf::create()}));
}
