#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "desktop/PrivacyOpener.h"

namespace fs = std::filesystem;

namespace {

// A stand-in opener on a search path of its own: it writes how many arguments it got and
// each on a line of its own, says something on standard error, and exits with `code`.
class PrivacyOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("quirnel-opener-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        // A notice in a folder whose name a shell would act on.
        notice = root / "a b;$(touch pwned)" / "privacy.txt";
        fs::create_directories(notice.parent_path());
        std::ofstream(notice) << "notice\n";
    }
    void TearDown() override { fs::remove_all(root); }

    void installOpener(int code) {
        const fs::path program = root / "bin" / PrivacyOpener::kOpener;
        std::ofstream(program) << "#!/bin/sh\necho $# > '" << (root / "args").string() << "'\n"
                               << "for a in \"$@\"; do echo \"$a\" >> '" << (root / "args").string() << "'; done\n"
                               << "echo 'opener talks' >&2\nexit " << code << "\n";
        fs::permissions(program, fs::perms::owner_all);
    }
    // Polls until the opener has ended (a guard against a hang, not a timing).
    void finish(PrivacyOpener& opener) {
        for (int i = 0; i < 500 && opener.poll(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path root, notice;
    std::vector<std::string> shown;
};

TEST_F(PrivacyOpenerTest, TheOpenerGetsThePathAsItsOneArgumentAndTheFallbackOnlyWhenItFails) {
    struct Case {
        const char* name;
        int code;  // -1: no opener on the path
        bool fallback;
    };
    for (const Case c : {Case{"opens", 0, false}, Case{"has no program for text", 3, true},
                         Case{"is not there", -1, true}}) {
        SCOPED_TRACE(c.name);
        shown.clear();
        fs::remove_all(root / "bin");
        fs::create_directories(root / "bin");
        fs::remove(root / "args");
        if (c.code >= 0) installOpener(c.code);
        // A relative entry would run a program from the working directory: it is skipped.
        PrivacyOpener opener(".:" + (root / "bin").string(), (root / "opener.log").string(),
                             [this](const std::string& file) { shown.push_back(file); });
        EXPECT_EQ(opener.open(notice.string()), c.code >= 0);
        finish(opener);
        EXPECT_EQ(shown, c.fallback ? std::vector<std::string>{notice.string()} : std::vector<std::string>{});
        if (c.code >= 0) {
            EXPECT_EQ(read(root / "args"), "1\n" + notice.string() + "\n");
            EXPECT_NE(read(root / "opener.log").find("opener talks"), std::string::npos);
        }
        EXPECT_FALSE(fs::exists("pwned"));
        EXPECT_FALSE(fs::exists(notice.parent_path().parent_path() / "pwned"));
    }
}

TEST(PrivacyOpenerSearch, FindsOnlyAnExecutableFileOnAnAbsoluteEntry) {
    EXPECT_EQ(PrivacyOpener::findProgram("sh", "/nonexistent:/bin"), "/bin/sh");
    EXPECT_EQ(PrivacyOpener::findProgram("sh", "bin:"), "");
    EXPECT_EQ(PrivacyOpener::findProgram("passwd", "/etc"), "") << "a file that is not executable";
}

}  // namespace
