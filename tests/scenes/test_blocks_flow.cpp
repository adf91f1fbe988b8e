/*
 * Plays moves on the real Blocks screen and checks what follows from them: score, cleared lines,
 * pop-ups, praise, refill, game over and best score. A typical test prepares cells with fill, puts
 * a chosen piece into a slot with offer and drops it with drag, whose last two arguments are the
 * target cell. Grid and score are settled when the drop returns, while labels and effects need
 * virtual time to appear or go. Parameterised suites repeat the shared rules over board kinds,
 * mode types and praise sizes.
 */
#include "BlocksSceneFixture.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>

#include "ui/GorvanPraise.h"
#include "engine/scene/SpriteFrame.h"

namespace {

using BlocksFlow = BlocksSceneFixture;

// Marks the tutorial of every board kind done, so that mode 0 starts a real game.
void skipTutorials() {
    for (const char* key : {"c.qv.grvn.tut.o", "c.qv.grvn.tut.h", "c.qv.grvn.tut.t"})
        qe::UserDefault::getInstance().setIntegerForKey(key, 4);
}

class BlocksFlowByKind : public BlocksSceneFixture, public ::testing::WithParamInterface<char> {};
INSTANTIATE_TEST_SUITE_P(EveryKind, BlocksFlowByKind, ::testing::Values('o', 'h', 't'),
                         [](const ::testing::TestParamInfo<char>& info) { return boardKindName(info.param); });

// The score pop-ups: bitmap-font labels straight on the scene layer.
qe::Node* findLabelNode(qe::Node* root, const std::string& text) {
    // Only bitmap-font labels directly under root match, so the score label, which can show the
    // same number, is not taken for a pop-up.
    for (qe::Node* n : root->getChildren())
        if (auto* l = dynamic_cast<qe::Label*>(n); l && l->isBMFont() && l->getString() == text) return n;
    return nullptr;
}

TEST_F(BlocksFlow, OneRowOfTenScoresFourteen) {
    start('o', 1);
    ASSERT_EQ(scene->getTutorialIndex(), 0);
    // Columns 0 to 5 are filled and the piece adds 6 to 9. Its 4 cells score 4 and the completed
    // row 10, which makes 14.
    fill(rowCells(0, 0, 5));
    offer(0, 4, 1);  // LINE_4 lying flat
    drag(0, 6, 0);
    EXPECT_EQ(scene->getScore(), 14);
    EXPECT_EQ(scene->getScoreLabel()->getString(), "14");
    EXPECT_NE(findLabelNode(scene, "14"), nullptr);
    // A single line has no multiplier to show.
    EXPECT_EQ(findLabelNode(scene, "x1"), nullptr);
    EXPECT_EQ(scene->getSlotPiece(0), nullptr);
    // The cleared row leaves the grid at once and its nodes after the stagger.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(board->getTile(x, 0), nullptr);
    EXPECT_EQ(CollectionDB::sharedDB()->clearedRows[0], 1);
    seconds(1.5);
    EXPECT_EQ(findLabelNode(scene, "14"), nullptr);
    EXPECT_GE(effectCount("OrmostonePop.mp3"), 1);
}

TEST_F(BlocksFlow, RowAndColumnTogetherScoreFortyFourWithTimesTwo) {
    start('o', 1);
    fill(rowCells(0, 2, 9));
    fill(columnCells(1, 3, 9));
    // The piece fills the gaps of row 0 and of column 1 at once. Its 4 cells score 4, and the two
    // lines of 10 count double: 4 + 2 * 10 * 2 = 44.
    offer(0, 7, 0);  // L: (0,0) (1,0) (1,1) (1,2)
    drag(0, 0, 0);
    EXPECT_EQ(scene->getScore(), 44);
    EXPECT_NE(findLabelNode(scene, "44"), nullptr);
    seconds(0.45);  // the multiplier shows after a short wait
    qe::Node* times = findLabelNode(scene, "x2");
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->getColor(), qe::Color3B(255, 225, 225));
}

