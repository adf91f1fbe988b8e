#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Scene.h"

namespace qe {
class EventListenerCustom;
class Label;
class Menu;
class Node;
}  // namespace qe

class DragDragKeyPlay;
class DragDragMap;
class GameNavigator;

// The Block Slide screen: a dark top bar with the best score, the score and the menu and
// repeat buttons over the board controller, and the end of a game (grey-out, the occasional
// rating box, an interstitial, the level-end panel). Created once with the board already two
// rows high; between visits the board stays as it was left. Scene points, layer at the
// visible origin. The board stands above the banner, whose height is watched under "DD_BANU"
// and read again on "game_qv_reenter"; the rating box waits under the timer "DD_CGO_BOX".
class DragDragScene : public qe::Layer {
public:
    static constexpr int kRatingBoxTag = 6666;
    static constexpr int kLevelEndTag = 44739;
    static constexpr int kGreyTag = 232;
    static constexpr int kLevelEndZ = 9998;

    static qe::Scene* createScene();
    static DragDragScene* create();
    // A screen that leaves through the navigator (the title that shows it).
    static DragDragScene* create(GameNavigator* navigator);
    // Where leaving the game goes when the screen is not the title's (tests, a scene of its own).
    // Without one, leaving only slides the game away.
    static void setLeaveHandler(std::function<void()> handler);

    DragDragScene();
    ~DragDragScene() override;
    bool init() override;
    const char* getTypeName() const override { return "DragDragScene"; }
    void onEnter() override;
    void onExit() override;

    void loadMap(bool animated);
    void addToScore(int points);
    void callGameOver();
    // Called by the board when its tutorial ends and the first normal game begins.
    void tutorialDone();
    void resetMap();
    void deviceBackPressed();
    void returnToTitle();
    void fadeInTopMenu();
    void fadeOutTopMenu();

    // End of game
    static bool canShowRatingBox();
    void showRatingMenu(std::function<void()> continuation);
    // The panel, not yet added; the caller adds it at z-order 9998 with tag 44739.
    qe::Node* showLevelEnd(int score);

    // Read by tests and the automation driver
    DragDragMap* getBoard() const { return _board; }
    DragDragKeyPlay* getKeyPlay() const { return _keyPlay.get(); }
    int getScore() const { return _score; }
    bool isGameOver() const { return _gameOver; }
    bool isGameShown() const { return _gameShown; }
    qe::Node* getLevelEnd() const { return _levelEnd; }
    qe::Label* getScoreLabel() const { return _scoreLabel; }
    qe::Label* getHighscoreLabel() const { return _highscoreValue; }
    qe::Menu* getTopMenu() const { return _topMenu; }
    qe::Node* getTopBar() const { return _topBar; }
    bool hasPendingContinuation() const { return static_cast<bool>(_continuation); }

private:
    // The timer from the grey-out to the end-of-game boxes; leaving the game stops it.
    static constexpr const char* kGameOverBoxKey = "DD_CGO_BOX";
    static std::function<void()>& leaveHandler();
    GameNavigator* _navigator = nullptr;
    void newGame();
    // What every new game clears, the record of its end's credit included.
    void beginGame();
    void watchBanner();
    void layOutBoard();
    void showEndOfGame();
    // Experience and the milestone event of a finished game, once.
    void creditFinishedGame(int score);
    void settleLeftGame();
    void setScoreText(int score);
    // Fits the capsule behind the best score to its width.
    void layOutBestScore();
    // Runs the continuation once and sends the box away to the left; `rate` opens the store first.
    void dismissRatingBox(bool rate);
    // Play again or leave, then the panel slides out to the right in `seconds`.
    void closeLevelEnd(bool playAgain, float seconds);

    DragDragMap* _board = nullptr;
    std::unique_ptr<DragDragKeyPlay> _keyPlay;
    int _score = 0;
    bool _gameShown = false;
    bool _gameOver = false;
    bool _ratingCounted = false;
    bool _gameCredited = false;
    qe::Node* _levelEnd = nullptr;
    qe::Menu* _levelEndMenu = nullptr;
    std::function<void()> _continuation;
    int _bannerHeight = 0;
    float _barBottom = 0;
    float _boardY = 0;
    qe::EventListenerCustom* _reenterListener = nullptr;
    qe::Node* _topBar = nullptr;
    qe::Menu* _topMenu = nullptr;
    qe::Label* _scoreLabel = nullptr;
    qe::Label* _scoreShadow = nullptr;
    qe::Label* _highscoreValue = nullptr;
    qe::Node* _bestCapsule = nullptr;
};
