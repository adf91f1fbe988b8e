/*
 * Pure functions that turn the counters of a player's profile into display text; only the rank
 * titles need a table.
 */
#include "menu/StatisticsText.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kLevelsPerRank = 5;
const char* const kRankTitles[] = {
    "Beginner",      "Rookie",        "Trainee",           "Casual Puzzler",      "Intermediate",
    "Advanced",      "Block Puzzler", "Puzzle Enthusiast", "Block Puzzle Expert", "Veteran",
    "Puzzle Master",
};
constexpr int kRankCount = int(std::size(kRankTitles));

// "7" -> "07"; longer numbers stay as they are.
// Padded in place: g++ 12 at -O3 warns falsely (-Wrestrict) on "0" + std::to_string(…).
std::string twoDigits(int value) {
    std::string text = std::to_string(value);
    if (value >= 0 && value <= 9) text.insert(text.begin(), '0');
    return text;
}

}  // namespace

namespace StatisticsText {

std::string rankTitle(int level) {
    // Level 12 gives 12 / 5 = 2, "Trainee"; the clamp keeps level 55 and above on the last title
    // instead of reading past the table.
    const int rank = std::clamp(level / kLevelsPerRank, 0, kRankCount - 1);
    return kRankTitles[rank];
}

std::string duration(int minutes) {
    const int m = std::max(0, minutes);
    return twoDigits(m / 60) + "h:" + twoDigits(m % 60) + "m";
}

std::string number(int value) { return std::to_string(std::max(0, value)); }

// Integer division drops the remainder, so 7 over 2 days gives 3; testing the days first avoids a
// division by zero.
int perDay(int total, int days) { return days > 0 ? total / days : total; }

}  // namespace StatisticsText
