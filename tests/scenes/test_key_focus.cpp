#include <cmath>
#include <string>
#include <vector>

#include "TitleSceneFixture.h"
#include "app/KeyFocus.h"
#include "menu/CollectionScrollMenu.h"
#include "engine/scene/FocusFrame.h"

namespace {

using Title = GorvanTitle;
using qe::KeyCode;

bool sameBox(const qe::Rect& a, const qe::Rect& b) {
    return std::abs(a.origin.x - b.origin.x) < 0.5f && std::abs(a.origin.y - b.origin.y) < 0.5f &&
           std::abs(a.size.width - b.size.width) < 0.5f && std::abs(a.size.height - b.size.height) < 0.5f;
}

class KeyFocusTest : public TitleSceneFixture {
protected:
    const qe::FocusFrame* frame() const {
        const qe::FocusFrame* found = nullptr;
        visit(running(), [&](qe::Node* node) {
            if (auto* f = dynamic_cast<qe::FocusFrame*>(node); f && f->isVisible()) found = f;
        });
        return found;
    }
    // The node the frame marks now, or null with no frame.
    const qe::Node* framed() const {
        const qe::FocusFrame* f = frame();
        if (!f) return nullptr;
        for (const qe::Node* node : KeyFocus::focusables())
            if (sameBox(node->getWorldBoundingBox(), f->getFramedBox())) return node;
        return nullptr;
    }
};

// Tab walks what a touch could press in reading order (the privacy button in the top
// corner, the cards from the top, the bottom buttons) and wraps; Shift+Tab walks back.
// The first key only shows where the focus is; a touch hides it.
TEST_F(KeyFocusTest, TabWalksTheTitleInReadingOrder) {
    start();
    seconds(1.5);
    EXPECT_EQ(frame(), nullptr);
    const std::vector<const qe::Node*> expected = {
        title->getPrivacyButton(),         title->getMainItem(Title::kTriangles),
        title->getMainItem(Title::kBlockSlide), title->getMainItem(Title::kBlocks),
        title->getMainItem(Title::kMakeTen),  title->getMainItem(Title::kHexagons),
        title->getStatisticsButton(),      title->getSoundOnButton()};
    std::vector<const qe::Node*> walked;
    for (size_t i = 0; i <= expected.size(); ++i) {
        press(KeyCode::Tab);
        walked.push_back(framed());
    }
    std::vector<const qe::Node*> wanted = expected;
    wanted.push_back(expected.front());
    EXPECT_EQ(walked, wanted);
    press(KeyCode::Tab, true);
    EXPECT_EQ(framed(), expected.back());

    tapAt({5, 5});
    EXPECT_EQ(frame(), nullptr) << "a touch hides the ring";
    press(KeyCode::Down);
    EXPECT_EQ(framed(), expected.back()) << "the next key shows it where it was";
}

// The arrows go to the nearest item that way; Return presses the focused item as a tap
// does: a card opens its sub-menu, a locked card can be focused but does nothing.
TEST_F(KeyFocusTest, ArrowsMoveAndReturnPresses) {
    start();
    seconds(1.5);
    press(KeyCode::Tab);
    press(KeyCode::Tab);
    ASSERT_EQ(framed(), title->getMainItem(Title::kTriangles));
    press(KeyCode::Down);
    EXPECT_EQ(framed(), title->getMainItem(Title::kBlockSlide));
    press(KeyCode::Down);
    EXPECT_EQ(framed(), title->getMainItem(Title::kBlocks));
    press(KeyCode::Up);
    press(KeyCode::Down);
    press(KeyCode::Enter);
    seconds(1.5);
    EXPECT_EQ(title->getDepth(), 1);
    EXPECT_EQ(title->getSelection(), 0);

    const qe::Node* locked = title->getSubItem(0, 3);
    ASSERT_FALSE(title->getSubItem(0, 3)->isEnabled());
    for (int i = 0; i < 12 && framed() != locked; ++i) press(KeyCode::Tab);
    ASSERT_EQ(framed(), locked) << "a locked card can be focused";
    press(KeyCode::Enter);
    seconds(1);
    EXPECT_EQ(title->getDepth(), 1) << "and does nothing";
    press(KeyCode::Up);
    EXPECT_EQ(framed(), title->getSubItem(0, 1));
    press(KeyCode::Left);
    EXPECT_EQ(framed(), title->getSubItem(0, 0));
    press(KeyCode::Space);
    seconds(1);
    EXPECT_EQ(title->getDepth(), 2) << "the 8x8 game opened";
}

}  // namespace

