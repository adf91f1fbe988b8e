#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "StoreFixture.h"
#include "data/CollectionDB.h"

namespace {

using CollectionDBTest = StoreFixture;

TEST_F(CollectionDBTest, AFreshInstallReadsAsDefaults) {
    CollectionDB* db = CollectionDB::sharedDB();
    EXPECT_EQ(db, CollectionDB::sharedDB());
    EXPECT_EQ(db->getHintNumber(), 5);
    EXPECT_EQ(db->getPlayerExp(), 0);
    EXPECT_EQ(db->getPlayerLevel(), 0);
    EXPECT_EQ(db->getNextLevelExp(), 1692);
    EXPECT_TRUE(db->getAudioState());
    EXPECT_FALSE(db->titleEntered);
    for (int score : db->ormoHighscore) EXPECT_EQ(score, 0);
    for (int count : db->clearedRows) EXPECT_EQ(count, 0);
    EXPECT_EQ(db->numbersHighscore + db->driftyHighscore, 0);
    EXPECT_EQ(db->playTime + db->playedDays + db->totalPoints + db->playedGames, 0);
    EXPECT_EQ(db->lastPlayedDay, 0);
    EXPECT_TRUE(settings().allKeys().empty()) << "reading must not write";

    // The registry was read while the instance was being created, into that instance.
    ASSERT_EQ(db->tilemaps.size(), 3u);
    EXPECT_EQ(db->firstTilemap()->kind, 'o');
    EXPECT_EQ(db->getTilemap('h', 1)->kind, 'h');
    EXPECT_EQ(db->getTilemap('t', 3)->kind, 't');
}

TEST_F(CollectionDBTest, LevelCurve) {
    const int expected[] = {1692, 2733, 3618, 4415, 5153};
    for (int level = 0; level < 5; ++level) EXPECT_EQ(CollectionDB::expNeededForLevel(level), expected[level]);
}

struct Guarded {
    const char* valueKey;
    const char* checkKey;
    int (CollectionDB::*get)() const;
};
const Guarded kGuarded[] = {
    {"c.qv.grvn.h.q", "c.qv.grvn.h.p", &CollectionDB::getHintNumber},
    {"c.qv.grvn.ex.q", "c.qv.grvn.ex.p", &CollectionDB::getPlayerExp},
    {"c.qv.grvn.pl.q", "c.qv.grvn.pl.p", &CollectionDB::getPlayerLevel},
};

// A value key changed by hand, without its check key, reads as 0 at the next start;
// the next write of the value repairs the pair.
TEST_F(CollectionDBTest, AValueChangedWithoutItsCheckReadsAsZero) {
    for (const Guarded& g : kGuarded) {
        SCOPED_TRACE(g.valueKey);
        CollectionDB::sharedDB()->addExp(1692 + 2733 + 100);  // level 2, 100 experience, 7 hints
        settings().setIntegerForKey(g.valueKey, 50);
        CollectionDB* db = restart();
        EXPECT_EQ((db->*g.get)(), 0);
        for (const Guarded& other : kGuarded) {
            if (&other == &g) continue;
            EXPECT_NE((db->*other.get)(), 0) << other.valueKey;
        }
        settings().close();
        std::filesystem::remove_all(profile_);
        settings().open(profile_);
        restart();
    }
    // On a fresh profile too: 50 hints with no check at all.
    settings().setIntegerForKey("c.qv.grvn.h.q", 50);
    CollectionDB* db = restart();
    EXPECT_EQ(db->getHintNumber(), 0);
    db->setHintNumber(3);
    EXPECT_EQ(restart()->getHintNumber(), 3);
}

// The check c of value v is K - 2v; v is accepted when v == (K - c) / 2, the division
// truncating. K is taken from a pair the store wrote itself.
TEST_F(CollectionDBTest, AStoredPairIsCheckedWithTruncatingDivision) {
    CollectionDB::sharedDB()->addExp(1692 + 2733 + 100);
    for (const Guarded& g : kGuarded) {
        SCOPED_TRACE(g.valueKey);
        std::int64_t k = 2 * std::int64_t{settings().getIntegerForKey(g.valueKey, 0)} +
                         settings().getIntegerForKey(g.checkKey, 0);
        struct Case {
            std::int64_t check;
            int expected;
        };
        const Case cases[] = {{k - 80, 40}, {k - 81, 40}, {k - 79, 0}, {INT32_MIN, 0}, {INT32_MAX, 0}};
        for (const Case& c : cases) {
            settings().setIntegerForKey(g.valueKey, 40);
            settings().setIntegerForKey(g.checkKey, static_cast<int>(c.check));
            EXPECT_EQ((restart()->*g.get)(), c.expected) << "check " << c.check;
        }
    }
}

TEST_F(CollectionDBTest, AddExpAcrossTwoLevels) {
    CollectionDB* db = CollectionDB::sharedDB();
    EXPECT_EQ(db->addExp(0), 0);
    EXPECT_EQ(db->addExp(-3), 0);
    EXPECT_TRUE(settings().allKeys().empty());

    EXPECT_EQ(db->addExp(1000), 0);
    // Written even without a level gained: hints, experience and level pairs.
    EXPECT_EQ(settings().allKeys().size(), 6u);
    EXPECT_EQ(db->addExp(4000), 2);
    EXPECT_EQ(db->getPlayerLevel(), 2);
    EXPECT_EQ(db->getPlayerExp(), 575);
    EXPECT_EQ(db->getHintNumber(), 7);
    EXPECT_EQ(db->getNextLevelExp(), 3618);

    db = restart();
    EXPECT_EQ(db->getPlayerLevel(), 2);
    EXPECT_EQ(db->getPlayerExp(), 575);
    EXPECT_EQ(db->getHintNumber(), 7);

    // A huge award is spent level by level without overflowing.
    EXPECT_GT(db->addExp(INT32_MAX), 1000);
    EXPECT_GE(db->getPlayerExp(), 0);
    EXPECT_LT(db->getPlayerExp(), db->getNextLevelExp());
}

// Awards that land one short of a level's need, exactly on it and one past it, one level at
// a time and several at once: reaching the need exactly completes the level.
TEST_F(CollectionDBTest, ExperienceEqualToTheNeedCompletesTheLevel) {
    CollectionDB* db = CollectionDB::sharedDB();
    const struct {
        int points, gained, level, exp;
    } steps[] = {
        {1691, 0, 0, 1691},         // one short of 1692
        {1, 1, 1, 0},               // exactly 1692
        {2733, 1, 2, 0},            // exactly the next need, from nothing
        {3617, 0, 2, 3617},         // one short of 3618
        {2, 1, 3, 1},               // one past it
        {4414 + 5153, 2, 5, 0},     // exactly two needs at once
        {5846 - 1, 0, 5, 5845},     // one short again
        {1 + 6503, 1, 6, 6503},     // completes 5846, then one short of 6504
    };
    int hints = db->getHintNumber();
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "award " << s.points);
        EXPECT_EQ(db->addExp(s.points), s.gained);
        hints += s.gained;
        EXPECT_EQ(db->getPlayerLevel(), s.level);
        EXPECT_EQ(db->getPlayerExp(), s.exp);
        EXPECT_EQ(db->getHintNumber(), hints);
        EXPECT_LT(db->getPlayerExp(), db->getNextLevelExp());
    }
    db = restart();
    EXPECT_EQ(db->getPlayerLevel(), 6);
    EXPECT_EQ(db->getPlayerExp(), 6503);
}

