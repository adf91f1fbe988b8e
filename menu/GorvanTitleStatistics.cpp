// The title's statistics panel: rank, experience to the next rank and the lasting counters,
// read once when the panel is built, on a box that slides in from the left and leaves on a tap.
#include <algorithm>
#include <string>
#include <vector>

#include "ui/GorvanSceneWidgets.h"
#include "ui/GorvanSprite.h"
#include "data/CollectionDB.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "menu/GorvanTitle.h"
#include "menu/StatisticsText.h"

namespace {

using W = GorvanSceneWidgets;

constexpr float kMaxBoxWidth = 810;
constexpr float kBoxSideRoom = 140;
constexpr float kRowInset = 40;
constexpr float kColumnBottom = 75;
constexpr float kRowStep = 50;
constexpr float kGroupStep = 87.5f;
constexpr float kHeadingBelowTop = 130;
constexpr float kTextSize = 36;
constexpr float kValueGap = 5;

constexpr qe::Color3B kHeadingColour{247, 232, 217};
constexpr qe::Color3B kCaptionColour{226, 205, 190};
constexpr qe::Color3B kRankColour{255, 160, 79};
constexpr qe::Color3B kExpColour{247, 232, 217};
constexpr qe::Color3B kTimeColour{141, 219, 236};
constexpr qe::Color3B kRoundsColour{255, 208, 127};
constexpr qe::Color3B kPointsColour{222, 158, 255};
constexpr qe::Color3B kLinesColour{202, 214, 138};
constexpr qe::Color3B kDotColour{126, 96, 94};

// Leader dots: 4 x 4 points every 18, a little below the text's middle.
constexpr float kDotSize = 4;
constexpr int kDotStep = 18;
constexpr float kDotDrop = 10;
constexpr float kDotGap = 5;

// The rule under the heading: 16 dashes of 0.7 of their step, 6 points thick.
constexpr int kDashCount = 16;
constexpr float kDashSideRoom = 60;
constexpr float kDashLength = 0.7f;
constexpr float kDashThickness = 6;
// This height is counted from the box's bottom while the heading hangs from its top, so box
// artwork of another height would change the distance between them.
constexpr qe::Vec2 kDashRow{30, 800};

constexpr float kSlideInDelay = 0.9f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kMainMenuDelay = 0.4f;
constexpr int kBackSound = 2;

constexpr const char* kBoxCap = "boxStatistik1.png";
constexpr const char* kBoxMiddle = "boxStatistik2.png";
constexpr const char* kDot = "t10x10.png";

// A label, or an empty node when the font is missing, so the layout still holds.
qe::Node* text(const std::string& s, const char* font, const qe::Color3B& colour, float size = kTextSize) {
    if (qe::Label* label = W::text(s, font, size, colour)) return label;
    return qe::Node::create();
}

qe::Sprite* tintedSquare(const qe::Color3B& colour, float width, float height) {
    qe::Sprite* square = GorvanSprite::frame(kDot);
    const qe::Size size = square->getContentSize();
    // A frame without size stays unscaled rather than being divided by zero. Otherwise a square of
    // 20 points asked to be 4 gets a scale of 0.2.
    if (size.width > 0 && size.height > 0) square->setScale(width / size.width, height / size.height);
    square->setColor(colour);
    return square;
}

// One row of the panel: the caption and its value texts, the last one right-aligned.
struct Row {
    std::string caption;
    std::vector<qe::Node*> values;
    // Space down to the next row.
    float step;
};

// Rows are listed from top to bottom, and each must have at least one value, since the dotted line
// ends at the first. The value nodes have no parent until createStatisticsMenu puts them in its
// column.
std::vector<Row> statisticsRows() {
    CollectionDB* db = CollectionDB::sharedDB();
    namespace T = StatisticsText;
    const int days = db->playedDays;
    auto value = [](const std::string& s, const qe::Color3B& c) { return text(s, W::kBoldFont, c); };
    std::vector<Row> rows = {
        {"Title", {value(T::rankTitle(db->getPlayerLevel()), kRankColour)}, kRowStep},
        {"Next Rank",
         {value(T::number(db->getPlayerExp()) + "/", kExpColour),
          value(T::number(db->getNextLevelExp()) + " points", kRankColour)},
         kGroupStep},
        {"Time Played", {value(T::duration(db->playTime), kTimeColour)}, kRowStep},
        {"Daily Playtime", {value(T::duration(T::perDay(db->playTime, days)), kTimeColour)}, kRowStep},
        {"Rounds Played", {value(T::number(db->playedGames), kRoundsColour)}, kGroupStep},
        {"Total Points", {value(T::number(db->totalPoints), kPointsColour)}, kRowStep},
        {"Daily Average Points", {value(T::number(T::perDay(db->totalPoints, days)), kPointsColour)}, kGroupStep},
    };
    for (int i = 0; i < CollectionDB::kClearCounters; ++i) {
        // The "5+" is fixed text and fits only while there are five counters; a change to their
        // number needs a new caption here.
        const bool last = i + 1 == CollectionDB::kClearCounters;
        rows.push_back({"Cleared Lines: " + (last ? "5+" : std::to_string(i + 1)),
                        {value(T::number(db->clearedRows[i]), kLinesColour)},
                        kRowStep});
    }
    return rows;
}

}  // namespace

