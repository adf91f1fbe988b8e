#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Scene.h"
#include "ui/GameNavigator.h"

namespace qe {
class EventListenerCustom;
class EventListenerKeyboard;
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace qe

class CollectionScrollMenu;
class DragDragScene;
class GorvanScene;

// The home screen of the collection and the one layer that lives for the whole run: main menu
// of the five games, the sub-menus of the three Blocks board kinds, the statistics panel, a
// top bar with rank and star total and a bottom bar with the statistics and sound buttons. The
// two game screens are hidden children above the menus; a game starts by showing one of them.
// Positions are points of the visible area with the layer at the visible origin. Selection is
// -1 on the main menu, the board kind 0-2 of a Blocks sub-menu or game, 3 Block Slide, 4 Make
// 10; depth is 0 main menu, 1 a sub-menu (or Block Slide / Make 10), 2 a Blocks game.
class GorvanTitle : public qe::Layer, public GameNavigator {
public:
    static constexpr int kMainItemCount = 5;
    static constexpr int kSubItemCount = 12;
    static constexpr int kColorLayerTag = 8281;
    static constexpr int kStarsTag = 7381;
    static constexpr int kBestTag = 7382;
    static constexpr int kGameScreenZ = 12;
    static constexpr int kStatisticsZ = 100;
    // Main cards in the order they are added to the list.
    enum MainItem { kBlocks, kHexagons, kTriangles, kBlockSlide, kMakeTen };

    static GorvanTitle* getInstance();
    // Lets the next getInstance() build a new title. For tests.
    static void purgeInstance();
    static qe::Scene* createScene();
    static GorvanTitle* create();
    bool init() override;
    const char* getTypeName() const override { return "GorvanTitle"; }
    ~GorvanTitle() override;

    void enterSubmenu(int kind);
    void enterGame(int kind, int type);
    void enterNumbersMode();
    void enterDragMode();
    void returnToTitle() override;
    void deviceBackPressed();
    void changeBGColorTo(const qe::Color3B& colour, float duration, bool stripesVisible);

    void fadeInMainMenu(float delay);
    void fadeOutMainMenu();
    void fadeOutMainMenu2();
    void fadeInSubMenu(int kind, float delay);
    void fadeOutSubMenu(int kind, float delay);
    void fadeInSubMenu2(int kind, float delay);
    void fadeOutSubMenu2(int kind, float delay);
    void fadeOutTopMenu();

    qe::Node* createMainMenuItem(const std::string& previewPicture, const std::string& title, int stars,
                                 int maxStars, bool raised, int style);
    qe::Node* createSubMenuItem(int kind, int type, const std::string& name, const std::string& pieces, int best,
                                int stars, int maxStars, bool locked, int unlockStars);
    qe::Node* createStatisticsMenu();
    qe::Node* createDottedLine(int rowWidth, qe::Node* caption, qe::Node* value);

    void onEnter() override;
    void onExit() override;

    // Read by tests and the automation driver
    int getSelection() const { return _selection; }
    int getDepth() const { return _depth; }
    bool isStarting() const { return _starting != 0; }
    int getBannerHeight() const { return _bannerHeight; }
    const qe::Color3B& getBackgroundColor() const { return _backgroundColor; }
    GorvanScene* getBlocksScreen() const { return _blocksScreen; }
    DragDragScene* getSlideScreen() const { return _slideScreen; }
    qe::MenuItemSprite* getMainItem(MainItem which) const { return _mainItems[which]; }
    // Made when first asked for (the sub-menus are not on the first screen).
    qe::MenuItemSprite* getSubItem(int kind, int type);
    qe::MenuItemSprite* getBackButton() const { return _backButton; }
    qe::MenuItemSprite* getStatisticsButton() const { return _statisticsButton; }
    qe::MenuItemSprite* getSoundOnButton() const { return _soundOnButton; }
    qe::MenuItemSprite* getSoundOffButton() const { return _soundOffButton; }
    qe::MenuItemSprite* getPrivacyButton() const { return _privacyButton; }
    qe::Menu* getBottomButtonsMenu() const { return _bottomButtonsMenu; }
    qe::Menu* getPrivacyMenu() const { return _privacyMenu; }
    CollectionScrollMenu* getMainMenu() const { return _mainMenu; }
    qe::Node* getTopBar() const { return _topBar; }
    qe::Node* getBottomBar() const { return _bottomBar; }
    qe::Node* getBannerBackdrop() const { return _bannerBackdrop; }
    qe::Node* getStatisticsPanel() const { return _statisticsPanel; }
    qe::Label* getLevelLabel() const { return _levelLabel; }
    qe::Label* getStarTotalLabel() const { return _starTotalLabel; }

    // The sum of all fourteen star counts.
    static int starTotal();

private:
    void buildBackground();
    void buildTopBar();
    void buildBackButton();
    void buildBottomBar();
    void buildPrivacyButton();
    void buildMainMenu();
    void buildSubMenu();
    // The sub-menus are made when first needed: a player who has not opened one has no use
    // for them, and they are most of the title's text.
    void needSubMenu();
    void buildGameScreens();
    void startTimers();
    void onMainItemClicked(MainItem which);
    void openStatistics();
    void closeStatistics();
    void backFromSubmenu();
    void bottomBarOut();
    void bottomBarIn();
    // The title giving way to a game started from the main menu, under its backdrop colour.
    void leaveMainMenuFor(int selection, const qe::Color3B& background);
    void applyUnlocks();
    void refreshNumbers();
    void watchBanner();
    void showStartAdOnce();
    qe::Node* createBackButtonImage(bool shadow);
    qe::Node* createBottomButtonImage(const std::string& icon, bool pressed);
    float subMenuRowY(int type) const;

    qe::Color3B _backgroundColor{193, 131, 92};
    qe::MenuItemSprite* _soundOnButton = nullptr;
    qe::MenuItemSprite* _soundOffButton = nullptr;
    qe::LayerColor* _bottomBar = nullptr;
    qe::MenuItemSprite* _privacyButton = nullptr;
    qe::MenuItemSprite* _mainItems[kMainItemCount] = {};
    qe::MenuItemSprite* _backButton = nullptr;
    qe::Node* _stripes = nullptr;
    qe::EventListenerCustom* _reenterListener = nullptr;
    qe::Node* _topBar = nullptr;
    qe::Sprite* _badge = nullptr;
    qe::EventListenerKeyboard* _keyboardListener = nullptr;
    int _selection = -1;
    int _depth = 0;
    int _starting = 0;
    qe::Label* _levelLabel = nullptr;
    qe::Label* _starTotalLabel = nullptr;
    GorvanScene* _blocksScreen = nullptr;
    DragDragScene* _slideScreen = nullptr;
    qe::Node* _statisticsPanel = nullptr;
    qe::Menu* _bottomButtonsMenu = nullptr;
    qe::Menu* _privacyMenu = nullptr;
    qe::MenuItemSprite* _subItems[kSubItemCount] = {};
    qe::MenuItemSprite* _statisticsButton = nullptr;
    int _bannerHeight = 0;
    qe::LayerColor* _bannerBackdrop = nullptr;
    CollectionScrollMenu* _mainMenu = nullptr;
    qe::Menu* _subMenu = nullptr;
    qe::Sprite* _topBarLeft = nullptr;
};
