/*
 * Decides what happens around the end of a game and keeps the stored counters those decisions rest
 * on. Both public rating calls go through ratingTest and differ only in the flag they pass, so a
 * game counts the same whether or not a box may follow it. creditFinishedGame works on a separate
 * stored count and hands the score to CollectionDB as experience. goalFor stores nothing: it works
 * from its arguments, and the two threshold methods supply steps in the form it takes.
 */
#include "ui/GorvanEndRules.h"

#include "app/VLInterface.h"
#include "data/CollectionDB.h"
#include "engine/runtime/UserDefault.h"

namespace {
constexpr const char* kWindowStartKey = "c.qv.grvn.rate.d";
constexpr const char* kShownInWindowKey = "c.qv.grvn.rate.dcount";
constexpr const char* kGamesKey = "c.qv.grvn.rate.count";
constexpr const char* kLevelEndCountKey = "qv.grvn.donelevelsfb";
constexpr std::int64_t kWindowSeconds = 86400;
constexpr int kMaxShownInWindow = 2;
constexpr int kEveryNthGame = 10;
}  // namespace

// The record store counts stars from the same steps the box names the next one from.
GorvanEndRules::Thresholds GorvanEndRules::blocksThresholds(int kindIndex, int mode) {
    return CollectionDB::ormoStarSteps(kindIndex, mode);
}

GorvanEndRules::Thresholds GorvanEndRules::makeTenThresholds() { return CollectionDB::numbersStarSteps(); }

bool GorvanEndRules::canShowRatingBox(qe::UserDefault& store, std::int64_t now) {
    return ratingTest(store, now, true);
}

void GorvanEndRules::countGameWithoutOffer(qe::UserDefault& store, std::int64_t now) {
    ratingTest(store, now, false);
}

// A window of exactly 86400 seconds still counts as open. With nothing stored, the start reads as
// 0, so a present-day time falls outside it and the first offer opens a window.
bool GorvanEndRules::ratingTest(qe::UserDefault& store, std::int64_t now, bool mayOffer) {
    qe::UserDefault::Transaction oneCommit;
    // 64-bit so the window keeps working past 2038; older 32-bit values read back the same.
    const std::int64_t start = store.getInt64ForKey(kWindowStartKey, 0);
    const std::int64_t elapsed = now - start;
    const bool inWindow = elapsed <= kWindowSeconds;

    int shown = 1;
    if (inWindow) {
        shown = store.getIntegerForKey(kShownInWindowKey, 0);
        // This leaves before the game count moves, so games finished while the window is full do
        // not bring the next offer nearer.
        if (shown >= kMaxShownInWindow) return false;
        shown += 1;
    }
    const int count = store.getIntegerForKey(kGamesKey, 0) + 1;
    store.setIntegerForKey(kGamesKey, count);
    if (!mayOffer || count % kEveryNthGame != 0) return false;

    store.setIntegerForKey(kShownInWindowKey, shown);
    // Only an offer that opens a window moves its start; a second offer inside it leaves the start
    // alone, so the window does not slide.
    if (!inWindow) store.setInt64ForKey(kWindowStartKey, now);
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

void GorvanEndRules::creditFinishedGame(int score) {
    auto& store = qe::UserDefault::getInstance();
    qe::UserDefault::Transaction oneCommit;
    const int shownBefore = store.getIntegerForKey(kLevelEndCountKey, 0);
    if (const char* event = milestoneEvent(shownBefore)) VLInterface::sendFBEvent(event);
    store.setIntegerForKey(kLevelEndCountKey, shownBefore + 1);
    CollectionDB::sharedDB()->addExp(score);
}

GorvanEndRules::Goal GorvanEndRules::goalFor(int bestScore, const Thresholds& thresholds, int exp,
                                             int nextLevelExp) {
    Goal goal;
    for (int threshold : thresholds) {
        // A best score equal to a step has already earned it. With steps 100, 200, 300 and a best
        // of 200, the goal is 300.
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
