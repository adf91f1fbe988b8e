/*
 * Runs the title screen as one long-lived layer that holds the main list, the submenus and both
 * game screens, and moves the player between them. Two fields say where the player is: _selection
 * is -1 on the main list or else the chosen main item, and _depth is 0 on the main list, 1 in a
 * submenu or a mode started straight from the list, and 2 in a game started from a submenu. The
 * enter methods set this pair, the back key is routed by it, and returnToTitle() uses it to pick
 * the screen to restore. The parts are built in a fixed order because later ones measure earlier
 * ones. Timers follow the banner height and count play time while the layer runs.
 */
#include "menu/GorvanTitle.h"

#include <string>

#include "app/VLInterface.h"
#include "blocks/GorvanScene.h"
#include "ui/GorvanSceneWidgets.h"
#include "ui/GorvanSprite.h"
#include "blocks/GorvanTile.h"
#include "data/CollectionDB.h"
#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "menu/CollectionModeCatalog.h"
#include "menu/CollectionScrollMenu.h"
#include "ui/TitleBackdrop.h"
#include "slide/DragDragScene.h"

namespace {

namespace Catalog = CollectionModeCatalog;

constexpr int kButtonSound = 0;
constexpr int kStartSound = 1;
constexpr int kBackSound = 2;

constexpr float kBottomBarHeight = 220;
const qe::Color4B kBottomBarColour(161, 101, 75, 255);
const qe::Color4B kBannerBackdropColour(82, 82, 82, 255);
// The strip under the banner is never thinner than this, so a tiny banner still has one.
constexpr int kBannerBackdropMinHeight = 10;

const qe::Color3B kRankColour(254, 147, 55);
const qe::Color3B kLevelColour(134, 92, 141);
const qe::Color3B kStarTotalColour(135, 116, 138);
const qe::Color3B kStarMaxColour(146, 95, 155);
const qe::Color3B kBackButtonColour(77, 77, 77);
constexpr float kStarCapsuleY = 42;

const qe::Color3B kSlideBackground(71, 58, 73);
const qe::Color3B kNumbersBackground(253, 244, 235);
const qe::Color3B kTitleBackground(193, 131, 92);

constexpr float kItemGap = 10;
constexpr int kMainMenuExtraHeight = 18;
constexpr float kBlocksCell = 102;
constexpr float kNumbersCell = 128;

constexpr const char* kBannerWatchKey = "TI_BANU";
constexpr const char* kMinuteKey = "MINUTE_COUNTER";
constexpr const char* kStartAdKey = "ST_AD";
constexpr const char* kBootCounterKey = "c.qv.grvn.boot.ci";
constexpr const char* kReenterEvent = "game_qv_reenter";

// Hands out a reference to the pointer itself, so getInstance() and purgeInstance() read and
// assign the same slot.
GorvanTitle*& instanceSlot() {
    static GorvanTitle* instance = nullptr;
    return instance;
}

// Heights up to 10 give 10 and larger ones pass through: 0 gives 10, 50 gives 50. The strip for
// height 0 is not seen, because the callers hide it when there is no banner.
float bannerBackdropHeight(int bannerHeight) {
    return float(bannerHeight < kBannerBackdropMinHeight + 1 ? kBannerBackdropMinHeight : bannerHeight);
}

qe::Size visibleSize() { return qe::Director::getInstance()->getVisibleSize(); }

std::string starsText(int stars, int maxStars) { return std::to_string(stars) + "/" + std::to_string(maxStars); }

int kindStars(int kind) {
    CollectionDB* db = CollectionDB::sharedDB();
    int sum = 0;
    for (int type = 0; type < Catalog::kTypes; ++type) sum += db->getOrmoStarNum(kind, type);
    return sum;
}

// Block Slide and Make 10 have totals of their own in the store. For the other main items the
// value doubles as the kind index, and the stars of all types of that kind are added up.
int mainItemStars(int which) {
    CollectionDB* db = CollectionDB::sharedDB();
    switch (which) {
        case GorvanTitle::kBlockSlide: return db->getDriftyStarNum();
        case GorvanTitle::kMakeTen: return db->getNumbersStarNum();
        default: return kindStars(which);
    }
}

// Sets the text only when the parent exists and its child with this tag really is a label;
// otherwise nothing changes and null comes back. Callers can therefore pass an image that may be
// missing.
qe::Label* setLabelText(qe::Node* parent, int tag, const std::string& text) {
    auto* label = parent ? dynamic_cast<qe::Label*>(parent->getChildByTag(tag)) : nullptr;
    if (label) label->setString(text);
    return label;
}

}  // namespace

GorvanTitle* GorvanTitle::getInstance() {
    GorvanTitle*& instance = instanceSlot();
    if (!instance) {
        instance = create();
        // This reference belongs to the slot and keeps the title alive while it is in no scene.
        // purgeInstance() gives it back.
        if (instance) instance->retain();
    }
    return instance;
}

