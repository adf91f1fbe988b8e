/*
 * Runs the end of a finished game as a chain: a rating box when one is due, then the interstitial,
 * then the level-end box. show() hands the later steps to showRatingMenu() as a callback, which
 * runs at once without a rating box and otherwise waits in _storedCallback until a button
 * dismisses the box. settleLeft() cuts the chain short when the player leaves, dropping the
 * callback and the boxes but still crediting the game. Two flags keep the counting and the credit
 * to once per game, so reset() has to run before the next game or that game goes uncredited.
 */
#include "blocks/BlocksGameEnd.h"

#include <algorithm>
#include <cstdint>

#include "app/VLInterface.h"
#include "blocks/GorvanMap.h"
#include "data/CollectionDB.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Menu.h"
#include "ui/GorvanEndBoxes.h"
#include "ui/GorvanEndRules.h"

namespace {

constexpr int kRatingBoxZ = 900;
// Above the rating box, which is still sliding away when the level-end box is added.
constexpr int kLevelEndZ = 9998;

qe::Size visibleSize() { return qe::Director::getInstance()->getVisibleSize(); }

}  // namespace

bool BlocksGameEnd::canShowRatingBox() {
    return GorvanEndRules::canShowRatingBox(qe::UserDefault::getInstance(),
                                            std::int64_t(CollectionDB::sharedDB()->getTime()));
}

void BlocksGameEnd::reset() {
    _ratingCounted = false;
    _gameCredited = false;
}

void BlocksGameEnd::show() {
    // Set before the menu opens, so that leaving later through settleLeft() does not count this
    // game a second time as one without an offer.
    _ratingCounted = true;
    showRatingMenu([this] {
        if (CollectionDB::sharedDB()->playedGames > 0) VLInterface::showInstertial();
        _host.endLayer()->addChild(showLevelEnd(_host.endScore()), kLevelEndZ, kLevelEndTag);
    });
}

void BlocksGameEnd::showRatingMenu(std::function<void()> callback) {
    if (!canShowRatingBox()) {
        if (callback) callback();
        return;
    }
    // Held until dismissRatingBox() runs it or settleLeft() drops it; while it is set, the rating
    // box is waiting for an answer.
    _storedCallback = std::move(callback);

    const qe::Size vis = visibleSize();
    qe::Node* box = GorvanEndBoxes::ratingBox(
        _host.endNumbersMode() ? GorvanEndBoxes::kMakeTenRating : GorvanEndBoxes::kBlocksRating,
        std::max(vis.width - 176, 784.0f),
        [this] {
            CollectionDB::sharedDB()->playSE(2);
            dismissRatingBox(false);
        },
        [this] {
            CollectionDB::sharedDB()->playSE(0);
            dismissRatingBox(true);
        });

    _host.endLayer()->addChild(box, kRatingBoxZ, kRatingBoxTag);
    GorvanEndBoxes::slideRatingBoxIn(box);
}

void BlocksGameEnd::dismissRatingBox(bool rate) {
    // The callback doubles as the box's open state: a second tap during the slide out finds none
    // and does nothing.
    if (!_storedCallback) return;
    if (rate) VLInterface::rateApp();
    // Taken out and cleared before the call, so a dismissal from within the callback cannot run it
    // again. The explicit null is needed because a moved-from std::function need not be empty.
    std::function<void()> callback = std::move(_storedCallback);
    _storedCallback = nullptr;
    callback();
    // The box keeps its tag while it slides away: the back key sees it and does nothing.
    if (qe::Node* box = _host.endLayer()->getChildByTag(kRatingBoxTag)) GorvanEndBoxes::slideRatingBoxOut(box);
}

void BlocksGameEnd::creditFinishedGame(int score) {
    if (_gameCredited) return;
    _gameCredited = true;
    GorvanEndRules::creditFinishedGame(score);
}

void BlocksGameEnd::settleLeft() {
    // Groups the settings writes below, the rating count and the credit, until the end of the
    // function.
    qe::UserDefault::Transaction oneCommit;
    if (!_ratingCounted) {
        _ratingCounted = true;
        GorvanEndRules::countGameWithoutOffer(qe::UserDefault::getInstance(),
                                              std::int64_t(CollectionDB::sharedDB()->getTime()));
    }
    // The rating box's callback would bring the interstitial and the level-end box.
    _storedCallback = nullptr;
    if (qe::Node* box = _host.endLayer()->getChildByTag(kRatingBoxTag)) box->removeFromParent();
    // Clearing both pointers also disarms the button handlers, which return early without a box.
    if (_levelEndBox) {
        _levelEndBox->removeFromParent();
        _levelEndBox = nullptr;
        _levelEndMenu = nullptr;
    }
    creditFinishedGame(_host.endScore());
}

qe::Node* BlocksGameEnd::showLevelEnd(int score) {
    CollectionDB* db = CollectionDB::sharedDB();
    // Credited before the experience is read, so the bar and the goal include this game. A game
    // already credited passes through unchanged.
    creditFinishedGame(score);
    const int exp = db->getPlayerExp();
    const int next = db->getNextLevelExp();
    _host.endBoard()->stopAllActions();

    const qe::Size vis = visibleSize();
    const bool numbers = _host.endNumbersMode();
    const int best = numbers ? db->numbersHighscore : _host.endBlocksHighscore();
    const GorvanEndRules::Thresholds thresholds =
        numbers ? GorvanEndRules::makeTenThresholds()
                : GorvanEndRules::blocksThresholds(_host.endKindIndex(), _host.endModeType());
    const GorvanEndRules::Goal goal = GorvanEndRules::goalFor(best, thresholds, exp, next);
    // Share of the bar to fill: 150 of 600 gives 0.25, and anything past the next level stops at
    // 1. A next of 0 or less gives an empty bar instead of a division by zero.
    const float fraction = next > 0 ? std::clamp(float(exp) / float(next), 0.0f, 1.0f) : 0.0f;
    const GorvanEndBoxes::LevelEnd built = GorvanEndBoxes::levelEndBox(
        numbers ? GorvanEndBoxes::kMakeTenLevelEnd : GorvanEndBoxes::kBlocksLevelEnd, vis.width - 200, score, goal,
        fraction,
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

    _levelEndBox = built.box;
    _levelEndMenu = built.menu;
    GorvanEndBoxes::slideLevelEndIn(built.box, 0.375f);
    return built.box;
}

void BlocksGameEnd::closeLevelEnd(bool playAgain, float seconds) {
    if (!_levelEndBox) return;
    // Kept locally because the members are cleared before the host is told. From then on
    // levelEndBox() is null and a second close does nothing, while the old box still has to slide
    // out.
    qe::Node* box = _levelEndBox;
    _levelEndMenu->setEnabled(false);
    _levelEndBox = nullptr;
    _levelEndMenu = nullptr;
    _host.endClosed(playAgain);
    // The outgoing box gives up kLevelEndTag, so a lookup by that tag no longer finds it during
    // its slide.
    box->setTag(qe::Node::INVALID_TAG);
    GorvanEndBoxes::slideLevelEndOut(box, seconds);
}
