#include <gtest/gtest.h>

#include <errno.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/UserDefault.h"

namespace fs = std::filesystem;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qe_settings_XXXXXX";
        dir_ = mkdtemp(pattern);
        ASSERT_TRUE(store().open(dir_));
    }
    void TearDown() override {
        store().close();
        fs::remove_all(dir_);
    }
    static qe::UserDefault& store() { return qe::UserDefault::getInstance(); }
    std::string dbFile() const { return dir_ + "/settings.sqlite"; }

    std::string dir_;
};

TEST_F(UserDefaultTest, ValuesRoundTripAndMissingKeysGiveTheDefault) {
    auto& s = store();
    EXPECT_EQ(s.getIntegerForKey("c.qv.grvn.h.q", 5), 5);
    EXPECT_EQ(s.getInt64ForKey("c.qv.grvn.stats.t", -7), -7);
    EXPECT_TRUE(s.getBoolForKey("com.qv.grvn.audio", true));
    EXPECT_TRUE(s.allKeys().empty());

    s.setIntegerForKey("i", -123);
    s.setIntegerForKey("i", 456);  // one row per key: the later value wins
    s.setInt64ForKey("big", std::int64_t{1} << 40);
    s.setBoolForKey("flag", false);
    // Quotes and SQL in a key are just characters.
    const std::string odd = "k'); DROP TABLE settings; --";
    s.setIntegerForKey(odd, 9);

    EXPECT_EQ(s.getIntegerForKey("i", 0), 456);
    EXPECT_EQ(s.getInt64ForKey("big", 0), std::int64_t{1} << 40);
    EXPECT_FALSE(s.getBoolForKey("flag", true));
    EXPECT_EQ(s.getIntegerForKey(odd, 0), 9);
    // A value too wide for the 32-bit accessor reads as absent rather than cut.
    EXPECT_EQ(s.getIntegerForKey("big", -1), -1);
    // A value written through the 32-bit accessor reads back through the 64-bit one.
    EXPECT_EQ(s.getInt64ForKey("i", 0), 456);

    auto all = s.allKeys();
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(all.at("i"), 456);
    EXPECT_EQ(all.at("flag"), 0);
    EXPECT_EQ(all.at(odd), 9);
}

TEST_F(UserDefaultTest, ValuesSurviveReopening) {
    store().setIntegerForKey("a", std::numeric_limits<int>::min());
    store().setBoolForKey("b", true);
    store().close();
    ASSERT_TRUE(store().open(dir_));
    EXPECT_EQ(store().getIntegerForKey("a", 0), std::numeric_limits<int>::min());
    EXPECT_TRUE(store().getBoolForKey("b", false));
    // After close() the next use reopens the same profile, not the default one.
    store().close();
    EXPECT_TRUE(store().getBoolForKey("b", false));
    EXPECT_EQ(store().databasePath(), dbFile());
}

// The child sets a value and is killed the instant the set returns; nothing gets
// the chance to flush or close.
TEST_F(UserDefaultTest, ASetSurvivesAKilledProcess) {
    store().setIntegerForKey("before", 1);
    store().close();  // no open connection may cross the fork
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        qe::UserDefault& s = qe::UserDefault::getInstance();
        s.open(dir_);
        for (int i = 0; i < 50; ++i) s.setIntegerForKey("filler." + std::to_string(i), i);
        s.setIntegerForKey("c.qv.grvn.stats.pd", 77);
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    ASSERT_TRUE(store().open(dir_));
    EXPECT_EQ(store().getIntegerForKey("before", 0), 1);
    EXPECT_EQ(store().getIntegerForKey("c.qv.grvn.stats.pd", 0), 77);
    EXPECT_EQ(store().getIntegerForKey("filler.49", 0), 49);
}

// A store with a few records, as bytes, to cut short.
std::string aRealStore(const std::string& dir) {
    qe::UserDefault& s = qe::UserDefault::getInstance();
    s.open(dir);
    for (int i = 0; i < 400; ++i) s.setIntegerForKey("com.qv.grvn.record." + std::to_string(i), i);
    s.close();
    std::ifstream in(dir + "/settings.sqlite", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(UserDefaultTest, ABrokenFileIsMovedAsideAndAFreshStoreStarts) {
    store().close();
    const std::string garbage(8192, '\x5a');
    const std::string real = aRealStore(dir_ + "/real");
    ASSERT_GT(real.size(), 3u * 4096);
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"garbage", garbage},
        {"right magic, nonsense after it", "SQLite format 3" + std::string(1, '\0') + garbage},
        {"cut after its first page", real.substr(0, 4096)},
        {"cut mid-page", real.substr(0, real.size() / 2 + 100)},
        {"only a header", real.substr(0, 100)},
        {"empty", ""},
    };
    std::vector<std::string> reported;
    store().setReporter([&](const qe::UserDefault::Report& r) {
        EXPECT_EQ(r.kind, qe::UserDefault::Report::Kind::MovedAside);
        reported.push_back(r.detail);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reported.clear();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dbFile(), std::ios::binary) << c.content;

        EXPECT_TRUE(store().open(dir_));
        EXPECT_EQ(store().getIntegerForKey("x", 3), 3);
        store().setIntegerForKey("x", 4);
        store().close();
        ASSERT_TRUE(store().open(dir_));
        EXPECT_EQ(store().getIntegerForKey("x", 0), 4);
        store().close();

        // Said once, naming where the file went; the next start finds nothing to say.
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0], dbFile() + ".broken-1");
        std::ifstream aside(dbFile() + ".broken-1", std::ios::binary);
        ASSERT_TRUE(aside) << "the broken file was not kept";
        std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, c.content);
    }
    store().setReporter(nullptr);
}