void GorvanTitle::purgeInstance() {
    GorvanTitle*& instance = instanceSlot();
    if (!instance) return;
    GorvanTitle* title = instance;
    // The slot is emptied before the title is taken down, so code that runs during the removal no
    // longer finds the old title through it. The next getInstance() builds a new one.
    instance = nullptr;
    title->removeFromParent();
    title->release();
}

// Calling this again reuses the same title with its state, rather than building a second one. If
// the title can't be made, the scene still comes back, without it.
qe::Scene* GorvanTitle::createScene() {
    qe::Scene* scene = qe::Scene::create();
    GorvanTitle* title = getInstance();
    if (scene && title) {
        // The title moves from the scene it was in to the new one.
        title->retain();
        title->removeFromParent();
        scene->addChild(title);
        title->release();
    }
    return scene;
}

GorvanTitle* GorvanTitle::create() { return qe::createWith(&GorvanTitle::init); }

GorvanTitle::~GorvanTitle() = default;

// Adds the two separate totals to the stars of every kind. The same sum is shown in the star
// capsule and compared with the unlock thresholds, so the two agree.
int GorvanTitle::starTotal() {
    CollectionDB* db = CollectionDB::sharedDB();
    int total = db->getDriftyStarNum() + db->getNumbersStarNum();
    for (int kind = 0; kind < Catalog::kKinds; ++kind) total += kindStars(kind);
    return total;
}

bool GorvanTitle::init() {
    if (!qe::Layer::init()) return false;
    _selection = -1;
    _depth = 0;
    _starting = 0;
    // Read before anything is built, because the bottom bar and the main list are placed by it.
    // From then on only watchBanner() changes it.
    _bannerHeight = VLInterface::getBannerHeight();
    setPosition(qe::Director::getInstance()->getVisibleOrigin());

    buildBackground();
    // The top bar must come before the back button, the privacy button and the main list: they
    // take their positions or sizes from _topBarLeft and _badge.
    buildTopBar();
    buildBackButton();
    buildBottomBar();
    buildPrivacyButton();
    buildMainMenu();
    buildGameScreens();

    const qe::Size vis = visibleSize();
    // At z 500 the strip lies above the bars and lists, which use 1 to 6. It is made even without
    // a banner, since watchBanner() resizes and shows it later without a null check.
    _bannerBackdrop =
        qe::LayerColor::create(kBannerBackdropColour, vis.width, bannerBackdropHeight(_bannerHeight));
    _bannerBackdrop->setPosition(0, 0);
    _bannerBackdrop->setVisible(_bannerHeight > 0);
    addChild(_bannerBackdrop, 500);

    startTimers();
    return true;
}

void GorvanTitle::buildBackground() {
    const qe::Size vis = visibleSize();
    _backgroundColor = kTitleBackground;
    // The clear colour is set as well as the field, so whatever the stripes leave open shows the
    // same colour.
    qe::Director::getInstance()->setClearColor(qe::Color4B(_backgroundColor.r, _backgroundColor.g, _backgroundColor.b, 255));
    _stripes = createTitleStripes(vis.width, vis.height);
    addChild(_stripes, 0);
}

