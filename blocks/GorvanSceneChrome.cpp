// The Blocks scene's chrome: colour schemes, bars sliding in and out, the layout that follows
// the advertising banner, the back key, leaving for the title and the tutorial's good-job
// message.
#include <algorithm>
#include <cmath>

#include "app/VLInterface.h"
#include "blocks/GorvanMap.h"
#include "ui/GorvanPraise.h"
#include "blocks/GorvanScene.h"
#include "blocks/GorvanTileSeq.h"
#include "data/CollectionDB.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/GameNavigator.h"

namespace {

// One look of the screen: six sprite frame names, then six colours. kSchemes fills it by position,
// so a new or moved field needs the same change in both rows.
struct Scheme {
    const char* slot;
    const char* topBarRight;
    const char* topBar;
    const char* highscoreCaption;
    const char* scoreCaption;
    const char* bottom;
    qe::Color3B buttonFace, buttonIcon, highscoreText, highscoreValue, scoreFront, scoreBack;
};

// Indexed by _colorScheme: row 0 holds the Blocks art, row 1 the Make 10 art.
const Scheme kSchemes[2] = {
    {"slotBottom.png", "topBar2.png", "topBar.png", "LabelHighscore.png", "LabelScore.png",
     "bgBottom.png", {100, 175, 191}, {247, 232, 217}, {131, 80, 69}, {112, 128, 131},
     {225, 184, 83}, {226, 123, 56}},
    {"makeTenSlotBottom.png", "topBar2MakeTen.png", "topBarMakeTen.png", "makeTenHighscoreLabel.png",
     "makeTenScoreLabel.png", "makeTenBarBottom.png", {243, 236, 230}, {88, 170, 191},
     {233, 223, 214}, {243, 236, 230}, {253, 244, 235}, {250, 230, 209}},
};

// Both nodes of the tutorial finale carry this one name, so returnToTitle removes by name in a
// loop until none is left.
constexpr const char* kTutorialFinaleName = "tutorialFinale";
constexpr const char* kGoodJobKey = "goodjob";
constexpr float kSlotInset = 32;

qe::Size visibleSize() { return qe::Director::getInstance()->getVisibleSize(); }

}  // namespace

// Any non-zero scheme counts as 1, which keeps the table index in range. Asking for the scheme
// already set returns early and repaints nothing; on a new scene that is scheme 0.
void GorvanScene::setColorSheme(int scheme) {
    scheme = scheme == 0 ? 0 : 1;
    if (scheme == _colorScheme) return;
    _colorScheme = scheme;
    const Scheme& s = kSchemes[scheme];
    for (qe::Sprite* slot : _slots) slot->setSpriteFrame(s.slot);
    _topBarRight->setSpriteFrame(s.topBarRight);
    _topBarLeft->setSpriteFrame(s.topBar);
    _highscoreCaption->setSpriteFrame(s.highscoreCaption);
    _scoreCaption->setSpriteFrame(s.scoreCaption);
    _bgBottom->setSpriteFrame(s.bottom);
    for (int i = 0; i < 2; ++i) {
        _menuFace[i]->setColor(s.buttonFace);
        _repeatFace[i]->setColor(s.buttonFace);
        _menuIcon[i]->setColor(s.buttonIcon);
        _repeatIcon[i]->setColor(s.buttonIcon);
    }
    _highscoreText->setColor(s.highscoreText);
    _highscoreValue->setColor(s.highscoreValue);
    _scoreLabel->setColor(s.scoreFront);
    _scoreShadow->setColor(s.scoreBack);
}

// Stops a slide still running on each bar before starting its own, so the two moves don't compete.
// The bottom node comes to rest on the banner, at the same height layOut gives it.
void GorvanScene::slideBarsIn() {
    _topBar->stopAllActions();
    _topBar->runAction(qe::EaseExponentialIn::create(qe::MoveTo::create(0.8f, {0, 0})));
    _bottomNode->stopAllActions();
    _bottomNode->runAction(
        qe::EaseExponentialIn::create(qe::MoveTo::create(1.0f, {0, float(_bannerHeight)})));
}

// The top bar leaves to the right by one screen width. The bottom node drops by its own content
// height, which layOut keeps up to date.
void GorvanScene::slideBarsOut() {
    const float W = visibleSize().width;
    _bottomNode->stopAllActions();
    _bottomNode->runAction(qe::EaseExponentialOut::create(
        qe::MoveTo::create(0.6f, {0, -_bottomNode->getContentSize().height})));
    _topBar->stopAllActions();
    _topBar->runAction(qe::EaseExponentialOut::create(qe::MoveTo::create(0.6f, {W, 0})));
}

void GorvanScene::recalcMenuPositionsBanner() {
    _bannerHeight = VLInterface::getBannerHeight();
    layOut(_bannerHeight);
}

