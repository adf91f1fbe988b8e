/*
 * Make 10 is played on the Blocks screen: a row or column adding up to ten clears, and what is
 * left may reach ten in a further pass of the same chain. Tests load the numbers board, set cells
 * directly, offer pieces with known numbers and drop them by touch, then let time pass until the
 * chain has ended before reading the score. The whole-game test compares each placement with a
 * separate model of the rule. Tile size is shared static state, so it is set before a load and put
 * back after each test.
 */
#include "BlocksSceneFixture.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

#include "blocks/GorvanTutorialSteps.h"

namespace {

// Below ten a sum is plain (0 and 8 in the tests), exactly ten has its own colour, and above ten
// (11 and 15) it takes the third.
constexpr qe::Color3B kSumPlain{184, 169, 165};
constexpr qe::Color3B kSumTen{0, 148, 28};
constexpr qe::Color3B kSumOver{255, 85, 117};

// Make 10 on the Blocks screen, loaded as the title loads it: 128-point cells, then the
// numbers board on a screen that has already played Blocks.
class MakeTen : public BlocksSceneFixture {
protected:
    // The tile size is static and outlives the scene; left at 128 it would carry over into
    // whatever test runs next in this process.
    void TearDown() override {
        GorvanTile::setTileWidth(102);
        GorvanTile::setTileHeight(102);
        BlocksSceneFixture::TearDown();
    }
    // The tutorial value has to be stored before the load, which is where the choice between
    // tutorial and normal game shows. With false nothing is written, and the load starts at
    // tutorial step 1.
    void startMakeTen(bool tutorialDone = true) {
        if (tutorialDone) qe::UserDefault::getInstance().setIntegerForKey("c.qv.grvn.tut.m10", 3);
        start('o', 1);
        // The size must be in place before the numbers board loads: 6 cells of 128 make the
        // 768-point board the first test expects.
        GorvanTile::setTileWidth(128);
        GorvanTile::setTileHeight(128);
        scene->loadNumbersMapMode();
        seconds(1.2);
    }
    // Sets a cell without a touch, so no points are scored and no chain starts. The sum labels
    // keep their old text until updateNumbersDisplay or a fitting preview redraws them.
    void put(int x, int y, int number) { board->addTile(GorvanTile::create(1, GorvanTile::kShowAtOnce, number), x, y); }
    // Known numbers: flag 2 gives every cell a 2, flag 3 gives 5 then 3 (single cells a 5).
    GorvanTileSeq* offerNumbered(int slot, int type, int rotation, int numbersFlag) {
        scene->addSeqQuad(type, rotation, slot, 2, numbersFlag);
        seconds(0.8);
        return scene->getSlotPiece(slot);
    }
    // Picks the piece up and holds it so that its cell (0, 0) is over (column, row).
    void hold(int slot, int column, int row) {
        // Leaves the finger down on purpose, so a test can read the previewed sums; release has to
        // follow. A failed assertion here leaves just this helper, and the calling test carries
        // on.
        GorvanTileSeq* piece = scene->getSlotPiece(slot);
        ASSERT_NE(piece, nullptr);
        const qe::Rect r = piece->getTouchRect();
        backend.touchBegan({r.getMidX(), r.getMidY()});
        seconds(0.75);
        backend.touchMoved(scene->dropPointFor(piece, column, row));
        backend.frames(1);
    }
    void release() {
        // The touch ends at (0, 0), far from where the piece was held. The tests count on the last
        // move, not this point, to decide the cell it drops on.
        backend.touchEnded(qe::Vec2(0, 0));
        backend.frames(1);
    }
    void tapExplanation(int tag) {
        ASSERT_NE(scene->getChildByTag(tag), nullptr) << tag;
        backend.tap({480, 300});
        backend.frames(2);
    }
    std::string columnSum(int i) const { return scene->getColumnSumLabel(i)->getString(); }
    std::string rowSum(int i) const { return scene->getRowSumLabel(i)->getString(); }
    bool labelOnScene(const std::string& text) const {
        // Looks at the scene's direct children and at bitmap-font labels alone, so the same digits
        // deeper in the tree are not taken for a product on show.
        for (qe::Node* n : scene->getChildren())
            if (auto* l = dynamic_cast<qe::Label*>(n); l && l->isBMFont() && l->getString() == text) return true;
        return false;
    }
};

TEST_F(MakeTen, LoadsTheNumbersBoardWithItsSumsAndPieces) {
    startMakeTen();
    EXPECT_TRUE(scene->isNumbersMode());
    EXPECT_TRUE(board->isNumbersMode());
    EXPECT_EQ(board->getColumns(), 6);
    EXPECT_EQ(board->getRows(), 6);
    EXPECT_EQ(board->getContentSize(), qe::Size(768, 768));
    EXPECT_TRUE(scene->getColumnSumNode()->isVisible());
    EXPECT_EQ(scene->getColumnSumNode()->getPosition(), qe::Vec2(0, 768 + 27));
    EXPECT_EQ(scene->getRowSumNode()->getPosition(), qe::Vec2(768 + 27, 0));
    // Index 2 lies two cells of 128 along the board: 66 + 256 = 322, close to the middle of the
    // third cell at 320.
    EXPECT_EQ(scene->getColumnSumLabel(2)->getPosition(), qe::Vec2(66 + 256, 64));
    EXPECT_EQ(scene->getRowSumLabel(2)->getPosition(), qe::Vec2(64, 66 + 256));
    EXPECT_EQ(scene->getColorScheme(), 1);
    EXPECT_EQ(scene->getTutorialIndex(), 0);
    // The load itself reports once. The end of a game goes out under the same method name with 1
    // as its second argument, so later tests look at the arguments too.
    EXPECT_EQ(hostCalls("numbersDone"), 1);
    // Three different pieces, all numbered, none of them a Blocks piece.
    ASSERT_EQ(offeredCount(), 3);
    for (int i = 0; i < 3; ++i) {
        GorvanTileSeq* p = scene->getSlotPiece(i);
        EXPECT_NE(std::string("1 2 3 21 22 7 10 23 ").find(std::to_string(p->getType()) + " "), std::string::npos);
        for (int j = 0; j < i; ++j) {
            GorvanTileSeq* q = scene->getSlotPiece(j);
            // Rotations of equal parity count as the same piece: one type at rotations 0 and 2
            // would fail here, at 0 and 1 it passes.
            EXPECT_FALSE(p->getType() == q->getType() && p->getRotation() % 2 == q->getRotation() % 2);
        }
        for (int x = 0; x < p->getGridWidth(); ++x)
            for (int y = 0; y < p->getGridHeight(); ++y) {
                GorvanTile* t = p->getTile(x, y);
                if (t) {
                    EXPECT_GE(t->getNumber(), 1);
                }
            }
    }
    // The board sits below the column sums and leaves room for the row sums on both sides.
    const float scale = board->getScale();
    const float W = qe::Director::getInstance()->getVisibleSize().width;
    // Each side needs one cell of 128 and a gap of 27, so 768 + 256 + 54 = 1078 unscaled points
    // must fit the width. Room on both sides is what lets the board stay centred.
    EXPECT_LE((768 + 2 * 128 + 54) * scale, W);
    EXPECT_FLOAT_EQ(board->getPositionX(), W / 2);
}

TEST_F(MakeTen, ARowAddingUpToTenClearsWithItsProduct) {
    startMakeTen();
    // Columns 1 to 4 of row 0 hold 2 + 3 + 2 + 1 = 8. The dropped 2 makes ten, and the product is
    // 2 * 2 * 3 * 2 * 1 = 24.
    for (auto [x, n] : {std::pair{1, 2}, {2, 3}, {3, 2}, {4, 1}}) put(x, 0, n);
    offerNumbered(0, 1, 0, 2);  // a single 2
    drag(0, 0, 0);
    EXPECT_TRUE(labelOnScene("24"));
    EXPECT_FALSE(labelOnScene("x1"));
    EXPECT_FALSE(scene->getTopMenu()->isEnabled());  // the chain is still running
    // The cells are gone from the board straight after the drop, while the chain is still running
    // and before its points are checked.
    for (int x = 0; x < 5; ++x) EXPECT_EQ(board->getTile(x, 0), nullptr);
    seconds(0.6);
    // The chain ends: its points, then the placed cell once more.
    EXPECT_EQ(scene->getScore(), 1 + 24 + 1);
    EXPECT_TRUE(scene->getTopMenu()->isEnabled());
    EXPECT_EQ(CollectionDB::sharedDB()->clearedRows[0], 1);
    // 1 for the placed cell, 24 for the row and 1 again make 26, which must agree in the database,
    // the stored key and the label.
    EXPECT_EQ(CollectionDB::sharedDB()->numbersHighscore, 26);
    EXPECT_EQ(qe::UserDefault::getInstance().getIntegerForKey("com.qv.grvn.hscore.numbers", 0), 26);
    EXPECT_EQ(scene->getHighscoreLabel()->getString(), "26");
}

TEST_F(MakeTen, ALineTheFirstPassBringsToTenIsWorthTwiceInTheNext) {
    startMakeTen();
    for (auto [x, n] : {std::pair{1, 2}, {2, 3}, {3, 2}, {4, 1}}) put(x, 0, n);
    // Column 4 is at 1 + 4 + 6 = 11, over ten, until row 0 clears and takes the 1 away. The 4 and
    // 6 left behind then make ten and start the second pass.
    put(4, 1, 4);
    put(4, 2, 6);
    // Cells set with put do not refresh the labels, so the sums are redrawn before they are read.
    scene->updateNumbersDisplay(true);
    EXPECT_EQ(columnSum(4), "11");
    EXPECT_EQ(scene->getColumnSumLabel(4)->getColor(), kSumOver);
    EXPECT_EQ(rowSum(0), "8");
    EXPECT_EQ(scene->getRowSumLabel(0)->getColor(), kSumPlain);

    offerNumbered(0, 1, 0, 2);
    hold(0, 0, 0);
    // Nothing is placed yet: these sums are the preview for the held 2, with row 0 going from 8 to
    // 10 and column 0 from 0 to 2.
    EXPECT_EQ(rowSum(0), "10");
    EXPECT_EQ(scene->getRowSumLabel(0)->getColor(), kSumTen);
    EXPECT_EQ(columnSum(0), "2");
    seconds(0.7);
    EXPECT_GT(scene->getRowSumLabel(0)->getScale(), 1.2f);  // a sum the drop changes grows
    EXPECT_FLOAT_EQ(scene->getRowSumLabel(1)->getScale(), 1.0f);
    release();

    EXPECT_TRUE(labelOnScene("24"));
    seconds(0.4);  // the first pass clears, the next finds column 4 at 4 + 6
    // The second pass multiplies 4 * 6 = 24 by the two lines cleared so far in the chain, which
    // gives 48.
    EXPECT_TRUE(labelOnScene("48"));
    EXPECT_EQ(scene->getChainLines(), 2);
    seconds(0.45);
    bool times = false;
    // Searches the whole tree and takes a label of any font, unlike labelOnScene, which would pass
    // over a nested one.
    BlocksSceneFixture::visit(scene, [&](qe::Node* n) {
        if (auto* l = dynamic_cast<qe::Label*>(n); l && l->getString() == "x2") times = true;
    });
    EXPECT_TRUE(times);
    seconds(0.5);
    // 1 + 24 + 48 + 1 = 74: the placed cell counts once at the drop and once more when a chain
    // that cleared something ends.
    EXPECT_EQ(scene->getScore(), 1 + (24 * 1 + 24 * 2) + 1);
    EXPECT_EQ(CollectionDB::sharedDB()->clearedRows[0], 2);  // one line in each pass
    EXPECT_EQ(columnSum(4), "0");
    EXPECT_EQ(scene->getColumnSumLabel(4)->getColor(), kSumPlain);
}

// The drop, every pass of its chain and the points they make are one commit: a kill
// mid-chain leaves neither the chain's lines nor its points on disk.
TEST_F(MakeTen, ADropAndItsWholeChainAreOneCommit) {
    startMakeTen();
    for (auto [x, n] : {std::pair{1, 2}, {2, 3}, {3, 2}, {4, 1}}) put(x, 0, n);
    put(4, 1, 4);
    put(4, 2, 6);
    offerNumbered(0, 1, 0, 2);
    qe::UserDefault& store = qe::UserDefault::getInstance();
    // Read after the set-up, whose own writes may commit, so the difference covers the drop and
    // its chain alone.
    const int before = store.commits();
    drag(0, 0, 0);
    // Half a second falls between the two passes' ends: the first line is already cleared and the
    // second pass has begun, yet the store must still show neither.
    seconds(0.5);
    ASSERT_EQ(scene->getChainLines(), 2) << "the second pass runs";
    EXPECT_EQ(store.commits(), before) << "nothing committed while the chain runs";
    EXPECT_EQ(store.getIntegerForKey("c.qv.grvn.stats.cnr1", 0), 0);
    seconds(1);
    EXPECT_EQ(scene->getScore(), 1 + (24 * 1 + 24 * 2) + 1);
    EXPECT_EQ(store.commits(), before + 1);
    EXPECT_EQ(store.getIntegerForKey("c.qv.grvn.stats.cnr1", 0), 2) << "one line in each pass";
}

TEST_F(MakeTen, APlacementThatClearsNothingScoresItsCells) {
    startMakeTen();
    offerNumbered(0, 2, 0, 2);
    drag(0, 0, 0);
    seconds(0.2);
    // Two cells give one point each, once. The second count of the placed cells is paid only when
    // the chain has cleared a line.
    EXPECT_EQ(scene->getScore(), 2);
    EXPECT_TRUE(scene->getTopMenu()->isEnabled());
    EXPECT_FALSE(scene->isGameOver());
}

TEST_F(MakeTen, APreviewOverAMissAfterAMissLeavesTheLabelsAlone) {
    startMakeTen();
    // The occupied cell gives the later preview at (3, 3) something to collide with, which makes
    // it a miss.
    put(3, 3, 4);
    scene->updateNumbersDisplay(true);
    GorvanTileSeq* piece = offerNumbered(0, 1, 0, 3);  // a single 5
    hold(0, 0, 0);  // resets the preview, then previews (0, 0)
    EXPECT_EQ(columnSum(0), "5");
    scene->updateNumbersDisplayWithPreview(3, 3, piece);  // a miss: back to the board's sums
    EXPECT_EQ(columnSum(0), "0");
    EXPECT_EQ(columnSum(3), "4");
    put(0, 0, 6);  // the board changes, but a second miss redraws nothing
    scene->updateNumbersDisplayWithPreview(3, 3, piece);
    // Column 7 lies outside the six columns, so this is a miss of another kind. Column 0 still
    // shows 0 although the board now holds a 6 there.
    scene->updateNumbersDisplayWithPreview(7, 1, piece);
    EXPECT_EQ(columnSum(0), "0");
    scene->updateNumbersDisplayWithPreview(1, 1, piece);  // a fit redraws
    EXPECT_EQ(columnSum(0), "6");
    EXPECT_EQ(columnSum(1), "5");
    release();
}

TEST_F(MakeTen, EveryLineAboveTenEndsTheGameWhileAPieceStillFits) {
    startMakeTen();
    // Leaves just (0, 0) and (1, 0) empty. Row 0 is at 4 * 3 = 12, columns 0 and 1 at 15 and the
    // other lines at 18, so they are above ten before the drop; the end is noticed when a piece is
    // placed.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            if (y > 0 || x > 1) put(x, y, 3);
    offerNumbered(0, 1, 0, 2);
    GorvanTileSeq* spare = offerNumbered(1, 1, 0, 2);
    // The 2 goes to (1, 0), making row 0 14 and column 1 17. Cell (0, 0) stays free, so the single
    // spare still fits and a lack of moves cannot be what ends the game.
    drag(0, 1, 0);
    seconds(0.2);
    EXPECT_TRUE(scene->isGameOver());
    EXPECT_TRUE(board->canApplySequenceAt(spare, 0, 0));
    EXPECT_EQ(countFrames("makeTenBlock2Grey.png"), 1 + 1);  // the spare and the placed 2
    bool done = false;
    // A call with this name was already made by the load, so the end is recognised by its second
    // argument and not by a count.
    for (const HostCall& call : host->calls())
        if (call.method == "numbersDone" && std::get<int>(call.args[1]) == 1) done = true;
    EXPECT_TRUE(done);
    EXPECT_EQ(columnSum(0), "15");
    EXPECT_EQ(scene->getColumnSumLabel(0)->getColor(), kSumOver);
}

TEST_F(MakeTen, TheLevelEndBoxWearsTheMakeTenLookWithBlocksDots) {
    startMakeTen();
    scene->addToScore(40);
    scene->gameOver();
    seconds(1.2);
    qe::Node* box = scene->getLevelEndBox();
    ASSERT_NE(box, nullptr);
    EXPECT_GE(countFrames("LevelEndBox1Make10.png"), 2);
    EXPECT_EQ(countFrames("LevelEndButtonRepeatMake10.png"), 1);
    int dots = 0;
    BlocksSceneFixture::visit(box, [&](qe::Node* n) {
        // Both the frame and the width of 6 must match for a sprite to count as a dot.
        if (auto* s = dynamic_cast<qe::Sprite*>(n); s && GorvanSprite::frameNameOf(s) == "t10x10.png" &&
                                                    s->getContentSize().width == 6) {
            ++dots;
            EXPECT_EQ(s->getColor(), qe::Color3B(103, 78, 78));
        }
    });
    // Without this the colour check in the visitor would pass unnoticed when no dot was found.
    EXPECT_GT(dots, 0);
}

// The colours a scheme sets, each as every node that wears it shows it (all alike, or black
// when they differ): button faces and icons in both images, "Highscore", its value and the
// two score copies.
struct SchemeColours {
    qe::Color3B face, icon, highscoreText, highscoreValue, scoreFront, scoreBack;
    bool operator==(const SchemeColours&) const = default;
};

// GoogleTest prints a failed comparison through this operator, so a mismatch shows six colour
// triples instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const SchemeColours& c) {
    for (const qe::Color3B& k : {c.face, c.icon, c.highscoreText, c.highscoreValue, c.scoreFront, c.scoreBack})
        out << "(" << int(k.r) << "," << int(k.g) << "," << int(k.b) << ")";
    return out;
}