void GorvanTitle::buildTopBar() {
    const qe::Size vis = visibleSize();
    const float W = vis.width, H = vis.height;
    _topBar = qe::Node::create();
    addChild(_topBar, 6);

    _badge = GorvanSprite::frame("titleBadge.png");
    _badge->setAnchorPoint({0.5f, 1});
    _badge->setPosition(W / 2, H);
    _topBar->addChild(_badge, 5);
    const qe::Size badge = _badge->getContentSize();

    _topBarLeft = GorvanSprite::frame("titleTopBar.png");
    _topBarLeft->setAnchorPoint({0, 1});
    _topBarLeft->setPosition(0, H);
    // The scale is the width of the gap beside the badge, which fills it exactly when the picture
    // is one unit wide. With W 720 and a badge of 200 it is 260.
    _topBarLeft->setScaleX((W - badge.width) / 2);
    _topBar->addChild(_topBarLeft, 4);
    qe::Sprite* right = GorvanSprite::frame("titleTopBar.png");
    right->setAnchorPoint({0, 1});
    right->setScaleX(1.5f * W);
    // Starts one unit inside the badge's right edge, so no seam shows between them: with W 720 and
    // a badge of 200 that is 459, where the badge ends at 460. The badge has the higher z and
    // covers the overlap, and the stretched bar runs on past the screen's edge.
    right->setPosition(_badge->getPositionX() - 1 + badge.width / 2, H);
    _topBar->addChild(right, 4);

    // Both texts hang on the badge's centre. RANK stands on it with its lower edge, and the level
    // number has 70% of its height below it.
    const qe::Vec2 centre(badge.width / 2, badge.height / 2);
    if (qe::Label* rank = GorvanSceneWidgets::text("RANK", GorvanSceneWidgets::kBoldFont, 52, kRankColour)) {
        rank->setAnchorPoint({0.5f, 0});
        rank->setPosition(centre);
        _badge->addChild(rank, 1);
    }
    // The stored level counts from 0 and is shown one higher, so 0 reads as 1. returnToTitle()
    // repeats the same sum.
    _levelLabel = GorvanSceneWidgets::text(std::to_string(CollectionDB::sharedDB()->getPlayerLevel() + 1),
                                           GorvanSceneWidgets::kBoldFont, 64, kLevelColour);
    if (_levelLabel) {
        _levelLabel->setAnchorPoint({0.5f, 0.7f});
        _levelLabel->setPosition(centre);
        _badge->addChild(_levelLabel, 1);
    }

    // The star capsule: two round ends around a middle as wide as the two labels.
    _starTotalLabel = GorvanSceneWidgets::text(std::to_string(starTotal()), GorvanSceneWidgets::kBoldFont, 46,
                                               kStarTotalColour);
    qe::Label* maximum = GorvanSceneWidgets::text(std::string("/").append(std::to_string(Catalog::kMaxStarTotal)),
                                                  GorvanSceneWidgets::kBoldFont, 46, kStarMaxColour);
    if (!_starTotalLabel || !maximum) return;
    qe::Node* capsule = qe::Node::create();
    qe::Sprite* leftEnd = GorvanSprite::frame("titleLabelStar1.png");
    qe::Sprite* middle = GorvanSprite::frame("titleLabelStar2.png");
    qe::Sprite* rightEnd = GorvanSprite::frame("titleLabelStar1.png");
    qe::Sprite* star = GorvanSprite::frame("titleStarTop.png");
    const float endWidth = leftEnd->getContentSize().width;
    // Cut down to a whole number: labels of 90.6 and 70.2 with the 5 of spacing make 165.8, used
    // as 165. With ends 20 wide the capsule is then 205 wide.
    const float middleWidth = float(int(_starTotalLabel->getContentSize().width + maximum->getContentSize().width + 5));
    const float starWidth = star->getContentSize().width;
    const float capsuleWidth = 2 * endWidth + middleWidth;
    leftEnd->setAnchorPoint({0, 0.5f});
    leftEnd->setPosition(0, 0);
    middle->setAnchorPoint({0, 0.5f});
    middle->setPosition(endWidth, 0);
    if (middle->getContentSize().width > 0)
        middle->setScaleX(middleWidth / middle->getContentSize().width);
    rightEnd->setAnchorPoint({1, 0.5f});
    rightEnd->setFlippedX(true);
    rightEnd->setPosition(capsuleWidth, 0);
    star->setAnchorPoint({0.5f, 0.4f});
    star->setPosition(rightEnd->getPosition());
    maximum->setAnchorPoint({1, 0.5f});
    // Laid out from the right: the maximum ends 5 units before the star, and the total ends where
    // the maximum begins. When refreshNumbers() sets a longer total it grows to the left, while
    // the capsule keeps the width worked out here.
    maximum->setPosition(star->getPositionX() - starWidth / 2 - 5, 0);
    _starTotalLabel->setAnchorPoint({1, 0.5f});
    _starTotalLabel->setPosition(maximum->getPositionX() - maximum->getContentSize().width, 0);
    capsule->addChild(leftEnd, 0);
    capsule->addChild(middle, 0);
    capsule->addChild(rightEnd, 0);
    capsule->addChild(maximum, 1);
    capsule->addChild(_starTotalLabel, 1);
    capsule->addChild(star, 2);
    capsule->setPosition(badge.width / 2 - capsuleWidth / 2, kStarCapsuleY);
    _badge->addChild(capsule, 2);
}

// Puts the picture in the middle of an image four times its size each way: a 60 by 50 picture
// gives a 240 by 200 image with the centre at (120, 100). The version with a shadow is the raised
// one, the other the pressed one.
qe::Node* GorvanTitle::createBackButtonImage(bool shadow) {
    qe::Sprite* probe = GorvanSprite::frame("titleBackButton.png");
    const qe::Size size = probe->getContentSize();
    qe::Node* image = qe::Node::create();
    image->setContentSize(qe::Size(4 * size.width, 4 * size.height));
    const qe::Vec2 centre(2 * size.width, 2 * size.height);
    probe->setColor(kBackButtonColour);
    probe->setPosition(shadow ? centre + qe::Vec2(0, 6) : centre);
    image->addChild(probe, 1);
    if (shadow) {
        qe::Sprite* copy = GorvanSprite::frame("titleBackButton.png");
        copy->setColor(qe::Color3B(0, 0, 0));
        copy->setOpacity(50);
        // The copy is a child of the raised picture and lies 6 below its middle, which is exactly
        // the image's centre. The pressed picture stands at that same centre, so pressing drops
        // the button onto its shadow.
        copy->setPosition(size.width / 2, size.height / 2 - 6);
        probe->addChild(copy, -1);
    }
    return image;
}

