/*
 * Checks a puzzle board from the outside: which cells a piece lands on, whether it may go there,
 * where the tiles end up on screen, and how previews, highlights, greying and clearing behave. The
 * fixture puts one map into a running scene, and a test first calls board(), which writes the map
 * data and builds, then makes pieces or tiles and places them. Results are read back as sets of
 * (column, row) pairs, so a whole board compares in one line. Animated effects are tested by
 * stepping the director by hand, so no real time passes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <set>
#include <utility>

#include "BoardTestFrames.h"
#include "blocks/GorvanMap.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTileSeq.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using Cells = std::set<std::pair<int, int>>;

class GorvanMapTest : public testing::Test {
protected:
    // The picture frames are registered before the map exists, because building a board and making
    // tiles look them up by name. The closing zero-length frame runs the loop once without
    // advancing any animation.
    void SetUp() override {
        registerBoardTestFrames();
        scene = qe::Scene::create();
        qe::Director::getInstance()->runWithScene(scene);
        map = GorvanMap::create();
        scene->addChild(map);
        frame(0);
    }
    void TearDown() override {
        removeBoardTestFrames();
        qe::Director::reset();
    }

    static void frame(float dt) { qe::Director::getInstance()->mainLoop(dt); }
    // Steps in sixtieths of a second, as a game would. The float sum can end one step early or
    // late, which is why opacity checks after a run allow a small tolerance.
    static void run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) frame(1.0f / 60);
    }

    // The data must be written before build(), which reads it. Calling this again within a test
    // rebuilds the same map object, so several tests also cover the change from one board to the
    // next.
    void board(char kind, int columns, int rows, int mode, bool numbers = false) {
        GorvanMapData& data = map->getMapData();
        data.kind = kind;
        data.columns = columns;
        data.rows = rows;
        data.mode = mode;
        map->build(numbers);
    }
    // The piece comes back without an owner. Tests that use it within one frame can leave it so;
    // one that runs frames must retain it first and release it afterwards.
    static GorvanTileSeq* piece(char kind, int type, int rotation) {
        return GorvanTileSeq::createWithType(kind, -1, type, rotation, -1, 2, nullptr, nullptr, nullptr, 1.0f,
                                             0);
    }
    // Asks the map for the landing cell of each filled cell of the piece with its origin at (a,
    // b). It does not ask whether the piece fits, so the result may include cells that are taken
    // or off the board.
    Cells covered(const GorvanTileSeq* p, int a, int b) const {
        Cells out;
        for (int i = 0; i < p->getGridWidth(); ++i)
            for (int j = 0; j < p->getGridHeight(); ++j)
                if (p->getTile(i, j)) {
                    const BoardCell c = map->landingCell(p, a, b, i, j);
                    out.insert({c.x, c.y});
                }
        return out;
    }
    // Scans the full kMaxCells square instead of the current columns and rows, so a tile stored
    // outside the board would also show up in the comparison.
    Cells filled() const {
        Cells out;
        for (int c = 0; c < GorvanMap::kMaxCells; ++c)
            for (int r = 0; r < GorvanMap::kMaxCells; ++r)
                if (map->getTile(c, r)) out.insert({c, r});
        return out;
    }
    // Cells outside the built board have no preview sprite, so the null test has to come before
    // the visibility test.
    Cells shownPreview() const {
        Cells out;
        for (int c = 0; c < GorvanMap::kMaxCells; ++c)
            for (int r = 0; r < GorvanMap::kMaxCells; ++r)
                if (qe::Sprite* s = map->getPreviewSprite(c, r); s && s->isVisible()) out.insert({c, r});
        return out;
    }
    void fill(int column, int row) { map->addTile(GorvanTile::create(1, -1, 0), column, row); }

    qe::Scene* scene = nullptr;
    GorvanMap* map = nullptr;
};

}  // namespace

TEST_F(GorvanMapTest, HexagonalPiecesShiftOnOddRows) {
    board('h', 11, 11, 1);
    GorvanTileSeq* line = piece('h', 2, 3);  // cells 1,0 and 0,1
    // The origin row 1 is odd, so the piece's own odd row moves one column right: cell (0,1) lands
    // at 3 + 0 + 1 = 4, row 2. Cell (1,0) is on an even piece row and lands at (4,1) unshifted.
    EXPECT_EQ(covered(line, 3, 1), (Cells{{4, 1}, {4, 2}}));
    // From the even row 2 there is no extra column, so cell (0,1) lands at (3,3).
    EXPECT_EQ(covered(line, 3, 2), (Cells{{4, 2}, {3, 3}}));
    // Pixel landing agrees with the odd-row rule for every piece cell of every shape.
    for (int type = 1; type <= 18; ++type)
        for (int o = 0; o < 6; ++o) {
            GorvanTileSeq* p = piece('h', type, o);
            for (int b = 0; b < 4; ++b)
                for (int i = 0; i < p->getGridWidth(); ++i)
                    for (int j = 0; j < p->getGridHeight(); ++j) {
                        const BoardCell c = map->landingCell(p, 2, b, i, j);
                        // Odd rows sit half a cell to the right, on the board and in the piece
                        // alike. When origin row and piece row are both odd the two halves add up
                        // to one whole column, while the landing row itself is even and has no
                        // shift of its own.
                        EXPECT_EQ(c, (BoardCell{2 + i + ((b & 1) && (j & 1) ? 1 : 0), b + j}));
                    }
        }
    ASSERT_TRUE(map->canApplySequenceAt(line, 3, 2));
    EXPECT_EQ(map->applySequenceAt(line, 3, 2), 2);
    EXPECT_EQ(filled(), (Cells{{4, 2}, {3, 3}}));
    GorvanTile* tile = map->getTile(3, 3);
    EXPECT_EQ(tile->getAnchorPoint(), qe::Vec2(0.5f, 0.5f));
    // Row 3 is odd, hence 3.5 columns instead of 3. Rows are 81 apart although a tile is 108 high,
    // because hexagon rows interlock. The 47 and 54 move the point to about the middle of the
    // cell, to match the centred anchor checked above.
    EXPECT_EQ(tile->getPosition(), qe::Vec2(3.5f * 93.53074f + 47, 3 * 81 + 54));
    EXPECT_EQ(tile->getParent(), map->getTileLayer());
    // Placing hands the tiles over to the map, so the piece is empty afterwards and cannot be
    // placed a second time.
    EXPECT_EQ(line->getCellCount(), 0);
    EXPECT_FALSE(map->canApplySequenceAt(piece('h', 1, 0), 3, 3));
    EXPECT_FALSE(map->canApplySequenceAt(piece('h', 1, 0), 0, 0));  // outside the mask
    EXPECT_TRUE(map->canApplySequenceAt(piece('h', 1, 0), 3, 0));
}

TEST_F(GorvanMapTest, TriangularPiecesNeedTheirOrientation) {
    board('t', 20, 10, 1);
    GorvanTileSeq* up = piece('t', 3, 0);    // cell 0,0 points up
    GorvanTileSeq* down = piece('t', 3, 1);  // cell 0,0 points down
    // A cell points up when column plus row is even: 8 + 4 = 12 suits the upward piece, 9 + 4 = 13
    // only the downward one. Moving a triangular piece by a single column therefore always breaks
    // the match.
    EXPECT_TRUE(map->canApplySequenceAt(up, 8, 4));
    EXPECT_FALSE(map->canApplySequenceAt(up, 9, 4));
    EXPECT_TRUE(map->canApplySequenceAt(down, 9, 4));
    EXPECT_FALSE(map->canApplySequenceAt(down, 8, 4));
    EXPECT_FALSE(map->canApplySequenceAt(up, 0, 0));  // outside the mask
    EXPECT_EQ(map->applySequenceAt(down, 9, 4), 3);
    for (auto [c, r] : filled()) {
        EXPECT_EQ(map->getTile(c, r)->getOrientation(), ((c + r) & 1) == 0);
        // Columns are 56 apart, half the 112 width of a triangle, since neighbours pointing up and
        // down overlap sideways.
        EXPECT_EQ(map->getTile(c, r)->getPosition(), qe::Vec2(56.0f * c, 96.0f * r));
    }
    EXPECT_FALSE(map->canApplySequenceAt(up, 10, 4));  // would cover a placed cell
}

TEST_F(GorvanMapTest, SquarePlacementPositionsAndDrawOrder) {
    board('o', 8, 8, 0);
    GorvanTileSeq* l = piece('o', 7, 0);
    // This shape covers (0,0), (1,0), (1,1) and (1,2), so it is two wide and three high. The three
    // refusals come from column 8, row 8 and column -1.
    EXPECT_FALSE(map->canApplySequenceAt(l, 7, 0));
    EXPECT_FALSE(map->canApplySequenceAt(l, 0, 6));
    EXPECT_FALSE(map->canApplySequenceAt(l, -1, 0));
    ASSERT_TRUE(map->canApplySequenceAt(l, 2, 3));
    EXPECT_EQ(map->applySequenceAt(l, 2, 3), 4);
    EXPECT_EQ(filled(), (Cells{{2, 3}, {3, 3}, {3, 4}, {3, 5}}));
    EXPECT_EQ(map->getTile(3, 5)->getPosition(), qe::Vec2(306, 510));
    // Both depths equal 100 minus the row, 100 - 5 = 95 and 100 - 3 = 97, so lower rows are drawn
    // over the ones above them.
    EXPECT_EQ(map->getTile(3, 5)->getLocalZOrder(), 95);
    EXPECT_EQ(map->getTile(2, 3)->getLocalZOrder(), 97);

    board('o', 6, 6, 0, true);
    GorvanTileSeq* numbered =
        GorvanTileSeq::createWithType('o', 0, 2, 0, -1, 0, nullptr, nullptr, nullptr, 1, 0);
    map->applySequenceAt(numbered, 1, 1);
    // On a numbered board tiles sit 2 further right and up than on a plain one: 1 * 102 + 2 = 104
    // and 2 * 102 + 2 = 206.
    EXPECT_EQ(map->getTile(1, 2)->getPosition(), qe::Vec2(104, 206));
}

TEST_F(GorvanMapTest, FitAnywhereStopsAtTheSecondPlace) {
    board('o', 8, 8, 0);
    GorvanTileSeq* dot = piece('o', 1, 0);
    EXPECT_TRUE(map->canApplySequenceAnywhere(dot));
    // The count tells no fit, exactly one and more than one apart, so the search can end at 2
    // without visiting the rest of the board. The stored position is the last one found: (0,0)
    // comes first, then (0,1).
    EXPECT_EQ(dot->getFitCount(), 2);
    EXPECT_EQ(dot->getFitPosition(), (BoardCell{0, 1}));  // columns outside, rows inside

    // With a single free cell the search has to cover the board and stores the only place there
    // is.
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            if (!(c == 5 && r == 6)) fill(c, r);
    EXPECT_TRUE(map->canApplySequenceAnywhere(dot));
    EXPECT_EQ(dot->getFitCount(), 1);
    EXPECT_EQ(dot->getFitPosition(), (BoardCell{5, 6}));
    fill(5, 6);
    EXPECT_FALSE(map->canApplySequenceAnywhere(dot));
    EXPECT_EQ(dot->getFitCount(), 0);

    board('o', 3, 8, 0);
    EXPECT_FALSE(map->canApplySequenceAnywhere(piece('o', 5, 1)));  // five wide on three columns
    board('o', 8, 3, 0);
    EXPECT_FALSE(map->canApplySequenceAnywhere(piece('o', 5, 0)));  // five high on three rows
}

// Blocked cells are ordinary entries in the grid, marked special and with colour -1. They stop
// pieces like any tile, but greying and soft clearing pass over them.
TEST_F(GorvanMapTest, BlockedCellsSurviveClearsAndAreNeverSoftCleared) {
    board('o', 10, 10, 2);
    const Cells corners = filled();
    ASSERT_EQ(corners.size(), 16u);
    for (auto [c, r] : corners) {
        EXPECT_TRUE(map->getTile(c, r)->isSpecial());
        EXPECT_EQ(map->getTile(c, r)->getColour(), -1);
        EXPECT_EQ(map->getTile(c, r)->getSprite()->getSpriteFrameName(), "ortho0.png");
    }
    EXPECT_FALSE(map->canApplySequenceAt(piece('o', 1, 0), 0, 0));
    map->toGrayScale(0.75f);
    // The result says whether anything was cleared, and a board holding nothing but blocked cells
    // gives false.
    EXPECT_FALSE(map->softClearMap());
    EXPECT_EQ(filled(), corners);
    for (auto [c, r] : corners) EXPECT_EQ(map->getTile(c, r)->getChildByTag(GorvanMap::kGreyTag), nullptr);

    fill(4, 4);
    fill(5, 5);
    GorvanTile* lifted = map->getTile(4, 4);
    // The extra reference keeps the tile alive after the map drops it, so that its parent can
    // still be read once the animation has ended.
    lifted->retain();
    EXPECT_TRUE(map->softClearMap());
    EXPECT_EQ(filled(), corners);  // emptied at once
    // The grid lets go of the tile immediately, but its node stays in the layer until its leaving
    // animation is over. New pieces can therefore use the cell while the old tile is still on
    // screen.
    EXPECT_EQ(lifted->getParent(), map->getTileLayer());
    run(0.7f);
    EXPECT_EQ(lifted->getParent(), nullptr);
    lifted->release();
    EXPECT_EQ(filled(), corners);

    board('o', 10, 10, 2);  // a new game builds them again, and only once
    EXPECT_EQ(filled(), corners);
    // The child count would catch blocked tiles left over from the first build, which the grid
    // alone cannot show because a cell holds one tile.
    EXPECT_EQ(map->getTileLayer()->getChildrenCount(), 16u);
}

TEST_F(GorvanMapTest, BlockedCellsOfEveryArcadeBoard) {
    struct Case {
        char kind;
        int columns, rows, mode;
        size_t blocked;
    };
    const Case cases[] = {{'o', 8, 8, 0, 0},    {'o', 10, 10, 1, 0},  {'o', 10, 10, 2, 16},
                          {'o', 10, 10, 3, 24}, {'h', 9, 9, 0, 0},    {'h', 11, 11, 1, 0},
                          {'h', 11, 11, 2, 7},  {'h', 8, 11, 3, 0},   {'t', 16, 8, 0, 0},
                          {'t', 20, 10, 1, 0},  {'t', 20, 10, 2, 20}, {'t', 20, 10, 3, 30}};
    for (const Case& c : cases) {
        board(c.kind, c.columns, c.rows, c.mode);
        EXPECT_EQ(filled().size(), c.blocked) << c.kind << c.mode;
        // On a fresh board the filled cells are just the blocked ones, so this also proves that
        // none of them lies outside the mask.
        for (auto [x, y] : filled()) EXPECT_TRUE(map->coorAreInBounds(x, y));
    }
}

// A built board has room for a tile on every cell: filling it never moves the tile list
// (a move copies the list and sweeps the allocator's freed chunks in the middle of a drop).
TEST_F(GorvanMapTest, FillingABoardNeverMovesItsTileList) {
    struct Case {
        char kind;
        int columns, rows, mode;
    };
    for (const Case& c : {Case{'o', 10, 10, 1}, Case{'h', 11, 11, 1}, Case{'t', 20, 10, 3}}) {
        board(c.kind, c.columns, c.rows, c.mode);
        const qe::Node* layer = map->getTileLayer();
        // Taken after build() and before the first added tile. A vector that outgrows its capacity
        // moves its storage, so the same address at the end means that the room was reserved
        // beforehand.
        const qe::Node* const* list = layer->getChildren().data();
        size_t inPlay = 0;
        for (int x = 0; x < c.columns; ++x)
            for (int y = 0; y < c.rows; ++y) {
                if (!map->coorAreInBounds(x, y)) continue;
                ++inPlay;
                // Blocked cells already have their tile in the layer. They count as in play but
                // must not be filled again.
                if (map->getTile(x, y)) continue;
                if (c.kind == 'o')
                    fill(x, y);
                else if (c.kind == 'h')
                    map->addTileHexa(GorvanTile::createHexa(1, -1), x, y);
                else
                    map->addTileTri(GorvanTile::createTri(1, -1, ((x + y) & 1) == 0), x, y);
            }
        EXPECT_EQ(layer->getChildrenCount(), inPlay) << c.kind << c.mode;
        EXPECT_EQ(layer->getChildren().data(), list) << c.kind << c.mode;
    }
}

// Square sizes are cells times 102, hexagon heights rows times 81, and triangle sizes 56 by 96 a
// cell. The odd ones out are the 11-wide hexagon, 12 columns wide, and the 20-wide triangle board,
// 1232 = 22 * 56. The sprite counts are written as panels plus cells: a plain square board draws
// every other cell, 64 / 2 = 32, a numbered one has all 36 and no panel, and shaped boards draw
// each cell of the mask.
TEST_F(GorvanMapTest, ContentSizeAndBackgroundOfEveryBoard) {
    struct Case {
        char kind;
        int columns, rows, mode;
        bool numbers;
        qe::Size size;
        size_t backgroundSprites;
    };
    const float hex = 93.53074f;
    const Case cases[] = {
        {'o', 8, 8, 0, false, {816, 816}, 1 + 32},
        {'o', 10, 10, 1, false, {1020, 1020}, 1 + 50},
        {'o', 6, 6, 0, true, {612, 612}, 36},
        {'h', 9, 9, 0, false, {hex * 9, 729}, 2 + 61},
        {'h', 11, 11, 1, false, {hex * 12, 891}, 2 + 91},
        {'h', 8, 11, 3, false, {hex * 8, 891}, 2 + 73},
        {'t', 16, 8, 0, false, {896, 768}, 1 + 96},
        {'t', 20, 10, 1, false, {1232, 960}, 1 + 150},
    };
    for (const Case& c : cases) {
        board(c.kind, c.columns, c.rows, c.mode, c.numbers);
        EXPECT_EQ(map->getContentSize(), c.size) << c.kind << c.columns;
        EXPECT_EQ(map->getBackground()->getChildrenCount(), c.backgroundSprites) << c.kind << c.columns;
        EXPECT_NE(map->getPreviewSprite(c.columns - 1, c.rows - 1), nullptr);
        EXPECT_EQ(map->getPreviewSprite(c.columns, 0), nullptr);
    }
    board('o', 8, 8, 0);
    qe::Node* back = map->getBackground()->getChildren().front();
    EXPECT_EQ(static_cast<qe::Sprite*>(back)->getSpriteFrameName(), "boardOrtho.png");
    EXPECT_EQ(back->getPosition(), qe::Vec2(-27, -27));
    // The panel reaches 27 beyond the board on both sides: 816 + 54 = 870, starting at -27.
    EXPECT_FLOAT_EQ(back->getScaleX() * 10, 8 * 102 + 54);
    EXPECT_EQ(map->getAnchorPoint(), qe::Vec2(0.5f, 0.5f));
}

TEST_F(GorvanMapTest, ShapedBoardPanelsHugTheCellsInPlay) {
    struct Case {
        char kind;
        int columns, rows, mode;
    };
    // Hexagon-shaped boards leave whole columns of their grid empty at the sides.
    const Case cases[] = {{'h', 9, 9, 0}, {'h', 11, 11, 1}, {'h', 8, 11, 3}, {'t', 16, 8, 0}, {'t', 20, 10, 1}};
    for (const Case& c : cases) {
        board(c.kind, c.columns, c.rows, c.mode);
        const qe::Rect panel = map->getBackground()->getChildren().front()->getBoundingBox();
        // Grows into the union of all cell boxes. The first box is taken as it is, so that the
        // empty starting rectangle does not stretch the result.
        qe::Rect cells;
        bool first = true;
        for (qe::Node* n : map->getBackground()->getChildren()) {
            if (n == map->getBackground()->getChildren().front() || n->getLocalZOrder() != 0) continue;
            const qe::Rect box = n->getBoundingBox();
            if (box.size.width > 200) continue;  // the other panel layer
            if (first) cells = box;
            const float minX = std::min(cells.getMinX(), box.getMinX()), minY = std::min(cells.getMinY(), box.getMinY());
            const float maxX = std::max(cells.getMaxX(), box.getMaxX()), maxY = std::max(cells.getMaxY(), box.getMaxY());
            cells = qe::Rect(minX, minY, maxX - minX, maxY - minY);
            first = false;
        }
        SCOPED_TRACE(std::string(1, c.kind) + std::to_string(c.columns));
        EXPECT_NEAR(panel.getMinX(), cells.getMinX() - 27, 0.01);
        EXPECT_NEAR(panel.getMaxX(), cells.getMaxX() + 27, 0.01);
        EXPECT_NEAR(panel.getMinY(), cells.getMinY() - 27, 0.01);
        EXPECT_NEAR(panel.getMaxY(), cells.getMaxY() + 27, 0.01);
    }
}

TEST_F(GorvanMapTest, PreviewShowsCoveredCellsAndSkipsARepeat) {
    board('o', 8, 8, 0);
    GorvanTileSeq* l = piece('o', 7, 0);
    map->mouseOver(l, 2, 3);
    EXPECT_EQ(shownPreview(), covered(l, 2, 3));
    EXPECT_EQ(map->getLastPreview(), (BoardCell{2, 3}));
    // Hiding one sprite by hand makes a repeat visible: had the second call drawn the preview
    // again, the sprite would be showing.
    map->getPreviewSprite(2, 3)->setVisible(false);
    map->mouseOver(l, 2, 3);  // same cell: nothing happens
    EXPECT_FALSE(map->getPreviewSprite(2, 3)->isVisible());
    map->mouseOver(l, 7, 7);  // no fit: the old preview goes, nothing new shows
    EXPECT_TRUE(shownPreview().empty());
    // The miss at (7,7) must also replace the remembered cell, or this return to (2,3) would count
    // as a repeat and show nothing.
    map->mouseOver(l, 2, 3);
    EXPECT_EQ(shownPreview().size(), 4u);
    map->clearMouseOver();
    EXPECT_TRUE(shownPreview().empty());
    // A cell no board has, so the next hover anywhere is treated as new.
    EXPECT_EQ(map->getLastPreview(), (BoardCell{-99, -99}));
}

TEST_F(GorvanMapTest, HighlightPulsesAtTheStoredPlace) {
    board('h', 9, 9, 0);
    GorvanTileSeq* line = piece('h', 2, 1);
    line->retain();  // lives across frames
    // showHighlight reads the place stored in the piece. It is set by hand here, where a search
    // with canApplySequenceAnywhere would otherwise fill it in.
    line->setFitPosition({3, 4});
    map->showHighlight(line);
    qe::Sprite* a = map->getHighlightSprite(3, 4);
    qe::Sprite* b = map->getHighlightSprite(4, 4);
    EXPECT_TRUE(a->isVisible() && b->isVisible());
    EXPECT_FALSE(map->getHighlightSprite(5, 4)->isVisible());
    run(1.0f);
    // One pulse takes two seconds, up to opacity 100 and back to 0. A frame changes it by about
    // 100 / 60 = 1.7, so a tolerance of 3 covers one frame too many or too few.
    EXPECT_NEAR(a->getOpacity(), 100, 3);
    run(1.0f);
    EXPECT_NEAR(a->getOpacity(), 0, 3);
    run(1.0f);
    EXPECT_GT(a->getOpacity(), 80);  // and again, for ever
    map->clearHighlighter();
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->getOpacity(), 0);
    // The pulse repeats without end, so clearing has to stop the action as well as hide the
    // sprite, or it would go on changing the opacity.
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    // Cells off the mask are skipped.
    line->setFitPosition({0, 0});
    map->showHighlight(line);
    EXPECT_FALSE(map->getHighlightSprite(0, 0)->isVisible());
    EXPECT_FALSE(map->getHighlightSprite(1, 0)->isVisible());
    line->release();
}

TEST_F(GorvanMapTest, GreyRisesRowByRowAndCanBeRemoved) {
    board('t', 16, 8, 0);
    map->addTileTri(GorvanTile::createTri(1, -1, true), 4, 1);  // 4 + 1 odd: fine for the grid
    map->addTileTri(GorvanTile::createTri(1, -1, true), 5, 7);
    map->addTileTri(GorvanTile::createTri(1, -1, false), 0, 0);  // outside the mask: ignored
    EXPECT_EQ(filled(), (Cells{{4, 1}, {5, 7}}));
    // 0.2 s a row with up to 0.34 s of jitter either way: row 1 is grey before row 7 starts.
    map->toGrayScale(1.6f);
    // Looks the tile up on each call, so it keeps working after the board is rebuilt below. The
    // cell must hold a tile.
    auto grey = [&](int c, int r) {
        return static_cast<qe::Sprite*>(map->getTile(c, r)->getChildByTag(GorvanMap::kGreyTag));
    };
    ASSERT_NE(grey(4, 1), nullptr);
    EXPECT_EQ(grey(4, 1)->getSpriteFrameName(), "triGreyA.png");
    EXPECT_EQ(grey(5, 7)->getSpriteFrameName(), "triGreyA.png");
    map->addTileTri(GorvanTile::createTri(1, -1, false), 5, 6);
    EXPECT_EQ(grey(4, 1)->getLocalZOrder(), 100);
    EXPECT_EQ(grey(4, 1)->getOpacity(), 0);
    // Row 1 starts by 0.2 + 0.34 = 0.54 s at the latest and row 7 no earlier than 1.4 - 0.34 =
    // 1.06 s, so 0.95 s lies between them. The second run reaches 2.15 s, past row 7's latest
    // start at 1.74 s.
    run(0.95f);
    EXPECT_EQ(grey(4, 1)->getOpacity(), 255);
    EXPECT_EQ(grey(5, 7)->getOpacity(), 0);
    run(1.2f);
    EXPECT_EQ(grey(5, 7)->getOpacity(), 255);
    // A second call also covers the tile added since the first one, here pointing down and so with
    // the B picture.
    map->toGrayScale(0.1f);
    EXPECT_EQ(static_cast<qe::Sprite*>(map->getTile(5, 6)->getChildByTag(GorvanMap::kGreyTag))
                  ->getSpriteFrameName(),
              "triGreyB.png");
    map->removeGrey();
    EXPECT_EQ(grey(4, 1), nullptr);
    EXPECT_EQ(grey(5, 7), nullptr);
    EXPECT_EQ(grey(5, 6), nullptr);

    board('o', 6, 6, 0, true);
    map->addTile(GorvanTile::create(0, -1, 4), 0, 0);
    map->addTile(GorvanTile::create(0, -1, 0), 1, 0);
    map->toGrayScale(0.75f);
    EXPECT_EQ(grey(0, 0)->getSpriteFrameName(), "makeTenBlock4Grey.png");
    // A tile without a number, 0, takes the grey picture of number 1.
    EXPECT_EQ(grey(1, 0)->getSpriteFrameName(), "makeTenBlock1Grey.png");
}

TEST_F(GorvanMapTest, BoardOnlyTilesDecorateWithoutFillingTheGrid) {
    board('o', 8, 8, 0);
    GorvanTile* hint = GorvanTile::create(3, -2, 0);
    map->addTileBoardOnly(hint, 3, 3);
    EXPECT_EQ(hint->getTag(), 7373);
    EXPECT_EQ(hint->getParent(), map->getTileLayer());
    EXPECT_EQ(hint->getPosition(), qe::Vec2(306, 306));
    // The hint is only a node in the tile layer. The grid does not know it, so the cell still
    // counts as free, yet clearMap() removes it together with the real tiles.
    EXPECT_EQ(map->getTile(3, 3), nullptr);
    EXPECT_TRUE(map->canApplySequenceAt(piece('o', 1, 0), 3, 3));
    fill(2, 2);
    map->clearMap();
    EXPECT_TRUE(filled().empty());
    EXPECT_EQ(map->getTileLayer()->getChildrenCount(), 0u);

    board('h', 9, 9, 0);
    GorvanTile* hexHint = GorvanTile::createHexa(3, -2);
    map->addTileHexaBoardOnly(hexHint, 4, 3);
    EXPECT_EQ(hexHint->getPosition(), qe::Vec2(4.5f * 93.53074f + 47, 243 + 54));
}

TEST_F(GorvanMapTest, BoundsFollowTheBoardAndItsMask) {
    board('o', 8, 8, 0);
    EXPECT_TRUE(map->coorAreInBounds(7, 7));
    EXPECT_FALSE(map->coorAreInBounds(8, 0));
    EXPECT_FALSE(map->coorAreInBounds(0, -1));
    // Square boards have no mask, and activeMask is false even for a cell in play. Use
    // coorAreInBounds to ask whether a cell belongs to the board.
    EXPECT_FALSE(map->activeMask(3, 3));
    board('t', 20, 10, 3);
    EXPECT_FALSE(map->coorAreInBounds(0, 0));
    EXPECT_TRUE(map->coorAreInBounds(10, 0));
    EXPECT_FALSE(map->coorAreInBounds(20, 4));
    fill(30, 30);  // outside every board: ignored
    EXPECT_EQ(map->getTile(30, 30), nullptr);
}