namespace {

// The statistics panel closes on a tap anywhere: its one item is as large as the screen,
// and the ring stands inside the screen's edges, where it shows. Return closes the panel.
TEST_F(KeyFocusTest, AScreenSizedItemIsFramedInsideTheScreen) {
    start();
    seconds(1.5);
    press(KeyCode::Tab);
    for (int i = 0; i < 12 && framed() != title->getStatisticsButton(); ++i) press(KeyCode::Tab);
    press(KeyCode::Enter);
    seconds(2);
    press(KeyCode::Tab);
    const qe::FocusFrame* ring = frame();
    ASSERT_NE(ring, nullptr);
    const qe::Rect screen(qe::Director::getInstance()->getVisibleOrigin(), qe::Director::getInstance()->getVisibleSize());
    const float outside = qe::FocusFrame::kGap + 2 * qe::FocusFrame::kRim + qe::FocusFrame::kBand;
    const qe::Rect box = ring->getFramedBox();
    EXPECT_GE(box.getMinX() - outside, screen.getMinX());
    EXPECT_LE(box.getMaxX() + outside, screen.getMaxX());
    EXPECT_GE(box.getMinY() - outside, screen.getMinY());
    EXPECT_LE(box.getMaxY() + outside, screen.getMaxY());
    EXPECT_GT(box.size.height, screen.size.height / 2) << "it frames the panel's whole item";
}

}  // namespace

namespace {

// With a tall banner the list is shorter than its cards: Tab reads the list through before
// the buttons below it, and the list scrolls so the focused card shows whole.
TEST_F(KeyFocusTest, TheListScrollsToShowTheFocusedCard) {
    start();
    const float W = qe::Director::getInstance()->getVisibleSize().width;
    host->answerFloat("getBannerRatio", 0.3f);
    seconds(3);
    ASSERT_GT(title->getBannerHeight(), int(W * 0.25f));
    const qe::Node* last = title->getMainItem(Title::kHexagons);
    for (int i = 0; i < 12 && framed() != title->getMainItem(Title::kMakeTen); ++i) press(KeyCode::Tab);
    press(KeyCode::Tab);
    ASSERT_EQ(framed(), last) << "the card scrolled away comes next in the list";
    press(KeyCode::Tab);
    EXPECT_EQ(framed(), title->getStatisticsButton()) << "and comes before the buttons below the list";
    press(KeyCode::Tab, true);
    CollectionScrollMenu* list = title->getMainMenu();
    const qe::Vec2 low = list->convertToWorldSpace({0, 0});
    const qe::Vec2 high = list->convertToWorldSpace({list->getViewSize().width, list->getViewSize().height});
    const qe::Rect card = last->getWorldBoundingBox();
    EXPECT_GE(card.getMinY(), low.y - 0.5f);
    EXPECT_LE(card.getMaxY(), high.y + 0.5f);
}

}  // namespace

namespace {

// The ring keeps to its card while the list glides, yet asks for no frames of its own: with
// the list still, the window may sleep with the ring shown.
TEST_F(KeyFocusTest, TheRingFollowsAGlidingListAndLetsAStillWindowSleep) {
    start();
    seconds(3);
    qe::Director* director = qe::Director::getInstance();
    ASSERT_GT(director->secondsUntilNextWork(), 0.0) << "the title rests";
    for (int i = 0; i < 12 && framed() != title->getMainItem(Title::kBlocks); ++i) press(KeyCode::Tab);
    ASSERT_EQ(framed(), title->getMainItem(Title::kBlocks));
    seconds(1);
    EXPECT_GT(director->secondsUntilNextWork(), 0.0) << "the ring keeps no frames running";

    CollectionScrollMenu* list = title->getMainMenu();
    list->setContentOffset(list->getContentOffset() + qe::Vec2(0, 120), true);
    EXPECT_EQ(director->secondsUntilNextWork(), 0.0) << "the glide runs";
    for (int i = 0; i < 240 && director->secondsUntilNextWork() == 0.0; ++i) backend.frames(1);
    ASSERT_GT(director->secondsUntilNextWork(), 0.0) << "and ends";
    EXPECT_EQ(framed(), title->getMainItem(Title::kBlocks)) << "the ring is where the card went";
}

}  // namespace

namespace {

// The mouse coming down while Return holds a card down cancels that press; Return's release
// then leaves the mouse's touch alone.
TEST_F(KeyFocusTest, TheMouseCancelsAPressHeldByReturn) {
    start();
    seconds(1.5);
    press(KeyCode::Tab);
    press(KeyCode::Tab);
    ASSERT_EQ(framed(), title->getMainItem(Title::kTriangles));
    qe::EventDispatcher* events = qe::Director::getInstance()->getEventDispatcher();
    events->dispatchKey(KeyCode::Enter, true);
    backend.touchBegan({5, 5});
    events->dispatchKey(KeyCode::Enter, false);
    EXPECT_TRUE(events->isTouchActive()) << "the mouse's touch is still down";
    backend.touchEnded({5, 5});
    seconds(1.5);
    EXPECT_EQ(title->getDepth(), 0) << "the card was not pressed";
}

}  // namespace
