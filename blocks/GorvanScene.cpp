/*
 * Runs the screen of a block placing game: it builds the board, offers pieces in slots, follows
 * the dragged piece, scores each placement and ends the game. init lays out the widgets around a
 * provisional board, and loadMapMode then sets the real kind and size and starts play. A drop goes
 * from onDrop through the board's applySequenceAt to onSequencePlaced, which clears lines and adds
 * points, and on to checkMapForSteps, which refills the slots, moves the tutorial on or ends the
 * game. In numbers mode the placement goes to _makeTen instead of the line finder. _pieces,
 * _tutorialIdx and _numbersMode steer most of these steps, so they must be up to date before the
 * next one runs.
 */
#include "blocks/GorvanScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/VLInterface.h"
#include "blocks/GorvanGeoHelper.h"
#include "blocks/GorvanKeyPlay.h"
#include "blocks/GorvanLineFinder.h"
#include "blocks/GorvanMap.h"
#include "ui/GorvanPraise.h"
#include "ui/GorvanSceneWidgets.h"
#include "ui/GorvanSprite.h"
#include "blocks/GorvanTenRule.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTileSeq.h"
#include "blocks/GorvanTutorialSteps.h"
#include "data/CollectionDB.h"
#include "data/GorvanTilemap.h"
#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "ui/TitleBackdrop.h"

namespace {

constexpr const char* kBannerCheckKey = "SC_BANU";
constexpr const char* kGameOverBoxKey = "CGO_BOX";
constexpr float kBannerCheckSeconds = 0.5f;
constexpr float kFirstOfferDelay = 0.75f;
constexpr float kGameOverBoxDelay = 0.75f;
constexpr float kBoardMargin = 54;
constexpr float kSlotInset = 32;
// Gap between a held piece and the finger: offerPiece adds it to half the piece's height, and
// dropPointFor takes the sum off again.
constexpr float kPieceLift = 204;
constexpr int kColours = 7;
constexpr float kTriHalfWidth = GorvanGeoHelper::kTriHalfWidth;
constexpr float kTriHeight = GorvanGeoHelper::kTriHeight;


qe::Size visibleSize() { return qe::Director::getInstance()->getVisibleSize(); }

int nearest(float v) { return int(std::round(v)); }

// Far beyond any board, yet small enough that a cell index made from it fits an int: a
// touch far off the screen stays an ordinary miss.
constexpr float kFarOff = 1e6f;

// NaN and both infinities become +kFarOff, as std::clamp would let a NaN through to the integer
// conversion. For example (-3e9, 40) becomes (-1e6, 40).
qe::Vec2 clampedFarOff(const qe::Vec2& p) {
    auto clamp = [](float v) { return std::isfinite(v) ? std::clamp(v, -kFarOff, kFarOff) : kFarOff; };
    return {clamp(p.x), clamp(p.y)};
}

// Kinds other than 'h' and 't' count as square. The index also picks the kind's stretch of the
// best score array in storedHighscore, so renumbering would mix up the scores already kept.
int kindIndexOf(char kind) { return kind == 'h' ? 1 : kind == 't' ? 2 : 0; }

template <class F>
void forEachTile(GorvanTileSeq* piece, F&& f) {
    for (int x = 0; x < piece->getGridWidth(); ++x)
        for (int y = 0; y < piece->getGridHeight(); ++y)
            if (GorvanTile* tile = piece->getTile(x, y)) f(tile, x, y);
}

}  // namespace

// The function-local static is built on first use, so a handler can be set at any time, even
// before the first scene exists.
std::function<void()>& GorvanScene::leaveHandler() {
    static std::function<void()> handler;
    return handler;
}

void GorvanScene::setLeaveHandler(std::function<void()> handler) {
    leaveHandler() = std::move(handler);
}

GorvanScene* GorvanScene::create() { return qe::createWith(&GorvanScene::init); }

// The navigator is stored after create has run init, so init can't use it.
GorvanScene* GorvanScene::create(GameNavigator* navigator) {
    GorvanScene* screen = create();
    if (screen) screen->_navigator = navigator;
    return screen;
}

qe::Scene* GorvanScene::createSceneForMode(char kind, int type) {
    qe::Scene* scene = qe::Scene::create();
    GorvanScene* layer = GorvanScene::create();
    // Without a layer the caller gets a bare scene, and without a scene it gets null.
    if (!scene || !layer) return scene;
    scene->addChild(createTitleBackdrop(), -1, "backdrop");
    scene->addChild(layer);
    auto* keys = qe::EventListenerKeyboard::createForBackKey([layer] { layer->deviceBackPressed(); });
    qe::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
    layer->loadMapMode(kind, type);
    return scene;
}

// Each helper gets the scene as its own Host interface. The scene is still being constructed at
// this point, so a helper's constructor can keep the reference but shouldn't count on scene state
// that init sets later.
GorvanScene::GorvanScene()
    : _makeTen(std::make_unique<MakeTenChain>(static_cast<MakeTenChain::Host&>(*this))),
      _end(std::make_unique<BlocksGameEnd>(static_cast<BlocksGameEnd::Host&>(*this))),
      _tutorial(std::make_unique<BlocksTutorial>(static_cast<BlocksTutorial::Host&>(*this))) {}
GorvanScene::~GorvanScene() = default;