TEST_F(CollectionDBTest, StarsCountTheStepsReached) {
    CollectionDB* db = CollectionDB::sharedDB();
    struct Case {
        int kind, mode, best, stars;
    };
    const Case ormo[] = {
        {0, 2, 249, 0}, {0, 2, 250, 2}, {0, 2, 300, 2}, {0, 2, 449, 2}, {0, 2, 450, 3}, {0, 2, 1300, 6},
        {1, 0, 300, 1}, {0, 0, 299, 0}, {0, 0, 300, 1}, {0, 0, 2100, 6}, {0, 3, 1899, 5},
        {1, 3, 1350, 5}, {2, 1, 1550, 6}, {2, 3, 149, 0}, {2, 2, 0, 0},
    };
    for (const Case& c : ormo) {
        db->ormoHighscore[c.kind * 4 + c.mode] = c.best;
        EXPECT_EQ(db->getOrmoStarNum(c.kind, c.mode), c.stars) << c.kind << "/" << c.mode << " " << c.best;
    }
    EXPECT_EQ(db->getOrmoStarNum(3, 0), 0);
    EXPECT_EQ(db->getOrmoStarNum(0, 4), 0);
    EXPECT_EQ(db->getOrmoStarNum(-1, 0), 0);

    const std::pair<int, int> numbers[] = {{349, 0}, {350, 1}, {1999, 3}, {3500, 6}, {99999, 6}};
    for (auto [best, stars] : numbers) {
        db->numbersHighscore = best;
        EXPECT_EQ(db->getNumbersStarNum(), stars) << best;
    }
    const std::pair<int, int> drifty[] = {{249, 0}, {250, 1}, {700, 3}, {1799, 5}, {1800, 6}};
    for (auto [best, stars] : drifty) {
        db->driftyHighscore = best;
        EXPECT_EQ(db->getDriftyStarNum(), stars) << best;
    }
}

