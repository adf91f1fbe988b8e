/*
 * Drives a DesktopHost through calls that name a method and a signature, and checks its answers,
 * its call history and the files it writes. Each fixture test has its own profile directory and a
 * virtual clock that stands still until the test advances it, so delayed answers are exact. Hosts
 * made within one test share that directory, which lets a second host play a later start of the
 * program. Parsing of the config strings is tested apart, without a host.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/runtime/FileUtils.h"
#include "host/DesktopHost.h"

namespace fs = std::filesystem;

namespace {

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name and process id together keep the directories of tests running in parallel
        // apart.
        profile = fs::temp_directory_path() /
                  ("quirnel-host-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        // A directory left by an earlier process with the same id would already hold a finished
        // first start.
        fs::remove_all(profile);
        // The events test expects this 1000 as the time in its lines.
        qe::Clock::getInstance().setVirtual(1000);
    }
    void TearDown() override {
        // The clock is shared by the whole process, so a later test would otherwise inherit the
        // frozen time.
        qe::Clock::getInstance().setReal();
        fs::remove_all(profile);
    }
    DesktopHost makeHost(DesktopHostConfig config = {}) {
        DesktopHost host(profile.string(), config);
        // The lambda captures the fixture, not the local host, so it stays valid after the return;
        // lines from each host made in a test gather in the same vector.
        host.setLogEcho([this](const std::string& line) { logged.push_back(line); });
        return host;
    }
    // A file that can't be opened gives an empty string, so a missing file shows up as a failed
    // comparison.
    static std::string readFile(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path profile;
    std::vector<std::string> logged;
};

// The inner scopes destroy each host before the next one opens the same profile, as separate runs
// would.
TEST_F(DesktopHostTest, FirstStartLastsUntilTheServicesAreStarted) {
    {
        // Ended on the consent box: asked, checked, never accepted.
        DesktopHost host = makeHost();
        EXPECT_EQ(host.callStaticBoolean("getIsFirstOpen", "()Z"), true);
        host.callStaticVoid("requestEUCheck", "()V", {});
        host.callStaticInt("getEUCitizenStatus", "()I");
    }
    {
        DesktopHost again = makeHost();
        EXPECT_EQ(again.callStaticBoolean("getIsFirstOpen", "()Z"), true) << "consent was never given";
        // This call ends the first start in the profile, yet the running host keeps answering
        // true; only the next host answers false.
        again.callStaticVoid("initOtherFW", "()V", {});
        EXPECT_EQ(again.callStaticBoolean("getIsFirstOpen", "()Z"), true) << "the answer holds for the run";
    }
    DesktopHost later = makeHost();
    EXPECT_EQ(later.callStaticBoolean("getIsFirstOpen", "()Z"), false);

    // By now the profile alone would answer false, so a true here can come only from the config.
    DesktopHostConfig forced;
    forced.firstOpen = true;
    EXPECT_EQ(makeHost(forced).callStaticBoolean("getIsFirstOpen", "()Z"), true);
}

TEST_F(DesktopHostTest, ConsentAndServicesAnswerAfterTheirDelays) {
    DesktopHostConfig config;
    config.consent = 1;
    config.consentAfter = 2;
    config.iofwAfter = 1;
    DesktopHost host = makeHost(config);
    qe::Clock& clock = qe::Clock::getInstance();

    EXPECT_EQ(host.callStaticInt("getEUCitizenStatus", "()I"), 0) << "nothing asked yet";
    host.callStaticVoid("requestEUCheck", "()V", {});
    // With a delay of 2 the answer must still be 0 at 1.9 and be there at 1.9 + 0.1.
    clock.advance(1.9);
    EXPECT_EQ(host.callStaticInt("getEUCitizenStatus", "()I"), 0);
    clock.advance(0.1);
    EXPECT_EQ(host.callStaticInt("getEUCitizenStatus", "()I"), 1);

    EXPECT_EQ(host.callStaticBoolean("getIsIOFWLoaded", "()Z"), false) << "not started";
    host.callStaticVoid("initOtherFW", "()V", {});
    // The clock already stands 2 past the host's creation, more than the delay of 1. A false at
    // this point shows that the delay counts from initOtherFW.
    clock.advance(0.5);
    EXPECT_EQ(host.callStaticBoolean("getIsIOFWLoaded", "()Z"), false);
    clock.advance(0.5);
    EXPECT_EQ(host.callStaticBoolean("getIsIOFWLoaded", "()Z"), true);
}

TEST_F(DesktopHostTest, BannerAndInterstitialFollowTheConfig) {
    DesktopHostConfig config;
    // 0.125 is exact in binary, so the float can be compared with EXPECT_EQ.
    config.bannerRatio = 0.125f;
    config.bannerAfter = 3;
    DesktopHost host = makeHost(config);
    EXPECT_EQ(host.callStaticFloat("getBannerRatio", "()F"), 0.0f);
    qe::Clock::getInstance().advance(3);
    EXPECT_EQ(host.callStaticFloat("getBannerRatio", "()F"), 0.125f);
    EXPECT_EQ(host.callStaticBoolean("callShowInstertial", "()Z"), false);

    config.interstitial = true;
    EXPECT_EQ(makeHost(config).callStaticBoolean("callShowInstertial", "()Z"), true);
}

TEST_F(DesktopHostTest, MethodsAreFoundOnlyByExactNameSignatureAndArguments) {
    DesktopHost host = makeHost();
    // History is off by default, so the limit must be set before the calls that are counted below.
    host.setHistoryLimit(100);
    // nullopt means that no such method was found, which a caller can tell from a real false or 0.
    EXPECT_EQ(host.callStaticBoolean("getIsFirstOpen", "()I"), std::nullopt);
    EXPECT_EQ(host.callStaticInt("getIsFirstOpen", "()Z"), std::nullopt) << "wrong return type";
    EXPECT_EQ(host.callStaticBoolean("getisfirstopen", "()Z"), std::nullopt);
    EXPECT_FALSE(host.callStaticVoid("boardDone", "(II)V", {1, 2}));
    EXPECT_FALSE(host.callStaticVoid("boardDone", "(IIII)V", {1, 2, 3}));
    EXPECT_FALSE(host.callStaticVoid("sendFBEvent", "(Ljava/lang/String;)V", {5}));
    EXPECT_TRUE(host.callStaticVoid("boardDone", "(IIII)V", {1, 2, 3, 1}));
    // Three typed queries, three refused void calls and the one that matched make 7.
    EXPECT_EQ(host.calls().size(), 7u) << "missing methods are recorded too";
    EXPECT_EQ(host.calls().back().args, (std::vector<HostArg>{1, 2, 3, 1}));
}

TEST_F(DesktopHostTest, OnlyTheRecentCallsAreKeptAndNoneWithoutALimit) {
    DesktopHost host = makeHost();
    for (int i = 0; i < 50; ++i) host.callStaticFloat("getBannerRatio", "()F");
    EXPECT_TRUE(host.calls().empty()) << "a window without a driver keeps nothing";
    host.setHistoryLimit(10);
    for (int i = 0; i < 25; ++i) host.callStaticVoid("boardDone", "(IIII)V", {i, 0, 0, 0});
    // Calls 0 to 24 under a limit of 10 leave 15 to 24. Lowering the limit to 3 trims at once,
    // without a further call, and leaves 22 to 24.
    ASSERT_EQ(host.calls().size(), 10u);
    EXPECT_EQ(host.calls().front().args[0], HostArg(15));
    EXPECT_EQ(host.calls().back().args[0], HostArg(24));
    host.setHistoryLimit(3);
    EXPECT_EQ(host.calls().front().args[0], HostArg(22));
}

TEST_F(DesktopHostTest, AnalyticsEventsBecomeJsonLinesInTheProfile) {
    DesktopHost host = makeHost();
    host.callStaticVoid("boardDone", "(IIII)V", {2, 1, 0, 0});
    host.callStaticVoid("sendFBEvent", "(Ljava/lang/String;)V", {std::string("game\"over_5")});
    // The file is read while the host still lives, so each line must have reached it by the end of
    // its call.
    EXPECT_EQ(readFile(profile / DesktopHost::kEventsFile),
              "{\"time\":1000,\"method\":\"boardDone\",\"args\":[2,1,0,0]}\n"
              "{\"time\":1000,\"method\":\"sendFBEvent\",\"args\":[\"game\\\"over_5\"]}\n");
}

TEST_F(DesktopHostTest, PrivacyNoticeIsTheShippedFileLoggedAndHandedToTheOpener) {
    qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
    DesktopHost host = makeHost();
    host.callStaticVoid("visitPrivacy", "()V", {});
    ASSERT_EQ(logged.size(), 1u);
    const std::string prefix = "privacy notice at ";
    // rfind with position 0 can match only at the start, so this is a starts-with test.
    ASSERT_EQ(logged[0].rfind(prefix, 0), 0u) << logged[0];
    const fs::path notice = logged[0].substr(prefix.size());
    EXPECT_TRUE(fs::exists(notice));
    EXPECT_NE(readFile(notice).find("collects nothing"), std::string::npos);
    EXPECT_NE(readFile(profile / DesktopHost::kLogFile).find(prefix), std::string::npos);

    // A window hands it on to be opened; the call is logged the same.
    std::vector<std::string> opened;
    host.setPrivacyOpener([&](const std::string& path) { opened.push_back(path); });
    host.callStaticVoid("visitPrivacy", "()V", {});
    EXPECT_EQ(opened, std::vector<std::string>{notice.string()});
    EXPECT_EQ(logged.size(), 2u);
}

TEST(DesktopHostConfigTest, ParsesEveryNameAndRefusesBadValues) {
    DesktopHostConfig config;
    std::string error;
    for (const char* good : {"first_open=1", "consent=1", "consent_after=2.5", "iofw_after=0", "banner=0.125",
                             "banner_after=4", "interstitial=1"})
        EXPECT_TRUE(config.set(good, error)) << good << ": " << error;
    // One config took all seven settings, so these checks also show that no setting overwrote
    // another.
    EXPECT_EQ(config.firstOpen, true);
    EXPECT_EQ(config.consent, 1);
    EXPECT_EQ(config.consentAfter, 2.5);
    EXPECT_EQ(config.iofwAfter, 0);
    EXPECT_EQ(config.bannerRatio, 0.125f);
    EXPECT_EQ(config.bannerAfter, 4);
    EXPECT_TRUE(config.interstitial);

    for (const char* bad : {"consent=3", "consent=x", "first_open=yes", "banner=-1", "iofw_after=-2",
                            "iofw_after=1s", "colour=2", "consent", "interstitial="}) {
        // Clearing first makes each refusal supply its own message instead of passing on the
        // previous one.
        error.clear();
        EXPECT_FALSE(config.set(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_EQ(config.consent, 1) << "a refused value changes nothing";
}

}  // namespace