bool GorvanScene::init() {
    if (!qe::Layer::init()) return false;
    qe::Director* director = qe::Director::getInstance();
    const qe::Size vis = visibleSize();
    const float W = vis.width, H = vis.height;

    _colorScheme = 0;
    _numbersMode = false;
    _score = 0;
    _gameOver = false;
    _blacklistLetter = 0;
    _nextSingleTriangle = std::rand() & 1;
    _tutorialIdx = getTutorialIdx();

    setPosition(director->getVisibleOrigin());
    _bottomNode = qe::Node::create();
    addChild(_bottomNode, 10);

    _board = GorvanMap::create();
    if (!_board) return false;
    _mapData = GorvanMapData{};
    _mapData.kind = 'o';
    _mapData.columns = 9;
    _mapData.rows = 9;
    _mapData.mode = 0;
    _mapData.tilemap = CollectionDB::sharedDB()->firstTilemap();
    _board->setMapData(_mapData);
    _board->build(false);
    addChild(_board, 19);
    _makeTen->build();
    // Heard before the back key of whatever holds this layer: Escape puts a held piece back.
    _keyPlay = std::make_unique<GorvanKeyPlay>(*this);
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        qe::EventListenerKeyboard::createClaiming(
            [this](qe::KeyCode key, bool pressed, bool shift) { return _keyPlay->onKey(key, pressed, shift); }),
        this);

    // Centres a block 894 wide and splits it into three equal steps. With W = 1080, b is 93 and
    // pitch is 298, so the slots start at x = 110, 408 and 706.
    const int b = int(std::floor((W - 894) / 2));
    const int pitch = int(std::floor((W - 2 * b) / 3));
    for (int j = 0; j < kSlotCount; ++j) {
        _slots[j] = GorvanSprite::frame("slotBottom.png");
        _slots[j]->setAnchorPoint({0, 0});
        _slots[j]->setPosition(float(j * pitch + b + 17), kSlotInset);
        _bottomNode->addChild(_slots[j], 10);
        _pieces[j] = nullptr;
    }

    _topBar = qe::Node::create();
    addChild(_topBar, 10);
    _topBarLeft = GorvanSprite::frame("topBar.png");
    _topBarLeft->setAnchorPoint({0, 1});
    _topBarLeft->setPosition(0, H);
    // A frame without width keeps its scale, which avoids a division by zero.
    if (_topBarLeft->getContentSize().width > 0)
        _topBarLeft->setScaleX(W / _topBarLeft->getContentSize().width);
    _topBar->addChild(_topBarLeft, 10);
    _topBarRight = GorvanSprite::frame("topBar2.png");
    _topBarRight->setAnchorPoint({1, 1});
    _topBarRight->setPosition(W, H);
    _topBar->addChild(_topBarRight, 10);

    auto menuButton = GorvanSceneWidgets::barButton("buttonIconMenu.png", [this] {
        CollectionDB::sharedDB()->playSE(2);
        returnToTitle();
    });
    auto repeatButton = GorvanSceneWidgets::barButton("buttonIconRepeat.png", [this] {
        CollectionDB::sharedDB()->playSE(0);
        resetMap();
    });
    for (int i = 0; i < 2; ++i) {
        _menuFace[i] = menuButton.faces[i];
        _menuIcon[i] = menuButton.icons[i];
        _repeatFace[i] = repeatButton.faces[i];
        _repeatIcon[i] = repeatButton.icons[i];
    }
    const qe::Size buttonSize = menuButton.item->getContentSize();
    menuButton.item->setPosition(W - 0.7f * buttonSize.width, H - 0.8f * buttonSize.height);
    repeatButton.item->setPosition(menuButton.item->getPositionX() - 1.1f * buttonSize.width,
                                   H - 0.8f * buttonSize.height);
    _repeatItem = repeatButton.item;
    _topMenu = qe::Menu::create();
    _topMenu->setPosition(0, 0);
    _topMenu->addChild(menuButton.item);
    _topMenu->addChild(repeatButton.item);
    _topBar->addChild(_topMenu, 12);

    _highscoreText = GorvanSceneWidgets::text("Highscore", GorvanSceneWidgets::kRegularFont, 46,
                                              {131, 80, 69});
    _highscoreValue = GorvanSceneWidgets::text("0", GorvanSceneWidgets::kBoldFont, 42, {112, 128, 131});
    _scoreShadow = GorvanSceneWidgets::text("0", GorvanSceneWidgets::kBoldFont, 58, {226, 123, 56});
    _scoreLabel = GorvanSceneWidgets::text("0", GorvanSceneWidgets::kBoldFont, 58, {225, 184, 83});
    // Without the game's fonts there is no screen to show; the caller gets nothing.
    if (!_highscoreText || !_highscoreValue || !_scoreShadow || !_scoreLabel) return false;
    _highscoreText->setAnchorPoint({0, 0.5f});
    _highscoreText->setPosition(40, H - 54);
    _topBar->addChild(_highscoreText, 11);
    _highscoreCaption = GorvanSprite::frame("LabelHighscore.png");
    _highscoreCaption->setAnchorPoint({0, 0.5f});
    _highscoreCaption->setPosition(40 + _highscoreText->getContentSize().width + 25, H - 54);
    _topBar->addChild(_highscoreCaption, 10);
    _highscoreValue->setPosition(_highscoreCaption->getPositionX() +
                                     _highscoreCaption->getContentSize().width / 2,
                                 H - 54);
    _topBar->addChild(_highscoreValue, 11);

    _scoreCaption = GorvanSprite::frame("LabelScore.png");
    _scoreCaption->setPosition(W / 2, H - 200);
    _topBar->addChild(_scoreCaption, 10);
    const qe::Size captionSize = _scoreCaption->getContentSize();
    _scoreShadow->setPosition(captionSize.width / 2, captionSize.height / 2);
    _scoreCaption->addChild(_scoreShadow, 11);
    _scoreLabel->setPosition(captionSize.width / 2, captionSize.height / 2 + 4);
    _scoreCaption->addChild(_scoreLabel, 11);

    _bgBottom = GorvanSprite::frame("bgBottom.png");
    _bgBottom->setAnchorPoint({0, 1});
    if (_bgBottom->getContentSize().width > 0)
        _bgBottom->setScaleX(W / _bgBottom->getContentSize().width);
    _bottomNode->addChild(_bgBottom, 9);

    _bannerHeight = VLInterface::getBannerHeight();
    layOut(_bannerHeight);

    schedule(
        [this](float) {
            // The banner's height is polled, and comparing it with the height of the last layout
            // keeps the screen from being laid out again every half second.
            if (VLInterface::getBannerHeight() != _bannerHeight) recalcMenuPositionsBanner();
        },
        kBannerCheckSeconds, kBannerCheckKey);
    return true;
}