TEST_F(CollectionDBTest, BestScoresAreWrittenToTheirKeys) {
    CollectionDB* db = CollectionDB::sharedDB();
    db->setOrmoHighscore(1, 2, 900);
    EXPECT_EQ(settings().getIntegerForKey("com.qv.grvn.hscore.h2", 0), 900);
    settings().setIntegerForKey("com.qv.grvn.hscore.h2", 1);  // a marker: was it rewritten?
    db->setOrmoHighscore(1, 2, 900);
    db->setOrmoHighscore(1, 2, 899);
    EXPECT_EQ(settings().getIntegerForKey("com.qv.grvn.hscore.h2", 0), 1);
    db->setOrmoHighscore(1, 2, 901);
    EXPECT_EQ(settings().getIntegerForKey("com.qv.grvn.hscore.h2", 0), 901);
    db->setOrmoHighscore(3, 0, 5000);  // out of range: ignored
    db->setOrmoHighscore(2, 3, 77);
    db->setOrmoHighscore(0, 0, 5);

    // These two do not compare with the best the game holds (the scene does), but a best
    // score never goes down in the file.
    db->setNumbersHighscore(500);
    db->setNumbersHighscore(400);
    db->setDriftyHighscore(300);

    db = restart();
    EXPECT_EQ(db->ormoHighscore[1 * 4 + 2], 901);
    EXPECT_EQ(db->ormoHighscore[2 * 4 + 3], 77);
    EXPECT_EQ(db->ormoHighscore[0], 5);
    EXPECT_EQ(db->numbersHighscore, 500);
    EXPECT_EQ(db->driftyHighscore, 300);
    const std::map<std::string, std::int64_t> expected = {
        {"com.qv.grvn.hscore.h2", 901},     {"com.qv.grvn.hscore.t3", 77},
        {"com.qv.grvn.hscore.o0", 5},       {"com.qv.grvn.hscore.numbers", 500},
        {"com.qv.grvn.hscore.drifty", 300},
    };
    EXPECT_EQ(settings().allKeys(), expected);
}

