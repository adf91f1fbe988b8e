/*
 * Drives the title screen with taps, the back key, a banner and the mouse wheel, and checks where
 * the player ends up and what is shown and heard. The tests start the title, act, let animation
 * time pass with seconds(), then read its state. Selection is 0 to 2 for the kinds with a
 * sub-menu, 3 for Block Slide, 4 for Make Ten and -1 for none. Depth 0 is the main menu, 1 a
 * sub-menu or one of those two games, 2 a game started from a sub-menu. Scores changed after the
 * start reach the cards and locks through returnToTitle().
 */
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "blocks/GorvanScene.h"
#include "blocks/GorvanTile.h"
#include "engine/scene/Label.h"
#include "menu/CollectionModeCatalog.h"
#include "menu/CollectionScrollMenu.h"
#include "slide/DragDragScene.h"
#include "TitleSceneFixture.h"

namespace {

using Title = GorvanTitle;

class TitleTest : public TitleSceneFixture {};

TEST_F(TitleTest, HexagonsTappedTwiceOpensItsSubmenuOnce) {
    start();
    qe::MenuItemSprite* hexagons = title->getMainItem(Title::kHexagons);
    const qe::Vec2 at = centreOf(hexagons);
    tapAt(at);
    // No time passes between the taps, so the second one arrives while the first is still being
    // carried out. The single press sound and the depth of 1 show that it did nothing.
    tapAt(at);
    EXPECT_EQ(title->getSelection(), 1);
    EXPECT_EQ(title->getDepth(), 1);
    EXPECT_EQ(effectCount("buttonPress.mp3"), 1);
    // A direct call gets past whatever holds back touches, so this checks that the entry itself
    // can be repeated without harm to the layout read below.
    title->enterSubmenu(1);
    seconds(2);
    const float W = qe::Director::getInstance()->getVisibleSize().width;
    for (int type = 0; type < 4; ++type) {
        EXPECT_TRUE(title->getSubItem(1, type)->isVisible());
        EXPECT_FLOAT_EQ(title->getSubItem(1, type)->getPositionX(), W / 2);
        EXPECT_FALSE(title->getSubItem(0, type)->isVisible());
    }
    EXPECT_TRUE(title->getBackButton()->isVisible());
    // The main card ends half a screen width left of the edge, while the four mode cards of kind 1
    // are centred.
    EXPECT_FLOAT_EQ(hexagons->getPositionX(), -0.5f * W);
}

int labelsUnder(const qe::Node* node) {
    // The comparison yields 1 for a label and 0 for another node, so the node itself is counted
    // before its children. Hidden nodes count too, which makes the total a measure of what was
    // built and not of what is seen.
    int count = dynamic_cast<const qe::Label*>(node) != nullptr;
    for (const qe::Node* child : node->getChildren()) count += labelsUnder(child);
    return count;
}

// The first screen lays out none of the sub-menus' cards, which no one sees before a kind
// is opened; opening one makes them all, as they were.
TEST_F(TitleTest, TheSubmenusAreMadeWhenAKindIsFirstOpened) {
    start();
    const int atStart = labelsUnder(title);
    tap(title->getMainItem(Title::kBlocks));
    seconds(1.5);
    // Three kinds of four modes make 12 cards, so the count has to grow by more than 48 labels.
    // Opening one kind has to build the cards of all three to get there.
    EXPECT_GT(labelsUnder(title), atStart + 12 * 4) << "every card has its labels";
    const float W = qe::Director::getInstance()->getVisibleSize().width;
    for (int type = 0; type < 4; ++type) {
        EXPECT_TRUE(title->getSubItem(0, type)->isVisible());
        EXPECT_FLOAT_EQ(title->getSubItem(0, type)->getPositionX(), W / 2);
    }
    EXPECT_FALSE(title->getSubItem(1, 0)->isVisible());
}

TEST_F(TitleTest, BackKeyLeavesTheSubmenuThenEndsTheRun) {
    start();
    title->enterSubmenu(0);
    seconds(1.5);
    backKey();
    EXPECT_EQ(title->getSelection(), -1);
    EXPECT_EQ(title->getDepth(), 0);
    EXPECT_EQ(effectCount("buttonBack.mp3"), 1);
    // The same key ends the run at depth 0, so the first press must be seen not to have done so.
    EXPECT_FALSE(qe::Director::getInstance()->isEnded());
    seconds(2);
    EXPECT_FALSE(title->getBackButton()->isVisible());
    backKey();
    EXPECT_TRUE(qe::Director::getInstance()->isEnded());
}

TEST_F(TitleTest, LeavingABlocksGameReturnsToItsSubmenuWithoutAColourChange) {
    start();
    tap(title->getMainItem(Title::kTriangles));
    seconds(1.5);
    tap(title->getSubItem(2, 0));
    EXPECT_EQ(title->getDepth(), 2);
    EXPECT_EQ(effectCount("levelStart.mp3"), 1);
    EXPECT_EQ(GorvanTile::getTileWidth(), 102);
    // The pointer is kept to the end of the test, where it shows that the second game runs on the
    // same screen object.
    GorvanScene* game = title->getBlocksScreen();
    EXPECT_TRUE(game->isVisible());
    seconds(1.5);
    EXPECT_TRUE(game->isGameLoaded());
    EXPECT_EQ(game->getKindIndex(), 2);
    EXPECT_FALSE(title->getTopBar()->isVisible()) << "the top bar slides away for the game";

    backKey();
    EXPECT_EQ(title->getDepth(), 1);
    EXPECT_EQ(title->getSelection(), 2);
    // Checked before any time passes: this game leaves no tinting layer behind, unlike Make Ten,
    // whose layer is still there 0.3 s after leaving.
    EXPECT_EQ(title->getChildByTag(Title::kColorLayerTag), nullptr);
    // The top bar and the cards need this time to slide back to their places.
    seconds(2);
    EXPECT_EQ(title->getBackgroundColor(), qe::Color3B(193, 131, 92));
    EXPECT_TRUE(title->getTopBar()->isVisible());
    EXPECT_EQ(title->getTopBar()->getPosition(), qe::Vec2(0, 0));
    const float W = qe::Director::getInstance()->getVisibleSize().width;
    for (int type = 0; type < 4; ++type) EXPECT_FLOAT_EQ(title->getSubItem(2, type)->getPositionX(), W / 2);

    // The same screen plays the next game.
    tap(title->getSubItem(2, 0));
    seconds(1.5);
    EXPECT_EQ(title->getDepth(), 2);
    EXPECT_TRUE(game->isGameLoaded());
}

TEST_F(TitleTest, StarsUnlockModesAcrossKindsOnTheNextReturn) {
    giveStars(0, 0, 2);
    start();
    // Lists the enabled modes as a letter for the kind and a digit for the type, in loop order.
    // Kind 2 with type 1 becomes "t1 ", and each entry keeps its trailing space, so the expected
    // strings end in one.
    auto openModes = [&] {
        std::string open;
        for (int kind = 0; kind < 3; ++kind)
            for (int type = 0; type < 4; ++type)
                if (title->getSubItem(kind, type)->isEnabled()) open += std::string(1, "oht"[kind]) + char('0' + type) + " ";
        return open;
    };
    EXPECT_EQ(Title::starTotal(), 2);
    EXPECT_EQ(openModes(), "o0 h0 t0 ");

    // The new value replaces the 2 given before. The total is now 3, yet the cards keep their old
    // locks until the title is returned to.
    giveStars(0, 0, 3);
    EXPECT_EQ(openModes(), "o0 h0 t0 ") << "locks change only on a return";
    title->returnToTitle();
    EXPECT_EQ(openModes(), "o0 h0 t0 t1 ");

    giveStars(0, 0, 6);
    giveStars(1, 0, 6);
    giveStars(2, 0, 6);
    giveStars(2, 1, 6);
    giveStars(0, 1, 3);
    title->returnToTitle();
    // 6 + 6 + 6 + 6 + 3 = 27. The earlier 2 and 3 for the first mode are not added on top, as each
    // mode counts with its latest stars. With 27 stars all twelve modes are open.
    EXPECT_EQ(Title::starTotal(), 27);
    EXPECT_EQ(openModes(), "o0 o1 o2 o3 h0 h1 h2 h3 t0 t1 t2 t3 ");
}

TEST_F(TitleTest, ALockedCardIgnoresTaps) {
    start();
    tap(title->getMainItem(Title::kHexagons));
    seconds(1.5);
    // Opening the sub-menu made a sound of its own; clearing the record lets the check below stand
    // for the locked card alone.
    audio->clear();
    tap(title->getSubItem(1, 3));
    seconds(1);
    EXPECT_EQ(title->getDepth(), 1);
    EXPECT_TRUE(audio->playedEffects().empty());
    EXPECT_FALSE(title->getBlocksScreen()->isGameLoaded());
}

TEST_F(TitleTest, CardsShowBestScoresAndStars) {
    start();
    qe::MenuItemSprite* small = title->getSubItem(0, 0);
    EXPECT_EQ(labelText(small->getNormalImage(), Title::kBestTag), "0");
    EXPECT_EQ(labelText(small->getNormalImage(), Title::kStarsTag), "0/6");

    // Index 1 holds the score for the second star. Seven points above it still earn two stars,
    // provided the third step is more than seven points further on.
    const int best = CollectionDB::ormoStarSteps(0, 0)[1] + 7;
    CollectionDB::sharedDB()->setOrmoHighscore(0, 0, best);
    title->returnToTitle();
    // The normal and the selected image carry their own labels, so both must be updated or a
    // pressed card would show the old score.
    for (qe::Node* image : {small->getNormalImage(), small->getSelectedImage()}) {
        EXPECT_EQ(labelText(image, Title::kBestTag), std::to_string(best));
        EXPECT_EQ(labelText(image, Title::kStarsTag), "2/6");
    }
    qe::Node* card = title->getMainItem(Title::kBlocks)->getNormalImage();
    // The tag serves twice: it finds a child of the card, and then the text inside that child.
    EXPECT_EQ(labelText(card->getChildByTag(Title::kStarsTag), Title::kStarsTag), "2");
    EXPECT_EQ(title->getStarTotalLabel()->getString(), "2");
}

// Twelve modes at 6 stars give 72; Block Slide and Make Ten add 6 each, which makes 84.
TEST_F(TitleTest, EveryModeAtSixStarsReads84) {
    CollectionDB* db = CollectionDB::sharedDB();
    for (int kind = 0; kind < 3; ++kind)
        for (int type = 0; type < 4; ++type) giveStars(kind, type, 6);
    // The steps are counted from 0, so index 5 is the score for the sixth and last star on the
    // card.
    db->setDriftyHighscore(CollectionDB::driftyStarSteps()[5]);
    db->setNumbersHighscore(CollectionDB::numbersStarSteps()[5]);
    start();
    EXPECT_EQ(title->getStarTotalLabel()->getString(), "84");
    EXPECT_TRUE(hasLabel(title->getTopBar(), "/84"));
    EXPECT_EQ(labelText(title->getMainItem(Title::kMakeTen)->getNormalImage()->getChildByTag(Title::kStarsTag),
                        Title::kStarsTag),
              "6");
}

TEST_F(TitleTest, StartAdFromTheSecondStartOnceAProcess) {
    start();
    seconds(0.9);
    // The default of -1 tells a value not yet written from a stored number. Nothing is written at
    // 0.9 s and 1 is there at 1.1 s, so the counting waits about a second after the start.
    EXPECT_EQ(qe::UserDefault::getInstance().getIntegerForKey("c.qv.grvn.boot.ci", -1), -1);
    seconds(0.2);
    EXPECT_EQ(qe::UserDefault::getInstance().getIntegerForKey("c.qv.grvn.boot.ci", -1), 1);
    EXPECT_EQ(hostCalls("showStartAd"), 0) << "a fresh installation shows none";

    // The second start reads the count left by the first. The ad comes between 0.95 s and 1.05 s,
    // in the same step that raises the count to 2.
    restart();
    seconds(0.95);
    EXPECT_EQ(hostCalls("showStartAd"), 0);
    seconds(0.1);
    EXPECT_EQ(hostCalls("showStartAd"), 1);
    EXPECT_EQ(qe::UserDefault::getInstance().getIntegerForKey("c.qv.grvn.boot.ci", -1), 2);

    // A title built again in the same process schedules no second one.
    GorvanTitle::purgeInstance();
    qe::Director::getInstance()->replaceScene(GorvanTitle::createScene());
    seconds(3);
    EXPECT_EQ(hostCalls("showStartAd"), 1);
}

TEST_F(TitleTest, SoundButtons) {
    // Set before the start, so the title comes up with the sound already off. The button shows the
    // present state: the off button stands there while the sound is off, and tapping it turns the
    // sound on.
    CollectionDB::sharedDB()->setAudioState(false);
    start();
    EXPECT_TRUE(title->getSoundOffButton()->isVisible());
    EXPECT_FALSE(title->getSoundOnButton()->isVisible());
    tap(title->getSoundOffButton());
    EXPECT_TRUE(CollectionDB::sharedDB()->getAudioState());
    EXPECT_TRUE(title->getSoundOnButton()->isVisible());
    EXPECT_FALSE(title->getSoundOffButton()->isVisible());
    EXPECT_EQ(effectCount("buttonPress.mp3"), 1);

    audio->clear();
    tap(title->getSoundOnButton());
    EXPECT_FALSE(CollectionDB::sharedDB()->getAudioState());
    EXPECT_TRUE(title->getSoundOffButton()->isVisible());
    // Turning the sound off is silent, whereas turning it on above was heard once.
    EXPECT_TRUE(audio->playedEffects().empty());
}

TEST_F(TitleTest, GrowingBannerLiftsTheBottomBarAndTheList) {
    start();
    seconds(1.5);
    CollectionScrollMenu* list = title->getMainMenu();
    const float listY = list->getPositionY();
    // The card's place on the screen is noted before the banner grows, for the last check of this
    // test.
    const qe::Vec2 firstCard = centreOf(title->getMainItem(Title::kTriangles));
    ASSERT_FLOAT_EQ(title->getBottomBar()->getPositionY(), 0);
    const float W = qe::Director::getInstance()->getVisibleSize().width;
    // The host answers with the banner's height as a share of the visible width, so 150 / W comes
    // back as a height of 150.
    host->answerFloat("getBannerRatio", 150.f / W);
    seconds(1.0);
    EXPECT_EQ(title->getBannerHeight(), 150);
    EXPECT_FLOAT_EQ(title->getBottomBar()->getPositionY(), 150);
    EXPECT_FLOAT_EQ(list->getPositionY(), listY + 150);
    EXPECT_TRUE(title->getBannerBackdrop()->isVisible());
    EXPECT_FLOAT_EQ(title->getBannerBackdrop()->getContentSize().height, 150);
    // The list itself rose by 150 while the card stayed within half a unit of its old place, so
    // the content has to move down inside the list by the same amount.
    EXPECT_NEAR(centreOf(title->getMainItem(Title::kTriangles)).y, firstCard.y, 0.5f) << "the list does not jump";
}

}  // namespace