char GorvanScene::kindChar() const { return _mapData.kind; }

GorvanTileSeq* GorvanScene::getSlotPiece(int slot) const {
    return slot >= 0 && slot < kSlotCount ? _pieces[slot] : nullptr;
}

qe::Sprite* GorvanScene::getSlotSprite(int slot) const {
    return slot >= 0 && slot < kSlotCount ? _slots[slot] : nullptr;
}

// Zero means no tutorial, and that is how the other methods read _tutorialIdx. The answer depends
// on _numbersMode, _kindIndex and _modeType, so it has to be asked again after they change, as
// loadMapMode does.
int GorvanScene::getTutorialIdx() {
    return GorvanTutorialSteps::tutorialIndex(_numbersMode, _kindIndex, _modeType);
}

// Only the tutorial step, the mode, the board kind and the cell decide; the piece plays no part.
// Whether the piece fits is a separate test in onDrop.
bool GorvanScene::isSeqAllowedAt(GorvanTileSeq*, int column, int row) {
    return GorvanTutorialSteps::isDropAllowed(_tutorialIdx, _numbersMode, kindChar(), column, row);
}

// Switches to another board and starts a game on it. The fields are filled first, then the board
// is built from _mapData, and only then are the tutorial index, the scale and the first offer
// worked out, because each of them depends on the new kind, mode or size.
void GorvanScene::loadMapMode(char kind, int type) {
    const float W = visibleSize().width;
    unschedule(kClearAnimKey);
    removeExplanations();
    setColorSheme(0);
    setNumbersMode(false);

    _mapData.mode = type;
    _modeType = type;
    struct Size2 {
        int w, h;
    };
    // Sizes by mode type 0 to 3, so 't' with type 0 is 16 columns by 8 rows. The hexagonal widths
    // 9, 11 and 8 are also the keys GorvanMapCatalog uses to find a mask; a new width without a
    // mask there would leave no cell in play.
    static const Size2 kSquare[] = {{8, 8}, {10, 10}, {10, 10}, {10, 10}};
    static const Size2 kHexagonal[] = {{9, 9}, {11, 11}, {11, 11}, {8, 11}};
    static const Size2 kTriangular[] = {{16, 8}, {20, 10}, {20, 10}, {20, 10}};
    const char boardKind = kind == 'h' || kind == 't' ? kind : 'o';
    _kindIndex = kindIndexOf(boardKind);
    _mapData.kind = boardKind;
    if (type >= 0 && type <= 3) {
        const Size2 size = boardKind == 'h' ? kHexagonal[type]
                           : boardKind == 't' ? kTriangular[type]
                                              : kSquare[type];
        _mapData.columns = size.w;
        _mapData.rows = size.h;
        _mapData.tilemap = CollectionDB::sharedDB()->getTilemap(boardKind, type);
    }
    _board->setMapData(_mapData);
    _board->build(false);
    slideBarsIn();
    removePieces();
    _tutorialIdx = getTutorialIdx();

    // A load during an earlier slide would leave two moves pulling at the board, so old actions
    // are stopped first. The new slide waits 0.375 s and moves for 0.525 s, so the tutorial step
    // runs 0.9 s after the load, with the board in place.
    _board->stopAllActions();
    _board->setPosition(1.5f * W, _boardCentreY);
    _board->runAction(qe::Sequence::create(
        {qe::DelayTime::create(0.375f), qe::MoveTo::create(0.525f, {W / 2, _boardCentreY}),
         qe::CallFunc::create([this] {
             if (_tutorialIdx != 0) stepTutorial();
         })}));
    rescaleBoard();

    // openLoadedGame returns false in a tutorial, so tutorials don't send a start event.
    if (openLoadedGame()) VLInterface::sendOrmoGameStartEvent(_kindIndex, _modeType);
    _gameLoaded = true;
}

// Resets the score display and the game state, then schedules the first offer or the tutorial.
// Returns true for an ordinary game and false for a tutorial, where the repeat button is hidden as
// well.
bool GorvanScene::openLoadedGame() {
    setScoreText(0);
    _scoreLabel->setVisible(true);
    _scoreShadow->setVisible(true);
    setHighscoreText(storedHighscore());
    _highscoreValue->setVisible(true);
    beginGame();

    // Scheduling under the same key replaces an offer still pending from an earlier load.
    const bool inTutorial = _tutorialIdx != 0;
    if (inTutorial)
        scheduleOnce([this](float) { makeTutorial(_tutorialIdx); }, kFirstOfferDelay, kInitTilesKey);
    else
        scheduleOnce([this](float) { addTileSequences(); }, kFirstOfferDelay, kInitTilesKey);
    _repeatItem->setVisible(!inTutorial);
    return !inTutorial;
}

void GorvanScene::resetMap() {
    removePieces();
    // A first offer still waiting from loadMapMode would otherwise fire later and replace the
    // pieces dealt below.
    unschedule(kInitTilesKey);
    unschedule(kClearAnimKey);
    _makeTen->reset();
    _board->softClearMap();
    setScoreText(0);
    beginGame();
    addTileSequences();
    if (_numbersMode)
        VLInterface::sendNumbersGameStartEvent();
    else
        VLInterface::sendOrmoGameStartEvent(_kindIndex, _modeType);
}

// Undoes what gameOver left behind. With _gameOver still set the next gameOver would return at
// once, and the menu would stay disabled.
void GorvanScene::beginGame() {
    _score = 0;
    _gameOver = false;
    _end->reset();
    ++_playSerial;
    _topMenu->setEnabled(true);
}

// Taking each slot by reference lets the loop null it. The slots hold plain pointers, so a removed
// piece must not stay in them: later loops treat every non-null slot as a piece on offer.
void GorvanScene::removePieces() {
    for (GorvanTileSeq*& piece : _pieces) {
        if (!piece) continue;
        piece->removeListener();
        piece->removeFromParent();
        piece = nullptr;
    }
}

