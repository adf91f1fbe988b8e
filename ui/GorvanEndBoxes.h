#pragma once

#include <functional>
#include <string>

#include "ui/GorvanEndRules.h"
#include "engine/core/Color.h"

namespace qe {
class Menu;
class Node;
}  // namespace qe

// The two end-of-game boxes every game shares, built but not placed: the rating box and the
// level-end box with its score, goal, experience bar and buttons. Each game brings its look;
// what happens on the buttons, and when the boxes come and go, stays with the game's screen.
// Both are anchored at their centre; buttons are named "Close" and "Rate", "again" and "menu".
class GorvanEndBoxes {
public:
    struct RatingLook {
        const char *cap, *middle;
        qe::Color3B title, question, name, close, rate;
        const char* rateCaption;
    };
    struct LevelEndLook {
        const char *cap, *middle, *repeat, *repeatPressed, *menu, *menuPressed;
        const char* scoreCaptionFont;
        qe::Color3B scoreCaption, scoreValue, goal, goalNumber, bar;
    };
    static const RatingLook kBlocksRating, kMakeTenRating, kSlideRating;
    static const LevelEndLook kBlocksLevelEnd, kMakeTenLevelEnd, kSlideLevelEnd;

    static qe::Node* ratingBox(const RatingLook& look, float width, std::function<void()> onClose,
                               std::function<void()> onRate);

    struct LevelEnd {
        qe::Node* box = nullptr;
        qe::Menu* menu = nullptr;
    };
    // `expFraction` is the share of the current level's experience already reached.
    static LevelEnd levelEndBox(const LevelEndLook& look, float width, int score, const GorvanEndRules::Goal& goal,
                                float expFraction, std::function<void()> onAgain, std::function<void()> onMenu);

    // Both boxes come in from the right to the middle of the screen. The rating box leaves to
    // the left at its height, stopping whatever it was still doing; the level-end box leaves
    // to the right. Each removes itself once out of sight.
    static void slideRatingBoxIn(qe::Node* box);
    static void slideRatingBoxOut(qe::Node* box);
    static void slideLevelEndIn(qe::Node* box, float seconds);
    static void slideLevelEndOut(qe::Node* box, float seconds);
};
