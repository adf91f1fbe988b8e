#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/PlistValue.h"
#include "slide/DragDragHint.h"
#include "slide/DragDragMapData.h"
#include "slide/DragDragTutorial.h"

namespace qe {
class Event;
class EventListenerTouchOneByOne;
class Touch;
class LayerColor;
class Sprite;
class SpriteBatchNode;
}  // namespace qe

class DragDragScene;
class DragDragTileData;

// Runs a Block Slide game on a DragDragMapData: rows rise from below with the next one shown
// in a preview strip, one block at a time slides sideways in its row, and the physics is
// played pass by pass with falls, clears, points times the combo, and a hint after 15 idle
// seconds. Blocks live in the block layer at (column * 96, row * 96), row 0 at the bottom.
// Timers: "HINTLOOP", "RESET_MAP", "DDCLRSFX" and the settle steps under "DD_…".
class DragDragMap : public qe::Node, private DragDragTutorial::Host, private DragDragHint::Host {
public:
    static constexpr int kRows = DragDragMapData::kRows;
    static constexpr int kColumns = DragDragMapData::kColumns;
    static constexpr float kCell = 96;
    static constexpr int kFallActionTag = 22;
    static constexpr int kHandTag = DragDragHint::kHandTag;
    static constexpr int kPopupZ = 5000;
    static constexpr const char* kHintKey = "HINTLOOP";
    static constexpr const char* kResetKey = "RESET_MAP";
    static constexpr const char* kClearSoundKey = "DDCLRSFX";
    static constexpr const char* kAddLineKey = "DD_ADDLINE";
    static constexpr const char* kPhysicsKey = "DD_PHYSICS";

    static DragDragMap* create(DragDragScene* scene);
    DragDragMap();
    ~DragDragMap() override;
    using qe::Node::init;
    bool init(DragDragScene* scene);
    const char* getTypeName() const override { return "DragDragMap"; }
    void onEnter() override;
    void onExit() override;

    // Game flow
    void startGame(bool run);
    // False (and nothing changes) while the board is busy.
    bool resetMap();
    void prepareNextLine();
    void addLine(DragDragTileData** row);
    void afterAddLine(float);
    float applyStep();
    void runPhysics(float);
    void runPhysicsWithRowUpdate(float);
    void addToScore(int points);
    void moveAllStonesUp(int rows);

    // Hints and looks
    void setHint(int column, int row, int target, bool withHand) { _hint.show(column, row, target, withHand); }
    void runDestroyAnimation(DragDragTileData* block, float delay, bool shake);
    void spawnDestroyEffect(float x, float y, int width);
    void playClearSound(float delay);

    // Dragging; points are world points
    bool touchStarted(const qe::Vec2& point);
    void touchDragged(const qe::Vec2& point);
    void touchEnded();
    void setDragTargetPos(int column, int row);
    void removeListener();
    // The touch listener's phases; each does something only while enabled.
    bool onTouchBegan(qe::Touch* touch, qe::Event*);
    void onTouchMoved(qe::Touch* touch, qe::Event*);
    void onTouchEnded(qe::Touch*, qe::Event*);
    void onTouchCancelled(qe::Touch*, qe::Event*);

    // The tutorial (see DragDragTutorial).
    static int tutorialState() { return DragDragTutorial::storedState(); }
    void prepareMap() { _tutorial.prepare(); }
    void createTutorial() { _tutorial.build(); }
    void stepTutorial() { _tutorial.advance(); }

    // Builds a block and puts it into the board at (column, row); the board owns it.
    DragDragTileData* placeBlock(int width, int type, int column, int row);
    // Every block leaves with its destruction without shake, a row later 0.02 s later.
    void removeAllBlocks();

    // Switches set by the scene. Disabling also lets go of a held block.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setSoundsOn(bool on) { _soundsOn = on; }
    bool areSoundsOn() const { return _soundsOn; }