// Deals one piece to each slot. The tilemap's kind decides how type and rotation are drawn, while
// the board's kind decides which sort of piece is built; without a tilemap no piece is made.
void GorvanScene::addTileSequences() {
    GorvanTilemap* set = _mapData.tilemap;
    const char kind = set ? set->kind : 0;
    for (int i = 0; i < kSlotCount; ++i) {
        int type = 0, rotation = 0;
        if (kind == 'h' || kind == 't') {
            type = GorvanTileSeq::getRandomSeqType(_pieces, kSlotCount, _blacklistLetter, set);
            rotation = std::rand() % 6;
        } else if (kind == 'o' && _numbersMode) {
            static const int kNumberTypes[] = {2, 3, 21, 22, 7, 10, 23};
            bool clash = true;
            // Draws again until the piece differs from those in the slots, including the ones
            // dealt earlier in this loop. Rotations of equal parity count as the same: with type
            // 21 at rotation 1 on offer, 21 at rotation 3 is refused but 21 at rotation 2 is
            // allowed. Type 1 may appear only once, whatever its rotation.
            while (clash) {
                const int r = std::rand();
                const int k = std::rand() % 8;
                // k runs from 0 to 7: 0 stands for type 1, and 1 to 7 index the seven table
                // entries, so all eight types are equally likely on each draw.
                type = k == 0 ? 1 : kNumberTypes[k - 1];
                rotation = r % 4;
                clash = false;
                for (GorvanTileSeq* p : _pieces) {
                    if (!p) continue;
                    if ((p->getType() == type && p->getRotation() % 2 == rotation % 2) ||
                        (k == 0 && p->getType() == 1))
                        clash = true;
                }
            }
        } else if (kind == 'o') {
            type = GorvanTileSeq::getRandomSeqType(_pieces, kSlotCount, _blacklistLetter, set);
            rotation = std::rand() % 4;
        } else {
            continue;
        }
        const int colour = std::rand() % kColours;
        const char boardKind = kindChar();
        if (boardKind == 'h')
            addSeqHex(type, rotation, i, colour);
        else if (boardKind == 't')
            addSeqTri(type, rotation, i, colour);
        else
            addSeqQuad(type, rotation, i, colour, _numbersMode ? 0 : GorvanTileSeq::kNoNumbers);
    }

    // Remembers the first non-zero blacklist entry among the new pieces, in slot order. The random
    // draws above receive it at the next offer, so it has to be worked out after the whole deal
    // and not slot by slot.
    _blacklistLetter = 0;
    for (GorvanTileSeq* p : _pieces) {
        if (!p || !set) continue;
        const int basic = GorvanTileSeq::typeToBasicType(p->getType(), set);
        if (basic >= 0 && basic < GorvanTilemap::kTypeCount && set->blacklist[basic] != 0) {
            _blacklistLetter = set->blacklist[basic];
            break;
        }
    }
    // The false matters when no piece could be made: with true, checkMapForSteps would find empty
    // slots and call back here without end.
    checkMapForSteps(false);
}

void GorvanScene::addSeq(int type, int rotation, int slot) {
    addSeq(type, rotation, slot, std::rand() % kColours);
}

void GorvanScene::addSeq(int type, int rotation, int slot, int colour) {
    const char kind = kindChar();
    if (kind == 'h')
        addSeqHex(type, rotation, slot, colour);
    else if (kind == 't')
        addSeqTri(type, rotation, slot, colour);
    else
        addSeqQuad(type, rotation, slot, colour);
}

void GorvanScene::addSeqQuad(int type, int rotation, int slot, int colour) {
    addSeqQuad(type, rotation, slot, colour, _numbersMode ? 0 : GorvanTileSeq::kNoNumbers);
}

void GorvanScene::addSeqQuad(int type, int rotation, int slot, int colour, int numbersFlag) {
    offerPiece('o', numbersFlag, type, rotation, slot, colour);
}

void GorvanScene::addSeqHex(int type, int rotation, int slot, int colour) {
    offerPiece('h', 0, type, rotation, slot, colour);
}

void GorvanScene::addSeqTri(int type, int rotation, int slot, int colour) {
    offerPiece('t', 0, type, rotation, slot, colour);
}

// Builds a piece, puts it in its slot and starts its entrance. A type below 1 or a slot out of
// range is ignored, and a failed creation leaves the slot's present piece alone, since that one is
// removed only after the new one exists.
void GorvanScene::offerPiece(char kind, int numbersFlag, int type, int rotation, int slot,
                             int colour) {
    if (type < 1 || slot < 0 || slot >= kSlotCount) return;
    // Single triangles alternate between rotations 0 and 1 whatever the caller asked for, so
    // successive ones point different ways. init picks the first at random.
    if (kind == 't' && type == 1) {
        rotation = _nextSingleTriangle;
        _nextSingleTriangle ^= 1;
    }
    auto pickUp = [this](DragAndDropNode* n) { onPickUp(n); };
    auto drop = [this](DragAndDropNode* n) { onDrop(n); };
    auto move = [this](DragAndDropNode* n) { onMove(n); };
    GorvanTileSeq* piece = GorvanTileSeq::createWithType(kind, numbersFlag, type, rotation, slot,
                                                         colour, pickUp, drop, move,
                                                         _board->getScale(), _score);
    if (!piece) return;
    if (_pieces[slot]) {
        _pieces[slot]->removeListener();
        _pieces[slot]->removeFromParent();
    }
    const qe::Size size = piece->getContentSize();
    // A piece 288 high is lifted by 144 + 204 = 348.
    piece->setLiftOffset({0, size.height / 2 + kPieceLift});
    _pieces[slot] = piece;
    addChild(piece, 20);
    placePiece(piece, slot);

    const qe::Vec2 home = piece->getPosition();
    // placePiece has already set the resting place and touch area, so only the visible position
    // starts 20 lower. The pieces rise one after another: the one in slot 2 waits 0.4 s and
    // settles after 0.6 s.
    piece->setPosition(home - qe::Vec2(0, 20));
    piece->runAction(qe::Sequence::create(
        {qe::DelayTime::create(float(slot) * 0.2f), qe::MoveTo::create(0.2f, home)}));
}

