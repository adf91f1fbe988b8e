// The end of a Block Slide game: the occasional rating box, the level-end panel with its
// goal and buttons, and what a game left at its end still counts for.
#include <algorithm>
#include <cstdint>
#include <string>

#include "app/VLInterface.h"
#include "ui/GorvanEndBoxes.h"
#include "ui/GorvanEndRules.h"
#include "data/CollectionDB.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Menu.h"
#include "slide/DragDragMap.h"
#include "slide/DragDragScene.h"

namespace {

constexpr int kRatingBoxZ = 900;
constexpr int kPressSound = 0;
constexpr int kBackSound = 2;

qe::Size visibleSize() { return qe::Director::getInstance()->getVisibleSize(); }

std::int64_t now() { return std::int64_t(CollectionDB::sharedDB()->getTime()); }

}  // namespace

bool DragDragScene::canShowRatingBox() { return GorvanEndRules::canShowRatingBox(qe::UserDefault::getInstance(), now()); }

void DragDragScene::showEndOfGame() {
    _ratingCounted = true;
    showRatingMenu([this] {
        if (CollectionDB::sharedDB()->playedGames > 0) VLInterface::showInstertial();
        addChild(showLevelEnd(_score), kLevelEndZ, kLevelEndTag);
    });
}

void DragDragScene::showRatingMenu(std::function<void()> continuation) {
    if (!canShowRatingBox()) {
        if (continuation) continuation();
        return;
    }
    _continuation = std::move(continuation);
    const qe::Size vis = visibleSize();
    qe::Node* box = GorvanEndBoxes::ratingBox(
        GorvanEndBoxes::kSlideRating, std::max(vis.width - 176, 784.0f),
        [this] {
            CollectionDB::sharedDB()->playSE(kBackSound);
            dismissRatingBox(false);
        },
        [this] {
            CollectionDB::sharedDB()->playSE(kPressSound);
            dismissRatingBox(true);
        });
    addChild(box, kRatingBoxZ, kRatingBoxTag);
    GorvanEndBoxes::slideRatingBoxIn(box);
}

void DragDragScene::dismissRatingBox(bool rate) {
    if (!_continuation) return;
    if (rate) VLInterface::rateApp();
    std::function<void()> continuation = std::move(_continuation);
    _continuation = nullptr;
    continuation();
    if (qe::Node* box = getChildByTag(kRatingBoxTag)) {
        box->setTag(qe::Node::INVALID_TAG);
        GorvanEndBoxes::slideRatingBoxOut(box);
    }
}

void DragDragScene::creditFinishedGame(int score) {
    if (_gameCredited) return;
    _gameCredited = true;
    GorvanEndRules::creditFinishedGame(score);
}

// A game left at its end counts as the panel would have counted it, and its boxes go. The
// board is not kept greyed: the next visit starts a new game.
void DragDragScene::settleLeftGame() {
    unschedule(kGameOverBoxKey);
    if (!_gameOver) return;
    {
        qe::UserDefault::Transaction oneCommit;
        if (!_ratingCounted) {
            _ratingCounted = true;
            GorvanEndRules::countGameWithoutOffer(qe::UserDefault::getInstance(), now());
        }
        creditFinishedGame(_score);
    }
    _continuation = nullptr;
    if (qe::Node* box = getChildByTag(kRatingBoxTag)) box->removeFromParent();
    if (_levelEnd) {
        _levelEnd->removeFromParent();
        _levelEnd = nullptr;
        _levelEndMenu = nullptr;
    }
    _topMenu->setEnabled(true);
    if (!_board->resetMap()) return;
    beginGame();
}

qe::Node* DragDragScene::showLevelEnd(int score) {
    CollectionDB* db = CollectionDB::sharedDB();
    creditFinishedGame(score);
    const int exp = db->getPlayerExp();
    const int next = db->getNextLevelExp();
    const GorvanEndRules::Goal goal = GorvanEndRules::goalFor(db->driftyHighscore, CollectionDB::driftyStarSteps(), exp, next);
    const float fraction = next > 0 ? std::clamp(float(exp) / float(next), 0.0f, 1.0f) : 0.0f;

    const qe::Size vis = visibleSize();
    const GorvanEndBoxes::LevelEnd built = GorvanEndBoxes::levelEndBox(
        GorvanEndBoxes::kSlideLevelEnd, vis.width - 200, score, goal, fraction,
        [this] {
            if (!_levelEnd) return;
            CollectionDB::sharedDB()->playSE(kPressSound);
            closeLevelEnd(true, 0.375f);
        },
        [this] {
            if (!_levelEnd) return;
            CollectionDB::sharedDB()->playSE(kBackSound);
            closeLevelEnd(false, 0.375f);
        });
    _levelEnd = built.box;
    _levelEndMenu = built.menu;
    GorvanEndBoxes::slideLevelEndIn(_levelEnd, 0.375f);
    return _levelEnd;
}

void DragDragScene::closeLevelEnd(bool playAgain, float seconds) {
    if (!_levelEnd) return;
    qe::Node* box = _levelEnd;
    _levelEndMenu->setEnabled(false);
    _levelEnd = nullptr;
    _levelEndMenu = nullptr;
    _topMenu->setEnabled(true);
    // Leaving clears the game over and resets the board on the way out.
    if (playAgain)
        newGame();
    else
        returnToTitle();
    box->setTag(qe::Node::INVALID_TAG);
    GorvanEndBoxes::slideLevelEndOut(box, seconds);
}
