/*
 * Takes the consent screen from its first question to the host through to the title that replaces
 * it. The fake host's answers steer it: the status decides between polling on, starting the
 * services at once and showing the box, and the loaded answer lets the screen hand over to the
 * title. Answers that matter at launch are set before start(), because the screen begins asking as
 * soon as it runs. Calls are counted by name to show that one-time steps happen once.
 */
#include <set>

#include "LaunchFixture.h"
#include "app/IOFWConsent.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"

namespace {

// Host calls are looked up by these exact names, both for setting an answer and for counting.
constexpr const char* kStatus = "getEUCitizenStatus";
constexpr const char* kLoaded = "getIsIOFWLoaded";

class Consent : public LaunchFixture {
protected:
    // The answer goes in before the launch so that the first poll already finds it; the two frames
    // then let the scene run and be found.
    void start(int status) {
        host->answerInt(kStatus, status);
        launch([] { return IOFWConsent::createScene(); });
        backend.frames(2);
        consent = runningLayer<IOFWConsent>();
        ASSERT_NE(consent, nullptr);
    }

    // Borrowed from the running scene. A test that reads it after the title has taken over must
    // retain it first, as the handover test does.
    IOFWConsent* consent = nullptr;
};

TEST_F(Consent, NoConsentNeededStartsTheServicesOnceWithoutABox) {
    start(IOFWConsent::kNoConsentNeeded);
    seconds(1);
    EXPECT_EQ(hostCalls("requestEUCheck"), 1);
    // One call over a whole second of frames: the first settled status ends the polling.
    EXPECT_EQ(hostCalls(kStatus), 1);
    EXPECT_EQ(hostCalls("initOtherFW"), 1);
    EXPECT_FALSE(consent->isPolling());
    EXPECT_EQ(consent->getConsentBox(), nullptr);
    EXPECT_FALSE(consent->isScheduled(IOFWConsent::kStatusPollKey));
    // Still waiting for the services: the loading text stays.
    ASSERT_NE(consent->getLoadingLabel(), nullptr);
    EXPECT_EQ(consent->getLoadingLabel()->getString(), "Loading...");
    EXPECT_EQ(runningLayer<IOFWConsent>(), consent);
}

// An open status, and a host without the status call, both keep the screen waiting.
class ConsentOpenStatus : public Consent, public testing::WithParamInterface<bool> {};

TEST_P(ConsentOpenStatus, KeepsLoading) {
    if (GetParam()) host->setMissing(kStatus);
    start(0);
    seconds(3);
    EXPECT_TRUE(consent->isPolling());
    // More than 100 calls in 3 seconds is over 33 a second, so the status is asked for
    // continually, while the check itself is requested once.
    EXPECT_GT(hostCalls(kStatus), 100);
    EXPECT_EQ(hostCalls("requestEUCheck"), 1);
    EXPECT_EQ(hostCalls("initOtherFW"), 0);
    EXPECT_EQ(consent->getConsentBox(), nullptr);
    ASSERT_NE(consent->getLoadingLabel(), nullptr);
    EXPECT_TRUE(consent->getLoadingLabel()->isRunning());
}

// Bool() runs the test with false, where the host answers 0, and with true, where the status call
// is marked as missing.
INSTANTIATE_TEST_SUITE_P(StatusZeroOrNoHostCall, ConsentOpenStatus, testing::Bool());

TEST_F(Consent, TheBoxAsksAndAcceptCanBeTappedOnlyOnce) {
    start(IOFWConsent::kConsentNeeded);
    EXPECT_FALSE(consent->isPolling());
    EXPECT_FALSE(consent->isScheduled(IOFWConsent::kStatusPollKey));
    // Both the screen's pointer and the tree are checked, since a cleared pointer alone would not
    // prove that the text has left the picture.
    EXPECT_EQ(consent->getLoadingLabel(), nullptr);
    EXPECT_EQ(findLabel(consent, "Loading..."), nullptr);
    qe::Node* box = consent->getConsentBox();
    ASSERT_NE(box, nullptr);
    const qe::Color4B clear = qe::Director::getInstance()->getClearColor();
    EXPECT_EQ(qe::Color3B(clear.r, clear.g, clear.b), qe::Color3B(193, 131, 92));
    EXPECT_NE(findLabel(box, "Before you start..."), nullptr);
    EXPECT_NE(findLabel(box, "To start solving puzzles, you have to accept our"), nullptr);
    for (const char* preview : {"titlePreview2.png", "titleMainPreview1.png", "titlePreview3.png"})
        EXPECT_EQ(countFrames(box, preview), 1) << preview;
    // The picture's blocks share one frame, so the colour is needed as well to tell the counted
    // ones from other uses of it.
    int blocks = 0;
    visit(box, [&](qe::Node* n) {
        auto* s = dynamic_cast<qe::Sprite*>(n);
        if (s && s->getSpriteFrameName() == "t10x10.png" && s->getColor() == qe::Color3B(226, 217, 201)) ++blocks;
    });
    EXPECT_EQ(blocks, 11);

    qe::MenuItemLabel* link = consent->getLinkItem();
    ASSERT_NE(link, nullptr);
    qe::Label* linkText = findLabel(link, "terms of service!");
    ASSERT_NE(linkText, nullptr);
    EXPECT_EQ(linkText->getColor(), qe::Color3B(0, 116, 209));
    backend.tap(worldCentre(link));
    EXPECT_EQ(hostCalls("visitPrivacy"), 1);

    qe::MenuItemSprite* accept = consent->getAcceptItem();
    ASSERT_NE(accept, nullptr);
    EXPECT_NE(findLabel(accept->getNormalImage(), "Accept"), nullptr);
    EXPECT_EQ(accept->getNormalImage()->getColor(), qe::Color3B(144, 185, 64));
    EXPECT_EQ(accept->getSelectedImage()->getColor(), qe::Color3B(105, 165, 63));
    EXPECT_EQ(hostCalls("initOtherFW"), 0);
    // Taken before the first tap, because the button is hidden by it and the second tap has to hit
    // the very same spot.
    const qe::Vec2 at = worldCentre(accept);
    backend.tap(at);
    EXPECT_EQ(hostCalls("initOtherFW"), 1);
    EXPECT_FALSE(accept->isEnabled());
    EXPECT_FALSE(accept->isVisible());
    // The box outlives the tap and carries the loading text itself while the services start.
    EXPECT_TRUE(box->isVisible());
    EXPECT_NE(findLabel(box, "Loading..."), nullptr);
    backend.tap(at);
    seconds(1);
    EXPECT_EQ(hostCalls("initOtherFW"), 1);
    EXPECT_EQ(runningLayer<IOFWConsent>(), consent);
}

// Phone screens narrower, as wide as and wider than the design.
class ConsentScreen : public Consent, public testing::WithParamInterface<qe::Size> {};

TEST_P(ConsentScreen, TheBoxFitsAndKeepsItsTextsInside) {
    // The backend is replaced before start(), so the box is laid out for this screen size and not
    // for the fixture's usual one.
    backend = qe::HeadlessBackend(GetParam());
    start(IOFWConsent::kConsentNeeded);
    qe::Node* box = consent->getConsentBox();
    ASSERT_NE(box, nullptr);
    const qe::Size visible = qe::Director::getInstance()->getVisibleSize();
    const qe::Rect onScreen = box->getBoundingBox();
    EXPECT_GE(onScreen.getMinX(), 0);
    EXPECT_LE(onScreen.getMaxX(), visible.width);
    EXPECT_GE(onScreen.getMinY(), 0);
    EXPECT_LE(onScreen.getMaxY(), visible.height);
    const qe::Rect inside(0, 0, box->getContentSize().width, box->getContentSize().height);
    visit(box, [&](qe::Node* n) {
        auto* label = dynamic_cast<qe::Label*>(n);
        if (!label) return;
        const qe::Size size = label->getContentSize();
        // Going through world space brings a label at any depth, with every scale on the way, into
        // the box's own coordinates, where two opposite corners can be compared with its content
        // size.
        const qe::Vec2 lo = box->convertToNodeSpace(label->convertToWorldSpace({0, 0}));
        const qe::Vec2 hi = box->convertToNodeSpace(label->convertToWorldSpace({size.width, size.height}));
        EXPECT_TRUE(inside.containsPoint(lo) && inside.containsPoint(hi)) << label->getString();
    });
}

// Width over height is 0.5625, 0.75 and 0.45 in turn.
INSTANTIATE_TEST_SUITE_P(Phones, ConsentScreen,
                         testing::Values(qe::Size(1080, 1920), qe::Size(1536, 2048), qe::Size(1080, 2400)));

// The host keeps answering true: the title is built and shown once.
TEST_F(Consent, HandsOverToTheTitleExactlyOnce) {
    host->answerBoolean(kLoaded, true);
    start(IOFWConsent::kNoConsentNeeded);
    // The title's scene replaces this one, which would otherwise free the layer before
    // isHandedOver() and the late call below use it.
    consent->retain();
    std::set<qe::Scene*> scenes;
    for (int frame = 0; frame < 30; ++frame) {
        backend.frames(1);
        scenes.insert(running());
    }
    // One distinct scene in 30 frames, with the title running at the end, means that the switch
    // was over by the first of them and that no second title followed.
    EXPECT_EQ(scenes.size(), 1u);
    EXPECT_NE(runningLayer<GorvanTitle>(), nullptr);
    EXPECT_EQ(runningLayer<GorvanTitle>(), GorvanTitle::getInstance());
    EXPECT_TRUE(consent->isHandedOver());
    EXPECT_EQ(hostCalls(kLoaded), 1);
    // A late call to hand over again changes nothing.
    qe::Scene* title = running();
    consent->iofwloaded();
    backend.frames(2);
    EXPECT_EQ(running(), title);
    consent->release();
}

TEST_F(Consent, WaitsForTheServicesAfterAccept) {
    start(IOFWConsent::kConsentNeeded);
    // Calls the accept step directly; the tap that leads to it has its own test above.
    consent->consent();
    seconds(2);
    EXPECT_EQ(runningLayer<IOFWConsent>(), consent);
    EXPECT_FALSE(consent->isHandedOver());
    host->answerBoolean(kLoaded, true);
    backend.frames(3);
    EXPECT_NE(runningLayer<GorvanTitle>(), nullptr);
}

}  // namespace
