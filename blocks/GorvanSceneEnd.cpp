// The end of a Blocks game: the occasional rating box, the interstitial and the level-end box
// with score, goal, experience bar and its two buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "app/VLInterface.h"
#include "blocks/GorvanEndRules.h"
#include "blocks/GorvanMap.h"
#include "blocks/GorvanScene.h"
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

namespace {

using W = GorvanSceneWidgets;

constexpr const char* kGameName = "Quirnel";
constexpr const char* kLevelEndCountKey = "qv.grvn.donelevelsfb";
constexpr const char* kGameOverBoxKey = "CGO_BOX";
constexpr int kRatingBoxZ = 900;
constexpr int kLevelEndZ = 9998;

struct RatingLook {
    const char *cap, *middle;
    qe::Color3B title, question, name, close, rate;
};
const RatingLook kRatingLooks[2] = {
    {"rateBox1.png", "rateBox2.png", {113, 73, 71}, {185, 125, 89}, {100, 175, 191}, {165, 137, 156},
     {100, 175, 191}},
    {"rateBox1Make10.png", "rateBox2Make10.png", {253, 244, 235}, {253, 244, 235}, {61, 184, 235},
     {145, 102, 94}, {67, 174, 218}},
};

struct LevelEndLook {
    const char *cap, *middle, *repeat, *repeatPressed, *menu, *menuPressed;
    qe::Color3B scoreCaption, scoreValue, goal, goalNumber, bar;
};
const LevelEndLook kLevelEndLooks[2] = {
    {"LevelEndBox1.png", "LevelEndBox2.png", "LevelEndButtonRepeat.png",
     "LevelEndButtonRepeatPressed.png", "LevelEndButtonMenu.png", "LevelEndButtonMenuPressed.png",
     {251, 158, 67}, {103, 78, 78}, {103, 78, 78}, {251, 158, 67}, {219, 234, 255}},
    {"LevelEndBox1Make10.png", "LevelEndBox2Make10.png", "LevelEndButtonRepeatMake10.png",
     "LevelEndButtonRepeatPressedMake10.png", "LevelEndButtonMenuMake10.png",
     "LevelEndButtonMenuPressedMake10.png", {255, 181, 76}, {253, 244, 235}, {253, 244, 235},
     {255, 181, 76}, {182, 49, 159}},
};
constexpr qe::Color3B kGameOverColour{255, 248, 242};
constexpr qe::Color3B kButtonText{249, 243, 237};
// The same dots on both looks: they sit on the box's light band.
constexpr qe::Color3B kDotColour{103, 78, 78};

qe::Size visibleSize() { return qe::Director::getInstance()->getVisibleSize(); }

float widthOf(const qe::Node* n) { return n ? n->getContentSize().width * n->getScaleX() : 0; }

void addTo(qe::Node* parent, qe::Node* child, int z = 0) {
    if (child) parent->addChild(child, z);
}

}  // namespace

bool GorvanScene::canShowRatingBox() {
    return GorvanEndRules::canShowRatingBox(qe::UserDefault::getInstance(),
                                            std::int64_t(CollectionDB::sharedDB()->getTime()));
}

void GorvanScene::showEndOfGame() {
    _ratingCounted = true;
    showRatingMenu([this] {
        if (CollectionDB::sharedDB()->playedGames > 0) VLInterface::showInstertial();
        addChild(showLevelEnd(_score), kLevelEndZ, kLevelEndTag);
    });
}