// The menu comes back one screen to the left with its slide already set, so it needs only a parent
// to come in. The caller must also keep it in _statisticsPanel, because closeStatistics works on
// that member and ignores a tap when it is empty.
qe::Node* GorvanTitle::createStatisticsMenu() {
    const qe::Size visible = qe::Director::getInstance()->getVisibleSize();
    // Narrow screens leave 140 points beside the box and wide ones stop at the maximum: 900 gives
    // a box of 760, 1080 gives 810 and not 940.
    const float boxWidth = std::min(visible.width - kBoxSideRoom, kMaxBoxWidth);
    qe::Node* box = W::stretchedBox(kBoxCap, kBoxMiddle, boxWidth);
    const float boxHeight = box->getContentSize().height;
    box->setPosition(visible.width / 2, visible.height / 2);

    qe::Node* heading = text("Statistics", W::kRegularFont, kHeadingColour, 80);
    heading->setAnchorPoint({0.5f, 0.5f});
    heading->setPosition(boxWidth / 2, boxHeight - kHeadingBelowTop);
    box->addChild(heading, 1);

    // The step is cut to whole points. A box of 810 gives 750 / 16 = 46, with dashes of 32.2; the
    // last one ends about 759 from the box's left edge, inside it.
    const int dashStep = int((boxWidth - kDashSideRoom) / kDashCount);
    qe::Node* dashes = qe::Node::create();
    dashes->setPosition(kDashRow);
    for (int i = 0; i < kDashCount; ++i) {
        qe::Sprite* dash = tintedSquare(kDotColour, kDashLength * float(dashStep), kDashThickness);
        dash->setPosition(float(dashStep) / 2 + float(i * dashStep), 0);
        dashes->addChild(dash);
    }
    box->addChild(dashes, 1);

    // Rows from the bottom up; each value is right-aligned at the end of the row.
    const int rowWidth = int(boxWidth - 2 * kRowInset);
    qe::Node* column = qe::Node::create();
    column->setPosition(kRowInset, kColumnBottom);
    box->addChild(column, 1);
    std::vector<Row> rows = statisticsRows();
    float y = 0;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // A row's step is the space below it, so it is added before that row is placed, and the
        // bottom row's own step goes unused. The row above the first counter adds 87.5 and so
        // opens the gap between the groups.
        if (row != rows.rbegin()) y += row->step;
        qe::Node* caption = text(row->caption, W::kRegularFont, kCaptionColour);
        caption->setAnchorPoint({0, 0.5f});
        caption->setPosition(0, y);
        column->addChild(caption);
        float right = float(rowWidth);
        // Values are placed from the right, each making room for the one before it. In a row of
        // 730 a last value 200 wide puts the next one's right edge at 730 - 200 - 5 = 525.
        for (auto value = row->values.rbegin(); value != row->values.rend(); ++value) {
            (*value)->setAnchorPoint({1, 0.5f});
            (*value)->setPosition(right, y);
            column->addChild(*value);
            right -= (*value)->getContentSize().width + kValueGap;
        }
        // This has to follow the placing of caption and values, because the dots are fitted to
        // their final positions. The first value is the leftmost, where the dots must stop.
        column->addChild(createDottedLine(rowWidth, caption, row->values.front()));
    }

    // The item's picture is an invisible layer as large as the screen, so a tap beside the box
    // closes the panel too.
    qe::LayerColor* screen = qe::LayerColor::create(qe::Color4B(0, 0, 0, 0), visible.width, visible.height);
    screen->addChild(box);
    qe::MenuItemSprite* item = qe::MenuItemSprite::create(screen, nullptr, [this](qe::Ref*) { closeStatistics(); });
    item->setPosition(visible.width / 2, visible.height / 2);
    qe::Menu* menu = qe::Menu::create(item);
    menu->setAnchorPoint({0, 0});
    menu->setPosition(-visible.width, 0);
    menu->runAction(qe::Sequence::create({
        qe::DelayTime::create(kSlideInDelay),
        qe::EaseExponentialOut::create(qe::MoveTo::create(kSlideSeconds, {0, 0})),
    }));
    return menu;
}