namespace {

TEST_F(TitleTest, MouseWheelScrollsTheListWhenItOverflows) {
    start();
    const float W = qe::Director::getInstance()->getVisibleSize().width;
    // The banner is set before the time passes, so the list has already shrunk when its offsets
    // are read.
    host->answerFloat("getBannerRatio", 150.f / W);
    seconds(1.5);
    CollectionScrollMenu* list = title->getMainMenu();
    const float top = list->getContentOffset().y;
    // The scrolling below needs content taller than the view. A negative minimum offset is the
    // sign of that, and without it the test would prove nothing.
    ASSERT_LT(list->minContainerOffset().y, 0) << "the banner leaves less room than the cards need";
    const qe::Vec2 over = centreOf(title->getMainItem(Title::kBlocks));
    EXPECT_TRUE(qe::ScrollView::scrollAt(over, -60));
    // A negative turn moves further down the list, which raises the content offset by the same 60.
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top + 60);
    EXPECT_TRUE(qe::ScrollView::scrollAt(over, 600));
    // Unclamped, the offset would be top + 60 - 600 = top - 540. It stops at the minimum instead.
    EXPECT_FLOAT_EQ(list->getContentOffset().y, list->minContainerOffset().y) << "back to the top, no further";
}

}  // namespace

namespace {

TEST_F(TitleTest, MakeTenStartsFromItsCardAndLeavesToTheMainMenu) {
    // With 3 stored the game opens without its tutorial, which the tutorial index of 0 confirms
    // below. It has to be written before the game is started.
    qe::UserDefault::getInstance().setIntegerForKey("c.qv.grvn.tut.m10", 3);
    start();
    seconds(1);
    tap(title->getMainItem(Title::kMakeTen));
    EXPECT_EQ(title->getSelection(), 4);
    // The game sits directly below the main menu at depth 1, so one back key leads to the main
    // menu and not to a sub-menu.
    EXPECT_EQ(title->getDepth(), 1);
    EXPECT_TRUE(title->isStarting());
    EXPECT_EQ(effectCount("levelStart.mp3"), 1);
    EXPECT_EQ(effectCount("buttonPress.mp3"), 0);
    EXPECT_EQ(GorvanTile::getTileWidth(), 128);
    // Both entries are called directly while the start is under way. The start must hold off its
    // own mode as well as the other one, or two games would be launched together.
    title->enterNumbersMode();
    title->enterDragMode();
    EXPECT_EQ(effectCount("levelStart.mp3"), 1) << "a second entry is ignored";
    seconds(1.5);
    EXPECT_EQ(title->getBackgroundColor(), qe::Color3B(253, 244, 235));
    GorvanScene* game = title->getBlocksScreen();
    EXPECT_TRUE(game->isNumbersMode());
    EXPECT_TRUE(game->isGameLoaded());
    EXPECT_EQ(game->getTutorialIndex(), 0);

    backKey();
    EXPECT_EQ(title->getSelection(), -1);
    EXPECT_EQ(title->getDepth(), 0);
    EXPECT_FALSE(title->isStarting());
    // 0.3 s is halfway through the 0.6 s tint, so the colour layer must still exist here. After
    // 1.5 s more it is gone and the background itself holds the title's colour.
    seconds(0.3);
    ASSERT_NE(title->getChildByTag(Title::kColorLayerTag), nullptr) << "tinting back over 0.6 s";
    seconds(1.5);
    EXPECT_EQ(title->getChildByTag(Title::kColorLayerTag), nullptr);
    EXPECT_EQ(title->getBackgroundColor(), qe::Color3B(193, 131, 92));
    const float W = qe::Director::getInstance()->getVisibleSize().width;
    EXPECT_FLOAT_EQ(title->getMainItem(Title::kMakeTen)->getPositionX(), W / 2);
}

}  // namespace

