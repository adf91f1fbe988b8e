#include "data/CollectionDB.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "data/GorvanMapReader.h"
#include "engine/core/Clock.h"
#include "engine/runtime/AudioEngine.h"
#include "engine/runtime/UserDefault.h"

namespace {

CollectionDB* g_sharedDB = nullptr;

const char* const kRegistryFile = "mapreg";
const char* const kAudioKey = "com.qv.grvn.audio";
const char* const kNumbersHighscoreKey = "com.qv.grvn.hscore.numbers";
const char* const kDriftyHighscoreKey = "com.qv.grvn.hscore.drifty";
const char* const kOrmoHighscorePrefix = "com.qv.grvn.hscore.";
const char kKindLetters[] = {'o', 'h', 't'};
const char* const kClearedRowsPrefix = "c.qv.grvn.stats.cnr";
const char* const kPlayTimeKey = "c.qv.grvn.stats.pt";
const char* const kPlayedDaysKey = "c.qv.grvn.stats.pd";
// Written through the 64-bit accessor so it keeps working past 2038; values stored
// earlier through the 32-bit accessor read back unchanged.
const char* const kLastPlayedDayKey = "c.qv.grvn.stats.t";
const char* const kTotalPointsKey = "c.qv.grvn.stats.tp";
const char* const kPlayedGamesKey = "c.qv.grvn.stats.pg";
constexpr std::int64_t kSecondsPerPlayDay = 86400;

// A guarded value lives under a value key v and a check key K - 2v. The constants
// must never change, or every stored pair stops matching and reads as 0.
struct Guard {
    const char* valueKey;
    const char* checkKey;
    std::int32_t constant;
    int defaultValue;
};
enum GuardIndex { kExp, kLevel, kHints };
constexpr Guard kGuards[] = {
    {"c.qv.grvn.ex.q", "c.qv.grvn.ex.p", 104729113, 0},
    {"c.qv.grvn.pl.q", "c.qv.grvn.pl.p", 88172645, 0},
    {"c.qv.grvn.h.q", "c.qv.grvn.h.p", 61357219, 5},
};

int checkFor(const Guard& guard, int value) {
    // Wraps only for values the game never reaches; such a pair then reads as 0.
    return static_cast<int>(static_cast<std::int64_t>(guard.constant) - 2 * static_cast<std::int64_t>(value));
}

int readGuarded(const Guard& guard) {
    qe::UserDefault& store = qe::UserDefault::getInstance();
    int value = store.getIntegerForKey(guard.valueKey, guard.defaultValue);
    int check = store.getIntegerForKey(guard.checkKey, checkFor(guard, guard.defaultValue));
    std::int64_t expected = (static_cast<std::int64_t>(guard.constant) - check) / 2;
    return value == expected ? value : 0;
}

const char* const kSoundFiles[] = {
    "buttonPress.mp3",  "levelStart.mp3", "buttonBack.mp3", "placePipe.mp3",      "OrmogameOver.mp3",
    "OrmostonePop.mp3", "OrmoText1.mp3",  "OrmoText2.mp3",  "OrmoRepeatClock.mp3",
};
constexpr int kSoundCount = sizeof(kSoundFiles) / sizeof(kSoundFiles[0]);

constexpr int kNoStep = CollectionDB::kNoStarStep;
constexpr CollectionDB::StarSteps kNumbersStars = {350, 800, 1300, 2000, 2750, 3500};
constexpr CollectionDB::StarSteps kDriftyStars = {250, 400, 700, 1000, 1400, 1800};
constexpr CollectionDB::StarSteps kOrmoStars[CollectionDB::kKindCount][CollectionDB::kModeCount] = {
    {{300, 500, 800, 1200, 1600, 2100},
     {350, 600, 1000, 1400, 1800, 2300},
     {kNoStep, 250, 450, 850, 1200, 1300},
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

// The highest star count whose step the score reaches.
int starsFor(const CollectionDB::StarSteps& steps, int best) {
    int stars = 0;
    for (int i = 0; i < CollectionDB::kStarCount; ++i)
        if (steps[i] != kNoStep && best >= steps[i]) stars = i + 1;
    return stars;
}

bool isOrmoEntry(int kind, int mode) {
    return kind >= 0 && kind < CollectionDB::kKindCount && mode >= 0 && mode < CollectionDB::kModeCount;
}

std::string ormoHighscoreKey(int kind, int mode) {
    return kOrmoHighscorePrefix + std::string(1, kKindLetters[kind]) + std::to_string(mode);
}

// Counters stop at the ends of the stored range rather than wrap to a negative count.
int saturated(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

std::string clearedRowsKey(int counter) { return kClearedRowsPrefix + std::to_string(counter + 1); }

}  // namespace

CollectionDB* CollectionDB::sharedDB() {
    if (!g_sharedDB) {
        g_sharedDB = new CollectionDB();
        g_sharedDB->init();
    }
    return g_sharedDB;
}

void CollectionDB::purgeSharedDB() {
    delete g_sharedDB;
    g_sharedDB = nullptr;
}

void CollectionDB::init() {
    qe::UserDefault& store = qe::UserDefault::getInstance();
    audioOn_ = store.getBoolForKey(kAudioKey, true);

    for (int i = 0; i < kClearCounters; ++i) clearedRows[i] = store.getIntegerForKey(clearedRowsKey(i), 0);
    playTime = store.getIntegerForKey(kPlayTimeKey, 0);
    playedDays = store.getIntegerForKey(kPlayedDaysKey, 0);
    lastPlayedDay = store.getInt64ForKey(kLastPlayedDayKey, 0);
    totalPoints = store.getIntegerForKey(kTotalPointsKey, 0);
    playedGames = store.getIntegerForKey(kPlayedGamesKey, 0);

    hints_ = readGuarded(kGuards[kHints]);
    numbersHighscore = store.getIntegerForKey(kNumbersHighscoreKey, 0);
    driftyHighscore = store.getIntegerForKey(kDriftyHighscoreKey, 0);
    for (int kind = 0; kind < kKindCount; ++kind)
        for (int mode = 0; mode < kModeCount; ++mode)
            ormoHighscore[kind * kModeCount + mode] = store.getIntegerForKey(ormoHighscoreKey(kind, mode), 0);
    exp_ = readGuarded(kGuards[kExp]);
    level_ = readGuarded(kGuards[kLevel]);

    GorvanMapReader reader;
    reader.parseXMLFile(kRegistryFile);
}

void CollectionDB::preloadSounds() {
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    for (const char* file : kSoundFiles) audio.preloadEffect(file);
}

void CollectionDB::playSE(int id) { playSE(id, 1.0f, 1.0f); }

void CollectionDB::playSE(int id, float pitch) { playSE(id, pitch, 1.0f); }

void CollectionDB::playSE(int id, float pitch, float gain) {
    if (!audioOn_ || id < 0 || id >= kSoundCount) return;
    qe::AudioEngine::getInstance().playEffect(kSoundFiles[id], false, pitch, 0.0f, gain);
}

void CollectionDB::writeGuarded(int which, int value) {
    const Guard& guard = kGuards[which];
    qe::UserDefault& store = qe::UserDefault::getInstance();
    // Both keys in one commit: a pair cut in half reads as 0.
    qe::UserDefault::Transaction together;
    store.setIntegerForKey(guard.valueKey, value);
    store.setIntegerForKey(guard.checkKey, checkFor(guard, value));
}

void CollectionDB::setHintNumber(int n) {
    hints_ = n;
    writeGuarded(kHints, hints_);
}

int CollectionDB::expNeededForLevel(int level) {
    return static_cast<int>(1692.0f * std::pow(static_cast<float>(level + 1), 0.692f));
}

int CollectionDB::addExp(int points) {
    if (points < 1) return 0;
    // One commit for the three pairs, and the compare below reads inside it.
    qe::UserDefault::Transaction together;
    // Summed wide: a huge award must not overflow before the loop spends it.
    std::int64_t exp = static_cast<std::int64_t>(exp_) + points;
    int gained = 0;
    while (exp >= expNeededForLevel(level_)) {
        exp -= expNeededForLevel(level_);
        ++level_;
        ++gained;
    }
    exp_ = static_cast<int>(exp);
    hints_ = saturated(std::int64_t(hints_) + gained);
    // Progress never goes back: a file that holds a further level (or more experience on
    // the same one) than this game keeps it, and the game takes it over. Hints are spent,
    // so they are written as held.
    const int storedLevel = readGuarded(kGuards[kLevel]);
    const int storedExp = readGuarded(kGuards[kExp]);
    if (storedLevel > level_ || (storedLevel == level_ && storedExp > exp_)) {
        level_ = storedLevel;
        exp_ = storedExp;
    }
    writeGuarded(kHints, hints_);
    writeGuarded(kExp, exp_);
    writeGuarded(kLevel, level_);
    return gained;
}

// Best scores and statistics only grow: each is stored as the larger of what the file
// holds and what the game holds, so a second writer of the file cannot lower them.
void CollectionDB::setNumbersHighscore(int score) {
    numbersHighscore = qe::UserDefault::getInstance().raiseIntegerForKey(kNumbersHighscoreKey, score);
}

void CollectionDB::setDriftyHighscore(int score) {
    driftyHighscore = qe::UserDefault::getInstance().raiseIntegerForKey(kDriftyHighscoreKey, score);
}

void CollectionDB::setOrmoHighscore(int kind, int mode, int score) {
    if (!isOrmoEntry(kind, mode)) return;
    int& best = ormoHighscore[kind * kModeCount + mode];
    if (score <= best) return;
    best = qe::UserDefault::getInstance().raiseIntegerForKey(ormoHighscoreKey(kind, mode), score);
}

int CollectionDB::getNumbersStarNum() const { return starsFor(kNumbersStars, numbersHighscore); }

int CollectionDB::getDriftyStarNum() const { return starsFor(kDriftyStars, driftyHighscore); }

int CollectionDB::getOrmoStarNum(int kind, int mode) const {
    if (!isOrmoEntry(kind, mode)) return 0;
    return starsFor(kOrmoStars[kind][mode], ormoHighscore[kind * kModeCount + mode]);
}

CollectionDB::StarSteps CollectionDB::ormoStarSteps(int kind, int mode) {
    if (!isOrmoEntry(kind, mode)) return {kNoStep, kNoStep, kNoStep, kNoStep, kNoStep, kNoStep};
    return kOrmoStars[kind][mode];
}

CollectionDB::StarSteps CollectionDB::numbersStarSteps() { return kNumbersStars; }

CollectionDB::StarSteps CollectionDB::driftyStarSteps() { return kDriftyStars; }

void CollectionDB::loginToday() {
    std::int64_t now = getTime();
    if (now - lastPlayedDay <= kSecondsPerPlayDay) return;
    lastPlayedDay = now;
    playedDays = saturated(std::int64_t(playedDays) + 1);
    qe::UserDefault& store = qe::UserDefault::getInstance();
    qe::UserDefault::Transaction together;
    playedDays = store.raiseIntegerForKey(kPlayedDaysKey, playedDays);
    // A moment, not a record: written as it is.
    store.setInt64ForKey(kLastPlayedDayKey, lastPlayedDay);
}

void CollectionDB::addMinutePlayTime() {
    playTime = saturated(std::int64_t(playTime) + 1);
    playTime = qe::UserDefault::getInstance().raiseIntegerForKey(kPlayTimeKey, playTime);
}

void CollectionDB::addTotalPoints(int points) {
    if (points == 0) return;
    totalPoints = saturated(std::int64_t(totalPoints) + points);
    qe::UserDefault& store = qe::UserDefault::getInstance();
    // Points taken away are meant to lower the sum; only a gain is guarded.
    if (points > 0)
        totalPoints = store.raiseIntegerForKey(kTotalPointsKey, totalPoints);
    else
        store.setIntegerForKey(kTotalPointsKey, totalPoints);
}

void CollectionDB::logPlayedGames() {
    playedGames = saturated(std::int64_t(playedGames) + 1);
    qe::UserDefault& store = qe::UserDefault::getInstance();
    playedGames = store.raiseIntegerForKey(kPlayedGamesKey, playedGames);
    // A finished game is a good moment to fold the log back into the file.
    store.checkpoint();
}

void CollectionDB::clearedNumberOfRows(int lines) {
    if (lines < 1) return;
    int counter = (lines < kClearCounters ? lines : kClearCounters) - 1;
    clearedRows[counter] = saturated(std::int64_t(clearedRows[counter]) + 1);
    clearedRows[counter] = qe::UserDefault::getInstance().raiseIntegerForKey(clearedRowsKey(counter), clearedRows[counter]);
}

std::time_t CollectionDB::getTime() const {
    return static_cast<std::time_t>(qe::Clock::getInstance().now());
}

void CollectionDB::setAudioState(bool on) {
    audioOn_ = on;
    qe::UserDefault::getInstance().setBoolForKey(kAudioKey, on);
}

GorvanTilemap* CollectionDB::getTilemap(char kind, int number) const {
    for (const auto& tilemap : tilemaps)
        if (tilemap->kind == kind && tilemap->number == number) return tilemap.get();
    return firstTilemap();
}

void CollectionDB::addTilemap(std::unique_ptr<GorvanTilemap> tilemap) {
    if (tilemap) tilemaps.push_back(std::move(tilemap));
}