SchemeColours schemeColours(GorvanScene* scene) {
    SchemeColours c{};
    // The first node sets the colour and later ones must repeat it. Once two differ the slot is
    // black and stays so: seeing A, B, B gives A, then black, then black again, since B does not
    // equal black.
    auto wear = [](qe::Color3B& slot, int& seen, const qe::Color3B& colour) {
        slot = seen++ == 0 || slot == colour ? colour : qe::Color3B::BLACK();
    };
    int faces = 0, icons = 0;
    BlocksSceneFixture::visit(scene->getTopBar(), [&](qe::Node* n) {
        auto* s = dynamic_cast<qe::Sprite*>(n);
        if (!s) return;
        const std::string frame = GorvanSprite::frameNameOf(s);
        // Sprites with the button frame that are coloured black are left out, as they would turn
        // the slot into the black that stands for a disagreement.
        if (frame == "buttonMenu.png" && s->getColor() != qe::Color3B::BLACK()) wear(c.face, faces, s->getColor());
        if (frame == "buttonIconMenu.png" || frame == "buttonIconRepeat.png") wear(c.icon, icons, s->getColor());
    });
    // Two buttons with two images each give four faces and four icons. The counts catch a renamed
    // frame, which would otherwise leave a colour at its default.
    EXPECT_EQ(faces, 4);
    EXPECT_EQ(icons, 4);
    BlocksSceneFixture::visit(scene->getTopBar(), [&](qe::Node* n) {
        auto* l = dynamic_cast<qe::Label*>(n);
        if (!l) return;
        if (l->getString() == "Highscore") c.highscoreText = l->getColor();
        if (l == scene->getHighscoreLabel()) c.highscoreValue = l->getColor();
        // The front copy is known by its pointer; the back copy is found as another label under
        // the same parent.
        if (l == scene->getScoreLabel()) c.scoreFront = l->getColor();
        else if (l->getParent() == scene->getScoreLabel()->getParent()) c.scoreBack = l->getColor();
    });
    return c;
}