namespace {

TEST_F(TitleTest, BlockSlideStartsFromItsCardAndLeavesToTheMainMenu) {
    // The value a finished slide tutorial leaves behind, so the card leads straight into a normal
    // game.
    qe::UserDefault::getInstance().setIntegerForKey("c.qv.slide.tut.s", 3);
    start();
    seconds(1);
    tap(title->getMainItem(Title::kBlockSlide));
    EXPECT_EQ(title->getSelection(), 3);
    EXPECT_EQ(title->getDepth(), 1);
    EXPECT_TRUE(title->isStarting());
    EXPECT_EQ(effectCount("levelStart.mp3"), 1);
    EXPECT_EQ(effectCount("buttonPress.mp3"), 0);
    // The opposite order to the Make Ten test: its own entry first, then the other game's.
    title->enterDragMode();
    title->enterNumbersMode();
    EXPECT_EQ(effectCount("levelStart.mp3"), 1) << "a second entry is ignored";
    // The background must have taken the game's colour and the screen must be up before either is
    // read.
    seconds(2);
    EXPECT_EQ(title->getBackgroundColor(), qe::Color3B(71, 58, 73));
    DragDragScene* game = title->getSlideScreen();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isVisible());
    EXPECT_TRUE(game->isGameShown());

    backKey();
    EXPECT_EQ(title->getSelection(), -1);
    EXPECT_EQ(title->getDepth(), 0);
    EXPECT_FALSE(title->isStarting());
    seconds(2);
    EXPECT_EQ(title->getBackgroundColor(), qe::Color3B(193, 131, 92));
    // The screen object outlives the visit, so the pointer can still be asked; it reports that its
    // game is no longer shown.
    EXPECT_FALSE(game->isGameShown());
    const float W = qe::Director::getInstance()->getVisibleSize().width;
    EXPECT_FLOAT_EQ(title->getMainItem(Title::kBlockSlide)->getPositionX(), W / 2);

