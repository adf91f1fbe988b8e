#include "slide/DragDragScene.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/VLInterface.h"
#include "ui/GorvanSceneWidgets.h"
#include "ui/GorvanSprite.h"
#include "data/CollectionDB.h"
#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "slide/DragDragKeyPlay.h"
#include "ui/GameNavigator.h"
#include "slide/DragDragMap.h"
#include "slide/DragDragTileData.h"

namespace {

using W = GorvanSceneWidgets;

constexpr const char* kBannerWatchKey = "DD_BANU";
constexpr float kBannerWatchSeconds = 0.5f;
constexpr const char* kReenterEvent = "game_qv_reenter";
constexpr int kSlideInTag = 1;
constexpr float kBoardMargin = 40;
constexpr float kBoardLift = 20;
constexpr float kGreyStep = 0.065f;
constexpr int kBackSound = 2;
constexpr int kPressSound = 0;
constexpr int kGameOverSound = 4;

qe::Size visibleSize() { return qe::Director::getInstance()->getVisibleSize(); }

}  // namespace

std::function<void()>& DragDragScene::leaveHandler() {
    static std::function<void()> handler;
    return handler;
}

void DragDragScene::setLeaveHandler(std::function<void()> handler) { leaveHandler() = std::move(handler); }

DragDragScene* DragDragScene::create() { return qe::createWith(&DragDragScene::init); }

DragDragScene* DragDragScene::create(GameNavigator* navigator) {
    DragDragScene* screen = create();
    if (screen) screen->_navigator = navigator;
    return screen;
}

qe::Scene* DragDragScene::createScene() {
    qe::Scene* scene = qe::Scene::create();
    DragDragScene* layer = DragDragScene::create();
    if (!scene || !layer) return scene;
    const qe::Size vis = visibleSize();
    scene->addChild(qe::LayerColor::create({71, 58, 73, 255}, vis.width, vis.height), -1, "backdrop");
    scene->addChild(layer);
    auto* keys = qe::EventListenerKeyboard::createForBackKey([layer] { layer->deviceBackPressed(); });
    qe::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
    return scene;
}

DragDragScene::DragDragScene() = default;
DragDragScene::~DragDragScene() = default;

bool DragDragScene::init() {
    if (!qe::Layer::init()) return false;
    qe::Director* director = qe::Director::getInstance();
    const qe::Size vis = visibleSize();
    const float Wd = vis.width, H = vis.height;
    setPosition(director->getVisibleOrigin());
    _bannerHeight = VLInterface::getBannerHeight();

    _topBar = qe::Node::create();
    addChild(_topBar, 10);
    qe::Sprite* barLeft = GorvanSprite::frame("topBarDark.png");
    barLeft->setAnchorPoint({0, 1});
    barLeft->setPosition(0, H);
    if (barLeft->getContentSize().width > 0) barLeft->setScaleX(Wd / barLeft->getContentSize().width);
    _topBar->addChild(barLeft, 10);
    qe::Sprite* barRight = GorvanSprite::frame("topBar2Dark.png");
    barRight->setAnchorPoint({1, 1});
    barRight->setPosition(Wd, H);
    _topBar->addChild(barRight, 10);

    auto menuButton = W::barButton("buttonIconMenu.png", [this] {
        CollectionDB::sharedDB()->playSE(kBackSound);
        returnToTitle();
    });
    auto repeatButton = W::barButton("buttonIconRepeat.png", [this] {
        CollectionDB::sharedDB()->playSE(kPressSound);
        newGame();
    });
    if (!menuButton.item || !repeatButton.item) return false;
    const qe::Size buttonSize = menuButton.item->getContentSize();
    menuButton.item->setPosition(Wd - 0.7f * buttonSize.width, H - 0.8f * buttonSize.height);
    menuButton.item->setName("menu");
    repeatButton.item->setPosition(menuButton.item->getPositionX() - 1.1f * buttonSize.width,
                                   H - 0.8f * buttonSize.height);
    repeatButton.item->setName("repeat");
    _topMenu = qe::Menu::create();
    _topMenu->setPosition(0, 0);
    _topMenu->addChild(menuButton.item);
    _topMenu->addChild(repeatButton.item);
    _topBar->addChild(_topMenu, 12);

    qe::Label* caption = W::text("Highscore", W::kRegularFont, 46, {131, 80, 69});
    _highscoreValue = W::text(std::to_string(CollectionDB::sharedDB()->driftyHighscore), W::kBoldFont, 42,
                              {112, 128, 131});
    _scoreShadow = W::text("0", W::kBoldFont, 58, {226, 123, 56});
    _scoreLabel = W::text("0", W::kBoldFont, 58, {225, 184, 83});
    // Without the game's fonts there is no screen to show; the caller gets nothing.
    if (!caption || !_highscoreValue || !_scoreShadow || !_scoreLabel) return false;
    caption->setAnchorPoint({0, 0.5f});
    caption->setPosition(40, H - 54);
    _topBar->addChild(caption, 11);
    // The best score sits in a capsule of two round ends around a stretched middle.
    _bestCapsule = qe::Node::create();
    _bestCapsule->setPosition(40 + caption->getContentSize().width + 16, H - 54);
    _topBar->addChild(_bestCapsule, 11);
    qe::Sprite* leftEnd = GorvanSprite::frame("titleLabelStar1.png");
    leftEnd->setAnchorPoint({0, 0.5f});
    leftEnd->setName("capsuleLeft");
    _bestCapsule->addChild(leftEnd, 0);
    qe::Sprite* middle = GorvanSprite::frame("titleLabelStar2.png");
    middle->setAnchorPoint({0, 0.5f});
    middle->setName("capsuleMiddle");
    _bestCapsule->addChild(middle, 0);
    qe::Sprite* rightEnd = GorvanSprite::frame("titleLabelStar1.png");
    rightEnd->setAnchorPoint({1, 0.5f});
    rightEnd->setFlippedX(true);
    rightEnd->setName("capsuleRight");
    _bestCapsule->addChild(rightEnd, 0);
    _bestCapsule->addChild(_highscoreValue, 1);
    layOutBestScore();

    qe::Sprite* scoreCaption = GorvanSprite::frame("LabelScoreDark.png");
    scoreCaption->setPosition(Wd / 2, H - 200);
    _topBar->addChild(scoreCaption, 10);
    const qe::Size captionSize = scoreCaption->getContentSize();
    _scoreShadow->setPosition(captionSize.width / 2, captionSize.height / 2);
    scoreCaption->addChild(_scoreShadow, 11);
    _scoreLabel->setPosition(captionSize.width / 2, captionSize.height / 2 + 4);
    scoreCaption->addChild(_scoreLabel, 11);
    _topBar->setPosition(Wd, 0);

    _barBottom = H - 200 - captionSize.height / 2;
    _board = DragDragMap::create(this);
    if (!_board) return false;
    _board->setAnchorPoint({0.5f, 0.5f});
    layOutBoard();
    addChild(_board, 5);
    // Heard before the back key of whatever holds this layer: Escape returns a held block.
    _keyPlay = std::make_unique<DragDragKeyPlay>(*this);
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        qe::EventListenerKeyboard::createClaiming(
            [this](qe::KeyCode key, bool pressed, bool shift) { return _keyPlay->onKey(key, pressed, shift); }),
        this);
    _board->startGame(true);
    schedule([this](float) { watchBanner(); }, kBannerWatchSeconds, kBannerWatchKey);
    return true;
}

