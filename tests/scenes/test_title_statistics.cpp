/*
 * Checks the statistics panel of the title: the texts built from the records, the exact layout of
 * its rows, and how it slides in, blocks the title and leaves. One half of the tests calls
 * createStatisticsMenu() and reads the returned nodes without showing them. The other half opens
 * the panel with its button and follows it over time. Records are written to the shared database
 * before a panel is built, because its texts are fixed at that moment.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "LaunchFixture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "menu/CollectionScrollMenu.h"

namespace {

constexpr const char* kButtonSound = "buttonPress.mp3";
constexpr const char* kBackSound = "buttonBack.mp3";

class TitleStatistics : public LaunchFixture {
protected:
    // The base class is set up first, since launch() relies on it. Two frames let the scene start
    // before its layer is looked up, and a missing title ends the set-up so that the test body
    // does not run.
    void SetUp() override {
        LaunchFixture::SetUp();
        launch([] { return GorvanTitle::createScene(); });
        backend.frames(2);
        title = runningLayer<GorvanTitle>();
        ASSERT_NE(title, nullptr);
        db = CollectionDB::sharedDB();
        W = qe::Director::getInstance()->getVisibleSize().width;
        H = qe::Director::getInstance()->getVisibleSize().height;
    }

    // Does not wait: the panel exists as soon as the tap is handled, although it is still
    // off-screen.
    void openFromButton() {
        backend.tap(worldCentre(title->getStatisticsButton()));
        ASSERT_NE(title->getStatisticsPanel(), nullptr);
    }

    // The value texts on the row of `caption`, left to right.
    static std::vector<std::string> row(qe::Node* panel, const std::string& caption) {
        // A missing caption gives a text that matches no expected value, so the comparison fails
        // with a readable reason and no null pointer is followed.
        qe::Label* label = findLabel(panel, caption);
        if (!label) return {"<no caption>"};
        std::vector<qe::Label*> values;
        for (qe::Node* n : label->getParent()->getChildren()) {
            auto* value = dynamic_cast<qe::Label*>(n);
            // Labels belong to a row when they share the caption's exact height. The dots are left
            // out, as they are no label.
            if (value && value != label && value->getPositionY() == label->getPositionY()) values.push_back(value);
        }
        // Children need not be stored from left to right, so they are sorted by x before the texts
        // are compared in order.
        std::sort(values.begin(), values.end(),
                  [](qe::Label* a, qe::Label* b) { return a->getPositionX() < b->getPositionX(); });
        std::vector<std::string> texts;
        for (qe::Label* v : values) texts.push_back(v->getString());
        return texts;
    }
    using Texts = std::vector<std::string>;

    GorvanTitle* title = nullptr;
    CollectionDB* db = nullptr;
    float W = 0, H = 0;
};

// With no day counted yet the daily rows repeat the totals; with days they divide.
TEST_F(TitleStatistics, RowsShowTheRecordsReadWhenBuilt) {
    // Play time is in minutes: 75 reads 01h:15m.
    db->playTime = 75;
    db->playedDays = 0;
    db->playedGames = 7;
    db->totalPoints = 1234;
    // Gives the counters 10, 20, 30 and so on. All differ, so a row that reads its neighbour's
    // counter is noticed.
    for (int i = 0; i < CollectionDB::kClearCounters; ++i) db->clearedRows[i] = 10 * (i + 1);
    qe::Node* panel = title->createStatisticsMenu();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(row(panel, "Title"), Texts{"Beginner"});
    EXPECT_EQ(row(panel, "Next Rank"),
              (Texts{"0/", std::to_string(CollectionDB::expNeededForLevel(0)) + " points"}));
    EXPECT_EQ(row(panel, "Time Played"), Texts{"01h:15m"});
    EXPECT_EQ(row(panel, "Daily Playtime"), Texts{"01h:15m"});
    EXPECT_EQ(row(panel, "Rounds Played"), Texts{"7"});
    EXPECT_EQ(row(panel, "Total Points"), Texts{"1234"});
    EXPECT_EQ(row(panel, "Daily Average Points"), Texts{"1234"});
    EXPECT_EQ(row(panel, "Cleared Lines: 1"), Texts{"10"});
    EXPECT_EQ(row(panel, "Cleared Lines: 4"), Texts{"40"});
    EXPECT_EQ(row(panel, "Cleared Lines: 5+"), Texts{"50"});

    // Adds up what levels 0 to 4 cost. The 100 points on top are then the progress inside level 5,
    // which the row shows as "100/".
    int toLevel5 = 0;
    for (int level = 0; level < 5; ++level) toLevel5 += CollectionDB::expNeededForLevel(level);
    db->addExp(toLevel5 + 100);
    db->playTime = 600;
    db->playedDays = 4;
    // Built anew, because the first panel keeps the texts it was made with. Over 4 days 600
    // minutes give 150, or 02h:30m, and 1234 points give 308.5, shown as 308.
    panel = title->createStatisticsMenu();
    EXPECT_EQ(row(panel, "Title"), Texts{"Rookie"});
    EXPECT_EQ(row(panel, "Next Rank"),
              (Texts{"100/", std::to_string(CollectionDB::expNeededForLevel(5)) + " points"}));
    EXPECT_EQ(row(panel, "Time Played"), Texts{"10h:00m"});
    EXPECT_EQ(row(panel, "Daily Playtime"), Texts{"02h:30m"});
    EXPECT_EQ(row(panel, "Daily Average Points"), Texts{"308"});
}

TEST_F(TitleStatistics, RowsFormFourGroupsWithDotsBetweenCaptionAndValue) {
    // A nine-digit value is wide, so its row tests that the dots make room for it.
    db->totalPoints = 987654321;
    qe::Node* panel = title->createStatisticsMenu();
    // Heights rise from the bottom row. Rows of a group are 50 apart and groups 87.5, as from 200
    // to 287.5, which gives groups of five, two, three and two.
    const std::map<std::string, float> rowY = {
        {"Cleared Lines: 5+", 0},   {"Cleared Lines: 4", 50}, {"Cleared Lines: 3", 100},
        {"Cleared Lines: 2", 150},  {"Cleared Lines: 1", 200}, {"Daily Average Points", 287.5f},
        {"Total Points", 337.5f},   {"Rounds Played", 425},    {"Daily Playtime", 475},
        {"Time Played", 525},       {"Next Rank", 612.5f},     {"Title", 662.5f},
    };
    qe::Label* bottom = findLabel(panel, "Cleared Lines: 5+");
    ASSERT_NE(bottom, nullptr);
    qe::Node* column = bottom->getParent();
    qe::Node* box = column->getParent();
    const float boxWidth = box->getContentSize().width;
    EXPECT_FLOAT_EQ(boxWidth, std::min(W - 140, 810.0f));
    EXPECT_EQ(column->getPosition(), qe::Vec2(40, 75));
    for (const auto& [caption, y] : rowY) {
        qe::Label* label = findLabel(column, caption);
        ASSERT_NE(label, nullptr) << caption;
        EXPECT_FLOAT_EQ(label->getPositionY(), y) << caption;
    }
    // Every row: values end at the row's end, dots run between caption and value.
    int rows = 0;
    for (qe::Node* n : column->getChildren()) {
        auto* caption = dynamic_cast<qe::Label*>(n);
        // Captions are anchored at their left edge, which tells them from the value labels in the
        // same column.
        if (!caption || caption->getAnchorPoint().x != 0) continue;
        ++rows;
        // Start values beyond both extremes, so that the first value found replaces them. A row in
        // two parts, like "Next Rank", is measured from its leftmost to its rightmost label.
        float valueLeft = boxWidth, valueRight = 0;
        qe::Node* dots = nullptr;
        for (qe::Node* m : column->getChildren()) {
            if (m->getPositionY() == caption->getPositionY() && m != caption) {
                valueLeft = std::min(valueLeft, m->getBoundingBox().getMinX());
                valueRight = std::max(valueRight, m->getBoundingBox().getMaxX());
            }
            // The dots hang in a node of their own, 10 below the caption's height.
            if (!dynamic_cast<qe::Label*>(m) && m->getPositionY() == caption->getPositionY() - 10) dots = m;
        }
        // The column starts 40 inside the box, so a row of boxWidth - 80 leaves 40 on the right as
        // well.
        EXPECT_FLOAT_EQ(valueRight, boxWidth - 80) << caption->getString();
        ASSERT_NE(dots, nullptr) << caption->getString();
        ASSERT_FALSE(dots->getChildren().empty()) << caption->getString();
        for (qe::Node* dot : dots->getChildren()) {
            EXPECT_GE(dot->getPositionX(), caption->getContentSize().width + 5) << caption->getString();
            EXPECT_LT(dot->getPositionX(), valueLeft - 5) << caption->getString();
            // Dots stand on multiples of 18 counted from the column's edge and not from the
            // caption's end, so they line up from row to row.
            EXPECT_EQ(int(dot->getPositionX()) % 18, 0);
            EXPECT_FLOAT_EQ(dot->getBoundingBox().size.width, 4);
        }
    }
    EXPECT_EQ(rows, 12);

    int dashes = 0;
    // Rounded down to whole units: a box of 810 gives 750 / 16 = 46.875, so 46. The first dash is
    // then centred at 23 and is 32.2 wide.
    const int step = int((boxWidth - 60) / 16);
    visit(box, [&](qe::Node* n) {
        auto* s = dynamic_cast<qe::Sprite*>(n);
        // The dashes are known by their parent's position; other sprites in the box are passed
        // over.
        if (!s || s->getParent()->getPosition() != qe::Vec2(30, 800)) return;
        // Uses the running count as the dash's index, so the visit has to meet the dashes from
        // left to right.
        EXPECT_FLOAT_EQ(s->getPositionX(), step / 2.0f + float(dashes * step));
        EXPECT_FLOAT_EQ(s->getBoundingBox().size.width, 0.7f * float(step));
        EXPECT_FLOAT_EQ(s->getBoundingBox().size.height, 6);
        EXPECT_EQ(s->getColor(), qe::Color3B(126, 96, 94));
        ++dashes;
    });
    EXPECT_EQ(dashes, 16);
    qe::Label* heading = findLabel(box, "Statistics");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->getPosition(), qe::Vec2(boxWidth / 2, box->getContentSize().height - 130));
}

TEST_F(TitleStatistics, OpensFromTheButtonSlidesInAfterAWaitAndClosesOnATap) {
    openFromButton();
    auto* panel = dynamic_cast<qe::Menu*>(title->getStatisticsPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), title);
    EXPECT_EQ(panel->getLocalZOrder(), GorvanTitle::kStatisticsZ);
    EXPECT_EQ(effectCount(kButtonSound), 1);

    // Still off-screen while it waits: a tap reaches neither the panel nor the title.
    seconds(0.8);
    EXPECT_EQ(panel->getPosition(), qe::Vec2(-W, 0));
    backend.tap({W / 2, H / 2});
    backend.tap(worldCentre(title->getStatisticsButton()));
    EXPECT_EQ(title->getStatisticsPanel(), panel);
    // The one sound is that of opening; neither tap has added another.
    EXPECT_EQ(audio->playedEffects().size(), 1u);

    // One second after the tap the panel is on its way, and half a second later it rests at the
    // origin.
    seconds(0.2);
    EXPECT_GT(panel->getPositionX(), -W);
    EXPECT_LT(panel->getPositionX(), 0);
    seconds(0.5);
    EXPECT_EQ(panel->getPosition(), qe::Vec2(0, 0));

    // Keeps the panel alive after the title has removed it, so that its parent can still be read.
    // The matching release comes once that is checked.
    panel->retain();
    backend.tap({W / 2, H / 2});
    EXPECT_EQ(effectCount(kBackSound), 1);
    EXPECT_EQ(title->getStatisticsPanel(), nullptr);
    // The panel stops taking touches at once and the title's menus work again, although the panel
    // is still sliding out.
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_TRUE(title->getPrivacyMenu()->isEnabled());
    EXPECT_TRUE(title->getBottomButtonsMenu()->isEnabled());
    EXPECT_TRUE(title->getMainMenu()->isEnabled());
    seconds(0.3);
    EXPECT_LT(panel->getPositionX(), 0);
    EXPECT_EQ(panel->getParent(), title);
    seconds(0.3);
    // Removed from the title 0.6 s after the closing tap, though the title had given up its
    // pointer straight away.
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->release();
    seconds(1.5);
    EXPECT_FLOAT_EQ(title->getMainItem(GorvanTitle::kBlocks)->getPositionX(), W / 2);

    // And it opens again, built anew.
    openFromButton();
    EXPECT_NE(title->getStatisticsPanel(), nullptr);
}

// A tap while it is still sliding in turns it straight round.
TEST_F(TitleStatistics, ATapDuringTheSlideSendsItBack) {
    openFromButton();
    qe::Node* panel = title->getStatisticsPanel();
    panel->retain();
    seconds(1.0);
    // The slide must be more than half done, so that the tap in the middle of the screen meets a
    // panel on its way in.
    ASSERT_GT(panel->getPositionX(), -W / 2);
    backend.tap({W / 2, H / 2});
    EXPECT_EQ(effectCount(kBackSound), 1);
    // Looks at each frame, so even a short move further in after the tap would be caught. Equal
    // positions are allowed for the frames after it has reached the edge.
    for (int frame = 0; frame < 36; ++frame) {
        const float x = panel->getPositionX();
        backend.frames(1);
        EXPECT_LE(panel->getPositionX(), x) << "frame " << frame;
    }
    EXPECT_EQ(panel->getParent(), nullptr);
    // The panel is detached by now; it can still be read because of the retain above.
    EXPECT_EQ(panel->getPosition(), qe::Vec2(-W, 0));
    panel->release();
}

}  // namespace