    // Stars earned in Block Slide count toward the total and its card.
    CollectionDB::sharedDB()->setDriftyHighscore(CollectionDB::driftyStarSteps()[2]);
    title->returnToTitle();
    EXPECT_EQ(title->getStarTotalLabel()->getString(), "3");
    EXPECT_TRUE(title->getSubItem(2, 1)->isEnabled()) << "triangular Big opens at three stars";
}

}  // namespace

namespace {

// What a touch on the title can set going; a cancelled touch changes none of it.
struct TitleLook {
    int depth, selection;
    bool starting, sound, statistics;
    // Counts the sounds played so far, so a widget that did nothing but click would still be
    // noticed.
    size_t effects;
    // The privacy button acts through the host and may leave the title as it was, so its calls are
    // counted.
    int privacyVisits;
    // The defaulted operator compares each member, so a field added here joins the check without
    // further code. look() fills the members by position and has to keep the same order.
    bool operator==(const TitleLook&) const = default;
};

// A card or button on the title, the sub-menu to open first (-1 for none) and how to find it.
struct CancelCase {
    const char* name;
    int submenu;
    // A function and not a pointer, because the cases are built before there is a title. It is
    // called once the scene runs and the wanted sub-menu is open.
    std::function<qe::MenuItem*(GorvanTitle*)> widget;
};
// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct.
// Failures then print the case's name and not its raw bytes.
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }
// Captures the item by value, since the returned function is called long after this one has ended.
std::function<qe::MenuItem*(GorvanTitle*)> card(Title::MainItem which) {
    return [which](GorvanTitle* t) -> qe::MenuItem* { return t->getMainItem(which); };
}