void DragDragScene::onEnter() {
    qe::Layer::onEnter();
    // Back from the background the banner may have come or gone meanwhile.
    _reenterListener = qe::EventListenerCustom::create(kReenterEvent, [this](qe::EventCustom*) { watchBanner(); });
    qe::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_reenterListener, this);
}

void DragDragScene::onExit() {
    if (_reenterListener) qe::Director::getInstance()->getEventDispatcher()->removeEventListener(_reenterListener);
    _reenterListener = nullptr;
    qe::Layer::onExit();
}

void DragDragScene::watchBanner() {
    const int height = VLInterface::getBannerHeight();
    if (height == _bannerHeight) return;
    _bannerHeight = height;
    layOutBoard();
}

// The board fills what the bar, with its score, leaves above the banner. A board on its way
// somewhere is put where it was going, and one that was sliding in takes touches as it would
// have on arriving.
void DragDragScene::layOutBoard() {
    const float Wd = visibleSize().width;
    const qe::Size area(Wd - kBoardMargin, _barBottom - float(_bannerHeight) - kBoardMargin);
    const qe::Size boardSize = _board->getContentSize();
    if (boardSize.width > 0 && boardSize.height > 0)
        _board->setScale(std::min(area.width / boardSize.width, area.height / boardSize.height));
    _boardY = area.height / 2 + float(_bannerHeight) + kBoardLift;
    const bool slidingIn = _board->getActionByTag(kSlideInTag) != nullptr;
    _board->stopAllActions();
    _board->setPosition(_gameShown ? Wd / 2 : 1.5f * Wd, _boardY);
    if (slidingIn) _board->setEnabled(true);
}

void DragDragScene::loadMap(bool animated) {
    const float Wd = visibleSize().width;
    _gameShown = true;
    _board->setSoundsOn(true);
    VLInterface::sendDriftyGameStartEvent();
    _board->stopAllActions();
    if (!animated) {
        _board->prepareMap();
        _topBar->stopAllActions();
        _topBar->setPosition(0, 0);
        _board->setPosition(Wd / 2, _boardY);
        _board->setEnabled(true);
        return;
    }
    fadeInTopMenu();
    _board->prepareMap();
    _board->setPosition(1.5f * Wd, _boardY);
    qe::Action* slideIn = qe::Sequence::create(
        {qe::DelayTime::create(0.375f), qe::EaseExponentialIn::create(qe::MoveTo::create(0.525f, {Wd / 2, _boardY})),
         qe::CallFunc::create([this] { _board->setEnabled(true); })});
    slideIn->setTag(kSlideInTag);
    _board->runAction(slideIn);
}

