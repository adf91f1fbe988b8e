#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/CollectionDB.h"

namespace qe {
class UserDefault;
}

// What the end-of-game boxes decide before anything is drawn: whether the rating box is
// offered (every tenth finished game, at most twice in a 24-hour window that starts when a
// box is offered more than a day after the last window began), which analytics milestone a
// level-end box reaches, the goal line the box shows, and what a finished game counts for.
class GorvanEndRules {
public:
    static constexpr int kStarCount = CollectionDB::kStarCount;
    // A star step that a mode does not have.
    static constexpr int kNoThreshold = CollectionDB::kNoStarStep;
    using Thresholds = CollectionDB::StarSteps;

    // The goal line: "Reach" N "points to" / "get the next star." or
    // "Get" N "more exp to" / "reach the next rank.".
    struct Goal {
        bool starGoal = false;
        std::string first;
        int number = 0;
        std::string third;
        std::string fourth;
    };

    // Updates the rating counters in `store`; `now` is in seconds since the epoch.
    static bool canShowRatingBox(qe::UserDefault& store, std::int64_t now);
    // Counts a finished game the player left before any box: the same counters move as for
    // a game that reached the rating test, but nothing is offered.
    static void countGameWithoutOffer(qe::UserDefault& store, std::int64_t now);
    // The event sent when the box numbered `shownBefore + 1` opens, or null.
    static const char* milestoneEvent(int shownBefore);
    // Counts a finished game once it is over: the level-end count with its milestone event and
    // the experience the score earns, in one commit. The screen guards against counting twice.
    static void creditFinishedGame(int score);
    static Goal goalFor(int bestScore, const Thresholds& thresholds, int exp, int nextLevelExp);
    // Star thresholds of a Blocks mode (kind index 0-2, mode 0-3) and of Make 10; a mode
    // outside the table has none.
    static Thresholds blocksThresholds(int kindIndex, int mode);
    static Thresholds makeTenThresholds();

private:
    static bool ratingTest(qe::UserDefault& store, std::int64_t now, bool mayOffer);
};
