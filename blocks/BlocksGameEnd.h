#pragma once

#include <functional>

namespace qe {
class Menu;
class Node;
}  // namespace qe

class GorvanMap;

// The end of a Blocks or Make 10 game once it is over: the occasional rating box, the
// interstitial, the level-end box with its two buttons, and the game's credit (once, whether
// the boxes are seen or the game is left). It knows the screen only through Host.
class BlocksGameEnd {
public:
    static constexpr int kRatingBoxTag = 6666;
    static constexpr int kLevelEndTag = 44739;

    // What the end of a game asks of the screen it runs on.
    class Host {
    public:
        // The layer the boxes are added to.
        virtual qe::Node* endLayer() = 0;
        virtual GorvanMap* endBoard() const = 0;
        virtual bool endNumbersMode() const = 0;
        virtual int endScore() const = 0;
        // The stored best of the Blocks mode being played, and that mode.
        virtual int endBlocksHighscore() const = 0;
        virtual int endKindIndex() const = 0;
        virtual int endModeType() const = 0;
        // The level-end box has gone: the top menu answers again, then the game starts anew
        // or the screen goes back to the title.
        virtual void endClosed(bool playAgain) = 0;

    protected:
        ~Host() = default;
    };

    explicit BlocksGameEnd(Host& host) : _host(host) {}

    static bool canShowRatingBox();
    // A new game: nothing of its end counted or credited yet.
    void reset();
    // The rating box (when due), then the interstitial and the level-end box.
    void show();
    void showRatingMenu(std::function<void()> callback);
    // Runs the stored callback once and sends the box away; `rate` opens the store first.
    void dismissRatingBox(bool rate);
    // The box, not yet added; the caller adds it at z-order 9998 with tag 44739.
    qe::Node* showLevelEnd(int score);
    // Play again or leave, then the box slides out in `seconds`; nothing without a box.
    void closeLevelEnd(bool playAgain, float seconds);
    // Experience and the level-end milestone of a finished game, once per game.
    void creditFinishedGame(int score);
    // A finished game left before or under its boxes: credited, and its boxes dropped.
    void settleLeft();

    qe::Node* levelEndBox() const { return _levelEndBox; }
    bool hasStoredCallback() const { return static_cast<bool>(_storedCallback); }

private:
    Host& _host;
    std::function<void()> _storedCallback;
    qe::Node* _levelEndBox = nullptr;
    qe::Menu* _levelEndMenu = nullptr;
    bool _ratingCounted = false;
    bool _gameCredited = false;
};
