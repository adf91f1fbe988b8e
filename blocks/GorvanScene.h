#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blocks/BlocksGameEnd.h"
#include "blocks/BlocksTutorial.h"
#include "blocks/GorvanMapCatalog.h"
#include "blocks/MakeTenChain.h"
#include "data/GorvanMapData.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Scene.h"

namespace qe {
class Label;
class Menu;
class MenuItem;
class Sprite;
}  // namespace qe

class DragAndDropNode;
class GameNavigator;
class GorvanKeyPlay;
class GorvanMap;
struct GorvanNumberGrid;
class GorvanTileSeq;

// The screen one game of Blocks or Make 10 is played on: the board between a top bar (best
// score, score, menu and repeat buttons) and three slots that offer pieces. The same layer
// serves game after game, so every load resets what the last game left. Board cells are
// (column, row) from the lower left; positions are scene points with the layer at the visible
// origin. Delayed steps run under "INIT_TILES", "SC_BANU", "CGO_BOX", "goodjob" and "M10_CLEARANIM".
class GorvanScene : public qe::Layer, private MakeTenChain::Host, private BlocksGameEnd::Host,
                    private BlocksTutorial::Host {
public:
    static constexpr int kSlotCount = 3;
    static constexpr int kRatingBoxTag = BlocksGameEnd::kRatingBoxTag;
    static constexpr int kLevelEndTag = BlocksGameEnd::kLevelEndTag;
    static constexpr int kGreyTag = 1234;
    static constexpr int kHintTag = BlocksTutorial::kHintTag;
    static constexpr int kExplanationTag = 29301;
    static constexpr int kComboExplanationTag = 29302;
    static constexpr int kSumCount = MakeTenChain::kSumCount;
    // The Make 10 preview cache's column when nothing is previewed.
    static constexpr int kNoPreviewColumn = MakeTenChain::kNoPreviewColumn;

    static GorvanScene* create();
    // A screen that leaves through the navigator (the title that shows it).
    static GorvanScene* create(GameNavigator* navigator);
    // A scene holding a new layer that plays the mode at once: the desktop driver's entry
    // for `--mode KT` (kind letter and mode type). The back key of that scene is the
    // scene's own back handling.
    static qe::Scene* createSceneForMode(char kind, int type);
    // Where leaving a game goes when the screen is not the title's (tests, a scene of its own).
    // Without one, leaving only slides the game away.
    static void setLeaveHandler(std::function<void()> handler);

    GorvanScene();
    ~GorvanScene() override;
    bool init() override;
    const char* getTypeName() const override { return "GorvanScene"; }

    // Game flow
    void loadMapMode(char kind, int type);
    void resetMap();
    void addTileSequences();
    void addSeq(int type, int rotation, int slot);
    void addSeq(int type, int rotation, int slot, int colour);
    void addSeqQuad(int type, int rotation, int slot, int colour);
    void addSeqQuad(int type, int rotation, int slot, int colour, int numbersFlag);
    void addSeqHex(int type, int rotation, int slot, int colour);
    void addSeqTri(int type, int rotation, int slot, int colour);
    bool isSeqAllowedAt(GorvanTileSeq* piece, int column, int row);
    void onSequencePlaced(int placedCells);
    void addToScore(int points);
    void checkMapForSteps(bool refill);
    void gameOver();
    int getTutorialIdx();
    // Games are never kept: these do nothing and resuming always starts anew.
    void saveMap() {}
    void clearSave() {}
    bool loadMapFromSave(bool, char, int) { return false; }

    // Make 10
    void loadNumbersMapMode();
    void setNumbersMode(bool on);
    void updateNumbersDisplay(bool settle);
    void updateNumbersDisplayWithPreview(int column, int row, GorvanTileSeq* piece);
    void setNumbersDisplayColumn(int index, int sum, bool preview, bool covered);
    void setNumbersDisplayRow(int index, int sum, bool preview, bool covered);

    // Tutorials
    void makeTutorial(int step);
    void stepTutorial();
    void doNumbersTutorialSumup(int placed, int column, int row);

    // End of game
    static bool canShowRatingBox();
    void showRatingMenu(std::function<void()> callback);
    // The box, not yet added; the caller adds it at z-order 9998 with tag 44739.
    qe::Node* showLevelEnd(int score);

    // Chrome
    void setColorSheme(int scheme);
    void recalcMenuPositionsBanner();
    void deviceBackPressed();
    void returnToTitle();
    void showGoodJobMessage();

    // Read by tests and the automation driver
    GorvanMap* getBoard() const { return _board; }
    GorvanKeyPlay* getKeyPlay() const { return _keyPlay.get(); }
    GorvanTileSeq* getSlotPiece(int slot) const;
    qe::Sprite* getSlotSprite(int slot) const;
    int getScore() const { return _score; }
    bool isGameOver() const { return _gameOver; }
    bool isGameLoaded() const { return _gameLoaded; }
    int getTutorialIndex() const { return _tutorialIdx; }
    int getModeType() const { return _modeType; }
    int getKindIndex() const { return _kindIndex; }
    int getColorScheme() const { return _colorScheme; }
    char getBlacklistLetter() const { return _blacklistLetter; }
    int getNextSingleTriangle() const { return _nextSingleTriangle; }
    qe::Node* getLevelEndBox() const { return _end->levelEndBox(); }
    qe::Label* getScoreLabel() const { return _scoreLabel; }
    qe::Label* getHighscoreLabel() const { return _highscoreValue; }
    qe::MenuItem* getRepeatButton() const { return _repeatItem; }
    qe::Menu* getTopMenu() const { return _topMenu; }
    qe::Sprite* getHand() const { return _tutorial->hand(); }
    qe::Node* getTopBar() const { return _topBar; }
    qe::Node* getBottomNode() const { return _bottomNode; }
    bool hasStoredCallback() const { return _end->hasStoredCallback(); }
    bool isNumbersMode() const { return _numbersMode; }
    qe::Label* getColumnSumLabel(int index) const { return _makeTen->columnSumLabel(index); }
    qe::Label* getRowSumLabel(int index) const { return _makeTen->rowSumLabel(index); }
    qe::Node* getColumnSumNode() const { return _makeTen->columnSumNode(); }
    qe::Node* getRowSumNode() const { return _makeTen->rowSumNode(); }
    int getTutorialSubState() const { return _tutorialSubState; }
    int getChainLines() const { return _makeTen->chainLines(); }
    // The board cell a piece would be dropped on now (the drop rule, triangular shift included).
    BoardCell targetCellFor(GorvanTileSeq* piece) const;
    // Where a drop must let go so that the piece lands with its cell (0, 0) on (column, row).
    qe::Vec2 dropPointFor(GorvanTileSeq* piece, int column, int row) const;
    // The world point at the centre of a board cell.
    qe::Vec2 cellCentreInWorld(int column, int row) const;

private:
    // Timer keys shared by the scene's parts: the first offer, and a Make 10 clear's cells.
    static constexpr const char* kInitTilesKey = "INIT_TILES";
    static constexpr const char* kClearAnimKey = "M10_CLEARANIM";

    static std::function<void()>& leaveHandler();
    GameNavigator* _navigator = nullptr;
    void removeHintCells();
    void onPickUp(DragAndDropNode* node);
    void onDrop(DragAndDropNode* node);
    void onMove(DragAndDropNode* node);
    void placePiece(GorvanTileSeq* piece, int slot);
    void offerPiece(char kind, int numbersFlag, int type, int rotation, int slot, int colour);
    void removePieces();
    int slotOf(const GorvanTileSeq* piece) const;
    BoardCell nearestCell(GorvanTileSeq* piece, qe::Vec2* boardPoint) const;
    // Returns the stagger the last cell waited for.
    float clearMarkedCells(int lines);
    void showPoints(int points, int lines, const qe::Vec2& anchor);
    void praiseClear(int lines);
    void rescaleBoard();
    // Lower-left corner and centre of a board cell in board space.
    qe::Vec2 cellPosition(int column, int row) const;
    qe::Vec2 cellCentre(int column, int row) const;
    void layOut(int bannerHeight);
    void slideBarsIn();
    void slideBarsOut();
    void showEndOfGame();
    void dismissRatingBox(bool rate);
    void closeLevelEnd(bool playAgain, float seconds);
    // What the end of a game asks of the screen.
    qe::Node* endLayer() override { return this; }
    GorvanMap* endBoard() const override { return _board; }
    bool endNumbersMode() const override { return _numbersMode; }
    int endScore() const override { return _score; }
    int endBlocksHighscore() const override { return storedHighscore(); }
    int endKindIndex() const override { return _kindIndex; }
    int endModeType() const override { return _modeType; }
    void endClosed(bool playAgain) override;
    void finishTutorial();
    void makeNumbersTutorial(int step);
    void finishNumbersTutorial();
    // Plays out at once a chain still running when the player leaves.
    void finishChainAway();
    // Takes off the board the cells still shrinking away after a clear.
    void removeClearingTiles();
    // Whether the pieces on offer end the game (none fits, or in Make 10 every line is above ten).
    bool offerEndsGame();
    // The record of a game's end, seen or not: game over, and outside a tutorial the games
    // played and the report of the score.
    void recordGameEnd();
    void setPiecesDraggable(bool draggable);
    GorvanNumberGrid numberGrid() const;
    // What the Make 10 chain asks of the screen.
    GorvanMap* chainBoard() const override { return _board; }
    int chainColumns() const override { return _mapData.columns; }
    int chainRows() const override { return _mapData.rows; }
    bool chainInTutorial() const override { return _tutorialIdx != 0; }
    void setChainPlayEnabled(bool enabled) override;
    void showChainPoints(int points, int lines, const qe::Vec2& boardPoint) override;
    float clearChainCells(int lines) override { return clearMarkedCells(lines); }
    void praiseChain(int lines) override { praiseClear(lines); }
    void addChainScore(int points) override { addToScore(points); }
    void chainDone() override { checkMapForSteps(true); }
    void scheduleChainPass(std::function<void()> pass, float delay) override;
    bool isChainPassScheduled() const override;
    void cancelChainPass() override;
    void continueChain(int placed) override;
    void endIfStuck() override;
    // Darkens the screen around the board cells from `from` to `to` and explains them; a tap
    // anywhere runs `onTap` and takes the box away.
    void showExplanation(const std::string& text, int tag, const BoardCell& from, const BoardCell& to,
                         std::function<void()> onTap);
    void removeExplanations();
    // What every load and restart resets: score, game over, the top-bar menu and the record
    // of how far the last game's end has been credited.
    void beginGame();
    // A loaded board opens its game: score and best shown, the game begun, and after a
    // moment the first offer or the tutorial's next step. False while the tutorial runs.
    bool openLoadedGame();
    void creditFinishedGame(int score);
    // A finished game left before or under its boxes: credited, and its boxes dropped.
    void settleLeftGame();
    // What the Blocks tutorial asks of the screen.
    qe::Node* tutorialLayer() override { return this; }
    GorvanMap* tutorialBoard() const override { return _board; }
    char tutorialKind() const override { return kindChar(); }
    int tutorialKindIndex() const override { return _kindIndex; }
    int tutorialModeType() const override { return _modeType; }
    bool tutorialNumbersMode() const override { return _numbersMode; }
    int tutorialIndex() const override { return _tutorialIdx; }
    qe::Vec2 tutorialHandHome() const override;
    qe::Vec2 tutorialCellCentre(int column, int row) const override { return cellCentre(column, row); }
    void showTutorialRepeat(bool shown) override;
    void offerTutorialPiece(int type, int rotation, int colour) override;
    void makeNumbersTutorialStep(int step) override { makeNumbersTutorial(step); }
    void tutorialFinished() override;
    void setScoreText(int score);
    void setHighscoreText(int score);
    int storedHighscore() const;
    char kindChar() const;

    GorvanMap* _board = nullptr;
    std::unique_ptr<GorvanKeyPlay> _keyPlay;
    GorvanMapData _mapData;
    qe::Sprite* _highscoreCaption = nullptr;
    qe::Label* _highscoreText = nullptr;
    qe::Sprite* _menuFace[2] = {};
    qe::Sprite* _menuIcon[2] = {};
    qe::Sprite* _repeatFace[2] = {};
    qe::Sprite* _repeatIcon[2] = {};
    int _colorScheme = 0;
    float _boardCentreY = 0;
    int _nextSingleTriangle = 0;
    qe::Size _boardArea;
    qe::Node* _topBar = nullptr;
    qe::Node* _bottomNode = nullptr;
    int _tutorialIdx = 0;
    qe::Sprite* _slots[kSlotCount] = {};
    GorvanTileSeq* _pieces[kSlotCount] = {};
    int _score = 0;
    qe::MenuItem* _repeatItem = nullptr;
    qe::Menu* _topMenu = nullptr;
    char _blacklistLetter = 0;
    qe::Label* _scoreLabel = nullptr;
    qe::Label* _scoreShadow = nullptr;
    qe::Label* _highscoreValue = nullptr;
    qe::Sprite* _scoreCaption = nullptr;
    int _kindIndex = 0;
    int _modeType = 0;
    bool _gameOver = false;
    qe::Sprite* _bgBottom = nullptr;
    qe::Sprite* _topBarLeft = nullptr;
    qe::Sprite* _topBarRight = nullptr;
    int _bannerHeight = 0;
    bool _gameLoaded = false;
    bool _numbersMode = false;
    std::unique_ptr<MakeTenChain> _makeTen;
    std::unique_ptr<BlocksGameEnd> _end;
    std::unique_ptr<BlocksTutorial> _tutorial;
    int _tutorialSubState = 0;
    // Bumped by every load, restart and leave; delayed steps of an older game check it.
    int _playSerial = 0;
};