// Home position, resting scale and touch area of a piece sitting in its slot, from the slot's
// laid-out place (not its place mid-slide).
void GorvanScene::placePiece(GorvanTileSeq* piece, int slot) {
    const qe::Sprite* s = _slots[slot];
    const qe::Size slotSize = s->getContentSize();
    // The slot's position is relative to _bottomNode, so the banner height is added to get its
    // resting place in the scene.
    const qe::Vec2 slotInScene = s->getPosition() + qe::Vec2(0, float(_bannerHeight));
    piece->setPosition(slotInScene.x + slotSize.width / 2, slotInScene.y + slotSize.height / 2 + 4);
    const qe::Size size = piece->getContentSize();
    // Shrinks the piece to leave a margin in the slot but never enlarges it. In a slot of 280 x
    // 288 a piece of 480 x 320 gives 240 / 480 = 0.5 and 240 / 320 = 0.75, so the scale is 0.5.
    float scale = 1.0f;
    if (size.width > 0) scale = std::min(scale, (slotSize.width - 40) / size.width);
    if (size.height > 0) scale = std::min(scale, (slotSize.height - 48) / size.height);
    piece->setScale(scale);
    // The whole slot answers to touch, in world coordinates, so a small piece is as easy to grab
    // as a large one.
    piece->setTouchRect(qe::Rect(convertToWorldSpace(slotInScene), slotSize));
}

// Returns -1 for a piece that is in no slot. A null argument would match the first empty slot, so
// pass a real piece.
int GorvanScene::slotOf(const GorvanTileSeq* piece) const {
    for (int i = 0; i < kSlotCount; ++i)
        if (_pieces[i] == piece) return i;
    return -1;
}

// Finds the cell closest to the piece's origin, in board coordinates. The result isn't limited to
// the board: it may be negative or past the last column, and callers must test it. On square
// boards an origin 1.6 tiles from the left gives column 2, and -0.4 tiles still gives column 0.
BoardCell GorvanScene::nearestCell(GorvanTileSeq* piece, qe::Vec2* boardPointOut) const {
    const qe::Vec2 p = clampedFarOff(_board->convertToNodeSpace(piece->convertToWorldSpace({0, 0})));
    if (boardPointOut) *boardPointOut = p;
    switch (kindChar()) {
        case 'h': {
            const CubeCoord cube = GorvanGeoHelper::pixel2cube(p);
            const int row = int(cube.r);
            // Turns cube coordinates into a column by adding half a column for each row, with odd
            // rows rounded down. For q = 2 and r = 3 the column is 2 + (3 - 1) / 2 = 3.
            return {int(cube.q + (cube.r - float(row & 1)) * 0.5f), row};
        }
        case 't':
            return {nearest(p.x / kTriHalfWidth), nearest(p.y / kTriHeight)};
        default: {
            const float tile = float(GorvanTile::getTileWidth());
            return {nearest(p.x / tile), nearest(p.y / tile)};
        }
    }
}

// Gives the cell that both the preview and the drop use. Triangle columns are only half a triangle
// apart, so a piece that doesn't fit at the nearest column is tried one to the left, for example 3
// instead of 4. That second cell isn't tested here and can be -1, so the caller still has to check
// the fit.
BoardCell GorvanScene::targetCellFor(GorvanTileSeq* piece) const {
    BoardCell cell = nearestCell(piece, nullptr);
    if (kindChar() == 't' && cell.x >= 0 && cell.y >= 0 &&
        cell.x <= _mapData.columns - piece->getGridWidth() &&
        cell.y <= _mapData.rows - piece->getGridHeight() &&
        !_board->canApplySequenceAt(piece, cell.x, cell.y))
        cell.x -= 1;
    return cell;
}

// Works the drag backwards, from a board cell to the finger position that puts the piece's origin
// there. For a piece of 200 x 200 at drag scale 1 the lift is 100 + 204, so the point lies 100
// right of the cell's origin and 204 below it.
qe::Vec2 GorvanScene::dropPointFor(GorvanTileSeq* piece, int column, int row) const {
    // The finger sits below the piece's origin by the piece's offset from its anchor and the lift.
    const qe::Vec2 cellWorld = _board->convertToWorldSpace(cellPosition(column, row));
    const qe::Vec2 originToCentre =
        qe::Vec2(piece->getContentSize().width, piece->getContentSize().height) * 0.5f * piece->getDragScale();
    return cellWorld + originToCentre - piece->getLiftOffset();
}

qe::Vec2 GorvanScene::cellCentreInWorld(int column, int row) const {
    return _board->convertToWorldSpace(cellCentre(column, row));
}

// Returns the cell's lower left corner in board coordinates, not the world. nearestCell must stay
// the inverse of this, or pieces would land beside the cell they are shown over.
qe::Vec2 GorvanScene::cellPosition(int column, int row) const {
    switch (kindChar()) {
        case 'h': return GorvanGeoHelper::hexPosition(column, row);
        case 't': return {float(column) * kTriHalfWidth, float(row) * kTriHeight};
        default:
            return {float(column * GorvanTile::getTileWidth()), float(row * GorvanTile::getTileHeight())};
    }
}

qe::Vec2 GorvanScene::cellCentre(int column, int row) const {
    switch (kindChar()) {
        case 'h':
            return cellPosition(column, row) +
                   qe::Vec2(GorvanGeoHelper::kHexWidth / 2, GorvanGeoHelper::kHexRadius);
        // A triangle is two half widths wide, so its middle is one half width in. Neighbouring
        // triangles therefore have overlapping boxes, with centres one half width apart.
        case 't': return cellPosition(column, row) + qe::Vec2(kTriHalfWidth, kTriHeight / 2);
        default:
            return cellPosition(column, row) +
                   qe::Vec2(GorvanTile::getTileWidth() / 2.0f, GorvanTile::getTileHeight() / 2.0f);
    }
}