void GorvanTitle::buildBackButton() {
    const float H = visibleSize().height;
    _backButton = qe::MenuItemSprite::create(createBackButtonImage(true), createBackButtonImage(false),
                                             [this](qe::Ref*) {
                                                 // Acts only while something is open at depth 1, so a
                                                 // click on the main list or during a game from a
                                                 // submenu does nothing.
                                                 if (_depth == 1 && _selection != -1) backFromSubmenu();
                                             });
    const float h = _topBarLeft->getContentSize().height;
    _backButton->setPosition(h / 2, H - h / 2 + 8);
    // Starts hidden, because the main list has nothing to go back to.
    _backButton->setVisible(false);
    qe::Menu* menu = qe::Menu::create(_backButton);
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    _topBar->addChild(menu, 6);
}

qe::Node* GorvanTitle::createBottomButtonImage(const std::string& icon, bool pressed) {
    qe::Sprite* button = GorvanSprite::frame(pressed ? "titleBottomButtonPressed.png" : "titleBottomButton.png");
    button->setAnchorPoint({0, 0});
    qe::Sprite* picture = GorvanSprite::frame(icon);
    const qe::Size size = button->getContentSize();
    // The icon sits 12 above the middle on the raised button and at the middle on the pressed one,
    // so it sinks together with the button.
    picture->setPosition(size.width / 2, size.height / 2 + (pressed ? 0 : 12));
    button->addChild(picture, 1);
    return button;
}

void GorvanTitle::buildBottomBar() {
    const float W = visibleSize().width;
    _bottomBar = qe::LayerColor::create(kBottomBarColour, W, kBottomBarHeight);
    // The bar stands on top of the banner: with a banner of 50 it covers y 50 to 270.
    _bottomBar->setPosition(0, float(_bannerHeight));
    addChild(_bottomBar, 3);

    qe::Sprite* shadow = GorvanSprite::frame("titleBottomShadow.png");
    shadow->setAnchorPoint({0, 1});
    shadow->setPosition(0, kBottomBarHeight);
    if (shadow->getContentSize().width > 0) shadow->setScaleX(W / shadow->getContentSize().width);
    _bottomBar->addChild(shadow, 1);

    CollectionDB* db = CollectionDB::sharedDB();
    _statisticsButton = qe::MenuItemSprite::create(createBottomButtonImage("iconStats.png", false),
                                                   createBottomButtonImage("iconStats.png", true),
                                                   [this](qe::Ref*) { openStatistics(); });
    // The two sound buttons share one place and exactly one is visible, matching the stored audio
    // state. Each callback changes the state and then swaps them.
    _soundOnButton = qe::MenuItemSprite::create(createBottomButtonImage("iconSoundOn.png", false),
                                                createBottomButtonImage("iconSoundOn.png", true), [this](qe::Ref*) {
                                                    CollectionDB::sharedDB()->setAudioState(false);
                                                    _soundOnButton->setVisible(false);
                                                    _soundOffButton->setVisible(true);
                                                });
    _soundOffButton = qe::MenuItemSprite::create(createBottomButtonImage("iconSoundOff.png", false),
                                                 createBottomButtonImage("iconSoundOff.png", true), [this](qe::Ref*) {
                                                     CollectionDB* store = CollectionDB::sharedDB();
                                                     store->setAudioState(true);
                                                     _soundOnButton->setVisible(true);
                                                     _soundOffButton->setVisible(false);
                                                     // Played after the audio state has been switched on,
                                                     // so that it can be heard. Switching the sound off
                                                     // plays nothing.
                                                     store->playSE(kButtonSound);
                                                 });
    // The centres lie 1.5 button widths apart, which leaves half a width between the buttons. With
    // W 720 and a width of 200 they stand at 210 and 510, with a gap of 100.
    const float w = _statisticsButton->getContentSize().width;
    _statisticsButton->setPosition(W / 2 - 0.75f * w, kBottomBarHeight / 2);
    _soundOnButton->setPosition(W / 2 + 0.75f * w, kBottomBarHeight / 2);
    _soundOffButton->setPosition(W / 2 + 0.75f * w, kBottomBarHeight / 2);
    _soundOnButton->setVisible(db->getAudioState());
    _soundOffButton->setVisible(!db->getAudioState());
    _bottomButtonsMenu = qe::Menu::create(_statisticsButton, _soundOnButton, _soundOffButton);
    _bottomButtonsMenu->setPosition(0, 0);
    _bottomBar->addChild(_bottomButtonsMenu, 2);
}

