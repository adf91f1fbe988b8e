// The end of a Blocks game: the occasional rating box, the interstitial and the level-end box
// with score, goal, experience bar and its two buttons.
#include <algorithm>
#include <string>

#include "app/VLInterface.h"
#include "ui/GorvanEndBoxes.h"
#include "ui/GorvanEndRules.h"
#include "blocks/GorvanMap.h"
#include "blocks/GorvanScene.h"
#include "data/CollectionDB.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Menu.h"

namespace {

constexpr const char* kGameOverBoxKey = "CGO_BOX";
constexpr int kRatingBoxZ = 900;
constexpr int kLevelEndZ = 9998;

qe::Size visibleSize() { return qe::Director::getInstance()->getVisibleSize(); }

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
    qe::Node* box = GorvanEndBoxes::ratingBox(
        _numbersMode ? GorvanEndBoxes::kMakeTenRating : GorvanEndBoxes::kBlocksRating,
        std::max(vis.width - 176, 784.0f),
        [this] {
            CollectionDB::sharedDB()->playSE(2);
            dismissRatingBox(false);
        },
        [this] {
            CollectionDB::sharedDB()->playSE(0);
            dismissRatingBox(true);
        });

    addChild(box, kRatingBoxZ, kRatingBoxTag);
    GorvanEndBoxes::slideRatingBoxIn(box);
}

void GorvanScene::dismissRatingBox(bool rate) {
    if (!_storedCallback) return;
    if (rate) VLInterface::rateApp();
    std::function<void()> callback = std::move(_storedCallback);
    _storedCallback = nullptr;
    callback();
    // The box keeps its tag while it slides away: the back key sees it and does nothing.
    if (qe::Node* box = getChildByTag(kRatingBoxTag)) GorvanEndBoxes::slideRatingBoxOut(box);
}

void GorvanScene::creditFinishedGame(int score) {
    if (_gameCredited) return;
    _gameCredited = true;
    GorvanEndRules::creditFinishedGame(score);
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
    const int best = _numbersMode ? db->numbersHighscore : storedHighscore();
    const GorvanEndRules::Thresholds thresholds = _numbersMode
                                                      ? GorvanEndRules::makeTenThresholds()
                                                      : GorvanEndRules::blocksThresholds(_kindIndex, _modeType);
    const GorvanEndRules::Goal goal = GorvanEndRules::goalFor(best, thresholds, exp, next);
    const float fraction = next > 0 ? std::clamp(float(exp) / float(next), 0.0f, 1.0f) : 0.0f;
    const GorvanEndBoxes::LevelEnd built = GorvanEndBoxes::levelEndBox(
        _numbersMode ? GorvanEndBoxes::kMakeTenLevelEnd : GorvanEndBoxes::kBlocksLevelEnd, vis.width - 200, score,
        goal, fraction,
        [this] {
            if (!_levelEndBox) return;
            CollectionDB::sharedDB()->playSE(0);
            closeLevelEnd(true, 0.375f);
        },
        [this] {
            if (!_levelEndBox) return;
            CollectionDB::sharedDB()->playSE(2);
            closeLevelEnd(false, 0.375f);
        });
    qe::Node* box = built.box;
    qe::Menu* menu = built.menu;

    _levelEndBox = box;
    _levelEndMenu = menu;
    GorvanEndBoxes::slideLevelEndIn(box, 0.375f);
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
    box->setTag(qe::Node::INVALID_TAG);
    GorvanEndBoxes::slideLevelEndOut(box, seconds);
}
