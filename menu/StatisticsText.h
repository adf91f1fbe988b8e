#pragma once

#include <string>

// The texts of the statistics panel that follow a rule: the rank title of a player level
// (counted from 0, five levels a rank, "Puzzle Master" from 50 on), play time as hours and
// minutes with at least two digits each ("01h:15m", "100h:00m"), and plain counters.
// Negative values, which only a damaged profile can hold, read as 0.
namespace StatisticsText {

std::string rankTitle(int level);
std::string duration(int minutes);
std::string number(int value);
// total / days, or total itself before the first counted day.
int perDay(int total, int days);

}  // namespace StatisticsText