void GorvanTitle::buildPrivacyButton() {
    const qe::Size vis = visibleSize();
    qe::Sprite* normal = GorvanSprite::frame("buttonPrivacy.png");
    const qe::Size size = normal->getContentSize();
    // The pressed picture shrinks about its centre, inside an image of the same size.
    qe::Node* selected = qe::Node::create();
    selected->setContentSize(size);
    qe::Sprite* smaller = GorvanSprite::frame("buttonPrivacy.png");
    smaller->setScale(0.9f);
    smaller->setPosition(size.width / 2, size.height / 2);
    selected->addChild(smaller);
    _privacyButton = qe::MenuItemSprite::create(normal, selected, [](qe::Ref*) {
        CollectionDB::sharedDB()->playSE(kButtonSound);
        VLInterface::showPrivacyInfo();
    });
    // Held by its top right corner, 10 in from the screen's right edge and 10 below the badge.
    _privacyButton->setAnchorPoint({1, 1});
    _privacyButton->setPosition(vis.width - 10, vis.height - _badge->getContentSize().height - 10);
    _privacyMenu = qe::Menu::create(_privacyButton);
    _privacyMenu->setPosition(0, 0);
    addChild(_privacyMenu, 3);
}

void GorvanTitle::buildMainMenu() {
    const qe::Size vis = visibleSize();
    const float W = vis.width, H = vis.height;
    // The list starts where the bottom bar ends and reaches up to the badge. On a screen 1280
    // high, with a banner of 50 and a badge of 200, it starts at 270 and is 810 high.
    // watchBanner() computes the same y and must stay in step with this.
    const int menuY = int(kBottomBarHeight + float(_bannerHeight));
    const qe::Size viewSize(W, float(int(H - _badge->getContentSize().height - float(menuY))));
    _mainMenu = CollectionScrollMenu::createSubmenu(qe::Vec2(0, float(menuY)), kMainMenuExtraHeight, 0, 0, viewSize);
    addChild(_mainMenu, 2);

    for (int which = 0; which < kMainItemCount; ++which) {
        const Catalog::MainEntry& entry = Catalog::kMainEntries[which];
        const int stars = mainItemStars(which);
        qe::Node* raised = createMainMenuItem(entry.preview, entry.title, stars, entry.maxStars, true, entry.style);
        qe::Node* pressed = createMainMenuItem(entry.preview, entry.title, stars, entry.maxStars, false, entry.style);
        // The callback captures the index by value, because the loop variable is gone by the time
        // of a click.
        _mainItems[which] = qe::MenuItemSprite::create(raised, pressed, [this, which](qe::Ref*) {
            onMainItemClicked(MainItem(which));
        });
        _mainItems[which]->setTag(which);
    }
    // Bottom of the list up: Hexagons, Make 10, Blocks, Block Slide, Triangles.
    const MainItem upwards[] = {kHexagons, kMakeTen, kBlocks, kBlockSlide, kTriangles};
    // The height of the Blocks item sets the step for all five, so the items are expected to be
    // equally high. With h 200 the first is placed at 105 and the next at 315, 525, 735 and 945.
    const float h = _mainItems[kBlocks]->getContentSize().height;
    float y = (h + kItemGap) / 2;
    for (MainItem which : upwards) {
        _mainItems[which]->setPosition(W / 2, y);
        y += kItemGap + h;
    }
    // Only the last add asks for an update, so the list is measured once, after every item has its
    // position.
    for (int which = 0; which < kMainItemCount; ++which)
        _mainMenu->addMenuItem(_mainItems[which], which == kMainItemCount - 1);
    // Must follow that update, which sets the content and view sizes that the offset limits depend
    // on.
    _mainMenu->setContentOffset(_mainMenu->minContainerOffset());
}