void GorvanScene::onPickUp(DragAndDropNode* node) {
    auto* piece = static_cast<GorvanTileSeq*>(node);
    _makeTen->forgetPreview();
    // The fit count was left on the piece by the last canApplySequenceAnywhere. The highlight
    // appears only when exactly one place is left, because the search stops at two and the stored
    // place is then just one of several.
    if (piece->getFitCount() == 1) _board->showHighlight(piece);
}

void GorvanScene::onMove(DragAndDropNode* node) {
    auto* piece = static_cast<GorvanTileSeq*>(node);
    const BoardCell cell = targetCellFor(piece);
    _board->mouseOver(piece, cell.x, cell.y);
    if (_numbersMode) updateNumbersDisplayWithPreview(cell.x, cell.y, piece);
}

void GorvanScene::onDrop(DragAndDropNode* node) {
    // Everything a drop records (points, lines, best score, a finished game) in one commit.
    qe::UserDefault::Transaction oneCommit;
    auto* piece = static_cast<GorvanTileSeq*>(node);
    // The slot is looked up while _pieces still holds the piece. A result of -1 means the piece is
    // no longer on offer, so it can neither be placed nor sent home.
    const int slot = slotOf(piece);
    _board->clearHighlighter();
    const BoardCell near = nearestCell(piece, nullptr);
    const BoardCell cell = targetCellFor(piece);
    _board->clearMouseOver();

    bool accepted = !piece->wasCancelled() && slot >= 0 && isSeqAllowedAt(piece, cell.x, cell.y) &&
                    _board->canApplySequenceAt(piece, cell.x, cell.y);
    // The unshifted nearest cell must also keep the piece's box on the board: with 20 columns and
    // a piece 3 wide, near.x may be 0 to 17. Hexagonal pieces are left out because their cells
    // land by added pixel positions and not by plain column offsets.
    if (accepted && kindChar() != 'h')
        accepted = near.x >= 0 && near.y >= 0 && near.x <= _mapData.columns - piece->getGridWidth() &&
                   near.y <= _mapData.rows - piece->getGridHeight();

    if (!accepted) {
        if (slot < 0) return;
        piece->stopAllActions();
        // placePiece moves and scales the piece at once, so its present state is saved, the home
        // values are read off, and the state is put back for the 0.1 s glide home to start from
        // where the piece was let go.
        const qe::Vec2 from = piece->getPosition();
        const float fromScale = piece->getScale();
        placePiece(piece, slot);
        const qe::Vec2 home = piece->getPosition();
        const float rest = piece->getScale();
        piece->setPosition(from);
        piece->setScale(fromScale);
        piece->runAction(qe::ScaleTo::create(0.1f, rest));
        piece->runAction(qe::MoveTo::create(0.1f, home));
        reorderChild(piece, 20);
        if (_numbersMode) updateNumbersDisplay(false);
        return;
    }

    CollectionDB::sharedDB()->playSE(3);
    // Holds a reference until the release below, so nothing set off by the placement can free the
    // piece while it is still in use here.
    piece->retain();
    const int placed = _board->applySequenceAt(piece, cell.x, cell.y);
    // The slot has to be empty before onSequencePlaced runs. checkMapForSteps refills only when no
    // piece is left, and clearing the slot afterwards would lose the new piece dealt into it.
    _pieces[slot] = nullptr;
    if (kindChar() == 'o') {
        _makeTen->reset();
    }
    if (_numbersMode && _tutorialIdx != 0) {
        // The hints have shown the way; left on, they would read as numbers of the explained line.
        removeHintCells();
        doNumbersTutorialSumup(placed, cell.x + piece->getGridWidth() / 2, cell.y + piece->getGridHeight() / 2);
    } else {
        onSequencePlaced(placed);
    }
    piece->removeListener();
    piece->removeFromParent();
    piece->release();
}

void GorvanScene::onSequencePlaced(int placed) {
    if (_numbersMode) {
        _makeTen->pass(placed);
        return;
    }
    CollectionDB* db = CollectionDB::sharedDB();
    const bool tutorial = _tutorialIdx != 0;

    // The finder works on a separate grid, so its marks are copied to the real tiles, where
    // clearMarkedCells looks for them. The positions are summed on the way to place the points at
    // the middle of the cleared cells.
    GorvanLineGrid grid = _board->makeLineGrid();
    const GorvanLineResult found = GorvanLineFinder::findAndMark(grid);
    qe::Vec2 sum;
    for (const BoardCell& c : found.newlyMarked) {
        if (GorvanTile* tile = _board->getTile(c.x, c.y)) tile->setMarked(true);
        sum += cellPosition(c.x, c.y);
    }
    const int lines = found.lines;
    const int points = GorvanLineFinder::pointsFor(placed, found);

    if (lines > 0) {
        const qe::Vec2 mean =
            found.newlyMarked.empty() ? qe::Vec2() : sum / float(found.newlyMarked.size());
        showPoints(points, lines, convertToNodeSpace(_board->convertToWorldSpace(mean)));
    }
    if (!tutorial) db->clearedNumberOfRows(lines);
    if (lines > 0) {
        if (!tutorial) praiseClear(lines);
        addToScore(points);
    }
    if (lines > 0) clearMarkedCells(lines);
    // Without a full line each placed tile is worth one point, so a piece of four adds 4. With
    // lines, pointsFor has already been given the placed count.
    if (lines == 0 && placed >= 1) addToScore(placed);
    // Comes last because the fit tests must see the grid after clearMarkedCells has emptied it;
    // otherwise a piece that fits only in the freed cells would count as stuck.
    checkMapForSteps(true);
}

