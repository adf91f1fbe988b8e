/*
 * Lays out one screen in init and hands over to a board scene when a mode icon is chosen.
 * Positions come from the director's visible origin and size and are worked out once, so the
 * design resolution has to be set before the scene is created. The mode table drives
 * addModeChooser, which gathers its items into a single menu whose callbacks lead to startMode. A
 * sprite or label that cannot be made is left out, and the rest of the screen is still built.
 */
#include "app/PlaceholderScene.h"

#include "blocks/GorvanScene.h"
#include "data/CollectionDB.h"
#include "engine/core/Color.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "menu/TitleBackdrop.h"

namespace {

const qe::Color4B kBackground(193, 131, 92, 255);
const qe::Color4B kStripe(185, 125, 89, 255);
const qe::Color4B kBottomBar(161, 101, 75, 255);
constexpr float kStripeWidth = 70;
constexpr float kStripeSpacing = 2 * kStripeWidth;
constexpr float kStripeAngle = 45;
constexpr float kBottomBarHeight = 220;
// One cell of each board kind, in several colours.
const char* const kCells[] = {"ortho1.png", "ortho3.png", "ortho5.png", "hexa2.png", "tri3a.png", "ortho7.png"};
constexpr float kCellGap = 12;
const char* const kBoldFont = "fonts/TitilliumWeb-Bold.ttf";
const char* const kRegularFont = "fonts/TitilliumWeb-Regular.ttf";

// Until the title's catalogue exists, one row of mode icons per board kind starts a game.
struct ModeRow {
    // Passed on to the game scene as the board kind, and also part of node names such as "row_o"
    // and "mode_o2".
    char kind;
    const char* label;
    // The index here is the mode number given to startMode, so reordering the icons changes which
    // game each one starts.
    const char* icons[4];
};
const ModeRow kModeRows[] = {
    {'o', "Blocks", {"subOrthoSmall.png", "subOrthoBig.png", "subOrthoCross.png", "subOrthoBall.png"}},
    {'h', "Hexagons", {"subHexaSmall.png", "subHexaBig.png", "subHexaRing.png", "subHexaHourglass.png"}},
    {'t', "Triangles", {"subTriSmall.png", "subTriBig.png", "subTriSmiley.png", "subTriSpikes.png"}},
};
constexpr float kIconGap = 24;
constexpr float kTileSize = 184;
const qe::Color3B kTileColour(250, 238, 226);
const qe::Color3B kTilePressedColour(222, 200, 184);
constexpr int kButtonSound = 0;

// A dark square with the mode's board icon on it; null when the icon is missing.
qe::Node* modeTile(const char* icon, const qe::Color3B& colour) {
    qe::Sprite* picture = qe::Sprite::createWithSpriteFrameName(icon);
    qe::Sprite* square = qe::Sprite::createWithSpriteFrameName("t10x10.png");
    // Checked before the tile node is made. The square is shared by all tiles, so without it no
    // tile can be built and the menu stays empty.
    if (!picture || !square) return nullptr;
    qe::Node* tile = qe::Node::create();
    tile->setContentSize(qe::Size(kTileSize, kTileSize));
    square->setContentSize(qe::Size(kTileSize, kTileSize));
    square->setColor(colour);
    square->setPosition(kTileSize / 2, kTileSize / 2);
    tile->addChild(square, 0);
    picture->setPosition(kTileSize / 2, kTileSize / 2);
    tile->addChild(picture, 1);
    return tile;
}

// The sound plays even if no game scene can be made; the current screen then simply stays.
void startMode(char kind, int type) {
    CollectionDB::sharedDB()->playSE(kButtonSound);
    if (qe::Scene* game = GorvanScene::createSceneForMode(kind, type)) qe::Director::getInstance()->replaceScene(game);
}

}  // namespace

qe::Scene* PlaceholderScene::createScene() {
    qe::Scene* scene = qe::Scene::create();
    // When create() gives null the caller still gets a scene, only an empty one.
    if (PlaceholderScene* layer = create()) scene->addChild(layer);
    return scene;
}

PlaceholderScene* PlaceholderScene::create() { return qe::createWith(&PlaceholderScene::init); }