// Builds the items of all kinds into one menu, each of them hidden at first. Item and tag numbers
// are kind * 4 + type, so kind 1, type 2 is 6; refreshNumbers() divides by 4 to get the pair back.
void GorvanTitle::buildSubMenu() {
    const int total = starTotal();
    CollectionDB* db = CollectionDB::sharedDB();
    _subMenu = qe::Menu::create();
    _subMenu->setPosition(0, 0);
    for (int kind = 0; kind < Catalog::kKinds; ++kind) {
        for (int type = 0; type < Catalog::kTypes; ++type) {
            const Catalog::ArcadeMode& mode = Catalog::kArcadeModes[kind][type];
            const int best = db->ormoHighscore[kind * 4 + type];
            const int stars = db->getOrmoStarNum(kind, type);
            qe::Node* normal = createSubMenuItem(kind, type, mode.name, mode.pieces, best, stars,
                                                 Catalog::kModeMaxStars, false, mode.unlockStars);
            qe::Node* selected = createSubMenuItem(kind, type, mode.name, mode.pieces, best, stars,
                                                   Catalog::kModeMaxStars, false, mode.unlockStars);
            // Only a mode with an unlock threshold gets a locked picture; the others pass null, as
            // they need no stars.
            qe::Node* locked = mode.unlockStars > 0
                                   ? createSubMenuItem(kind, type, mode.name, mode.pieces, best, stars,
                                                       Catalog::kModeMaxStars, true, mode.unlockStars)
                                   : nullptr;
            qe::MenuItemSprite* item = qe::MenuItemSprite::create(
                normal, selected, locked, [this, kind, type](qe::Ref*) { enterGame(kind, type); });
            item->setTag(kind * 4 + type);
            // Even types are held by their right edge and odd ones by their left, so two items
            // given the same x stand side by side.
            item->setAnchorPoint({type % 2 == 0 ? 1.f : 0.f, 0.5f});
            // Uses the star total of this moment. applyUnlocks() repeats the test when the player
            // comes back from a game.
            item->setEnabled(Catalog::isUnlocked(kind, type, total));
            item->setVisible(false);
            _subItems[kind * 4 + type] = item;
            _subMenu->addChild(item);
        }
    }
    addChild(_subMenu, 1);
}

void GorvanTitle::needSubMenu() {
    if (!_subMenu) buildSubMenu();
}

// Builds the submenu on first use, so it can be called at any time. The kind must be below kKinds
// and the type below kTypes, since both go straight into the array index.
qe::MenuItemSprite* GorvanTitle::getSubItem(int kind, int type) {
    needSubMenu();
    return _subItems[kind * 4 + type];
}

// Both screens are made once, hidden, and reused for each game. Either may be null after a failed
// create, which is why the enter methods test them before changing any state.
void GorvanTitle::buildGameScreens() {
    _blocksScreen = GorvanScene::create(this);
    if (_blocksScreen) {
        // The screen places itself at the visible origin; inside the title it stands at ours.
        _blocksScreen->setPosition(0, 0);
        _blocksScreen->setVisible(false);
        addChild(_blocksScreen, kGameScreenZ);
    }
    _slideScreen = DragDragScene::create(this);
    if (_slideScreen) {
        _slideScreen->setPosition(0, 0);
        _slideScreen->setVisible(false);
        addChild(_slideScreen, kGameScreenZ);
    }
}

void GorvanTitle::startTimers() {
    // The banner height is polled once a second; a check that finds it unchanged costs one
    // comparison.
    schedule([this](float) { watchBanner(); }, 1.0f, kBannerWatchKey);
    CollectionDB* db = CollectionDB::sharedDB();
    db->loginToday();
    schedule(
        [](float) {
            CollectionDB* store = CollectionDB::sharedDB();
            store->addMinutePlayTime();
            store->loginToday();
        },
        60.0f, kMinuteKey);
    if (VLInterface::canShowAds()) VLInterface::showBanner();
    // The flag lives in the shared store and not in the title, so a title rebuilt after
    // purgeInstance() does not schedule the ad again while the flag is set.
    if (!db->titleEntered) {
        db->titleEntered = true;
        scheduleOnce([this](float) { showStartAdOnce(); }, 1.0f, kStartAdKey);
    }
}

// Counts starts in the user settings and leaves the first one without an ad: the first call reads
// 0, writes 1 and shows nothing, and the second reads 1 and shows it.
void GorvanTitle::showStartAdOnce() {
    qe::UserDefault& settings = qe::UserDefault::getInstance();
    const int boots = settings.getIntegerForKey(kBootCounterKey, 0);
    settings.setIntegerForKey(kBootCounterKey, boots + 1);
    if (boots > 0) VLInterface::showStartAd();
}

void GorvanTitle::watchBanner() {
    const int height = VLInterface::getBannerHeight();
    if (height == _bannerHeight) return;
    const int old = _bannerHeight;
    _bannerHeight = height;
    const float W = visibleSize().width;
    _bannerBackdrop->setContentSize(qe::Size(W, bannerBackdropHeight(height)));
    _bannerBackdrop->setVisible(height > 0);
    // A slide still running would move the bar away from the place set next. The bar goes straight
    // to its end position: on the banner when the main list is showing, otherwise its full 220
    // below the screen's lower edge.
    _bottomBar->stopAllActions();
    _bottomBar->setPositionY(_selection == -1 ? float(height) : -kBottomBarHeight);
    const float menuY = float(int(kBottomBarHeight + float(height)));
    // The stored and the current y are both set before the update: it restores the stored y and
    // adds the current one to the content height, so an old value in either would give a wrong
    // layout.
    _mainMenu->setStoredPosition(qe::Vec2(_mainMenu->getStoredPosition().x, menuY));
    _mainMenu->setPositionY(menuY);
    _mainMenu->updateViewAndPosition();
    // The list keeps its place on screen while its view grows or shrinks.
    const qe::Vec2 offset = _mainMenu->getContentOffset();
    // When the banner grows from 0 to 50 the list's origin rises by 50 and the offset falls by 50,
    // which cancel out on screen.
    _mainMenu->setContentOffset(qe::Vec2(offset.x, offset.y - float(height - old)));
}