// Another writer of the same file (a second copy of the game, an old backup put back)
// stored more than this game holds: records keep the larger value and the game takes it
// over; hints, which are spent, are written as held.
TEST_F(CollectionDBTest, ASecondWriterCannotLowerARecord) {
    CollectionDB* other = CollectionDB::sharedDB();
    other->addExp(1692 + 528);  // level 1, 528 experience, 6 hints
    other->setOrmoHighscore(0, 1, 3912);
    other->setNumbersHighscore(3912);
    other->setDriftyHighscore(3912);
    for (int i = 0; i < 10; ++i) other->logPlayedGames();
    other->addTotalPoints(5000);
    for (int i = 0; i < 60; ++i) other->addMinutePlayTime();
    for (int i = 0; i < 7; ++i) other->clearedNumberOfRows(3);
    other->loginToday();
    const std::map<std::string, std::int64_t> written = settings().allKeys();

    // This game read a fresh profile; the other one writes after that.
    settings().close();
    std::filesystem::remove_all(profile_);
    settings().open(profile_);
    CollectionDB* db = restart();
    for (const auto& [key, value] : written) settings().setInt64ForKey(key, value);

    db->addExp(447);
    db->setOrmoHighscore(0, 1, 447);
    db->setNumbersHighscore(447);
    db->setDriftyHighscore(447);
    db->logPlayedGames();
    db->addTotalPoints(447);
    db->addMinutePlayTime();
    db->clearedNumberOfRows(3);
    db->lastPlayedDay = 0;
    db->loginToday();
    // The larger of what the file and the game hold, both in the game and in the file.
    auto expectRecordsKept = [](CollectionDB* db, const char* where) {
        const struct {
            const char* what;
            int value;
            int expected;
        } held[] = {
            {"level", db->getPlayerLevel(), 1},      {"experience", db->getPlayerExp(), 528},
            {"hints", db->getHintNumber(), 5},       {"square mode 1 best", db->ormoHighscore[1], 3912},
            {"Make 10 best", db->numbersHighscore, 3912}, {"Block Slide best", db->driftyHighscore, 3912},
            {"games", db->playedGames, 10},          {"points", db->totalPoints, 5000},
            {"minutes", db->playTime, 60},           {"three-line clears", db->clearedRows[2], 7},
            {"days", db->playedDays, 1},
        };
        for (const auto& h : held) EXPECT_EQ(h.value, h.expected) << h.what << " in " << where;
    };
    expectRecordsKept(db, "the game");
    db = restart();
    expectRecordsKept(db, "the file");

    // Spent hints go down in the file as well.
    db->setHintNumber(2);
    EXPECT_EQ(restart()->getHintNumber(), 2);
}

TEST_F(CollectionDBTest, ClearedRowsCountByLinesAtOnce) {
    struct Case {
        int lines;
        const char* key;  // nullptr: nothing counted
    };
    const Case cases[] = {
        {-1, nullptr}, {0, nullptr}, {1, "c.qv.grvn.stats.cnr1"}, {2, "c.qv.grvn.stats.cnr2"},
        {4, "c.qv.grvn.stats.cnr4"}, {5, "c.qv.grvn.stats.cnr5"}, {7, "c.qv.grvn.stats.cnr5"},
        {INT32_MAX, "c.qv.grvn.stats.cnr5"},
    };
    CollectionDB* db = CollectionDB::sharedDB();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        auto before = settings().allKeys();
        db->clearedNumberOfRows(c.lines);
        auto after = settings().allKeys();
        if (!c.key) {
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_EQ(after[c.key], before[c.key] + 1);
        after.erase(c.key);
        before.erase(c.key);
        EXPECT_EQ(after, before);
    }
    EXPECT_EQ(restart()->clearedRows[4], 3);
}