// The pop-ups sit at the mean of the cleared cells' lower-left corners; the multiplier is
// offset from there by whole points.
TEST_F(BlocksFlow, ScorePopUpsAnchorAtTheClearedCellsCorners) {
    start('o', 1);
    fill(rowCells(0, 2, 9));
    fill(columnCells(1, 3, 9));
    offer(0, 7, 0);
    drag(0, 0, 0);
    qe::Node* points = findLabelNode(scene, "44");
    ASSERT_NE(points, nullptr);
    // Row 0 and column 1: 10 + 9 cells, the crossing once.
    const float tile = float(GorvanTile::getTileWidth());
    // Row 0 adds 0 + 1 + ... + 9 = 45 to the x sum and nothing to y. The other nine cells of
    // column 1 add 1 each to x and 45 to y. Over 19 cells the mean is about (2.84, 2.37) tiles;
    // counting the crossing twice would shift it.
    const qe::Vec2 mean((45 + 9 * 1) * tile / 19, (0 + 45) * tile / 19);
    const qe::Vec2 anchor = scene->convertToNodeSpace(board->convertToWorldSpace(mean));
    EXPECT_NEAR(points->getPositionX(), anchor.x, 0.01);
    // The height has some play, up to 10 points, because the label may already be rising when it
    // is read; sideways it must match.
    EXPECT_GE(points->getPositionY(), anchor.y - 0.01);
    EXPECT_LT(points->getPositionY(), anchor.y + 10);
    qe::Node* times = findLabelNode(scene, "x2");
    ASSERT_NE(times, nullptr);
    const qe::Vec2 offset = times->getPosition() - points->getPosition();
    // The multiplier stands off by at least an eighth of a tile and by less than an eighth plus a
    // quarter, to either side. For a tile of 112 points that is 14 up to, but not including, 42.
    const int eighth = GorvanTile::getTileWidth() / 8;
    EXPECT_FLOAT_EQ(offset.x, std::round(offset.x));
    EXPECT_GE(std::abs(offset.x), float(eighth));
    EXPECT_LT(std::abs(offset.x), float(eighth + GorvanTile::getTileWidth() / 4));
    EXPECT_FLOAT_EQ(offset.y, std::round(offset.y));
}

TEST_F(BlocksFlow, APlacementThatClearsNothingScoresItsCells) {
    start('o', 1);
    offer(0, 3, 0);  // LINE_3 upright
    drag(0, 4, 4);
    EXPECT_EQ(scene->getScore(), 3);
    // The upright piece covers (4, 4) to (4, 6), so its far end shows that the whole line was
    // placed. With no line complete, its 3 cells are the whole score.
    EXPECT_NE(board->getTile(4, 6), nullptr);
    EXPECT_EQ(CollectionDB::sharedDB()->totalPoints, 3);
    EXPECT_EQ(effectCount("placePipe.mp3"), 1);
}

TEST_F(BlocksFlow, ARefusedDropGoesBackToItsSlot) {
    start('o', 1);
    // Type 11 is the 2 x 2 square. Dropped at (4, 4) it reaches the filled (5, 5), and at (9, 9)
    // it reaches column and row 10, outside the 0 to 9 of this board.
    GorvanTileSeq* piece = offer(0, 11, 0);
    const qe::Vec2 home = piece->getPosition();
    fill({{5, 5}});
    drag(0, 4, 4);  // overlaps (5, 5)
    seconds(0.3);
    EXPECT_EQ(scene->getSlotPiece(0), piece);
    EXPECT_EQ(piece->getPosition(), home);
    EXPECT_EQ(scene->getScore(), 0);
    drag(0, 9, 9);  // hangs over the edge
    EXPECT_EQ(scene->getSlotPiece(0), piece);
}

