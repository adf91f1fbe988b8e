/*
 * Calls the StatisticsText functions directly with fixed inputs and compares the exact text or
 * number, with no scene or host set up. The tables concentrate on the edges where a result changes
 * and on negative input.
 */
#include <gtest/gtest.h>

#include <string>

#include "menu/StatisticsText.h"

namespace {

// Every band's first and last level, and the edges the badge shows as 5/6 and 50/51.
TEST(StatisticsText, RankTitlesByLevel) {
    // Titles change every five levels up to 50, and from there on the last one stays. A negative
    // level falls into the lowest band.
    const struct {
        int level;
        const char* title;
    } cases[] = {
        {0, "Beginner"},
        {4, "Beginner"},
        {5, "Rookie"},
        {9, "Rookie"},
        {10, "Trainee"},
        {14, "Trainee"},
        {15, "Casual Puzzler"},
        {19, "Casual Puzzler"},
        {20, "Intermediate"},
        {24, "Intermediate"},
        {25, "Advanced"},
        {29, "Advanced"},
        {30, "Block Puzzler"},
        {34, "Block Puzzler"},
        {35, "Puzzle Enthusiast"},
        {39, "Puzzle Enthusiast"},
        {40, "Block Puzzle Expert"},
        {44, "Block Puzzle Expert"},
        {45, "Veteran"},
        {49, "Veteran"},
        {50, "Puzzle Master"},
        {51, "Puzzle Master"},
        {1000, "Puzzle Master"},
        {-3, "Beginner"},
    };
    for (const auto& c : cases) EXPECT_EQ(StatisticsText::rankTitle(c.level), c.title) << "level " << c.level;
}

TEST(StatisticsText, DurationsReadHoursAndMinutesWithTwoDigitsAtLeast) {
    // Hours neither wrap at 24 nor stop at two digits: 6009 minutes is 100 * 60 + 9, so
    // "100h:09m". Negative time reads as zero.
    const struct {
        int minutes;
        const char* text;
    } cases[] = {
        {0, "00h:00m"},   {9, "00h:09m"},   {10, "00h:10m"},    {59, "00h:59m"},     {60, "01h:00m"},
        {75, "01h:15m"},  {599, "09h:59m"}, {600, "10h:00m"},   {6000, "100h:00m"},  {6009, "100h:09m"},
        {-5, "00h:00m"},
    };
    for (const auto& c : cases) EXPECT_EQ(StatisticsText::duration(c.minutes), c.text) << c.minutes << " minutes";
}

TEST(StatisticsText, CountersAndDailyAverages) {
    EXPECT_EQ(StatisticsText::number(0), "0");
    EXPECT_EQ(StatisticsText::number(1234567), "1234567");
    EXPECT_EQ(StatisticsText::number(-1), "0");
    // Zero days gives the total itself, so nothing is divided by zero.
    EXPECT_EQ(StatisticsText::perDay(1234, 0), 1234);
    EXPECT_EQ(StatisticsText::perDay(1234, 1), 1234);
    // The average drops its fraction: 1234 / 4 is 308.5 and gives 308, and 3 / 4 gives 0.
    EXPECT_EQ(StatisticsText::perDay(1234, 4), 308);
    EXPECT_EQ(StatisticsText::perDay(3, 4), 0);
}

}  // namespace