// One screen serves the whole run: a Blocks game after Make 10 wears scheme 0 again.
TEST_F(MakeTen, ABlocksGameAfterMakeTenRestoresEverythingOfSchemeZero) {
    // The values follow the order of the struct's fields. All six are compared together, so a
    // single colour left over from Make 10 fails the test.
    const SchemeColours blocks{{100, 175, 191}, {247, 232, 217}, {131, 80, 69},
                               {112, 128, 131}, {225, 184, 83},  {226, 123, 56}};
    const SchemeColours makeTen{{243, 236, 230}, {88, 170, 191},  {233, 223, 214},
                                {243, 236, 230}, {253, 244, 235}, {250, 230, 209}};
    startMakeTen();
    EXPECT_EQ(schemeColours(scene), makeTen);
    const struct {
        const char* frame0;
        const char* frame1;
    } frames[] = {{"slotBottom.png", "makeTenSlotBottom.png"},   {"topBar2.png", "topBar2MakeTen.png"},
                  {"topBar.png", "topBarMakeTen.png"},          {"LabelHighscore.png", "makeTenHighscoreLabel.png"},
                  {"LabelScore.png", "makeTenScoreLabel.png"},  {"bgBottom.png", "makeTenBarBottom.png"}};
    for (const auto& f : frames) {
        EXPECT_EQ(countFrames(f.frame0), 0) << f.frame0;
        EXPECT_GE(countFrames(f.frame1), 1) << f.frame1;
    }
    EXPECT_EQ(scene->getScoreLabel()->getColor(), qe::Color3B(253, 244, 235));
    EXPECT_EQ(scene->getHighscoreLabel()->getColor(), qe::Color3B(243, 236, 230));

    // The same screen object is used again, and the cell size goes back to 102 before the load,
    // just as it went to 128 before the numbers board.
    GorvanTile::setTileWidth(102);
    GorvanTile::setTileHeight(102);
    scene->loadMapMode('o', 1);
    seconds(1.2);
    for (const auto& f : frames) {
        EXPECT_GE(countFrames(f.frame0), 1) << f.frame0;
        EXPECT_EQ(countFrames(f.frame1), 0) << f.frame1;
    }
    // One for each slot, so a slot still wearing the Make 10 frame cannot hide behind another that
    // was restored.
    EXPECT_EQ(countFrames("slotBottom.png"), 3);
    EXPECT_EQ(scene->getColorScheme(), 0);
    EXPECT_EQ(schemeColours(scene), blocks);
    EXPECT_EQ(scene->getScoreLabel()->getColor(), qe::Color3B(225, 184, 83));
    EXPECT_EQ(scene->getHighscoreLabel()->getColor(), qe::Color3B(112, 128, 131));
    EXPECT_FALSE(scene->isNumbersMode());
    EXPECT_FALSE(board->isNumbersMode());
    EXPECT_FALSE(scene->getColumnSumNode()->isVisible());
    EXPECT_FALSE(scene->getRowSumNode()->isVisible());
    EXPECT_EQ(board->getColumns(), 10);
    for (int i = 0; i < 3; ++i) {
        GorvanTileSeq* p = scene->getSlotPiece(i);
        if (!p) continue;
        for (int x = 0; x < p->getGridWidth(); ++x)
            for (int y = 0; y < p->getGridHeight(); ++y) {
                GorvanTile* t = p->getTile(x, y);
                if (t) {
                    // A tile carries number 0 when it has none; a value here would mean the
                    // numbers mode had leaked into the Blocks offers.
                    EXPECT_EQ(t->getNumber(), 0) << x << "," << y;
                }
            }
    }
}