class TitleCancelTest : public TitleSceneFixture, public ::testing::WithParamInterface<CancelCase> {
protected:
    TitleLook look() const {
        return {title->getDepth(), title->getSelection(), title->isStarting(), CollectionDB::sharedDB()->getAudioState(),
                title->getStatisticsPanel() != nullptr, audio->playedEffects().size(), hostCalls("visitPrivacy")};
    }
};

// The mode card and the back button need sub-menu 0 open, the others are on the main screen. The
// case names become part of the test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Widgets, TitleCancelTest,
    ::testing::Values(
        CancelCase{"BlocksCard", -1, card(Title::kBlocks)}, CancelCase{"HexagonsCard", -1, card(Title::kHexagons)},
        CancelCase{"TrianglesCard", -1, card(Title::kTriangles)}, CancelCase{"MakeTenCard", -1, card(Title::kMakeTen)},
        CancelCase{"BlockSlideCard", -1, card(Title::kBlockSlide)},
        CancelCase{"ModeCard", 0, [](GorvanTitle* t) -> qe::MenuItem* { return t->getSubItem(0, 0); }},
        CancelCase{"BackButton", 0, [](GorvanTitle* t) -> qe::MenuItem* { return t->getBackButton(); }},
        CancelCase{"StatisticsButton", -1, [](GorvanTitle* t) -> qe::MenuItem* { return t->getStatisticsButton(); }},
        CancelCase{"SoundButton", -1,
                   [](GorvanTitle* t) -> qe::MenuItem* {
                       // One of the two sound buttons is visible, depending on the stored state,
                       // and a touch can reach just that one.
                       return t->getSoundOnButton()->isVisible() ? t->getSoundOnButton() : t->getSoundOffButton();
                   }},
        CancelCase{"PrivacyButton", -1, [](GorvanTitle* t) -> qe::MenuItem* { return t->getPrivacyButton(); }}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

// A touch that goes down on a card or button and is then cancelled (Escape, a right click,
// focus lost) activates nothing and leaves nothing pressed; a tap on the same spot still works.
TEST_P(TitleCancelTest, ACancelledTouchActivatesNothing) {
    const CancelCase& c = GetParam();
    start();
    seconds(1.5);
    if (c.submenu >= 0) {
        title->enterSubmenu(c.submenu);
        seconds(1.5);
    }
    qe::MenuItem* widget = c.widget(title);
    ASSERT_TRUE(widget->isVisible() && widget->isEnabled());
    // Taken after the sub-menu has opened, so the sound and depth of that step are already part of
    // it.
    const TitleLook before = look();

    qe::EventDispatcher* events = qe::Director::getInstance()->getEventDispatcher();
    events->touchBegan(centreOf(widget));
    backend.frames(1);
    // Without this the test would also pass for a touch that missed the widget.
    EXPECT_TRUE(widget->isSelected()) << "the touch reached it";
    events->touchCancelled();
    // Leaves time for an action that starts late, such as a game or a panel, to show itself before
    // the state is compared.
    seconds(2);
    EXPECT_FALSE(widget->isSelected());
    EXPECT_EQ(title->getMainMenu()->getSelectedItem(), nullptr);
    EXPECT_TRUE(look() == before);

    tap(widget);
    seconds(0.5);
    // The counterpart to the check above: it proves that the widget works and that its effect is
    // among the things look() records.
    EXPECT_FALSE(look() == before) << "a tap still activates it";
}

}  // namespace