// The slots sit kSlotInset above the bottom node's foot and the bottom node sits on the
// banner, so the banner height is counted once, whatever the order of changes.
void GorvanScene::layOut(int bannerHeight) {
    const qe::Size vis = visibleSize();
    const float W = vis.width;
    const float B = float(bannerHeight);
    // A slide still running would overwrite the positions set below.
    _board->stopAllActions();
    _bottomNode->stopAllActions();

    for (qe::Sprite* slot : _slots) slot->setPositionY(kSlotInset);
    const float slotHeight = _slots[0]->getContentSize().height;
    const float bottomTop = kSlotInset + slotHeight + 50;
    _bgBottom->setPositionY(bottomTop);

    // The side margin, rounded down: a width of 1080 gives 93, so the board area is 987 wide.
    const int b = int(std::floor((W - 894) / 2));
    const float scoreBottom = _scoreCaption->getPositionY() - _scoreCaption->getContentSize().height / 2;
    _boardArea = qe::Size(W - float(b), scoreBottom - 64 - (B + bottomTop));
    // The area's height leaves out 64 points, and adding back half of them puts the centre midway
    // between the bottom bar's top and the score caption's lower edge. With those at 382 and 1600,
    // the height is 1154 and the centre 382 + 577 + 32 = 991.
    _boardCentreY = B + bottomTop + _boardArea.height / 2 + 32;
    _board->setPositionY(_numbersMode ? _boardCentreY - _makeTen->columnSumNode()->getContentSize().height / 2
                                      : _boardCentreY);
    rescaleBoard();

    _bottomNode->setPosition(_bottomNode->getPositionX(), B);
    _bottomNode->setContentSize({W, bottomTop});

    // With no game loaded, the board and bottom bar wait off screen to the right, where
    // slideBarsIn can fetch the bar from.
    if (!_gameLoaded) {
        _board->setPositionX(1.5f * W);
        _bottomNode->setPositionX(W);
        return;
    }
    _board->setPositionX(W / 2);
    _bottomNode->setPositionX(0);
    // Pieces follow their slots to the new height; an empty slot holds null.
    for (int i = 0; i < kSlotCount; ++i) {
        if (!_pieces[i]) continue;
        _pieces[i]->stopAllActions();
        placePiece(_pieces[i], i);
    }
}

// Closes the topmost thing first: the rating box, then the level-end box, which starts another
// game instead of leaving. The Make 10 tutorial swallows the key.
void GorvanScene::deviceBackPressed() {
    if (getChildByTag(kRatingBoxTag)) {
        dismissRatingBox(false);
        return;
    }
    if (_end->levelEndBox()) {
        closeLevelEnd(true, 0.5f);
        return;
    }
    if (_numbersMode && _tutorialIdx != 0) return;
    returnToTitle();
}

void GorvanScene::returnToTitle() {
    const float W = visibleSize().width;
    slideBarsOut();
    unschedule(kInitTilesKey);
    // Runs before settleLeftGame, so points the chain still adds can count in the score credited
    // there.
    finishChainAway();
    removeClearingTiles();
    // A game left before its end-of-game boxes or next tutorial step must not bring them up
    // later; a finished one still counts.
    settleLeftGame();
    unschedule(kGoodJobKey);
    removeExplanations();
    // The finale's callback is not a timer that unschedule could cancel; it compares this number
    // and does nothing once it has changed.
    ++_playSerial;
    while (qe::Node* finale = getChildByName(kTutorialFinaleName)) finale->removeFromParent();
    removePieces();
    _board->stopAllActions();
    _board->runAction(qe::EaseExponentialOut::create(
        qe::MoveTo::create(0.525f, {1.5f * W, _board->getPositionY()})));
    _tutorial->removeHand();
    _tutorialIdx = 0;
    // From here on, layOut parks the board off screen.
    _gameLoaded = false;
    // On the title's own screen the title takes over; a screen run on its own has its handler.
    if (_navigator) _navigator->returnToTitle();
    else if (auto& leave = leaveHandler()) leave();
}

// Moves the tutorial on by one step. Going from 1 to 2 plays a sound and starts step 2 after a
// second; going from 3 to 4 shows the finale, whose callback starts step 4.
void GorvanScene::showGoodJobMessage() {
    CollectionDB* db = CollectionDB::sharedDB();
    _tutorialIdx += 1;
    _tutorial->hideHand();
    removeHintCells();

    if (_tutorialIdx > 3) {
        db->playSE(7);
        GorvanPraise::showBanner(this, _board->getPositionY(), visibleSize().width)->setName(kTutorialFinaleName);
        const int serial = _playSerial;
        GorvanPraise::showGreat(this, _board->getPosition(), [this, serial] {
            if (serial == _playSerial) makeTutorial(_tutorialIdx);
        })->setName(kTutorialFinaleName);
        return;
    }
    db->playSE(6);
    // Needs no serial check, since returnToTitle cancels this key.
    scheduleOnce([this](float) { makeTutorial(_tutorialIdx); }, 1.0f, kGoodJobKey);
}