TEST_F(MakeTen, TheTutorialFromAFreshInstallToANormalGame) {
    startMakeTen(false);
    ASSERT_EQ(scene->getTutorialIndex(), 1);
    EXPECT_FALSE(scene->getRepeatButton()->isVisible());
    EXPECT_EQ(offeredCount(), 1);
    EXPECT_EQ(scene->getSlotPiece(0)->getType(), 2);
    // Row 3 starts at 6, so the two twos on offer bring it to 2 + 2 + 6 = 10.
    EXPECT_EQ(rowSum(3), "6");
    // Forgets the calls made by the load, so the single numbersDone expected near the end can come
    // only from what follows.
    host->clearCalls();

    // Step 1: the pair of twos completes row 3; the box explains it before it clears.
    drag(0, 1, 3);
    EXPECT_NE(scene->getChildByTag(GorvanScene::kExplanationTag), nullptr);
    EXPECT_EQ(scene->getTutorialSubState(), 1);
    // The cell is still on the board because the clearing waits for the tap on the box; after the
    // tap the same cell must be empty at once.
    EXPECT_NE(board->getTile(1, 3), nullptr);
    scene->deviceBackPressed();  // does nothing while the tutorial runs
    EXPECT_EQ(leaves, 0);
    tapExplanation(GorvanScene::kExplanationTag);
    EXPECT_EQ(scene->getChildByTag(GorvanScene::kExplanationTag), nullptr);
    EXPECT_EQ(board->getTile(1, 3), nullptr);
    seconds(0.6);
    EXPECT_EQ(scene->getScore(), 2 + 24 + 2);
    seconds(1.0);

    // Step 2: column 3 explained and cleared, then rows 1 and 2 in the next pass.
    ASSERT_EQ(scene->getTutorialIndex(), 2);
    EXPECT_EQ(scene->getSlotPiece(0)->getType(), 21);
    drag(0, 2, 2);
    // The drop has to remove the hint nodes from the tile layer, where the placed tiles live too;
    // they are told apart by tag.
    int hints = 0;
    for (qe::Node* child : board->getTileLayer()->getChildren()) hints += child->getTag() == GorvanScene::kHintTag;
    EXPECT_EQ(hints, 0);
    tapExplanation(GorvanScene::kExplanationTag);
    EXPECT_EQ(scene->getTutorialSubState(), 2);
    seconds(0.5);
    qe::Node* combo = scene->getChildByTag(GorvanScene::kComboExplanationTag);
    ASSERT_NE(combo, nullptr);
    BlocksSceneFixture::visit(combo, [](qe::Node* n) {
        if (n->getName() != "explanation") return;
        const float W = qe::Director::getInstance()->getVisibleSize().width;
        EXPECT_LE(n->getContentSize().width * n->getScaleX(), W);
    });
    EXPECT_EQ(rowSum(1), "10");
    EXPECT_EQ(rowSum(2), "10");
    EXPECT_EQ(scene->getScore(), 28);  // nothing is scored until the chain ends
    tapExplanation(GorvanScene::kComboExplanationTag);
    // The multiplier includes every line of the current pass: one column before and two rows now
    // make 3, so (36 + 20) * 3 = 168.
    EXPECT_TRUE(labelOnScene("168"));  // (2*3*2*3 + 5*4*1) * 3
    seconds(0.6);
    // 28 so far, 2 for the placed cells, 24 + 168 for the two passes and 2 again come to 224.
    EXPECT_EQ(scene->getScore(), 28 + 2 + (24 + 56 * 3) + 2);
    // The tutorial scores on screen, but its points must not reach the best score; the check on
    // clearedRows below does the same for the lines.
    EXPECT_EQ(CollectionDB::sharedDB()->numbersHighscore, 0);

    // Step 3 finishes: done, and a normal game on the same board.
    seconds(1.2);
    EXPECT_EQ(scene->getTutorialIndex(), 0);
    EXPECT_EQ(qe::UserDefault::getInstance().getIntegerForKey("c.qv.grvn.tut.m10", 1), 3);
    EXPECT_EQ(scene->getScore(), 0);
    EXPECT_EQ(scene->getScoreLabel()->getString(), "0");
    EXPECT_EQ(offeredCount(), 3);
    EXPECT_TRUE(scene->getRepeatButton()->isVisible());
    EXPECT_EQ(scene->getHand(), nullptr);
    EXPECT_EQ(hostCalls("numbersDone"), 1);
    for (int lines : CollectionDB::sharedDB()->clearedRows) EXPECT_EQ(lines, 0);
    // The same key that did nothing during step 1 leaves the screen now that the tutorial index is
    // 0.
    scene->deviceBackPressed();
    EXPECT_EQ(leaves, 1);
}