// Only the items that open a submenu play the button sound here. The other two start a game at
// once, and leaveMainMenuFor() plays the start sound for them.
void GorvanTitle::onMainItemClicked(MainItem which) {
    CollectionDB* db = CollectionDB::sharedDB();
    switch (which) {
        case kBlocks:
        case kHexagons:
        case kTriangles:
            db->playSE(kButtonSound);
            enterSubmenu(int(which));
            break;
        case kBlockSlide: enterDragMode(); break;
        case kMakeTen: enterNumbersMode(); break;
    }
}

// A second click on the kind already open is ignored, so its fades don't start again. From here
// the back key leads to backFromSubmenu().
void GorvanTitle::enterSubmenu(int kind) {
    if (kind == _selection) return;
    fadeOutMainMenu();
    bottomBarOut();
    fadeInSubMenu(kind, 0.45f);
    _selection = kind;
    _depth = 1;
}

void GorvanTitle::enterGame(int kind, int type) {
    // Depth 2 means a game has already been entered, so a second click during the fade is ignored.
    if (_depth == 2 || !_blocksScreen) return;
    // The tile size is shared by every tile, and Make 10 sets 128 for the same screen, so each
    // mode must set its own size before it loads its map.
    GorvanTile::setTileWidth(kBlocksCell);
    GorvanTile::setTileHeight(kBlocksCell);
    CollectionDB::sharedDB()->playSE(kStartSound);
    _depth = 2;
    // _selection keeps the kind, so returnToTitle() can bring this same submenu back.
    fadeOutSubMenu2(_selection, 0);
    fadeOutTopMenu();
    _blocksScreen->setVisible(true);
    _blocksScreen->loadMapMode(Catalog::kindLetter(kind), type);
}

// The shared way out for the two modes without a submenu. Depth becomes 1 and not 2, which makes
// returnToTitle() go all the way back to the main list. _starting stays 1 until then and blocks
// another start.
void GorvanTitle::leaveMainMenuFor(int selection, const qe::Color3B& background) {
    changeBGColorTo(background, 1.0f, false);
    _selection = selection;
    _starting = 1;
    CollectionDB::sharedDB()->playSE(kStartSound);
    _depth = 1;
    fadeOutMainMenu();
    bottomBarOut();
    fadeOutTopMenu();
}

void GorvanTitle::enterDragMode() {
    if (_depth == 1 || _starting || !_slideScreen) return;
    leaveMainMenuFor(kBlockSlide, kSlideBackground);
    _slideScreen->setVisible(true);
    _slideScreen->loadMap(true);
}

void GorvanTitle::enterNumbersMode() {
    // Checked before anything changes, so a refused click leaves the tile size and the menus as
    // they were.
    if (_depth == 1 || _starting || !_blocksScreen) return;
    GorvanTile::setTileWidth(kNumbersCell);
    GorvanTile::setTileHeight(kNumbersCell);
    leaveMainMenuFor(kMakeTen, kNumbersBackground);
    _blocksScreen->setVisible(true);
    _blocksScreen->loadNumbersMapMode();
}

void GorvanTitle::backFromSubmenu() {
    CollectionDB::sharedDB()->playSE(kBackSound);
    // Needs _selection to know which items to fade, so it comes before the reset to -1.
    fadeOutSubMenu(_selection, 0);
    bottomBarIn();
    fadeInMainMenu(0.6f);
    _selection = -1;
    _depth = 0;
}

// Routes the back key by depth and selection. A running game gets the key itself: selection 3 goes
// to the slide screen, and 4 or a game from a submenu to the blocks screen. An open submenu
// closes, and on the main list the application ends. Other combinations are ignored.
void GorvanTitle::deviceBackPressed() {
    if (_depth == 2 && _selection >= 0 && _selection <= 2) {
        if (_blocksScreen) _blocksScreen->deviceBackPressed();
    } else if (_depth == 1 && _selection == 4) {
        if (_blocksScreen) _blocksScreen->deviceBackPressed();
    } else if (_depth == 1 && _selection == 3) {
        if (_slideScreen) _slideScreen->deviceBackPressed();
    } else if (_depth == 1 && _selection >= 0 && _selection <= 2) {
        backFromSubmenu();
    } else if (_depth == 0 && _selection == -1) {
        qe::Director::getInstance()->end();
    }
}

