#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "data/GorvanTilemap.h"

// The player's lasting records: experience, level and hints (each guarded by a check
// key so a hand-edited value reads as 0), best scores, statistics and the sound
// switch, all read once at creation and written through to the settings store the
// moment they change. It also owns the piece sets the map registry loads and plays
// the sound effects by id (-1 = none). One instance per process, main thread only.
class CollectionDB {
public:
    static constexpr int kKindCount = 3;   // board kinds 0 'o', 1 'h', 2 't'
    static constexpr int kModeCount = 4;
    static constexpr int kClearCounters = 5;  // 1, 2, 3, 4, and 5 or more lines at once
    static constexpr int kStarCount = 6;
    // A star count with no score step of its own.
    static constexpr int kNoStarStep = -1;
    // Minimum best score for 1..6 stars.
    using StarSteps = std::array<int, kStarCount>;

    // Created on first use; published before init() runs, so the registry reader's
    // own sharedDB() calls reach the instance being filled.
    static CollectionDB* sharedDB();
    // Drops the instance so the next sharedDB() reads everything anew. For tests.
    static void purgeSharedDB();

    void init();
    void preloadSounds();
    void playSE(int id);
    void playSE(int id, float pitch);
    void playSE(int id, float pitch, float gain);

    int getHintNumber() const { return hints_; }
    void setHintNumber(int n);
    // Returns the number of levels gained; points below 1 change nothing.
    int addExp(int points);
    int getNextLevelExp() const { return expNeededForLevel(level_); }
    int getPlayerExp() const { return exp_; }
    int getPlayerLevel() const { return level_; }
    // Experience that completes `level` (counted from 0).
    static int expNeededForLevel(int level);

    // Stored without comparing: the caller compares first.
    void setNumbersHighscore(int score);
    void setDriftyHighscore(int score);
    // Stored only when above the current best of (kind 0-2, mode 0-3).
    void setOrmoHighscore(int kind, int mode, int score);
    int getNumbersStarNum() const;
    int getDriftyStarNum() const;
    int getOrmoStarNum(int kind, int mode) const;
    // Blocks steps of (kind 0-2, mode 0-3); a mode outside the table has no steps.
    static StarSteps ormoStarSteps(int kind, int mode);
    static StarSteps numbersStarSteps();
    static StarSteps driftyStarSteps();

    // Counts a play day when more than 24 hours passed since the last one counted.
    void loginToday();
    void addMinutePlayTime();
    void addTotalPoints(int points);
    void logPlayedGames();
    void clearedNumberOfRows(int lines);

    // Wall-clock seconds since the epoch, from the engine clock.
    std::time_t getTime() const;
    bool getAudioState() const { return audioOn_; }
    void setAudioState(bool on);

    // First set of that kind and number in registry order, else the first set loaded.
    // nullptr when no set loaded at all (missing or empty registry): callers then
    // have nothing to offer and must go on without a board's pieces.
    GorvanTilemap* getTilemap(char kind, int number) const;
    GorvanTilemap* firstTilemap() const { return tilemaps.empty() ? nullptr : tilemaps.front().get(); }
    void addTilemap(std::unique_ptr<GorvanTilemap> tilemap);

    // Read directly by the scenes and menus.
    int ormoHighscore[kKindCount * kModeCount] = {};  // kind-major: kind * 4 + mode
    int numbersHighscore = 0;
    int driftyHighscore = 0;
    int clearedRows[kClearCounters] = {};
    int playTime = 0;  // minutes
    int playedDays = 0;
    std::int64_t lastPlayedDay = 0;  // seconds since the epoch
    int totalPoints = 0;
    int playedGames = 0;
    std::vector<std::unique_ptr<GorvanTilemap>> tilemaps;  // registry order
    bool titleEntered = false;

private:
    CollectionDB() = default;

    void writeGuarded(int which, int value);

    int exp_ = 0;
    int level_ = 0;
    int hints_ = 0;
    bool audioOn_ = true;
};