// Leaving while a chain runs plays it out unseen: the points, best score and statistics are
// those of the chain run to its end, nothing more is heard or offered, and the next visit
// starts clean.
TEST_F(MakeTen, LeavingMidChainCreditsTheWholeChain) {
    startMakeTen();
    CollectionDB* db = CollectionDB::sharedDB();
    // Row 0 reaches ten with the drop; clearing it brings column 4 down from 11 to 10.
    for (auto [x, n] : {std::pair{1, 2}, {2, 3}, {3, 2}, {4, 1}}) put(x, 0, n);
    put(4, 1, 4);
    put(4, 2, 6);
    offerNumbered(0, 1, 0, 2);
    const int pointsBefore = db->totalPoints;
    drag(0, 0, 0);
    ASSERT_EQ(scene->getChainLines(), 1) << "the second pass is still to come";
    // No time passes between this call and the score checks, so the remaining passes have to be
    // worked out inside the call and not by later frames.
    scene->deviceBackPressed();
    EXPECT_EQ(leaves, 1);
    // Counted after leaving, so the sounds of the drop itself are allowed and anything played in
    // the two seconds that follow is not.
    const size_t effects = audio->playedEffects().size();
    const int ends = hostCalls("numbersDone");

    const int chain = 1 + (24 * 1 + 24 * 2) + 1;
    EXPECT_EQ(scene->getScore(), chain);
    EXPECT_EQ(db->totalPoints, pointsBefore + chain);
    EXPECT_EQ(db->numbersHighscore, chain);
    EXPECT_EQ(qe::UserDefault::getInstance().getIntegerForKey("com.qv.grvn.hscore.numbers", 0), chain);
    EXPECT_EQ(db->clearedRows[0], 2) << "one line in each pass";
    // These two cells belong to the second pass, which had not run when the screen was left;
    // finding them empty shows the chain was really played on the board.
    for (int y : {1, 2}) EXPECT_EQ(board->getTile(4, y), nullptr) << y;
    EXPECT_FALSE(scene->isGameOver());
    seconds(2);
    EXPECT_EQ(audio->playedEffects().size(), effects) << "nothing heard on the hidden screen";
    EXPECT_EQ(board->getTileLayer()->getChildrenCount(), 0u) << "no cell left shrinking away";
    EXPECT_EQ(offeredCount(), 0);
    EXPECT_EQ(hostCalls("numbersDone"), ends) << "no game start or end";
    EXPECT_EQ(scene->getLevelEndBox(), nullptr);
    EXPECT_EQ(db->playedGames, 0);

    // Loads again on the same scene object, so anything the abandoned chain left behind would show
    // up in the checks below.
    scene->loadNumbersMapMode();
    seconds(1.2);
    EXPECT_EQ(scene->getScore(), 0);
    EXPECT_EQ(scene->getScoreLabel()->getString(), "0");
    EXPECT_EQ(scene->getHighscoreLabel()->getString(), std::to_string(chain));
    EXPECT_EQ(scene->getChainLines(), 0);
    EXPECT_TRUE(scene->getTopMenu()->isEnabled());
    EXPECT_EQ(offeredCount(), 3);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) EXPECT_EQ(board->getTile(x, y), nullptr) << x << "," << y;
    offerNumbered(0, 2, 0, 2);
    drag(0, 0, 0);
    seconds(0.2);
    EXPECT_EQ(scene->getScore(), 2) << "the next game scores from nothing";
}