void GorvanScene::showRatingMenu(std::function<void()> callback) {
    if (!canShowRatingBox()) {
        if (callback) callback();
        return;
    }
    _storedCallback = std::move(callback);

    const qe::Size vis = visibleSize();
    const RatingLook& look = kRatingLooks[_numbersMode ? 1 : 0];
    qe::Node* box = W::stretchedBox(look.cap, look.middle, std::max(vis.width - 176, 784.0f));
    const float w = box->getContentSize().width, h = box->getContentSize().height;

    if (qe::Label* title = W::text("Rate Me", W::kRegularFont, 64, look.title)) {
        title->setPosition(w / 2, h - 70);
        box->addChild(title, 1);
    }
    std::vector<qe::Node*> line = {W::text("Do you enjoy", W::kBoldFont, 38, look.question),
                                   W::text(kGameName, W::kBoldFont, 38, look.name),
                                   W::text("?", W::kBoldFont, 38, look.question)};
    float lineWidth = 10;
    for (qe::Node* n : line) lineWidth += widthOf(n);
    float x = w / 2 - lineWidth / 2;
    for (qe::Node* n : line) {
        if (!n) continue;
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
        star->setPosition(w / 2 + float(i - 2) * (star->getContentSize().width + 12), h / 2 - 10);
        box->addChild(star, 1);
    }

    auto* close = W::faceButton("rateBoxButton.png", look.close, 6, 40, "Close", kButtonText, [this] {
        CollectionDB::sharedDB()->playSE(2);
        dismissRatingBox(false);
    });
    auto* rate = W::faceButton("rateBoxButton.png", look.rate, 6, 40, "Rate", kButtonText, [this] {
        CollectionDB::sharedDB()->playSE(0);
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
    box->runAction(qe::EaseExponentialOut::create(
        qe::MoveTo::create(0.5f, {0.5f * vis.width, 0.5f * vis.height})));
}

void GorvanScene::dismissRatingBox(bool rate) {
    if (!_storedCallback) return;
    if (rate) VLInterface::rateApp();
    std::function<void()> callback = std::move(_storedCallback);
    _storedCallback = nullptr;
    callback();
    // The box keeps its tag while it slides away: the back key sees it and does nothing.
    if (qe::Node* box = getChildByTag(kRatingBoxTag)) {
        box->stopAllActions();
        box->runAction(qe::Sequence::create(
            {qe::EaseExponentialIn::create(qe::MoveTo::create(0.5f, {-0.5f * visibleSize().width,
                                                                     box->getPositionY()})),
             qe::RemoveSelf::create()}));
    }
}

void GorvanScene::creditFinishedGame(int score) {
    if (_gameCredited) return;
    _gameCredited = true;
    auto& store = qe::UserDefault::getInstance();
    qe::UserDefault::Transaction oneCommit;
    const int shownBefore = store.getIntegerForKey(kLevelEndCountKey, 0);
    if (const char* event = GorvanEndRules::milestoneEvent(shownBefore)) VLInterface::sendFBEvent(event);
    store.setIntegerForKey(kLevelEndCountKey, shownBefore + 1);
    CollectionDB::sharedDB()->addExp(score);
}

void GorvanScene::settleLeftGame() {
    unschedule(kGameOverBoxKey);
    if (!_gameOver) return;
    qe::UserDefault::Transaction oneCommit;
    if (!_ratingCounted) {
        _ratingCounted = true;
        GorvanEndRules::countGameWithoutOffer(qe::UserDefault::getInstance(),
                                              std::int64_t(CollectionDB::sharedDB()->getTime()));
    }
    // The rating box's callback would bring the interstitial and the level-end box.
    _storedCallback = nullptr;
    if (qe::Node* box = getChildByTag(kRatingBoxTag)) box->removeFromParent();
    if (_levelEndBox) {
        _levelEndBox->removeFromParent();
        _levelEndBox = nullptr;
        _levelEndMenu = nullptr;
    }
    creditFinishedGame(_score);
}

qe::Node* GorvanScene::showLevelEnd(int score) {
    CollectionDB* db = CollectionDB::sharedDB();
    creditFinishedGame(score);
    const int exp = db->getPlayerExp();
    const int next = db->getNextLevelExp();
    _board->stopAllActions();

    const qe::Size vis = visibleSize();
    const LevelEndLook& look = kLevelEndLooks[_numbersMode ? 1 : 0];
    qe::Node* box = W::stretchedBox(look.cap, look.middle, vis.width - 200);
    const float w = box->getContentSize().width, h = box->getContentSize().height;

    if (qe::Label* title = W::text("Game Over", W::kRegularFont, 64, kGameOverColour)) {
        title->setPosition(w / 2, h - 85);
        box->addChild(title, 1);
    }
    qe::Label* caption = W::text("Score", W::kBoldFont, 64, look.scoreCaption);
    qe::Label* value = W::text(std::to_string(score), W::kBoldFont, 64, look.scoreValue);
    if (caption && value) {
        caption->setAnchorPoint({0, 0.5f});
        caption->setPosition(w / 2 - 192, 316);
        box->addChild(caption, 1);
        value->setAnchorPoint({1, 0.5f});
        value->setPosition(w / 2 + 192, 316);
        value->setName("score");
        box->addChild(value, 1);
        const float from = w / 2 - 192 + widthOf(caption) + 5;
        const float to = w / 2 + 192 - widthOf(value) - 5;
        for (float dx = from; dx <= to; dx += 18) {
            qe::Sprite* dot = GorvanSprite::frame("t10x10.png");
            dot->setContentSize({6, 6});
            dot->setColor(kDotColour);
            dot->setPosition(dx, 316 - 20);
            box->addChild(dot, 1);
        }
    }

    const int best = _numbersMode ? db->numbersHighscore : storedHighscore();
    const GorvanEndRules::Thresholds thresholds = _numbersMode
                                                      ? GorvanEndRules::makeTenThresholds()
                                                      : GorvanEndRules::blocksThresholds(_kindIndex, _modeType);
    const GorvanEndRules::Goal goal = GorvanEndRules::goalFor(best, thresholds, exp, next);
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
    bar->setColor(look.bar);
    bar->setName("expBar");
    box->addChild(bar, 3);

    auto* again = qe::MenuItemSprite::create(GorvanSprite::frame(look.repeat),
                                             GorvanSprite::frame(look.repeatPressed), [this](qe::Ref*) {
                                                 if (!_levelEndBox) return;
                                                 CollectionDB::sharedDB()->playSE(0);
                                                 closeLevelEnd(true, 0.375f);
                                             });
    auto* menuButton = qe::MenuItemSprite::create(GorvanSprite::frame(look.menu),
                                                  GorvanSprite::frame(look.menuPressed), [this](qe::Ref*) {
                                                      if (!_levelEndBox) return;
                                                      CollectionDB::sharedDB()->playSE(2);
                                                      closeLevelEnd(false, 0.375f);
                                                  });
    qe::Menu* menu = qe::Menu::create();
    menu->setPosition(0, 0);
    again->setName("again");
    again->setPosition(w / 2, 0);
    menu->addChild(again);
    menuButton->setName("menu");
    menuButton->setPosition(w / 2 - widthOf(again) / 2 - widthOf(menuButton) / 2 - 24, 0);
    menu->addChild(menuButton);
    box->addChild(menu, 2);

    _levelEndBox = box;
    _levelEndMenu = menu;
    box->setPosition(1.5f * vis.width, 0.5f * vis.height);
    box->runAction(qe::EaseExponentialIn::create(
        qe::MoveTo::create(0.375f, {0.5f * vis.width, 0.5f * vis.height})));
    return box;
}

void GorvanScene::closeLevelEnd(bool playAgain, float seconds) {
    if (!_levelEndBox) return;
    qe::Node* box = _levelEndBox;
    _levelEndMenu->setEnabled(false);
    _levelEndBox = nullptr;
    _levelEndMenu = nullptr;
    _topMenu->setEnabled(true);
    if (playAgain)
        resetMap();
    else
        returnToTitle();
    const qe::Size vis = visibleSize();
    box->setTag(qe::Node::INVALID_TAG);
    box->runAction(qe::Sequence::create(
        {qe::EaseExponentialIn::create(qe::MoveTo::create(seconds, {1.5f * vis.width, 0.5f * vis.height})),
         qe::RemoveSelf::create()}));
}