// Three lines or more at once earn the banner, its word and a sound.
void GorvanScene::praiseClear(int lines) {
    if (lines < 3) return;
    CollectionDB::sharedDB()->playSE(GorvanPraise::soundFor(lines));
    GorvanPraise::show(this, lines, _board->getPosition(), visibleSize().width, float(GorvanTile::getTileHeight()));
}

void GorvanScene::showPoints(int points, int lines, const qe::Vec2& anchor) {
    // The multiplier's offsets are whole points, as the cell sizes divide.
    const int tileW = GorvanTile::getTileWidth(), tileH = GorvanTile::getTileHeight();
    if (qe::Label* label = qe::Label::createWithBMFont(GorvanSceneWidgets::kNumbersFont, std::to_string(points))) {
        label->setPosition(anchor);
        label->setOpacity(0);
        addChild(label, 98);
        label->runAction(qe::Sequence::create({qe::FadeTo::create(0.1f, 255), qe::DelayTime::create(0.25f),
                                               qe::FadeOut::create(0.3f), qe::RemoveSelf::create()}));
        label->runAction(qe::MoveBy::create(0.75f, {0, 192}));
    }
    if (lines <= 1) return;
    // Appended: g++ 12 at -O3 warns falsely (-Wrestrict) on "x" + std::to_string(…).
    qe::Label* times =
        qe::Label::createWithBMFont(GorvanSceneWidgets::kNumbersFont, std::string("x").append(std::to_string(lines)));
    if (!times) return;
    // Sets the multiplier a little to the left or right of the points. With tiles 96 wide and
    // high, dx is 12 to 35 to either side and dy is -58 to -39. The minimum of 1 keeps the
    // remainder from dividing by zero on tiny tiles.
    const int spread = std::max(1, tileW / 4);
    int dx = std::rand() % spread + tileW / 8;
    if (std::rand() % 2) dx = -dx;
    const int dy = std::rand() % 20 - tileH / 2 - 10;
    times->setPosition(anchor + qe::Vec2(float(dx), float(dy)));
    // More lines give a deeper red: 4 lines leave green and blue at 195, and from 17 lines on they
    // are 0.
    const int g = std::max(0, 255 - 15 * lines);
    times->setColor({255, uint8_t(g), uint8_t(g)});
    times->setOpacity(0);
    addChild(times, 98);
    times->runAction(qe::Sequence::create({qe::DelayTime::create(0.41f), qe::FadeIn::create(0.1f),
                                           qe::DelayTime::create(0.25f), qe::FadeOut::create(0.3f),
                                           qe::RemoveSelf::create()}));
    times->runAction(qe::MoveBy::create(0.75f, {0, 192}));
}

// Removes marked tiles row by row from the bottom, each starting slightly after the one before.
// The step is 0.05 / lines, so 16 cells from two lines add up to 0.4; that sum is returned without
// the 0.75 factor the delays use. Call it with at least one line, since lines is a divisor.
float GorvanScene::clearMarkedCells(int lines) {
    const bool quiet = lines > 2 || _tutorialIdx != 0;
    float s = 0;
    for (int row = 0; row < _mapData.rows; ++row) {
        for (int column = 0; column < _mapData.columns; ++column) {
            GorvanTile* tile = _board->getTile(column, row);
            if (!tile || !tile->isMarked()) continue;
            tile->stopAllActions();
            if (tile->getParent()) tile->getParent()->reorderChild(tile, tile->getLocalZOrder() + 1);
            // Removal comes at (s + 0.3) * 0.75, which is exactly when the shrink below ends: it
            // starts at s * 0.75 and lasts 0.225. Changing one time without the other would cut
            // the shrink short or leave a small tile standing.
            tile->runAction(qe::Sequence::create(
                {qe::DelayTime::create((s + 0.3f) * 0.75f), qe::CallFunc::create([quiet] {
                     if (!quiet) CollectionDB::sharedDB()->playSE(5, 1.0f, 0.6f);
                 }),
                 qe::RemoveSelf::create()}));
            for (qe::Node* child : tile->getChildren()) {
                child->stopAllActions();
                child->runAction(qe::Sequence::create(
                    {qe::DelayTime::create(s * 0.75f), qe::FadeOut::create(0.225f)}));
            }
            tile->runAction(qe::Sequence::create(
                {qe::DelayTime::create(s * 0.75f), qe::ScaleTo::create(0.225f, 0.2f)}));
            // The grid slot is freed at once while the node goes on shrinking, so fit tests that
            // follow don't wait for the animation.
            _board->emptySlot(column, row);
            s += 0.05f / float(lines);
        }
    }
    return s;
}

// A cleared cell has left the board's grid but stays in its layer until its shrink ends.
void GorvanScene::removeClearingTiles() {
    // The tiles are collected first because removing one changes the list of children being
    // walked.
    std::vector<GorvanTile*> clearing;
    for (qe::Node* child : _board->getTileLayer()->getChildren())
        if (auto* tile = dynamic_cast<GorvanTile*>(child); tile && tile->isMarked()) clearing.push_back(tile);
    for (GorvanTile* tile : clearing) tile->removeFromParent();
}

// Best scores lie in one array, kind by kind, with kModeCount entries each. A mode type outside
// that range reads as 0, and addToScore likewise stores nothing for it.
int GorvanScene::storedHighscore() const {
    CollectionDB* db = CollectionDB::sharedDB();
    if (_numbersMode) return db->numbersHighscore;
    if (_modeType < 0 || _modeType >= CollectionDB::kModeCount) return 0;
    return db->ormoHighscore[_kindIndex * CollectionDB::kModeCount + _modeType];
}

// The score is drawn twice, as a label and its shadow, and both must get the same text.
void GorvanScene::setScoreText(int score) {
    const std::string text = std::to_string(score);
    _scoreLabel->setString(text);
    _scoreShadow->setString(text);
}

void GorvanScene::setHighscoreText(int score) { _highscoreValue->setString(std::to_string(score)); }