bool PlaceholderScene::init() {
    if (!qe::Layer::init()) return false;
    qe::Director* director = qe::Director::getInstance();
    const qe::Size visible = director->getVisibleSize();
    const qe::Vec2 origin = director->getVisibleOrigin();

    addChild(createTitleBackdrop(), 0, "background");

    qe::LayerColor* bottomBar = qe::LayerColor::create(kBottomBar, visible.width, kBottomBarHeight);
    bottomBar->setPosition(origin);
    addChild(bottomBar, 2, "bottomBar");

    // The cells are laid out from x = 0 in a node of their own, which is moved as a whole once
    // their total width is known.
    qe::Node* cells = qe::Node::create();
    addChild(cells, 3, "cells");
    float x = 0;
    for (const char* name : kCells) {
        qe::Sprite* cell = qe::Sprite::createWithSpriteFrameName(name);
        // A skipped cell adds neither width nor gap, so the remaining ones close up and stay
        // centred.
        if (!cell) continue;
        const qe::Size size = cell->getContentSize();
        cell->setPosition(x + size.width / 2, 0);
        cells->addChild(cell);
        x += size.width + kCellGap;
    }
    // x ends one gap too far, hence the subtraction: two cells 100 wide leave x = 224, a row of
    // 212, which starts at 374 in a width of 960.
    cells->setPosition(origin + qe::Vec2((visible.width - (x - kCellGap)) / 2, visible.height * 0.74f));

    if (qe::Label* title = qe::Label::createWithTTF("Quirnel", kBoldFont, 150, qe::TextHAlignment::CENTER)) {
        title->setPosition(origin + qe::Vec2(visible.width / 2, visible.height * 0.89f));
        addChild(title, 4, "title");
    }
    // The escapes are the UTF-8 bytes of a middle dot; the space after each pair also ends the hex
    // escape.
    if (qe::Label* games = qe::Label::createWithTTF("Blocks \xc2\xb7 Make 10 \xc2\xb7 Block Slide", kRegularFont, 54,
                                                    qe::TextHAlignment::CENTER)) {
        games->setPosition(origin + qe::Vec2(visible.width / 2, visible.height * 0.82f));
        addChild(games, 4, "games");
    }
    addModeChooser(origin, visible);
    return true;
}

void PlaceholderScene::addModeChooser(const qe::Vec2& origin, const qe::Size& visible) {
    std::vector<qe::MenuItem*> items;
    // Rows share the space between the cells and the bottom bar.
    const float top = visible.height * 0.64f, bottom = kBottomBarHeight + 40;
    // One share per table row. With a visible height of 1706, top is about 1092 and bottom 260, so
    // each row gets about 277.
    const float rowHeight = (top - bottom) / 3;
    float rowTop = top;
    for (const ModeRow& row : kModeRows) {
        if (qe::Label* label = qe::Label::createWithTTF(row.label, kBoldFont, 56, qe::TextHAlignment::CENTER)) {
            label->setPosition(origin + qe::Vec2(visible.width / 2, rowTop - 30));
            addChild(label, 4, std::string("row_") + row.kind);
        }
        float rowWidth = 0;
        std::vector<qe::MenuItem*> rowItems;
        for (int type = 0; type < 4; ++type) {
            // Copied into a local so that the callback holds its own kind and type, as it runs
            // long after this loop has ended.
            const char kind = row.kind;
            qe::Node* normal = modeTile(row.icons[type], kTileColour);
            // The pressed look needs a tile of its own, since a node can have only one parent.
            qe::Node* pressed = modeTile(row.icons[type], kTilePressedColour);
            // type still advances, so the icons after a missing one keep their own mode numbers.
            if (!normal || !pressed) continue;
            qe::MenuItemSprite* item =
                qe::MenuItemSprite::create(normal, pressed, [kind, type](qe::Ref*) { startMode(kind, type); });
            item->setName(std::string("mode_") + kind + char('0' + type));
            rowWidth += item->getContentSize().width + (rowItems.empty() ? 0 : kIconGap);
            rowItems.push_back(item);
        }
        // Centred on the items really made: four of 184 with three gaps of 24 make 808, so in a
        // width of 960 the row starts at 76 and the second item at 284.
        float x = (visible.width - rowWidth) / 2;
        for (qe::MenuItem* item : rowItems) {
            const qe::Size size = item->getContentSize();
            item->setPosition(origin + qe::Vec2(x + size.width / 2, rowTop - 64 - size.height / 2));
            x += size.width + kIconGap;
            items.push_back(item);
        }
        rowTop -= rowHeight;
    }
    qe::Menu* menu = qe::Menu::createWithArray(items);
    // The item positions already include the visible origin, so the menu itself must add no
    // offset.
    menu->setPosition(qe::Vec2(0, 0));
    addChild(menu, 5, "modes");
}