namespace {

// Every locked card's "Get N stars to unlock" line stands between its two star ribbons, the
// two-digit targets too.
TEST_F(TitleTest, TheUnlockLineFitsBetweenTheRibbons) {
    start();
    int checked = 0;
    for (int kind = 0; kind < 3; ++kind)
        for (int type = 0; type < 4; ++type) {
            const int target = CollectionModeCatalog::kArcadeModes[kind][type].unlockStars;
            // A target of 0 means the mode is open from the start, so there is no unlock line to
            // measure.
            if (target == 0) continue;
            // Adds the number of stars to each failure in this round, which tells the cards apart.
            SCOPED_TRACE(target);
            qe::Node* card = title->getSubItem(kind, type)->getDisabledImage();
            ASSERT_NE(card, nullptr);
            std::vector<qe::Rect> ribbons;
            for (qe::Node* child : card->getChildren())
                if (auto* s = dynamic_cast<qe::Sprite*>(child); s && s->getSpriteFrameName() == "modeStarLabel.png")
                    ribbons.push_back(s->getBoundingBox());
            ASSERT_EQ(ribbons.size(), 2u);
            // Children come in the order they were added, which need not be from left to right.
            // After the swap index 0 is the left ribbon.
            if (ribbons[0].getMinX() > ribbons[1].getMinX()) std::swap(ribbons[0], ribbons[1]);

            // The line's ends in the card's space, whatever nodes it is built of.
            qe::Label* first = findLabel(card, "Get");
            qe::Label* last = findLabel(card, "to unlock");
            ASSERT_TRUE(first && last && findLabel(card, std::to_string(target)) && findLabel(card, "stars"));
            // Goes through world space, because the labels may hang at different depths below the
            // card while the ribbons' boxes are measured in the card's own space.
            auto inCard = [card](qe::Node* node, float x, float y) {
                return card->convertToNodeSpace(node->convertToWorldSpace({x, y}));
            };
            // The middle of the first label's left edge and the middle of the last label's right
            // edge mark the ends of the whole line.
            const qe::Vec2 from = inCard(first, 0, first->getContentSize().height / 2);
            const qe::Vec2 to = inCard(last, last->getContentSize().width, last->getContentSize().height / 2);
            EXPECT_GT(from.x, ribbons[0].getMaxX());
            EXPECT_LT(to.x, ribbons[1].getMinX());
            EXPECT_LT(from.x, to.x);
            // Both ends lie at height 80, give or take 1, so the line is level and has not been
            // broken in two.
            EXPECT_NEAR(from.y, 80, 1);
            EXPECT_NEAR(to.y, 80, 1);
            ++checked;
        }
    // Twelve modes less the three that need no stars. The count also keeps the test from passing
    // when the loop has skipped the cards.
    EXPECT_EQ(checked, 9);
}

}  // namespace
