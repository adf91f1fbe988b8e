#include "blocks/GorvanEndRules.h"

#include "engine/runtime/UserDefault.h"

namespace {
constexpr const char* kWindowStartKey = "c.qv.grvn.rate.d";
constexpr const char* kShownInWindowKey = "c.qv.grvn.rate.dcount";
constexpr const char* kGamesKey = "c.qv.grvn.rate.count";
constexpr std::int64_t kWindowSeconds = 86400;
constexpr int kMaxShownInWindow = 2;
constexpr int kEveryNthGame = 10;
}  // namespace

bool GorvanEndRules::canShowRatingBox(qe::UserDefault& store, std::int64_t now) {
    const std::int64_t start = store.getIntegerForKey(kWindowStartKey, 0);
    const std::int64_t elapsed = now - start;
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
