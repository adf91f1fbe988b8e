/*
 * Checks how the web host answers the game's calls by method name, with a desktop host underneath
 * that keeps the calls, and what reaches the page. A PageRecord takes the page's place: its two
 * callbacks append to vectors that the tests read afterwards. The fixture gives each test a fresh
 * profile folder, a virtual clock and the test assets, and afterwards puts the real clock back and
 * deletes the folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/runtime/FileUtils.h"
#include "host/WebHost.h"

namespace fs = std::filesystem;

namespace {

// The page's side of the host, as the page's script would get it.
struct PageRecord {
    std::vector<std::pair<std::string, std::string>> shown;
    std::vector<std::string> console;
    // Both callbacks hold this record's address, so the record must not move and must outlive the
    // host. Declared before the host in each test, it is destroyed after it.
    WebHost::Page page() {
        return {[this](const std::string& title, const std::string& text) { shown.emplace_back(title, text); },
                [this](const std::string& line) { console.push_back(line); }};
    }
};

class WebHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = fs::temp_directory_path() / ("quirnel-webhost-" + std::to_string(::getpid()));
        fs::remove_all(profile);
        qe::Clock::getInstance().setVirtual(1000);
        qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
    }
    void TearDown() override {
        // The clock is shared by the whole process, so a virtual time left behind would reach the
        // next test.
        qe::Clock::getInstance().setReal();
        fs::remove_all(profile);
    }
    std::shared_ptr<DesktopHost> desktop() { return std::make_shared<DesktopHost>(profile.string()); }
    fs::path profile;
};

TEST_F(WebHostTest, AnswersAsTheDesktopWithNoAdsAndOpensThePrivacyText) {
    PageRecord record;
    WebHost host(desktop(), record.page(), false);
    EXPECT_EQ(host.callStaticFloat("getBannerRatio", "()F"), 0.0f);
    EXPECT_EQ(host.callStaticBoolean("callShowInstertial", "()Z"), false);
    EXPECT_EQ(host.callStaticInt("getEUCitizenStatus", "()I"), 0);
    EXPECT_FALSE(host.callStaticVoid("noSuchMethod", "()V", {}));

    ASSERT_TRUE(host.callStaticVoid("visitPrivacy", "()V", {}));
    std::ifstream in(fs::path(QUIRNEL_TEST_ASSETS) / "privacy.txt");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_EQ(record.shown.size(), 1u);
    EXPECT_EQ(record.shown[0].first, "Privacy");
    EXPECT_EQ(record.shown[0].second, text.str());
    // Without the debug flag the console hears nothing, not even the host's own log lines.
    host.callStaticVoid("showBanner", "()V", {});
    EXPECT_TRUE(record.console.empty());
}

TEST_F(WebHostTest, DebugFlagPutsEveryCallAndLogLineOnTheConsole) {
    PageRecord record;
    auto inner = desktop();
    inner->setHistoryLimit(10);
    WebHost host(inner, record.page(), true);
    host.callStaticBoolean("getIsFirstOpen", "()Z");
    host.callStaticVoid("initOtherFW", "()V", {});
    host.callStaticInt("getNothing", "()I");
    // The log line comes before the line of the call that caused it, because a call is printed
    // together with its result, once it has finished.
    const std::vector<std::string> expected = {"host call getIsFirstOpen()Z -> true", "host: other services starting",
                                               "host call initOtherFW()V -> done", "host call getNothing()I -> missing"};
    EXPECT_EQ(record.console, expected);
    // The driver reads the calls from the desktop host underneath.
    EXPECT_EQ(inner->calls().size(), 3u);
}

}  // namespace
