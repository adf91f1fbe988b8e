/*
 * Builds pieces through one factory and checks what comes out: which grid slots hold a tile, where
 * each tile sits, which number it carries and how large the content is. The fixture's helpers
 * reduce a piece to a set of cells or a sum, so shapes compare without regard to order. The
 * score-limit test reseeds the C random generator before it builds, because make-ten numbers
 * depend on it. The last test feeds finished pieces back into the draw of the next type.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "BoardTestFrames.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTileSeq.h"
#include "data/GorvanTilemap.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"

namespace {

using Cells = std::set<std::pair<int, int>>;

class GorvanTileSeqTest : public testing::Test {
protected:
    void SetUp() override { registerBoardTestFrames(); }
    void TearDown() override {
        removeBoardTestFrames();
        qe::Director::reset();
    }

    // Takes type and rotation ahead of the numbers flag, while createWithType wants the flag
    // first. The flag also changes shapes: type 7 has four cells with the default -1 and three
    // with 0, the make-ten form. Flags 2 and 3 give the fixed tutorial numbers.
    static GorvanTileSeq* piece(char kind, int type, int rotation, int numbersFlag = -1, int score = 0) {
        return GorvanTileSeq::createWithType(kind, numbersFlag, type, rotation, -1, 3, nullptr, nullptr,
                                             nullptr, 1.0f, score);
    }
    static Cells cellsOf(const GorvanTileSeq* p) {
        Cells out;
        for (int y = 0; y < p->getGridHeight(); ++y)
            for (int x = 0; x < p->getGridWidth(); ++x)
                if (p->getTile(x, y)) out.insert({x, y});
        return out;
    }
    static int sumOf(const GorvanTileSeq* p) {
        int sum = 0;
        for (int y = 0; y < p->getGridHeight(); ++y)
            for (int x = 0; x < p->getGridWidth(); ++x)
                if (GorvanTile* t = p->getTile(x, y)) sum += t->getNumber();
        return sum;
    }
};

}  // namespace

TEST_F(GorvanTileSeqTest, SquarePiecesTurnByQuarters) {
    const Cells quad = cellsOf(piece('o', 12, 0));
    EXPECT_EQ(quad.size(), 9u);
    for (int r = 1; r < 4; ++r) EXPECT_EQ(cellsOf(piece('o', 12, r)), quad) << r;

    GorvanTileSeq* flat = piece('o', 2, 1);
    EXPECT_EQ(flat->getGridWidth(), 2);
    EXPECT_EQ(flat->getGridHeight(), 1);
    EXPECT_EQ(cellsOf(flat), (Cells{{0, 0}, {1, 0}}));
    EXPECT_EQ(flat->getContentSize(), qe::Size(204, 102));
    EXPECT_EQ(flat->getAnchorPoint(), qe::Vec2(0.5f, 0.5f));
    EXPECT_EQ(flat->getTile(1, 0)->getPosition(), qe::Vec2(102, 0));

    // L: base 0,0 1,0 1,1 1,2 in a 2 x 3 box.
    EXPECT_EQ(cellsOf(piece('o', 7, 1)), (Cells{{0, 1}, {0, 0}, {1, 0}, {2, 0}}));
    // The half turn sends (x, y) to (1 - x, 2 - y) in the 2 x 3 box, so the base cell (1, 2) lands
    // on (0, 0).
    EXPECT_EQ(cellsOf(piece('o', 7, 2)), (Cells{{1, 2}, {0, 2}, {0, 1}, {0, 0}}));
    EXPECT_EQ(cellsOf(piece('o', 7, 3)), (Cells{{2, 0}, {2, 1}, {1, 1}, {0, 1}}));
    EXPECT_EQ(piece('o', 16, 0)->getType(), 16);
}

TEST_F(GorvanTileSeqTest, CodesAndRotationsOutsideTheCatalogueGiveOneCell) {
    const std::pair<char, int> unknown[] = {{'o', 0}, {'o', 24}, {'h', 0}, {'h', 19}, {'t', 6}, {'t', 17}};
    for (auto [kind, type] : unknown)
        EXPECT_EQ(cellsOf(piece(kind, type, 0)), (Cells{{0, 0}})) << kind << type;
    EXPECT_EQ(cellsOf(piece('o', 5, 4)), (Cells{{0, 0}}));
    EXPECT_EQ(cellsOf(piece('h', 5, 6)), (Cells{{0, 0}}));
    EXPECT_EQ(cellsOf(piece('t', 5, -1)), (Cells{{0, 0}}));
}

TEST_F(GorvanTileSeqTest, TriangularCellsTakeTheirOrientationFromCellZero) {
    struct Case {
        int type, rotation;
        bool flag;
    };
    const Case cases[] = {{1, 0, true}, {1, 1, false}, {2, 3, true}, {7, 1, false}, {13, 0, true}};
    for (const Case& c : cases) {
        GorvanTileSeq* p = piece('t', c.type, c.rotation);
        EXPECT_EQ(p->getOrientationFlag(), c.flag);
        for (auto [x, y] : cellsOf(p)) {
            // With the flag set, cell (0, 0) gives 0 + 0 + 1 = 1 and has orientation false; its
            // neighbour (1, 0) gives 2 and has true.
            EXPECT_EQ(p->getTile(x, y)->getOrientation(), ((x + y + c.flag) & 1) == 0);
            EXPECT_EQ(p->getTile(x, y)->getPosition(), qe::Vec2(56.0f * x, 96.0f * y));
        }
        // Columns advance by 56 but a triangle spans 112, hence the extra column: a single cell is
        // 56 * 2 = 112 wide.
        EXPECT_EQ(p->getContentSize(), qe::Size(56.0f * (p->getGridWidth() + 1), 96.0f * p->getGridHeight()));
    }
}

TEST_F(GorvanTileSeqTest, HexagonalContentWidthCoversShiftedRows) {
    struct Case {
        int type, rotation;
        float width;
    };
    // Widths are whole and half cells of 93.53074 with the fraction dropped: 2.5 cells make
    // 233.83, expected as 233 and not 234.
    const Case cases[] = {
        {1, 0, 93},   // one cell
        {2, 1, 187},  // two side by side
        {2, 2, 140},  // odd row reaches the last column
        {2, 0, 233},  // no even-row cell in column 0: half a cell more
    };
    for (const Case& c : cases) {
        GorvanTileSeq* p = piece('h', c.type, c.rotation);
        EXPECT_EQ(p->getContentSize(), qe::Size(c.width, 108.0f * p->getGridHeight()))
            << c.type << "/" << c.rotation;
    }
    GorvanTileSeq* line = piece('h', 2, 3);
    // Row 1 is odd, so it is shifted by half a cell. Rows advance by 81, less than the 108 that
    // the content size counts for each row.
    EXPECT_EQ(line->getTile(0, 1)->getPosition(), qe::Vec2(0.5f * 93.53074f, 81));
}

TEST_F(GorvanTileSeqTest, MakeTenNumbersStayUnderTheScoreLimit) {
    const std::pair<int, int> limits[] = {{0, 9},    {249, 9},  {250, 11},  {500, 12},
                                          {750, 13}, {999, 13}, {1000, 14}, {5000, 14}};
    for (auto [score, limit] : limits) {
        int largest = 0;
        for (unsigned seed = 1; seed <= 150; ++seed) {
            std::srand(seed);
            for (int type : {2, 3, 7, 10, 21, 22, 23}) {
                GorvanTileSeq* p = piece('o', type, int(seed % 4), 0, score);
                const int sum = sumOf(p);
                EXPECT_LE(sum, limit) << "score " << score << " type " << type;
                if (type == 2 || type == 3) {
                    // From score 250 on the limit alone would let a sum of 10 through, so this
                    // needs its own check.
                    EXPECT_NE(sum, 10) << "score " << score;
                }
                for (auto [x, y] : cellsOf(p)) {
                    EXPECT_GE(p->getTile(x, y)->getNumber(), 1);
                    EXPECT_LE(p->getTile(x, y)->getNumber(), 6);
                }
                largest = std::max(largest, sum);
            }
        }
        // The limit must also be reached within the 1050 pieces built per score; without this,
        // numbers that are always too small would pass.
        EXPECT_EQ(largest, limit) << "score " << score;
    }
    EXPECT_EQ(cellsOf(piece('o', 7, 0, 0)), (Cells{{0, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(cellsOf(piece('o', 11, 0, 0)), (Cells{{0, 0}}));
}

TEST_F(GorvanTileSeqTest, TutorialPiecesCarryFixedNumbers) {
    GorvanTileSeq* two = piece('o', 2, 1, 2);
    EXPECT_EQ(two->getTile(0, 0)->getNumber(), 2);
    EXPECT_EQ(two->getTile(1, 0)->getNumber(), 2);
    GorvanTileSeq* diagonal = piece('o', 21, 0, 3);
    EXPECT_EQ(diagonal->getTile(0, 0)->getNumber(), 5);
    EXPECT_EQ(diagonal->getTile(1, 1)->getNumber(), 3);
    EXPECT_EQ(diagonal->getTile(0, 0)->getSprite()->getSpriteFrameName(), "makeTenBlock5.png");
}

TEST_F(GorvanTileSeqTest, TakingATileDetachesItAndEmptiesTheSlot) {
    GorvanTileSeq* p = piece('o', 3, 0);
    const size_t children = p->getChildrenCount();
    GorvanTile* tile = p->takeTile(0, 1);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getParent(), nullptr);
    EXPECT_EQ(p->getTile(0, 1), nullptr);
    EXPECT_EQ(p->getChildrenCount(), children - 1);
    EXPECT_EQ(p->getCellCount(), 2);
    EXPECT_EQ(p->takeTile(0, 1), nullptr);
    EXPECT_EQ(p->takeTile(5, 5), nullptr);
    p->addTile(9, 9, 0);  // outside: ignored
    EXPECT_EQ(p->getCellCount(), 2);
}

TEST_F(GorvanTileSeqTest, OfferedPiecesSteerTheRandomChoice) {
    GorvanTilemap set;
    set.kind = 'o';
    set.enabled[7] = set.enabled[13] = set.enabled[3] = true;
    set.group[7] = set.group[13] = 'k';
    // Running sums are 5 for codes 3 to 6, 10 for 7 to 12 and 15 for 13 to 15. The offered 16
    // counts as its base 7, whose group also bars 13, so every seed must end on 3.
    for (int j = 3; j < 16; ++j) set.weight[j] = 5 + (j >= 7 ? 5 : 0) + (j >= 13 ? 5 : 0);
    set.total = 15;
    GorvanTileSeq* offered[3] = {nullptr, piece('o', 16, 0), nullptr};
    for (unsigned seed = 1; seed <= 100; ++seed) {
        std::srand(seed);
        EXPECT_EQ(GorvanTileSeq::getRandomSeqType(offered, 3, 0, &set), 3);
    }
    EXPECT_EQ(GorvanTileSeq::getRandomSeqType(offered, 3, 0, nullptr), -1);
}