// A chain whose end would have left no move ends the game as one finished away: counted,
// credited once, with no box over the title.
TEST_F(MakeTen, AChainLeftThatWouldHaveEndedTheGameCountsAsFinished) {
    startMakeTen();
    CollectionDB* db = CollectionDB::sharedDB();
    // A full board but for (0, 0); rows of sixes never reach ten. Row 0 does with the drop,
    // and the upright pieces left on offer cannot fit the single row it frees.
    for (int x = 0; x < 6; ++x)
        for (int y = 1; y < 6; ++y) put(x, y, 6);
    // 2 + 3 + 1 + 1 + 1 = 8 and the dropped 2 makes ten, with a product of 12. Row 0 then stands
    // empty between the board's edge and five full rows.
    for (auto [x, n] : {std::pair{1, 2}, {2, 3}, {3, 1}, {4, 1}, {5, 1}}) put(x, 0, n);
    offerNumbered(0, 1, 0, 2);
    // Both other slots are replaced, because a piece from the load might lie flat and fit the
    // freed row, and the game would go on.
    for (int slot : {1, 2}) {
        GorvanTileSeq* upright = offerNumbered(slot, 2, 1, 2);
        ASSERT_NE(upright, nullptr);
        // Which rotation stands upright is found by trying: the piece is offered again at rotation
        // 0 if rotation 1 does not have height 2.
        if (upright->getGridHeight() != 2) upright = offerNumbered(slot, 2, 0, 2);
        ASSERT_EQ(upright->getGridHeight(), 2);
    }
    drag(0, 0, 0);
    // The drop alone does not end the game. The lack of a move is found only when the chain is
    // played out, which the back key brings about here.
    ASSERT_FALSE(scene->isGameOver());
    scene->deviceBackPressed();
    EXPECT_EQ(leaves, 1);

    const int score = 1 + 2 * 2 * 3 + 1;
    EXPECT_EQ(scene->getScore(), score);
    EXPECT_EQ(db->playedGames, 1);
    EXPECT_EQ(db->getPlayerExp(), score);
    EXPECT_EQ(qe::UserDefault::getInstance().getIntegerForKey("qv.grvn.donelevelsfb", 0), 1);
    bool reported = false;
    for (const HostCall& call : host->calls())
        reported |= call.method == "numbersDone" && call.args == std::vector<HostArg>{score, 1};
    EXPECT_TRUE(reported) << "the game's end is reported with its score";
    seconds(2);
    EXPECT_EQ(scene->getLevelEndBox(), nullptr);
    EXPECT_EQ(scene->getChildByTag(GorvanScene::kRatingBoxTag), nullptr);
    EXPECT_EQ(effectCount("OrmogameOver.mp3"), 0);

    scene->loadNumbersMapMode();
    seconds(1.2);
    EXPECT_FALSE(scene->isGameOver());
    EXPECT_EQ(scene->getScore(), 0);
    EXPECT_EQ(offeredCount(), 3);
    // If the mark that the first game was credited survived the reload, this one would add
    // nothing. The experience must go from 14 to 19 and the count of games from 1 to 2.
    scene->addToScore(5);
    scene->gameOver();
    seconds(2);
    EXPECT_EQ(db->getPlayerExp(), score + 5) << "the next game is credited in its turn";
    EXPECT_EQ(qe::UserDefault::getInstance().getIntegerForKey("qv.grvn.donelevelsfb", 0), 2);
}