TEST_F(CollectionDBTest, OtherStatisticsWriteThrough) {
    CollectionDB* db = CollectionDB::sharedDB();
    db->addTotalPoints(0);
    EXPECT_TRUE(settings().allKeys().empty());
    db->addTotalPoints(120);
    db->addTotalPoints(-20);
    db->addMinutePlayTime();
    db->addMinutePlayTime();
    db->logPlayedGames();
    db->setAudioState(false);
    db->loginToday();
    // The stored names themselves: a misspelt key would still read back, but lose a player's values.
    const auto stored = settings().allKeys();
    const std::pair<const char*, std::int64_t> keys[] = {
        {"c.qv.grvn.stats.tp", 100}, {"c.qv.grvn.stats.pt", 2}, {"c.qv.grvn.stats.pg", 1},
        {"com.qv.grvn.audio", 0},    {"c.qv.grvn.stats.pd", 1}, {"c.qv.grvn.stats.t", std::int64_t(kStartTime)},
    };
    for (const auto& [key, value] : keys) {
        ASSERT_TRUE(stored.count(key)) << key;
        EXPECT_EQ(stored.at(key), value) << key;
    }
    db = restart();
    EXPECT_EQ(db->totalPoints, 100);
    EXPECT_EQ(db->playTime, 2);
    EXPECT_EQ(db->playedGames, 1);
    EXPECT_FALSE(db->getAudioState());
}

TEST_F(CollectionDBTest, CountersStopAtTheEndOfTheirRangeInsteadOfWrapping) {
    const int top = std::numeric_limits<int>::max();
    for (const char* key : {"c.qv.grvn.stats.tp", "c.qv.grvn.stats.pt", "c.qv.grvn.stats.pg",
                            "c.qv.grvn.stats.cnr2", "c.qv.grvn.stats.pd"})
        settings().setIntegerForKey(key, top - 1);
    CollectionDB* db = CollectionDB::sharedDB();
    for (int i = 0; i < 2; ++i) {
        db->addTotalPoints(top);
        db->addMinutePlayTime();
        db->logPlayedGames();
        db->clearedNumberOfRows(2);
        db->lastPlayedDay = 0;
        db->loginToday();
    }
    db = restart();
    EXPECT_EQ(db->totalPoints, top);
    EXPECT_EQ(db->playTime, top);
    EXPECT_EQ(db->playedGames, top);
    EXPECT_EQ(db->clearedRows[1], top);
    EXPECT_EQ(db->playedDays, top);
    db->addTotalPoints(std::numeric_limits<int>::min());
    db->addTotalPoints(std::numeric_limits<int>::min());
    EXPECT_EQ(db->totalPoints, std::numeric_limits<int>::min());
}

// A kill right after any single write of addExp: either every pair is old or every pair
// is new, never a pair that reads as 0.
TEST_F(CollectionDBTest, AddExpCommitsAllItsPairsAtOnce) {
    CollectionDB* db = CollectionDB::sharedDB();
    db->addExp(1000);
    db->setHintNumber(9);
    CollectionDB::purgeSharedDB();
    const int writesPerAddExp = 6;
    for (int killAt = 1; killAt <= writesPerAddExp; ++killAt) {
        SCOPED_TRACE(killAt);
        settings().close();  // no open connection may cross the fork
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            settings().open(profile_);
            // Dies inside addExp, right after its killAt-th write has stepped.
            settings().setWriteObserver([killAt, n = 0]() mutable {
                if (++n == killAt) kill(getpid(), SIGKILL);
            });
            CollectionDB::sharedDB()->addExp(5000);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        settings().open(profile_);
        db = restart();
        EXPECT_EQ(db->getPlayerLevel(), 0);
        EXPECT_EQ(db->getPlayerExp(), 1000);
        EXPECT_EQ(db->getHintNumber(), 9);
        CollectionDB::purgeSharedDB();
    }
}