void GorvanTitle::applyUnlocks() {
    if (!_subMenu) return;  // made with the unlocks of its time
    const int total = starTotal();
    for (int kind = 0; kind < Catalog::kKinds; ++kind)
        for (int type = 0; type < Catalog::kTypes; ++type)
            _subItems[kind * 4 + type]->setEnabled(Catalog::isUnlocked(kind, type, total));
}

// Writes the current scores and stars into labels that already exist. Disabled items are skipped,
// so applyUnlocks() has to run first for a newly unlocked mode to get its numbers. Until the
// submenu is built, only the main items and the total are updated.
void GorvanTitle::refreshNumbers() {
    CollectionDB* db = CollectionDB::sharedDB();
    for (int index = 0; _subMenu && index < kSubItemCount; ++index) {
        qe::MenuItemSprite* item = _subItems[index];
        if (!item->isEnabled()) continue;
        const int kind = index / 4, type = index % 4;
        // The raised and pressed pictures carry labels of their own, so both are written;
        // otherwise the old numbers would show up while the button is pressed.
        for (qe::Node* image : {item->getNormalImage(), item->getSelectedImage()}) {
            setLabelText(image, kBestTag, std::to_string(db->ormoHighscore[index]));
            setLabelText(image, kStarsTag, starsText(db->getOrmoStarNum(kind, type), Catalog::kModeMaxStars));
        }
    }
    for (int which = 0; which < kMainItemCount; ++which) {
        const std::string stars = std::to_string(mainItemStars(which));
        // On main items the label sits one level deeper: a node tagged kStarsTag holds a label
        // with the same tag.
        for (qe::Node* image : {_mainItems[which]->getNormalImage(), _mainItems[which]->getSelectedImage()})
            setLabelText(image ? image->getChildByTag(kStarsTag) : nullptr, kStarsTag, stars);
    }
    if (_starTotalLabel) _starTotalLabel->setString(std::to_string(starTotal()));
}

// Has two endings. From depth 2 the submenu comes back, depth falls to 1 and _selection stays;
// from a mode started on the main list, the list, the bottom bar and the title colour come back
// and the state returns to -1 and 0.
void GorvanTitle::returnToTitle() {
    _starting = 0;
    if (_levelLabel) _levelLabel->setString(std::to_string(CollectionDB::sharedDB()->getPlayerLevel() + 1));
    applyUnlocks();
    refreshNumbers();
    // Ends a slide that may still be running, so that it doesn't compete with the move below. The
    // bar's parts are placed in screen coordinates, which makes (0, 0) its resting position.
    _topBar->stopAllActions();
    _topBar->setVisible(true);
    _topBar->runAction(qe::EaseExponentialIn::create(qe::MoveTo::create(0.6f, qe::Vec2(0, 0))));
    if (_depth == 2) {
        fadeInSubMenu2(_selection, 0.6f);
        _depth = 1;
        return;
    }
    fadeInMainMenu(0.6f);
    bottomBarIn();
    _selection = -1;
    _depth = 0;
    _starting = 0;
    changeBGColorTo(kTitleBackground, 0.6f, true);
}

// Opens only from the main list. The three menus under the panel are switched off so that they
// take no clicks while it is open.
void GorvanTitle::openStatistics() {
    if (_selection != -1) return;
    CollectionDB::sharedDB()->playSE(kButtonSound);
    _privacyMenu->setEnabled(false);
    _mainMenu->setEnabled(false);
    _bottomButtonsMenu->setEnabled(false);
    fadeOutMainMenu2();
    _statisticsPanel = createStatisticsMenu();
    if (_statisticsPanel) addChild(_statisticsPanel, kStatisticsZ);
}

// The title outlives the scenes it stands in, so its listeners are made anew on each entry and
// removed in onExit().
void GorvanTitle::onEnter() {
    qe::Layer::onEnter();
    qe::EventDispatcher* dispatcher = qe::Director::getInstance()->getEventDispatcher();
    _keyboardListener = qe::EventListenerKeyboard::createForBackKey([this] { deviceBackPressed(); });
    dispatcher->addEventListenerWithSceneGraphPriority(_keyboardListener, this);
    // Back from the background the banner may have come or gone meanwhile.
    _reenterListener = qe::EventListenerCustom::create(kReenterEvent, [this](qe::EventCustom*) { watchBanner(); });
    dispatcher->addEventListenerWithSceneGraphPriority(_reenterListener, this);
}

void GorvanTitle::onExit() {
    qe::EventDispatcher* dispatcher = qe::Director::getInstance()->getEventDispatcher();
    if (_keyboardListener) dispatcher->removeEventListener(_keyboardListener);
    if (_reenterListener) dispatcher->removeEventListener(_reenterListener);
    // Cleared so that a later exit can't try to remove listeners that are already gone.
    _keyboardListener = nullptr;
    _reenterListener = nullptr;
    qe::Layer::onExit();
}
