/*
 * Works out what a finished game shows: the next score or rank goal, a milestone's event name and
 * whether the rating box may appear. Only canShowRatingBox() keeps state, three values in the
 * settings store; the rest depends on the arguments and fixed tables.
 */
#include "blocks/GorvanEndRules.h"

#include "engine/runtime/UserDefault.h"

namespace {
constexpr const char* kWindowStartKey = "c.qv.grvn.rate.d";
constexpr const char* kShownInWindowKey = "c.qv.grvn.rate.dcount";
constexpr const char* kGamesKey = "c.qv.grvn.rate.count";
constexpr std::int64_t kWindowSeconds = 86400;
constexpr int kMaxShownInWindow = 2;
constexpr int kEveryNthGame = 10;
constexpr int kNone = GorvanEndRules::kNoThreshold;

// The record store counts stars from the same steps; the level-end box names the next one.
constexpr GorvanEndRules::Thresholds kBlocksThresholds[3][4] = {
    {{300, 500, 800, 1200, 1600, 2100},
     {350, 600, 1000, 1400, 1800, 2300},
     {kNone, 250, 450, 850, 1200, 1300},
     {250, 400, 800, 1100, 1400, 1900}},
    {{200, 350, 750, 1100, 1350, 1800},
     {200, 350, 700, 1000, 1300, 1700},
     {200, 400, 750, 1000, 1300, 1700},
     {200, 350, 700, 1100, 1350, 1800}},
    {{150, 300, 450, 750, 1100, 1450},
     {200, 400, 600, 950, 1200, 1550},
     {150, 250, 450, 750, 1000, 1400},
     {150, 300, 500, 700, 1000, 1450}},
};
constexpr GorvanEndRules::Thresholds kMakeTenThresholds{350, 800, 1300, 2000, 2750, 3500};
}  // namespace

GorvanEndRules::Thresholds GorvanEndRules::blocksThresholds(int kindIndex, int mode) {
    // An unknown kind or mode gets a row without thresholds, which sends goalFor() straight to the
    // rank goal.
    if (kindIndex < 0 || kindIndex > 2 || mode < 0 || mode > 3)
        return {kNone, kNone, kNone, kNone, kNone, kNone};
    return kBlocksThresholds[kindIndex][mode];
}

GorvanEndRules::Thresholds GorvanEndRules::makeTenThresholds() { return kMakeTenThresholds; }

// Counts a game and answers true on every tenth one counted, at most twice per window. Games that
// end after the quota is used up are not counted, since that return comes first.
bool GorvanEndRules::canShowRatingBox(qe::UserDefault& store, std::int64_t now) {
    const std::int64_t start = store.getIntegerForKey(kWindowStartKey, 0);
    const std::int64_t elapsed = now - start;
    // With no stored start, elapsed is the whole epoch time, so a new window opens. A clock set
    // back gives a negative elapsed and stays in the old window.
    const bool inWindow = elapsed <= kWindowSeconds;

    int shown = 1;
    if (inWindow) {
        shown = store.getIntegerForKey(kShownInWindowKey, 0);
        if (shown >= kMaxShownInWindow) return false;
        shown += 1;
    }
    const int count = store.getIntegerForKey(kGamesKey, 0) + 1;
    store.setIntegerForKey(kGamesKey, count);
    if (count % kEveryNthGame != 0) return false;

    // Written only when the answer is true, so a new window starts at a showing, with its count at
    // 1.
    store.setIntegerForKey(kShownInWindowKey, shown);
    // The settings store keeps 32-bit integers; epoch seconds fit until 2038.
    if (!inWindow) store.setIntegerForKey(kWindowStartKey, int(now));
    return true;
}

const char* GorvanEndRules::milestoneEvent(int shownBefore) {
    switch (shownBefore) {
        case 4: return "gameover_5";
        case 9: return "gameover_10";
        case 19: return "gameover_20";
        default: return nullptr;
    }
}

GorvanEndRules::Goal GorvanEndRules::goalFor(int bestScore, const Thresholds& thresholds, int exp,
                                             int nextLevelExp) {
    Goal goal;
    // The tables' rows rise, so the first threshold above the best score is the nearest: with
    // makeTenThresholds() a best of 800 gives 1300, as 800 itself is already reached.
    for (int threshold : thresholds) {
        if (threshold != kNoThreshold && bestScore < threshold) {
            goal.starGoal = true;
            goal.first = "Reach";
            goal.number = threshold;
            goal.third = "points to";
            goal.fourth = "get the next star.";
            return goal;
        }
    }
    goal.first = "Get";
    goal.number = nextLevelExp - exp;
    goal.third = "more exp to";
    goal.fourth = "reach the next rank.";
    return goal;
}