qe::Node* GorvanTitle::createDottedLine(int rowWidth, qe::Node* caption, qe::Node* value) {
    // Dots stop short of the value's left edge and never run past the row.
    const qe::Rect valueBox = value->getBoundingBox();
    const int end = int(std::min(float(rowWidth), valueBox.getMinX()) - kDotGap);
    // The caption is anchored at its left edge on x = 0, so its width is also where it ends.
    const float start = caption->getContentSize().width + kDotGap;
    qe::Node* dots = qe::Node::create();
    // Counting starts at 0 in every row and skips the dots under the caption, so the dots of all
    // rows stand in the same columns. A caption 100 wide and a value starting at 500 give dots
    // from 108 to 486.
    for (int x = 0; x < end; x += kDotStep) {
        if (float(x) < start) continue;
        qe::Sprite* dot = tintedSquare(kDotColour, kDotSize, kDotSize);
        dot->setPosition(float(x), 0);
        dots->addChild(dot);
    }
    // The height is taken from the caption, which must already be in its row.
    dots->setPosition(0, caption->getPositionY() - kDotDrop);
    return dots;
}

void GorvanTitle::closeStatistics() {
    auto* panel = dynamic_cast<qe::Menu*>(_statisticsPanel);
    if (!panel) return;
    // Clearing the member first makes a second call return early while the panel is still sliding
    // out. The panel stays in the scene on its own until its last action removes it.
    _statisticsPanel = nullptr;
    CollectionDB::sharedDB()->playSE(kBackSound);
    if (_privacyMenu) _privacyMenu->setEnabled(true);
    if (_bottomButtonsMenu) _bottomButtonsMenu->setEnabled(true);
    // The leaving panel covers the screen, so it is disabled and takes no more taps.
    panel->setEnabled(false);
    // The first card starts after 0.75 * 0.4 = 0.3 seconds, while the panel is still on its way
    // out for 0.5.
    fadeInMainMenu(kMainMenuDelay);
    // A tap while it is still sliding in turns it straight round.
    panel->stopAllActions();
    // The panel goes back to the side it came from, a full screen width away, and only then
    // removes itself.
    const float width = qe::Director::getInstance()->getVisibleSize().width;
    panel->runAction(qe::Sequence::create({
        qe::EaseExponentialIn::create(qe::MoveTo::create(kSlideSeconds, {-width, 0})),
        qe::RemoveSelf::create(),
    }));
}