void GorvanScene::addToScore(int points) {
    CollectionDB* db = CollectionDB::sharedDB();
    // The points and the best score they make are committed together.
    qe::UserDefault::Transaction together;
    db->addTotalPoints(points);
    _score += points;
    setScoreText(_score);
    // Tutorial points count towards the total and the shown score but never become a best score.
    // Equalling the record doesn't write it again: with a best of 120, reaching 120 stores nothing
    // and 121 does.
    if (_tutorialIdx != 0) return;
    if (storedHighscore() >= _score) return;
    if (_numbersMode) {
        db->setNumbersHighscore(_score);
    } else {
        if (_modeType < 0 || _modeType >= CollectionDB::kModeCount) return;
        db->setOrmoHighscore(_kindIndex, _modeType, _score);
    }
    setHighscoreText(_score);
}

// Decides what follows a placement or a deal. Each offered piece is tested and dimmed if it fits
// nowhere; then the game ends, the tutorial moves on or the slots are refilled. Refilling needs
// every slot empty, so an offer is used up completely before the next.
void GorvanScene::checkMapForSteps(bool refill) {
    int offered = 0, stuck = 0;
    for (GorvanTileSeq* piece : _pieces) {
        if (!piece) continue;
        ++offered;
        // This call also leaves the number of places on the piece, which onPickUp reads later, so
        // it must run for every piece after each change to the board.
        const bool fits = _board->canApplySequenceAnywhere(piece);
        if (!fits) ++stuck;
        forEachTile(piece, [fits](GorvanTile* tile, int, int) {
            qe::Sprite* sprite = tile->getSprite();
            if (!sprite) return;
            if (fits) {
                // A cell still fading in reaches full opacity by itself.
                if (sprite->getNumberOfRunningActions() == 0) sprite->setOpacity(255);
            } else {
                sprite->stopAllActions();
                sprite->setOpacity(100);
            }
        });
    }
    if (offered > 0) {
        // Make 10 can end even though pieces still fit, once every line is above the target. It is
        // tested first and returns early, so the tutorial doesn't step on after the end.
        if (_numbersMode && GorvanTenRule::everyLineAboveTarget(numberGrid())) {
            gameOver();
            updateNumbersDisplay(false);
            return;
        }
        if (stuck == offered)
            gameOver();
        else if (_tutorialIdx != 0)
            stepTutorial();
    } else if (_tutorialIdx != 0) {
        showGoodJobMessage();
    } else if (refill) {
        addTileSequences();
    }
    if (_numbersMode) updateNumbersDisplay(true);
}

// Applies the ending rule of checkMapForSteps without dimming pieces or ending the game, so the
// two conditions must be changed together. An empty offer is not an end, as new pieces are still
// to come.
bool GorvanScene::offerEndsGame() {
    int offered = 0, stuck = 0;
    for (GorvanTileSeq* piece : _pieces) {
        if (!piece) continue;
        ++offered;
        if (!_board->canApplySequenceAnywhere(piece)) ++stuck;
    }
    if (offered == 0) return false;
    return stuck == offered || (_numbersMode && GorvanTenRule::everyLineAboveTarget(numberGrid()));
}

// The flag is set for tutorials too, but only real games are logged and reported.
void GorvanScene::recordGameEnd() {
    _gameOver = true;
    if (_tutorialIdx != 0) return;
    CollectionDB::sharedDB()->logPlayedGames();
    if (_numbersMode)
        VLInterface::sendNumbersGameDoneEvent(_score);
    else
        VLInterface::sendOrmoGameDoneEvent(_kindIndex, _modeType, _score);
}

void GorvanScene::gameOver() {
    // Later calls do nothing until beginGame clears the flag, so the log entry, the sound and the
    // box come once per game. recordGameEnd is what sets the flag.
    if (_gameOver) return;
    CollectionDB* db = CollectionDB::sharedDB();
    recordGameEnd();
    db->playSE(4);
    _topMenu->setEnabled(false);

    for (GorvanTileSeq* piece : _pieces) {
        if (!piece) continue;
        // Without its listener a piece can't be dragged any more while the board fades and the box
        // is on its way.
        piece->removeListener();
        forEachTile(piece, [this, piece](GorvanTile* tile, int, int) {
            std::string name = GorvanTile::greyFrameName(piece->getKind(), _numbersMode,
                                                         tile->getNumber(), tile->getOrientation());
            // An atlas without the second triangle grey uses the first for every cell.
            if (piece->getKind() == 't' && !qe::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
                name = GorvanTile::greyFrameName('t', false, 0, true);
            qe::Sprite* grey = GorvanSprite::frame(name);
            grey->setAnchorPoint({0, 0});
            grey->setPosition(0, 0);
            tile->addChild(grey, 100, kGreyTag);
        });
    }
    _board->toGrayScale(0.75f);
    // The delay equals the 0.75 s passed to toGrayScale, so the box is shown when that time is
    // over.
    scheduleOnce([this](float) { showEndOfGame(); }, kGameOverBoxDelay, kGameOverBoxKey);
}

// Takes the smaller ratio so that the board fits both ways. In Make 10, a board 846 square with
// row sums 50 wide and column sums 100 high needs 846 + 100 + 54 = 1000 each way; an area of 900 x
// 1200 then gives 0.9. Pieces receive the board's scale when they are created, so this has to run
// before an offer is dealt.
void GorvanScene::rescaleBoard() {
    const qe::Size size = _board->getContentSize();
    // Make 10 leaves room for the column sums above and, on both sides so the board stays
    // centred, for the row sums.
    const float extraWidth = _numbersMode ? 2 * _makeTen->rowSumNode()->getContentSize().width : 0;
    const float extraHeight = _numbersMode ? _makeTen->columnSumNode()->getContentSize().height : 0;
    _board->setScale(std::min(_boardArea.width / (size.width + extraWidth + kBoardMargin),
                              _boardArea.height / (size.height + extraHeight + kBoardMargin)));
}