// The rule of ten worked out afresh on a plain 6 x 6 array (0 = empty): the points one
// placement earns, its chain played to the end.
struct ReferenceBoard {
    int n[6][6] = {};  // [column][row]

    int columnSum(int x) const { return n[x][0] + n[x][1] + n[x][2] + n[x][3] + n[x][4] + n[x][5]; }
    int rowSum(int y) const { return n[0][y] + n[1][y] + n[2][y] + n[3][y] + n[4][y] + n[5][y]; }
    bool everyLineAboveTen() const {
        for (int i = 0; i < 6; ++i)
            if (columnSum(i) <= 10 || rowSum(i) <= 10) return false;
        return true;
    }
    int place(const std::vector<std::array<int, 3>>& cells) {
        // Writes the cells without checking that they are free, so the caller must pass a
        // placement that fits. The board keeps the result, with the whole chain already cleared.
        for (const auto& [x, y, v] : cells) n[x][y] = v;
        const int placed = int(cells.size());
        int chainLines = 0, chainPoints = 0;
        while (true) {
            // All twelve sums are taken before any cell is marked, columns at 0 to 5 and rows at 6
            // to 11, so a row and a column that cross can both count in one pass.
            bool ten[12];
            for (int i = 0; i < 6; ++i) ten[i] = columnSum(i) == 10, ten[6 + i] = rowSum(i) == 10;
            bool taken[6][6] = {};
            int found = 0, points = 0, fresh = 0;
            for (int line = 0; line < 12; ++line) {
                if (!ten[line]) continue;
                int product = 1;
                for (int k = 0; k < 6; ++k) {
                    const int x = line < 6 ? line : k, y = line < 6 ? k : line - 6;
                    // A cell shared by two lines goes into the first product only, and columns
                    // come first. A column 5 + 5 crossing a row 5 + 5 gives 25 and then 5, which
                    // is 30 points for two lines.
                    if (n[x][y] == 0 || taken[x][y]) continue;
                    taken[x][y] = true;
                    ++fresh;
                    product *= std::max(1, n[x][y]);
                }
                ++found;
                points += product;
            }
            // A line at ten holds at least one number, so a pass that takes no cell found no line,
            // and the chain is over.
            if (fresh == 0) break;
            chainLines += found;
            // chainLines already includes this pass, so passes of one line worth 24 each give 24 *
            // 1 + 24 * 2 = 72.
            chainPoints += points * chainLines;
            // Cells are emptied only after every line has been multiplied, and the next turn of
            // the loop then sees the new sums.
            for (int x = 0; x < 6; ++x)
                for (int y = 0; y < 6; ++y)
                    if (taken[x][y]) n[x][y] = 0;
        }
        // Three cells that clear nothing earn 3. One cell with the 72-point chain earns 1 + 72 + 1
        // = 74.
        return (chainLines >= 1 ? placed + chainPoints : 0) + placed;
    }
};