// Touches a hundred billion points away, in every board kind: an ordinary refused drop
// (under the sanitizers, no overflow on the way to a board cell either).
TEST_P(BlocksFlowByKind, ADragFarOffTheScreenIsARefusedDrop) {
    const float far = 1e11f;
    // As an int, 1e11 is already out of range, the limit being about 2.1e9. 3e38 is close to the
    // largest float, so even divided by the tile width it is far from any int.
    const qe::Vec2 targets[] = {{far, far}, {-far, -far}, {far, -far}, {-far, 3e38f}};
    skipTutorials();
    start(GetParam(), 0);
    GorvanTileSeq* piece = scene->getSlotPiece(0);
    ASSERT_NE(piece, nullptr);
    const qe::Vec2 home = piece->getPosition();
    for (const qe::Vec2& to : targets) {
        const qe::Rect r = piece->getTouchRect();
        backend.touchBegan({r.getMidX(), r.getMidY()});
        backend.frames(1);
        backend.touchMoved(to);
        backend.frames(1);
        backend.touchEnded(to);
        seconds(0.3);
        EXPECT_EQ(scene->getSlotPiece(0), piece);
        EXPECT_EQ(piece->getPosition(), home);
    }
    EXPECT_EQ(scene->getScore(), 0);
    // Asks the board directly with the extreme ints, where adding a cell's offset would overflow.
    // The answer has to be a plain refusal, and a placement of 0 cells.
    EXPECT_FALSE(board->canApplySequenceAt(piece, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
    EXPECT_EQ(board->applySequenceAt(piece, std::numeric_limits<int>::min(), 0), 0);
}

// One praise to provoke: the lines cleared together, the piece type that does it, the picture
// expected, how many sprites show it and the sound. A null word means that either of two pictures
// may come, and then words is not used.
struct PraiseCase {
    int lines;
    int type;
    const char* word;
    int words;
    const char* sound;
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it a failure would show the struct as raw bytes.
void PrintTo(const PraiseCase& c, std::ostream* os) { *os << c.lines << " lines"; }
class PraiseByLineCount : public BlocksSceneFixture, public ::testing::WithParamInterface<PraiseCase> {};
INSTANTIATE_TEST_SUITE_P(Lines, PraiseByLineCount,
                         ::testing::Values(PraiseCase{3, 3, nullptr, 0, "OrmoText1.mp3"},
                                           PraiseCase{4, 4, "OrmoTextGreat.png", 1, "OrmoText1.mp3"},
                                           PraiseCase{5, 5, "OrmoTextAmazing.png", 1, "OrmoText2.mp3"},
                                           PraiseCase{6, 12, "OrmoTextPhenomenal.png", 2, "OrmoText2.mp3"}),
                         [](const ::testing::TestParamInfo<PraiseCase>& info) {
                             return std::to_string(info.param.lines) + "Lines";
                         });

TEST_P(PraiseByLineCount, ShowsItsWordAndPlaysItsSound) {
    const PraiseCase& c = GetParam();
    start('o', 1);
    if (c.lines == 6) {
        // Leaves the corner (0, 0) to (2, 2) open, so that the square completes rows 0 to 2 and
        // columns 0 to 2 in one drop: six lines.
        for (int y = 0; y < 3; ++y) fill(rowCells(y, 3, 9));
        for (int x = 0; x < 3; ++x) fill(columnCells(x, 3, 9));
        offer(0, 12, 0);  // the 3 x 3 square
    } else {
        // Leaves column 0 open in the lowest rows. Types 3, 4 and 5 are lines of that many cells,
        // so the upright piece closes each of these rows and no column.
        for (int y = 0; y < c.lines; ++y) fill(rowCells(y, 1, 9));
        offer(0, c.type, 0);  // an upright line as long as the rows cleared
    }
    drag(0, 0, 0);
    EXPECT_EQ(countFrames("OrmoTextBG.png"), 1);
    // With three lines either picture may be chosen, so the two counts are added and must come to
    // exactly one.
    if (c.word) EXPECT_EQ(countFrames(c.word), c.words);
    else EXPECT_EQ(countFrames("OrmoTextGood.png") + countFrames("OrmoTextNice.png"), 1);
    EXPECT_EQ(effectCount(c.sound), 1);
    seconds(2.5);
    EXPECT_EQ(countFrames("OrmoTextBG.png"), 0);
}

TEST_F(BlocksFlow, PraiseWordsGrowElasticOnlyWhereMeantTo) {
    // A fifth of the way in: an elastic pop has overshot 1, a plain growth is near 0.2.
    struct Case {
        int lines;
        const char* word;
        float minScale, maxScale;
    } cases[] = {
        {5, "OrmoTextAmazing.png", 1.05f, 2.0f},
        {6, "OrmoTextPhenomenal.png", 0.1f, 0.35f},
    };
    start('o', 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Called without a move, so the growth can be timed from its very first moment.
        GorvanPraise::show(scene, c.lines, {540, 900}, 1080, 112);
        // A fifth of the way is 0.15 seconds for five lines and 0.1 for six, as their growths last
        // 0.75 and 0.5 seconds. The scale limits fit only these moments.
        seconds(c.lines == 5 ? 0.15 : 0.1);
        qe::Node* word = nullptr;
        // The picture's name alone is not enough, since the six-line praise shows its word in two
        // sprites; the z order tells the word proper from the other one.
        for (qe::Node* n : scene->getChildren())
            if (auto* s = dynamic_cast<qe::Sprite*>(n);
                s && n->getLocalZOrder() == GorvanPraise::kWordZ && GorvanSprite::frameNameOf(s) == c.word)
                word = n;
        ASSERT_NE(word, nullptr);
        EXPECT_GE(word->getScale(), c.minScale);
        EXPECT_LE(word->getScale(), c.maxScale);
        // Lets this praise finish, so that the next case does not find its sprites.
        seconds(2.5);
    }
}

TEST_F(BlocksFlow, TwoLinesShowNoPraise) {
    start('o', 1);
    for (int y = 0; y < 2; ++y) fill(rowCells(y, 1, 9));
    offer(0, 2, 0);
    drag(0, 0, 0);
    // Two cells, and two lines of 10 that count double: 2 + 2 * 20 = 42.
    EXPECT_EQ(scene->getScore(), 2 + 2 * 20);
    EXPECT_EQ(countFrames("OrmoTextBG.png"), 0);
}

TEST_F(BlocksFlow, AllThreePlacedBringsTheNextThreeAtOnce) {
    start('o', 1);
    offer(0, 1, 0);
    offer(1, 1, 0);
    offer(2, 2, 0);
    drag(0, 0, 9);
    drag(1, 9, 9);
    // Two empty slots bring nothing new; the refill waits until the third piece is placed. The
    // pieces have 1, 1 and 2 cells, which gives the 4 points below.
    EXPECT_EQ(offeredCount(), 1);
    drag(2, 5, 5);
    EXPECT_EQ(offeredCount(), 3);
    EXPECT_EQ(scene->getScore(), 4);
}

TEST_F(BlocksFlow, GameOverAtOnceWhenNothingFitsAndOnlyOnce) {
    // The mode-0 square board runs the tutorial on a fresh profile; mark it done first.
    qe::UserDefault::getInstance().setIntegerForKey("c.qv.grvn.tut.o", 4);
    start('o', 0);
    ASSERT_EQ(scene->getTutorialIndex(), 0);
    // Two holes on every row and column, never side by side: a single cell fits, a 2 x 2
    // square does not, and filling one hole completes no line.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if ((x - y + 8) % 4 != 0) fill({{x, y}});
    // Row 0, for example, has its holes at x = 0 and x = 4. After the single cell takes (0, 0) the
    // row still lacks x = 4, so nothing clears, and the two squares left have nowhere to go.
    offer(1, 11, 0);
    offer(2, 11, 0);
    offer(0, 1, 0);
    ASSERT_FALSE(scene->isGameOver());
    drag(0, 0, 0);
    ASSERT_EQ(scene->getSlotPiece(0), nullptr);
    EXPECT_TRUE(scene->isGameOver());
    EXPECT_EQ(offeredCount(), 2);
    EXPECT_EQ(CollectionDB::sharedDB()->playedGames, 1);
    EXPECT_FALSE(scene->getTopMenu()->isEnabled());
    // Each remaining cell carries a grey overlay.
    int greys = 0;
    // The overlays hang inside the piece, so the whole subtree is walked; a square has four cells
    // and needs four.
    visit(scene->getSlotPiece(1), [&](qe::Node* n) { greys += n->getTag() == GorvanScene::kGreyTag; });
    EXPECT_EQ(greys, 4);
    EXPECT_FALSE(scene->getSlotPiece(1)->isDraggable());

    // The game is over already, so a second gameOver and another check must not count it, play its
    // sound or report it again.
    scene->gameOver();
    scene->checkMapForSteps(true);
    EXPECT_EQ(CollectionDB::sharedDB()->playedGames, 1);
    EXPECT_EQ(effectCount("OrmogameOver.mp3"), 1);
    int done = 0;
    // Only calls whose fourth argument is 1 are counted. The method is compared first, so std::get
    // never looks into the arguments of a different call.
    for (const HostCall& call : host->calls())
        if (call.method == "boardDone" && std::get<int>(call.args[3]) == 1) ++done;
    EXPECT_EQ(done, 1);
}

TEST_F(BlocksFlow, APieceThatFitsOnceHighlightsItsPlace) {
    start('o', 1);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            if (!(x >= 3 && x <= 4 && y >= 3 && y <= 4)) fill({{x, y}});
    // Just the cells (3, 3) to (4, 4) are free, so the square has exactly one place while each
    // single cell has four.
    offer(0, 11, 0);
    offer(1, 1, 0);
    offer(2, 1, 0);
    // The check finds out where the pieces now in the slots fit. A count of exactly 1 is what lets
    // a touch light up the place.
    scene->checkMapForSteps(false);
    GorvanTileSeq* quad = scene->getSlotPiece(0);
    ASSERT_EQ(quad->getFitCount(), 1);
    const qe::Rect r = quad->getTouchRect();
    backend.touchBegan({r.getMidX(), r.getMidY()});
    backend.frames(2);
    for (int x = 3; x <= 4; ++x)
        for (int y = 3; y <= 4; ++y) EXPECT_TRUE(board->getHighlightSprite(x, y)->isVisible());
    // A cell may have no highlight sprite at all, so the pointer is tested before its visibility.
    EXPECT_FALSE(board->getHighlightSprite(5, 5) && board->getHighlightSprite(5, 5)->isVisible());
    backend.touchEnded({r.getMidX(), r.getMidY()});
    backend.frames(2);
    EXPECT_FALSE(board->getHighlightSprite(3, 3)->isVisible());
}

TEST_F(BlocksFlow, TheBestScoreMovesOnlyWhenBeaten) {
    // Stored before the start, so the label opens with 3. The first drop scores 2 and changes
    // nothing; the second brings the total to 4, which beats it, and the label, the database and
    // the saved key must all follow.
    CollectionDB::sharedDB()->setOrmoHighscore(0, 1, 3);
    start('o', 1);
    EXPECT_EQ(scene->getHighscoreLabel()->getString(), "3");
    offer(0, 2, 0);
    drag(0, 0, 0);
    EXPECT_EQ(scene->getScore(), 2);
    EXPECT_EQ(scene->getHighscoreLabel()->getString(), "3");
    EXPECT_EQ(CollectionDB::sharedDB()->ormoHighscore[1], 3);
    offer(0, 2, 0);
    drag(0, 5, 0);
    EXPECT_EQ(scene->getHighscoreLabel()->getString(), "4");
    EXPECT_EQ(CollectionDB::sharedDB()->ormoHighscore[1], 4);
    EXPECT_EQ(qe::UserDefault::getInstance().getIntegerForKey("com.qv.grvn.hscore.o1", 0), 4);
}

TEST_F(BlocksFlow, ATriangularSingleCellAlternatesItsOrientation) {
    start('t', 1);
    const int first = scene->getNextSingleTriangle();
    GorvanTileSeq* a = offer(0, 1, 4);
    GorvanTileSeq* b = offer(1, 1, 4);
    EXPECT_EQ(a->getRotation(), first);
    // The exclusive or flips the lowest bit, so two singles offered in a row get a pair of
    // rotations such as 0 and 1, which point opposite ways.
    EXPECT_EQ(b->getRotation(), first ^ 1);
    EXPECT_NE(a->getOrientationFlag(), b->getOrientationFlag());
}

// The parameter: whether the sheets carry the second triangle's grey frame.
class TriangularGrey : public BlocksSceneFixture, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Sheets, TriangularGrey, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "WithTriGreyB" : "WithoutTriGreyB";
});

TEST_P(TriangularGrey, FollowsEachCellAndFallsBackToAWithoutB) {
    const bool withB = GetParam();
    start('t', 1);
    offer(0, 3, 0);  // LINE_3 flat: cells of both orientations
    if (!withB) {
        qe::SpriteFrameCache* cache = qe::SpriteFrameCache::getInstance();
        // The cache is emptied as a whole, so every other frame is kept aside and put back. The
        // extra reference keeps a frame alive while the cache does not hold it, and each retain is
        // paired with a release once the frame is back.
        std::vector<std::pair<std::string, qe::SpriteFrame*>> kept;
        for (const std::string& name : cache->getSpriteFrameNames()) {
            if (name == "triGreyB.png") continue;
            qe::SpriteFrame* frame = cache->getSpriteFrameByName(name);
            frame->retain();
            kept.emplace_back(name, frame);
        }
        cache->removeSpriteFrames();
        for (auto& [name, frame] : kept) {
            cache->addSpriteFrame(frame, name);
            frame->release();
        }
    }
    // The grey overlays are made here, so the frame has to be gone from the cache before this
    // call.
    scene->gameOver();
    int a = 0, b = 0;
    visit(scene->getSlotPiece(0), [&](qe::Node* n) {
        if (n->getTag() != GorvanScene::kGreyTag) return;
        const std::string frame = GorvanSprite::frameNameOf(static_cast<qe::Sprite*>(n));
        a += frame == "triGreyA.png";
        b += frame == "triGreyB.png";
    });
    // Three cells need three overlays in both cases. Without the second frame all of them use the
    // first, so a is 3 and b is 0.
    EXPECT_EQ(a + b, 3);
    EXPECT_EQ(b > 0, withB);
}

TEST_F(BlocksFlow, ATriangularDropSnapsOneColumnLeftWhenThatFits) {
    start('t', 1);
    GorvanTileSeq* piece = offer(0, 3, 0);  // LINE_3 flat, cell (0, 0) points up
    ASSERT_FALSE(piece->getOrientationFlag());
    // (6, 4) is even, so an up-pointing piece fits there; aim one column right of it.
    const qe::Vec2 aim = scene->dropPointFor(piece, 7, 4);
    const qe::Rect r = piece->getTouchRect();
    backend.touchBegan({r.getMidX(), r.getMidY()});
    seconds(0.75);
    backend.touchMoved(aim);
    backend.frames(1);
    // Read while the finger is still down. 7 + 4 is odd, so an up-pointing piece cannot start
    // there and the target moves to (6, 4), whose sum 10 is even; the flat line then covers
    // columns 6 to 8.
    EXPECT_EQ(scene->targetCellFor(piece), (BoardCell{6, 4}));
    backend.touchEnded(aim);
    backend.frames(1);
    EXPECT_NE(board->getTile(6, 4), nullptr);
    EXPECT_NE(board->getTile(8, 4), nullptr);
}

// Every Blocks mode: a board kind and a mode type 0 to 3.
class EveryMode : public BlocksSceneFixture, public ::testing::WithParamInterface<std::tuple<char, int>> {};
// Range leaves out its upper end, so the types are 0 to 3 and the three kinds make twelve tests.
INSTANTIATE_TEST_SUITE_P(Blocks, EveryMode,
                         ::testing::Combine(::testing::Values('o', 'h', 't'), ::testing::Range(0, 4)),
                         [](const ::testing::TestParamInfo<std::tuple<char, int>>& info) {
                             const char kind = std::get<0>(info.param);
                             return boardKindName(kind) + "Mode" + std::to_string(std::get<1>(info.param));
                         });

TEST_P(EveryMode, PlaysAndRestarts) {
    const auto [kind, type] = GetParam();
    // Without this, type 0 would open in the tutorial on a fresh profile and not with an ordinary
    // game.
    skipTutorials();
    start(kind, type);
    EXPECT_EQ(offeredCount(), 3);
    EXPECT_EQ(scene->getKindIndex(), kind == 'o' ? 0 : kind == 'h' ? 1 : 2);
    EXPECT_TRUE(scene->getRepeatButton()->isVisible());
    EXPECT_EQ(board->getPositionX(), qe::Director::getInstance()->getVisibleSize().width / 2);
    // Place whatever fits first, then restart.
    GorvanTileSeq* piece = scene->getSlotPiece(0);
    // The search comes before getFitPosition, which gives the place found. The test thus works
    // with whatever piece was dealt, and on the triangular board with either orientation.
    ASSERT_TRUE(board->canApplySequenceAnywhere(piece));
    const BoardCell at = piece->getFitPosition();
    drag(0, at.x, at.y);
    EXPECT_GT(scene->getScore(), 0);
    scene->resetMap();
    EXPECT_EQ(scene->getScore(), 0);
    EXPECT_EQ(offeredCount(), 3);
}

}  // namespace
