/*
 * Checks that each VLInterface operation turns into the right call on the host channel and that
 * the host's answers come back unchanged, apart from the banner ratio, which becomes a height. A
 * table pairs each operation with the method, signature and arguments it should send, and two
 * tests walk it: with ads on and with ads off. The channel and the ads switch are static, so the
 * fixture sets both before each test and restores them afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/VLInterface.h"
#include "engine/runtime/Director.h"
#include "host/TestHost.h"

namespace {

class VLInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_shared<TestHost>();
        VLInterface::setHostChannel(host);
        // A test that switches ads off must not silence the ads operations of the next one.
        VLInterface::setCanShowAds(true);
    }
    void TearDown() override {
        VLInterface::setHostChannel(nullptr);
        VLInterface::setCanShowAds(true);
        // The banner height test changes the frame size and the design resolution.
        qe::Director::reset();
    }
    std::shared_ptr<TestHost> host;
};

// One row of the table: the operation to run and the single host call it has to produce.
struct BridgeCase {
    const char* operation;
    std::function<void()> call;
    const char* method;
    const char* signature;
    std::vector<HostArg> args;
    // True for operations that must not reach the host while ads are off.
    bool ads;
};

// Signatures are JVM method descriptors: (IIII)V takes four ints and returns nothing. In the game
// events the last int is 0 for a start and 1 for an end, so sendOrmoGameDoneEvent(1, 2, 4711)
// becomes 1, 2, 4711, 1, and a start sends 0 in place of the score.
std::vector<BridgeCase> bridgeTable() {
    return {
        {"isFirstOpen", [] { VLInterface::isFirstOpen(); }, "getIsFirstOpen", "()Z", {}, false},
        {"requestCitizenStatus", [] { VLInterface::requestCitizenStatus(); }, "requestEUCheck", "()V", {}, false},
        {"getCitizenStatus", [] { VLInterface::getCitizenStatus(); }, "getEUCitizenStatus", "()I", {}, false},
        {"initFrameworks", [] { VLInterface::initFrameworks(); }, "initOtherFW", "()V", {}, false},
        {"isIOFWLoaded", [] { VLInterface::isIOFWLoaded(); }, "getIsIOFWLoaded", "()Z", {}, false},
        {"showBanner", [] { VLInterface::showBanner(); }, "showBanner", "()V", {}, true},
        {"getBannerHeight", [] { VLInterface::getBannerHeight(); }, "getBannerRatio", "()F", {}, true},
        {"showStartAd", [] { VLInterface::showStartAd(); }, "showStartAd", "()V", {}, true},
        {"showInstertial", [] { VLInterface::showInstertial(); }, "callShowInstertial", "()Z", {}, true},
        {"rateApp", [] { VLInterface::rateApp(); }, "callRateApp", "()V", {}, false},
        {"showPrivacyInfo", [] { VLInterface::showPrivacyInfo(); }, "visitPrivacy", "()V", {}, false},
        {"sendOrmoGameStartEvent", [] { VLInterface::sendOrmoGameStartEvent(2, 3); }, "boardDone", "(IIII)V",
         {2, 3, 0, 0}, false},
        {"sendOrmoGameDoneEvent", [] { VLInterface::sendOrmoGameDoneEvent(1, 2, 4711); }, "boardDone", "(IIII)V",
         {1, 2, 4711, 1}, false},
        {"sendNumbersGameStartEvent", [] { VLInterface::sendNumbersGameStartEvent(); }, "numbersDone", "(II)V",
         {0, 0}, false},
        {"sendNumbersGameDoneEvent", [] { VLInterface::sendNumbersGameDoneEvent(99); }, "numbersDone", "(II)V",
         {99, 1}, false},
        {"sendDriftyGameStartEvent", [] { VLInterface::sendDriftyGameStartEvent(); }, "driftyDone", "(II)V",
         {0, 0}, false},
        {"sendDriftyGameDoneEvent", [] { VLInterface::sendDriftyGameDoneEvent(321); }, "driftyDone", "(II)V",
         {321, 1}, false},
        {"sendFBEvent", [] { VLInterface::sendFBEvent("gameover_10"); }, "sendFBEvent", "(Ljava/lang/String;)V",
         {std::string("gameover_10")}, false},
    };
}

TEST_F(VLInterfaceTest, EveryOperationCallsItsHostMethodWithSignatureAndArguments) {
    for (const BridgeCase& c : bridgeTable()) {
        SCOPED_TRACE(c.operation);
        // Clearing per row lets the count of 1 prove that the operation made no second call.
        host->clearCalls();
        c.call();
        ASSERT_EQ(host->calls().size(), 1u);
        EXPECT_EQ(host->calls()[0].method, c.method);
        EXPECT_EQ(host->calls()[0].signature, c.signature);
        EXPECT_EQ(host->calls()[0].args, c.args);
    }
}

TEST_F(VLInterfaceTest, AdsOperationsCallNothingWhileAdsAreOff) {
    // The host would answer true and 0.5, so the false and the 0 below can come only from the
    // switch.
    host->answerBoolean("callShowInstertial", true);
    host->answerFloat("getBannerRatio", 0.5f);
    VLInterface::setCanShowAds(false);
    EXPECT_FALSE(VLInterface::canShowAds());
    for (const BridgeCase& c : bridgeTable()) {
        SCOPED_TRACE(c.operation);
        host->clearCalls();
        c.call();
        // Operations outside the ads group still have to make their one call.
        EXPECT_EQ(host->calls().size(), c.ads ? 0u : 1u);
    }
    EXPECT_FALSE(VLInterface::showInstertial());
    EXPECT_EQ(VLInterface::getBannerHeight(), 0);

    // The same answers come through once ads are on again, so the switch did not disturb them.
    VLInterface::setCanShowAds(true);
    EXPECT_TRUE(VLInterface::showInstertial());
    EXPECT_GT(VLInterface::getBannerHeight(), 0);
}

TEST_F(VLInterfaceTest, QueriesPassTheHostAnswersThrough) {
    host->answerBoolean("getIsFirstOpen", true);
    host->answerInt("getEUCitizenStatus", 1);
    host->answerBoolean("getIsIOFWLoaded", true);
    host->answerBoolean("callShowInstertial", true);
    EXPECT_TRUE(VLInterface::isFirstOpen());
    EXPECT_EQ(VLInterface::getCitizenStatus(), 1);
    EXPECT_TRUE(VLInterface::isIOFWLoaded());
    EXPECT_TRUE(VLInterface::showInstertial());
}

TEST_F(VLInterfaceTest, BannerHeightIsRatioTimesVisibleWidthTruncated) {
    qe::Director* director = qe::Director::getInstance();
    // With the width fixed, the visible width is the design width of 960, which makes the products
    // below easy to follow.
    director->setFrameSize(1080, 1920);
    director->setDesignResolutionSize(960, 1706, qe::ResolutionPolicy::FIXED_WIDTH);
    ASSERT_FLOAT_EQ(director->getVisibleSize().width, 960);
    // 0.15626 * 960 = 150.01 gives 150, and 0.0009 * 960 = 0.86 gives 0 where rounding would give
    // 1.
    const struct {
        float ratio;
        int height;
    } cases[] = {{0.0f, 0}, {0.125f, 120}, {0.1f, 96}, {0.15626f, 150}, {0.0009f, 0}};
    for (const auto& c : cases) {
        host->answerFloat("getBannerRatio", c.ratio);
        EXPECT_EQ(VLInterface::getBannerHeight(), c.height) << "ratio " << c.ratio;
    }
}

TEST_F(VLInterfaceTest, UnreachableHostGivesNeutralAnswers) {
    // Each method gets an answer of every type before it is marked missing, so a neutral result
    // shows that the stored answer was not used.
    for (const char* method : {"getIsFirstOpen", "getEUCitizenStatus", "getIsIOFWLoaded", "getBannerRatio",
                               "callShowInstertial"}) {
        host->answerBoolean(method, true);
        host->answerInt(method, 2);
        host->answerFloat(method, 0.5f);
        host->setMissing(method);
    }
    auto expectNeutral = [] {
        EXPECT_FALSE(VLInterface::isFirstOpen());
        EXPECT_EQ(VLInterface::getCitizenStatus(), 0);
        EXPECT_FALSE(VLInterface::isIOFWLoaded());
        EXPECT_EQ(VLInterface::getBannerHeight(), 0);
        EXPECT_FALSE(VLInterface::showInstertial());
    };
    expectNeutral();

    // With no channel at all the results have to match those of a host that lacks the methods.
    VLInterface::setHostChannel(nullptr);
    expectNeutral();
    // Commands without a host simply do nothing.
    VLInterface::rateApp();
    // There is nothing to compare here; the test passes if both commands return.
    VLInterface::sendFBEvent("gameover_5");
}

}  // namespace