// Whole games by touches, every placement checked against the reference: the score, the
// cells left, the sums shown, the offers' number limits and the end of the game.
TEST_F(MakeTen, GamesScoreEveryPlacementByTheRuleOfTen) {
    int moves = 0, chains = 0;
    startMakeTen();
    for (int game = 1; game <= 3; ++game) {
        SCOPED_TRACE(game);
        ReferenceBoard ref;
        while (!scene->isGameOver()) {
            // The count runs on through all three games, so it bounds the whole test and not a
            // single game.
            ASSERT_LT(moves, 600);
            // The placement making the most tens, else the first that fits.
            int bestSlot = -1, bestX = 0, bestY = 0, bestTens = -1;
            std::vector<std::array<int, 3>> bestCells;
            for (int slot = 0; slot < 3; ++slot) {
                GorvanTileSeq* p = scene->getSlotPiece(slot);
                if (!p) continue;
                for (int ax = 0; ax + p->getGridWidth() <= 6; ++ax)
                    for (int ay = 0; ay + p->getGridHeight() <= 6; ++ay) {
                        std::vector<std::array<int, 3>> cells;
                        bool fits = true;
                        for (int x = 0; x < p->getGridWidth(); ++x)
                            for (int y = 0; y < p->getGridHeight(); ++y)
                                if (GorvanTile* t = p->getTile(x, y)) {
                                    // Fit is judged on the model and not on the real board, so a
                                    // difference between the two comes out as a failed check.
                                    fits = fits && ref.n[ax + x][ay + y] == 0;
                                    cells.push_back({ax + x, ay + y, t->getNumber()});
                                }
                        if (!fits) continue;
                        ReferenceBoard after = ref;
                        for (const auto& [x, y, v] : cells) after.n[x][y] = v;
                        int tens = 0;
                        for (int i = 0; i < 6; ++i) tens += (after.columnSum(i) == 10) + (after.rowSum(i) == 10);
                        // The strict comparison keeps the first of equal placements, and the start
                        // value of -1 lets a fit that makes no ten be chosen.
                        if (tens > bestTens) bestSlot = slot, bestX = ax, bestY = ay, bestTens = tens, bestCells = cells;
                    }
            }
            ASSERT_GE(bestSlot, 0) << "no piece fits, yet the game goes on";
            ASSERT_FALSE(ref.everyLineAboveTen()) << "every line is above ten, yet the game goes on";

            const int before = scene->getScore();
            // Advances the model to the end of the chain before the real drop. It uses the copied
            // cells, so it does not depend on the piece once that has left its slot.
            const int expected = ref.place(bestCells);
            drag(bestSlot, bestX, bestY);
            // The top menu is disabled while a chain runs, so its return marks the end. The wait
            // stops after 100 steps of 0.1 seconds, so a stuck chain fails the next check instead
            // of hanging.
            for (int waited = 0; !scene->getTopMenu()->isEnabled() && waited < 100; ++waited) seconds(0.1);
            ++moves;
            // A placement earns exactly its cell count when nothing clears and more than twice
            // that when something does: two cells give 2, or 2 + 24 + 2 = 28 with a line worth 24.
            chains += expected > 2 * int(bestCells.size());
            ASSERT_EQ(scene->getScore() - before, expected) << "move " << moves;
            for (int x = 0; x < 6; ++x)
                for (int y = 0; y < 6; ++y) {
                    GorvanTile* t = board->getTile(x, y);
                    ASSERT_EQ(t ? t->getNumber() : 0, ref.n[x][y]) << x << "," << y;
                }
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(columnSum(i), std::to_string(ref.columnSum(i)));
                EXPECT_EQ(rowSum(i), std::to_string(ref.rowSum(i)));
            }
            // A piece has just been used, so three on offer means the slots were refilled by this
            // move, and the current score is the one that sets their limit.
            if (offeredCount() == 3) {
                const int score = scene->getScore();
                // The limit is on a piece's whole sum and rises with the score: at 249 it is 9, at
                // 250 it is 11 and from 1000 on it is 14.
                const int limit = score < 250 ? 9 : score < 500 ? 11 : score < 750 ? 12 : score < 1000 ? 13 : 14;
                for (int slot = 0; slot < 3; ++slot) {
                    GorvanTileSeq* p = scene->getSlotPiece(slot);
                    int sum = 0;
                    for (int x = 0; x < p->getGridWidth(); ++x)
                        for (int y = 0; y < p->getGridHeight(); ++y)
                            if (GorvanTile* t = p->getTile(x, y)) sum += t->getNumber();
                    EXPECT_LE(sum, limit);
                    // These two types may not add up to exactly ten, even when the limit in force
                    // would allow it.
                    if (p->getType() == 2 || p->getType() == 3) {
                        EXPECT_NE(sum, 10);
                    }
                }
            }
        }
        // At least and not equal, because an earlier game of the three may have scored higher.
        EXPECT_GE(CollectionDB::sharedDB()->numbersHighscore, scene->getScore());
        // Play again from the level-end box, as the back key does there.
        for (int waited = 0; !scene->getLevelEndBox() && waited < 50; ++waited) {
            seconds(0.1);
            // The rating box can come up before the level-end box; the back key is pressed for it
            // so that the wait can go on.
            if (scene->getChildByTag(GorvanScene::kRatingBoxTag)) scene->deviceBackPressed();
        }
        ASSERT_NE(scene->getLevelEndBox(), nullptr);
        scene->deviceBackPressed();
        seconds(0.8);
    }
    // Guards against a run in which hardly a line cleared and the chain rule went almost untested.
    EXPECT_GT(chains, 10);
}

// The banner's re-layout keeps the Make 10 board below its column sums and its scale.
TEST_F(MakeTen, ABannerMovesTheBoardAsMuchAsTheLoadPlacedIt) {
    startMakeTen();
    const float y0 = board->getPositionY();
    host->answerFloat("getBannerRatio", 0.1f);
    // The banner height is cut to whole points, and the board is expected to rise by half of it:
    // at a width of 640 that is 64, so 32.
    const float B = float(int(0.1f * qe::Director::getInstance()->getVisibleSize().width));
    seconds(0.6);
    EXPECT_NEAR(board->getPositionY(), y0 + B / 2, 0.01);
    // The top edge of the column sums in board points, 768 + 27 + 128 = 923, turned into world
    // space so that the board's scale is counted in; it must stay under the score label.
    const float top = board->convertToWorldSpace({0, 768 + 27 + 128}).y;
    EXPECT_LT(top, scene->getScoreLabel()->convertToWorldSpace({0, 0}).y);
}

}  // namespace