void DragDragScene::fadeInTopMenu() {
    _topBar->stopAllActions();
    _topBar->runAction(qe::EaseExponentialIn::create(qe::MoveTo::create(0.8f, {0, 0})));
}

void DragDragScene::fadeOutTopMenu() {
    _topBar->stopAllActions();
    _topBar->runAction(qe::EaseExponentialOut::create(qe::MoveTo::create(0.6f, {visibleSize().width, 0})));
}

void DragDragScene::newGame() {
    // A board still settling finishes first; the game it plays stays as it is.
    if (!_board->resetMap()) return;
    VLInterface::sendDriftyGameStartEvent();
    _board->setEnabled(true);
    _topMenu->setEnabled(true);
    beginGame();
}

void DragDragScene::beginGame() {
    _gameOver = false;
    _ratingCounted = false;
    _gameCredited = false;
    _score = 0;
    addToScore(0);
}

void DragDragScene::resetMap() { newGame(); }

// A game that begins while the player is away is reported by the load that shows it.
void DragDragScene::tutorialDone() {
    if (_gameShown) VLInterface::sendDriftyGameStartEvent();
}

void DragDragScene::setScoreText(int score) {
    const std::string text = std::to_string(score);
    _scoreLabel->setString(text);
    _scoreShadow->setString(text);
}

void DragDragScene::addToScore(int points) {
    CollectionDB* db = CollectionDB::sharedDB();
    // The points and the best score they make are committed together.
    qe::UserDefault::Transaction together;
    db->addTotalPoints(points);
    _score += points;
    setScoreText(_score);
    if (_score <= db->driftyHighscore) return;
    db->setDriftyHighscore(_score);
    _highscoreValue->setString(std::to_string(_score));
    layOutBestScore();
}

void DragDragScene::layOutBestScore() {
    auto* left = _bestCapsule->getChildByName("capsuleLeft");
    auto* middle = _bestCapsule->getChildByName("capsuleMiddle");
    auto* right = _bestCapsule->getChildByName("capsuleRight");
    const float endWidth = left->getContentSize().width;
    const float inner = std::max(float(int(_highscoreValue->getContentSize().width)) + 16, 40.0f);
    left->setPosition(0, 0);
    middle->setPosition(endWidth, 0);
    if (middle->getContentSize().width > 0) middle->setScaleX(inner / middle->getContentSize().width);
    right->setPosition(2 * endWidth + inner, 0);
    _highscoreValue->setAnchorPoint({0.5f, 0.5f});
    _highscoreValue->setPosition(endWidth + inner / 2, 0);
}

void DragDragScene::callGameOver() {
    if (_gameOver) return;
    _board->setEnabled(false);
    _topMenu->setEnabled(false);
    CollectionDB* db = CollectionDB::sharedDB();
    db->logPlayedGames();
    _gameOver = true;
    if (_gameShown) db->playSE(kGameOverSound);
    VLInterface::sendDriftyGameDoneEvent(_score);
    // A board that settled after the player left ends its game unseen: it counts as a game
    // left at its end, so no boxes or advertisement come up over the title.
    if (!_gameShown) {
        settleLeftGame();
        return;
    }

    int k = 0;
    for (int row = 0; row < DragDragMap::kRows; ++row)
        for (int column = 0; column < DragDragMap::kColumns; ++column) {
            const DragDragTileData* block = _board->getData().at(column, row);
            if (!block || !block->sprite) continue;
            qe::Sprite* grey = GorvanSprite::frame("driftyBlock0_" + std::to_string(block->width) + ".png");
            grey->setAnchorPoint({0, 0});
            grey->setOpacity(0);
            block->sprite->addChild(grey, 100, kGreyTag);
            grey->runAction(qe::FadeIn::create(float(k) * kGreyStep + float(std::rand() % 18) / 100));
            ++k;
        }
    scheduleOnce([this](float) { showEndOfGame(); }, float(k) * kGreyStep + 0.135f, kGameOverBoxKey);
}

void DragDragScene::deviceBackPressed() {
    if (getChildByTag(kRatingBoxTag) && _continuation) {
        dismissRatingBox(false);
        return;
    }
    if (!_levelEnd) {
        returnToTitle();
        return;
    }
    closeLevelEnd(true, 0.5f);
}

void DragDragScene::returnToTitle() {
    const float Wd = visibleSize().width;
    settleLeftGame();
    fadeOutTopMenu();
    _board->setEnabled(false);
    _board->stopAllActions();
    _board->runAction(qe::EaseExponentialOut::create(qe::MoveTo::create(0.525f, {1.5f * Wd, _boardY})));
    _gameShown = false;
    _board->setSoundsOn(false);
    // On the title's own screen the title takes over; a screen run on its own has its handler.
    if (_navigator) _navigator->returnToTitle();
    else if (auto& leave = leaveHandler()) leave();
}