    // Read by tests and the automation driver
    DragDragMapData& getData() { return _board; }
    DragDragTileData* const* getNextRow() const { return _nextRow; }
    bool isBusy() const { return _busy; }
    bool isStartPhase() const { return _startPhase; }
    int getHighestRow() const { return _highestRow; }
    int getIdleSeconds() const { return _hint.idleSeconds(); }
    int getCombo() const { return _combo; }
    int getPendingPoints() const { return _pendingPoints; }
    const DragDragMapData::Move& getHintMove() const { return _hint.move(); }
    bool isHintShown() const { return _hint.isShown(); }
    int getTutorialPart() const { return _tutorial.part(); }
    int getTutorialStep() const { return _tutorial.step(); }
    DragDragTileData* getDraggedBlock() const { return _dragged; }
    int getDragTargetColumn() const { return _targetColumn; }
    qe::Vec2 getClearCentre() const { return _clearCentre; }
    qe::SpriteBatchNode* getBlockLayer() const { return _blockLayer; }
    qe::SpriteBatchNode* getPreviewStrip() const { return _previewStrip; }
    qe::LayerColor* getHighlight() const { return _highlight; }
    qe::Sprite* getGhost() const { return _hint.ghost(); }
    qe::Sprite* getArrow() const { return _hint.arrow(); }
    qe::Sprite* getHand() const { return _hint.hand(); }
    // The world point at the centre of a cell of the board.
    qe::Vec2 cellCentreInWorld(int column, int row) const;

private:
    static qe::Vec2 cellPosition(int column, int row) { return {float(column) * kCell, float(row) * kCell}; }
    void deleteNextRow();
    void rebuildPreview();
    // Blocks that a recording pass marked as moved glide to their new rows after `delay`;
    // the longest glide in seconds.
    float animateMoved(float delay);
    // Physics passes until the board is still, then `settled`.
    void playPhysics(void (DragDragMap::*settled)());
    void settledAfterRise();
    void settledAfterMove();
    void commitPoints();
    bool rowHasBlock(int row) const;
    int highestOccupiedRow() const;
    void dropDraggedBlock();
    void hideHint() { _hint.hide(); }
    void showRisingLabel(qe::Node* label, float delay);
    qe::Vec2 toScene(const qe::Vec2& blockLayerPoint) const;
    float randomCentreX(float left, float right) const;
    // What the tutorial asks of the board.
    void clearForTutorial() override;
    void placeTutorialBlock(int width, int type, int column, int row) override { placeBlock(width, type, column, row); }
    void demandMove(int column, int row, int target) override;
    void tutorialFinished() override;
    // What the hint asks of the board.
    qe::SpriteBatchNode* hintLayer() const override { return _blockLayer; }
    const DragDragMapData& hintBoard() const override { return _board; }
    bool hintWanted() const override { return _enabled && !_tutorial.isRunning(); }
    DragDragMapData::Move bestMove() override { return _board.simulateBestResult(); }
    bool isHoldingBlock() const override { return _dragged != nullptr; }

    DragDragScene* _scene = nullptr;
    DragDragMapData _board;
    DragDragTileData* _nextRow[kColumns] = {};
    bool _enabled = false;
    bool _soundsOn = false;
    bool _busy = false;
    bool _startPhase = true;
    int _highestRow = 0;
    int _combo = 0;
    int _pendingPoints = 0;
    DragDragHint _hint{*this};
    DragDragTutorial _tutorial{*this};
    DragDragTileData* _dragged = nullptr;
    int _originColumn = 0;
    int _originRow = 0;
    int _targetColumn = 0;
    int _targetRow = 0;
    qe::Vec2 _clearCentre;

    qe::Sprite* _previewLabel = nullptr;
    qe::Sprite* _frame = nullptr;
    qe::Node* _container = nullptr;
    qe::LayerColor* _highlight = nullptr;
    qe::SpriteBatchNode* _blockLayer = nullptr;
    qe::SpriteBatchNode* _previewStrip = nullptr;
    qe::PlistValue _particles;
    qe::EventListenerTouchOneByOne* _listener = nullptr;
};