TEST_F(UserDefaultTest, AnUnusableFolderFallsBackToMemory) {
    store().close();
    std::string blocked = dir_ + "/blocked";
    std::ofstream(blocked) << "a file where the profile folder should be";
    EXPECT_FALSE(store().open(blocked));
    EXPECT_EQ(store().mode(), qe::UserDefault::Mode::MemoryOnly);
    store().setIntegerForKey("k", 5);
    EXPECT_EQ(store().getIntegerForKey("k", 0), 5);
    store().close();

    // A folder where the settings file should be.
    fs::create_directories(dir_ + "/nested/settings.sqlite");
    EXPECT_FALSE(store().open(dir_ + "/nested"));
    EXPECT_EQ(store().mode(), qe::UserDefault::Mode::MemoryOnly);
    store().close();
}

// Runs `body` in a child process killed by SIGKILL as soon as body returns (or where it
// calls dieNow()); the parent then reopens the store to see what reached the disk.
void dieNow() { kill(getpid(), SIGKILL); }

template <class Body>
void killedAfter(const std::string& dir, Body body) {
    qe::UserDefault::getInstance().close();  // no open connection may cross the fork
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        qe::UserDefault& s = qe::UserDefault::getInstance();
        s.open(dir);
        body(s);
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(qe::UserDefault::getInstance().open(dir));
}

TEST_F(UserDefaultTest, AGroupReachesTheDiskWholeOrNotAtAll) {
    store().setIntegerForKey("pair.q", 1);
    store().setIntegerForKey("pair.p", 1);

    // Killed inside the outermost scope, after an inner scope ended: nothing of it is kept.
    killedAfter(dir_, [](qe::UserDefault& s) {
        qe::UserDefault::Transaction outer;
        {
            qe::UserDefault::Transaction inner;
            s.setIntegerForKey("pair.q", 2);
        }
        s.setIntegerForKey("pair.p", 2);
        if (s.getIntegerForKey("pair.q", 0) != 2) _exit(1);  // the group reads its own sets
        dieNow();
    });
    EXPECT_EQ(store().getIntegerForKey("pair.q", 0), 1);
    EXPECT_EQ(store().getIntegerForKey("pair.p", 0), 1);

    // Killed right after the scope ended: all of it is kept.
    killedAfter(dir_, [](qe::UserDefault& s) {
        qe::UserDefault::Transaction group;
        s.setIntegerForKey("pair.q", 3);
        s.setIntegerForKey("pair.p", 3);
    });
    EXPECT_EQ(store().getIntegerForKey("pair.q", 0), 3);
    EXPECT_EQ(store().getIntegerForKey("pair.p", 0), 3);
    EXPECT_EQ(store().failedWrites(), 0);
}

// Permissions bind only other users: as root, the cases run in a child that gives up root.
bool dropRootIfAny() {
    return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
}

TEST_F(UserDefaultTest, ReplaceAllLeavesExactlyTheGivenValuesOnDisk) {
    auto& s = store();
    s.setIntegerForKey("gone", 1);
    s.setIntegerForKey("kept", 2);
    const std::map<std::string, std::int64_t> start = {{"kept", 5}, {"new", std::int64_t(1) << 40}};
    ASSERT_TRUE(s.replaceAll(start));
    s.close();
    ASSERT_TRUE(s.open(dir_));
    EXPECT_EQ(s.allKeys(), start);

    {
        // Inside a group its commit would carry the replacement: refused, nothing changed.
        qe::UserDefault::Transaction group;
        s.setIntegerForKey("kept", 6);
        EXPECT_FALSE(s.replaceAll({}));
    }
    EXPECT_EQ(s.getIntegerForKey("kept", 0), 6);
    EXPECT_EQ(s.allKeys().size(), 2u);
}

