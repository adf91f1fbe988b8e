#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../scenes/TitleSceneFixture.h"
#include "desktop/PrivacyPanel.h"
#include "engine/scene/ScrollView.h"

namespace {

// Characters as widths: the wrap's rules without a font.
float chars(const std::string& line) { return float(line.size()); }

TEST(PrivacyPanelWrap, ParagraphsRunOnItemsHangAndLongWordsStandAlone) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one two\nthree four five\n", 13, {"one two three", "four five"}},
        {"a\n\n\nb\n", 10, {"a", "", "b"}},
        {"- first item runs\n  on here\n- second\n", 12, {"- first item", "  runs on", "  here", "- second"}},
        {"tiny enormousword x\n", 6, {"tiny", "enormousword", "x"}},
        {"\n\nlead\r\n\n", 10, {"lead"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PrivacyPanel::wrap(c.text, c.width, chars), c.lines);
    }
}

class PrivacyPanelTest : public TitleSceneFixture {
protected:
    static std::string words(const std::string& text) {
        std::istringstream in(text);
        std::string word, out;
        while (in >> word) out += word + " ";
        return out;
    }
    // Every panel label's text, top to bottom, as words.
    static std::string panelWords(PrivacyPanel* panel) {
        std::string out;
        for (qe::Node* line : panel->getScrollView()->getContainer()->getChildren())
            if (auto* label = dynamic_cast<qe::Label*>(line)) out += words(label->getString());
        return out;
    }
    std::string notice = std::string(QUIRNEL_TEST_ASSETS) + "/privacy.txt";
};

// The shipped notice whole, inside the screen; while it is up the title under it hears
// neither a tap nor the back key, and the back key closes it onto the submenu it covered.
TEST_F(PrivacyPanelTest, ShowsTheNoticeAndCoversTheSceneUntilClosed) {
    start();
    title->enterSubmenu(0);
    seconds(1.5);
    ASSERT_EQ(title->getDepth(), 1);
    PrivacyPanel* panel = PrivacyPanel::show(notice);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(PrivacyPanel::current(), panel);
    backend.frames(1);

    std::ifstream in(notice);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(panelWords(panel), words(text.str()));
    const float right = qe::Director::getInstance()->getVisibleSize().width;
    visit(panel, [&](qe::Node* node) {
        if (auto* label = dynamic_cast<qe::Label*>(node)) {
            const qe::Vec2 far = label->convertToWorldSpace({label->getContentSize().width, 0});
            EXPECT_LE(far.x, right) << label->getString();
        }
    });

    tap(title->getSubItem(0, 0));
    backKey();
    backend.frames(1);
    EXPECT_EQ(PrivacyPanel::current(), nullptr) << "the back key closes it";
    EXPECT_EQ(title->getDepth(), 1) << "and goes no further";
    EXPECT_FALSE(title->isStarting()) << "the tap under the panel started a game";

    // The close button does the same; the scene under it hears again afterwards.
    panel = PrivacyPanel::show(notice);
    ASSERT_NE(panel, nullptr);
    backend.frames(1);
    tap(panel->getCloseButton());
    backend.frames(1);
    EXPECT_EQ(PrivacyPanel::current(), nullptr);
    backKey();
    seconds(1.5);
    EXPECT_EQ(title->getDepth(), 0);
    EXPECT_EQ(PrivacyPanel::show("no-such-notice.txt"), nullptr);
}

// A notice longer than the box opens at its top and scrolls to its end by finger and wheel.
TEST_F(PrivacyPanelTest, ALongNoticeScrolls) {
    start();
    const std::string file = std::filesystem::temp_directory_path() / ("quirnel-long-notice-" + std::to_string(getpid()));
    {
        std::ofstream out(file);
        for (int i = 1; i <= 80; ++i) out << "Paragraph " << i << " of the notice.\n\n";
    }
    PrivacyPanel* panel = PrivacyPanel::show(file);
    std::filesystem::remove(file);
    ASSERT_NE(panel, nullptr);
    backend.frames(1);
    qe::ScrollView* scroll = panel->getScrollView();
    ASSERT_GT(scroll->getContainerSize().height, scroll->getViewSize().height);
    EXPECT_EQ(scroll->getContentOffset().y, scroll->minContainerOffset().y) << "opens at the top";

    const qe::Vec2 middle = worldCentre(scroll);
    backend.touchBegan(middle);
    for (int step = 1; step <= 30; ++step) {
        backend.touchMoved(middle + qe::Vec2(0, 20.0f * float(step)));
        backend.frames(1);
    }
    backend.touchEnded(middle + qe::Vec2(0, 600));
    seconds(1);
    const float dragged = scroll->getContentOffset().y;
    EXPECT_GT(dragged, scroll->minContainerOffset().y + 300);
    for (int i = 0; i < 200; ++i) qe::ScrollView::scrollAt(middle, -50);
    seconds(1);
    EXPECT_EQ(scroll->getContentOffset().y, scroll->maxContainerOffset().y) << "the wheel reaches the end";
}

}  // namespace
