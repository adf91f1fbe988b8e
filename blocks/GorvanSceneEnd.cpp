// The screen's side of the end of a game: the names tests and the driver use, and what
// BlocksGameEnd asks of the screen.
#include "blocks/GorvanMap.h"
#include "blocks/GorvanScene.h"
#include "engine/scene/Menu.h"

namespace {

constexpr const char* kGameOverBoxKey = "CGO_BOX";

}  // namespace

bool GorvanScene::canShowRatingBox() { return BlocksGameEnd::canShowRatingBox(); }

void GorvanScene::showEndOfGame() { _end->show(); }

void GorvanScene::showRatingMenu(std::function<void()> callback) { _end->showRatingMenu(std::move(callback)); }

void GorvanScene::dismissRatingBox(bool rate) { _end->dismissRatingBox(rate); }

void GorvanScene::creditFinishedGame(int score) { _end->creditFinishedGame(score); }

void GorvanScene::settleLeftGame() {
    unschedule(kGameOverBoxKey);
    if (!_gameOver) return;
    _end->settleLeft();
}

qe::Node* GorvanScene::showLevelEnd(int score) { return _end->showLevelEnd(score); }

void GorvanScene::closeLevelEnd(bool playAgain, float seconds) { _end->closeLevelEnd(playAgain, seconds); }

void GorvanScene::endClosed(bool playAgain) {
    _topMenu->setEnabled(true);
    if (playAgain)
        resetMap();
    else
        returnToTitle();
}