TEST_F(UserDefaultTest, AStoreThatCannotBeWrittenIsReadOnlyAndCountsItsFailedWrites) {
    store().setIntegerForKey("com.qv.grvn.hscore.o0", 1234);
    store().close();
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dbFile(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
    struct Case {
        const char* name;
        bool folderReadOnly, fileReadOnly;
    };
    const Case cases[] = {{"read-only folder", true, false}, {"read-only file", false, true}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root owns the folder; the unprivileged child may write only what others may.
        if (!c.folderReadOnly) fs::permissions(dir_, fs::perms::all);
        if (!c.fileReadOnly) fs::permissions(dbFile(), fs::perms::all);
        EXPECT_EXIT(
            {
                if (!dropRootIfAny()) _exit(10);
                qe::UserDefault& s = qe::UserDefault::getInstance();
                if (s.open(dir_)) _exit(11);
                if (s.mode() != qe::UserDefault::Mode::ReadOnly) _exit(12);
                if (s.getIntegerForKey("com.qv.grvn.hscore.o0", 0) != 1234) _exit(13);
                s.setIntegerForKey("com.qv.grvn.hscore.o0", 99);
                {
                    qe::UserDefault::Transaction group;
                    s.setIntegerForKey("a", 1);
                    s.setIntegerForKey("b", 2);
                }
                if (s.failedWrites() != 3) _exit(14);
                if (s.getIntegerForKey("com.qv.grvn.hscore.o0", 0) != 1234) _exit(15);
                s.close();
                _exit(0);
            },
            ::testing::ExitedWithCode(0), "");
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(dbFile(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::others_read);
    }
    fs::permissions(dir_, fs::perms::owner_all);
    ASSERT_TRUE(store().open(dir_));
    EXPECT_EQ(store().getIntegerForKey("com.qv.grvn.hscore.o0", 0), 1234);
    EXPECT_TRUE(store().allKeys().count("a") == 0);
    EXPECT_FALSE(fs::exists(dbFile() + ".broken-1"));
}

// A 1 MB file system of the test's own, which it can fill up and free again. Needs the
// right to mount (root); tests skip without it.
class SmallDisk {
public:
    SmallDisk() {
        char pattern[] = "/tmp/qe_small_disk_XXXXXX";
        dir_ = mkdtemp(pattern);
        if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=1m") == 0)
            mounted_ = true;
        else
            why_ = std::string("cannot mount a small file system here: ") + std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        fs::remove_all(dir_);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::string& dir() const { return dir_; }
    void fill() {
        std::ofstream filler(dir_ + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }
    void free() { fs::remove(dir_ + "/filler"); }

private:
    std::string dir_, why_;
    bool mounted_ = false;
};

TEST_F(UserDefaultTest, SetsThatFindTheDiskFullWaitInMemoryForRoom) {
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    using Kind = qe::UserDefault::Report::Kind;
    std::vector<qe::UserDefault::Report> reports;
    store().setReporter([&](const qe::UserDefault::Report& r) { reports.push_back(r); });
    const std::string profile = disk.dir() + "/profile";
    ASSERT_TRUE(store().open(profile));
    store().setIntegerForKey("a", 1);
    store().setIntegerForKey("best", 10);
    disk.fill();
    // Values already stored keep fitting in the room the file and its log have...
    for (int i = 0; i < 100; ++i) store().setIntegerForKey("a", i);
    EXPECT_FALSE(store().holdsUnsavedSets());
    // ...new ones soon need more.
    int added = 0;
    while (!store().holdsUnsavedSets() && added < 5000) store().setIntegerForKey("new." + std::to_string(added++), 1);
    ASSERT_TRUE(store().holdsUnsavedSets()) << "the disk never filled";

    store().setIntegerForKey("a", 2);
    {
        qe::UserDefault::Transaction pair;
        store().setIntegerForKey("pair.q", 7);
        store().setIntegerForKey("pair.p", 8);
    }
    EXPECT_EQ(store().raiseIntegerForKey("best", 50), 50);
    EXPECT_EQ(store().raiseIntegerForKey("best", 20), 50);
    // The game reads back what it set, and is told once.
    EXPECT_EQ(store().getIntegerForKey("a", 0), 2);
    EXPECT_EQ(store().getIntegerForKey("pair.p", 0), 8);
    EXPECT_EQ(store().allKeys().at("new." + std::to_string(added - 1)), 1);
    EXPECT_TRUE(store().holdsUnsavedSets());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, Kind::NotSaving);
    EXPECT_EQ(reports[0].detail, "the disk is full");

    disk.free();
    store().setIntegerForKey("b", 1);
    EXPECT_FALSE(store().holdsUnsavedSets());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].kind, Kind::SavingAgain);

    store().close();
    store().setReporter(nullptr);
    ASSERT_TRUE(store().open(profile));
    const std::pair<std::string, int> kept[] = {{"a", 2}, {"pair.q", 7}, {"pair.p", 8}, {"best", 50},
                                                {"new." + std::to_string(added - 1), 1}, {"b", 1}};
    for (const auto& [key, value] : kept) EXPECT_EQ(store().getIntegerForKey(key, 0), value) << key;
    store().close();
}

}  // namespace