// A play day is a span of more than 86400 seconds since the last one counted.
TEST_F(CollectionDBTest, LoginCountsTwentyFourHourSpans) {
    struct Case {
        double secondsLater;  // since the previous call
        int days;
    };
    const Case cases[] = {
        {0, 1},  // fresh install: the first call counts day 1
        {86400, 1}, {1, 2},  // 86400 after the counted day is not enough, 86401 is
        {86401, 3}, {10, 3}, {86390, 3}, {2, 4},
    };
    CollectionDB* db = CollectionDB::sharedDB();
    double now = kStartTime;
    for (const Case& c : cases) {
        now += c.secondsLater;
        qe::Clock::getInstance().setVirtual(now);
        db->loginToday();
        EXPECT_EQ(db->playedDays, c.days) << "at +" << now - kStartTime;
    }
    db = restart();
    EXPECT_EQ(db->playedDays, 4);
    EXPECT_EQ(db->lastPlayedDay, static_cast<std::int64_t>(now));
    EXPECT_EQ(db->getTime(), static_cast<std::time_t>(now));
}

TEST_F(CollectionDBTest, TheLastCountedDaySurvives2038) {
    // A value written by an older build through the 32-bit accessor still reads.
    settings().setIntegerForKey("c.qv.grvn.stats.t", 2000000000);
    CollectionDB* db = CollectionDB::sharedDB();
    EXPECT_EQ(db->lastPlayedDay, 2000000000);

    const double after2038 = 4102444800.0;  // 2100-01-01
    qe::Clock::getInstance().setVirtual(after2038);
    db->loginToday();
    db = restart();
    EXPECT_EQ(db->lastPlayedDay, static_cast<std::int64_t>(after2038));
    qe::Clock::getInstance().setVirtual(after2038 + 86400);
    db->loginToday();
    EXPECT_EQ(db->playedDays, 1) << "a day not yet over must not count again";
}

TEST_F(CollectionDBTest, SoundsPlayByIdUnlessSwitchedOff) {
    CollectionDB* db = CollectionDB::sharedDB();
    db->preloadSounds();
    std::vector<std::string> preloaded;
    for (const auto& call : audio_->calls()) preloaded.push_back(call.file);
    const std::vector<std::string> files = {
        "buttonPress.mp3",  "levelStart.mp3", "buttonBack.mp3", "placePipe.mp3",      "OrmogameOver.mp3",
        "OrmostonePop.mp3", "OrmoText1.mp3",  "OrmoText2.mp3",  "OrmoRepeatClock.mp3",
    };
    EXPECT_EQ(preloaded, files);
    audio_->clear();

    db->playSE(3);
    db->playSE(7, 1.25f);
    db->playSE(5, 1.0f, 0.6f);
    db->playSE(-1);
    db->playSE(9);
    db->setAudioState(false);
    db->playSE(0);
    db->playSE(5, 1.0f, 0.6f);

    struct Played {
        const char* file;
        float pitch, gain;
    };
    const Played expected[] = {
        {"placePipe.mp3", 1.0f, 1.0f}, {"OrmoText2.mp3", 1.25f, 1.0f}, {"OrmostonePop.mp3", 1.0f, 0.6f}};
    auto played = audio_->playedEffects();
    ASSERT_EQ(played.size(), 3u);
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].file, expected[i].file);
        EXPECT_FLOAT_EQ(played[i].pitch, expected[i].pitch);
        EXPECT_FLOAT_EQ(played[i].gain, expected[i].gain);
        EXPECT_FLOAT_EQ(played[i].pan, 0.0f);
        EXPECT_FALSE(played[i].loop);
    }
}

TEST_F(CollectionDBTest, AMissingRegistryLeavesNoSets) {
    qe::FileUtils::getInstance().setAssetRoot(std::string(QUIRNEL_TEST_DATA) + "/reg");
    CollectionDB* db = restart();
    EXPECT_TRUE(db->tilemaps.empty());
    EXPECT_EQ(db->getTilemap('o', 0), nullptr);
    EXPECT_EQ(db->getHintNumber(), 5);
}

}  // namespace
