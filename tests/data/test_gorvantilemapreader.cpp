/*
 * Loads small tile set files through GorvanTilemapReader and checks what the resulting set holds:
 * its kind, its number and the arrays indexed by piece code. The fixture first points the shared
 * file lookup at the test data, so bare file names resolve there. The kind has to be known before
 * a tile is read, because a piece name turns into a code only through the table of its kind. The
 * last test checks those tables directly, without files.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/GorvanTilemapReader.h"
#include "engine/runtime/FileUtils.h"

namespace {

class TilemapReaderTest : public ::testing::Test {
protected:
    void SetUp() override { qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_DATA); }
    // The asset root sits in a shared singleton, so a root left behind would carry over into later
    // tests in the same process.
    void TearDown() override { qe::FileUtils::getInstance().setAssetRoot(""); }
    GorvanTilemapReader reader;
};

TEST_F(TilemapReaderTest, ReadsRatesLettersAndRunningSums) {
    auto set = reader.tilemapFromFile("sq_a.xml");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->kind, 'o');
    EXPECT_EQ(set->number, 0);

    // code: DOT 1, LINE_2 2, LINE_3 3 (second tile wins), LINE_5 5, QUAD_3x3 12, TRIANGLE 15
    struct Row {
        int code;
        bool enabled;
        int weight;
        char group, blacklist;
    };
    // Weights are running sums in code order: rates 5, 10 and 7 give 5, 15 and 22 for codes 1 to
    // 3. Code 4 is not enabled and repeats 22. Code 12 is enabled yet adds nothing, so enabled
    // cannot be worked out from the weights.
    const Row rows[] = {
        {0, false, 0, 0, 0},      {1, true, 5, 'a', 0},     {2, true, 15, 0, 'x'},
        {3, true, 22, 'g', 0},    {4, false, 22, 0, 0},     {5, true, 24, 0, 0},
        {11, false, 24, 0, 0},    {12, true, 24, 0, 0},     {14, false, 24, 0, 0},
        {15, true, 25, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(set->enabled[r.code], r.enabled);
        EXPECT_EQ(set->weight[r.code], r.weight);
        EXPECT_EQ(set->group[r.code], r.group);
        EXPECT_EQ(set->blacklist[r.code], r.blacklist);
    }
    EXPECT_EQ(set->total, 25);
}

TEST_F(TilemapReaderTest, NamesAreDecodedByTheSetsKind) {
    // "hexagonal" counts by its first letter; LINE_5 is no hexagonal piece.
    auto hex = reader.tilemapFromFile("hex_a.xml");
    ASSERT_TRUE(hex);
    EXPECT_EQ(hex->kind, 'h');
    EXPECT_FALSE(hex->enabled[5]);
    EXPECT_TRUE(hex->enabled[15]);
    EXPECT_EQ(hex->blacklist[15], 'b');
    EXPECT_EQ(hex->total, 10);

    // The tile before `tileset` has no kind yet; code 6 does not exist on triangles.
    auto tri = reader.tilemapFromFile("tri_late.xml");
    ASSERT_TRUE(tri);
    EXPECT_EQ(tri->kind, 't');
    EXPECT_FALSE(tri->enabled[1]);
    EXPECT_TRUE(tri->enabled[7]);
    EXPECT_TRUE(tri->enabled[5]);
    EXPECT_FALSE(tri->enabled[6]);
    EXPECT_EQ(tri->total, 5);

    // An unknown kind is not a read failure: a set comes back with its letter kept, but code 1
    // stays off and the total stays 0.
    auto odd = reader.tilemapFromFile("odd_kind.xml");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->kind, 'q');
    EXPECT_FALSE(odd->enabled[1]);
    EXPECT_EQ(odd->total, 0);
}

TEST_F(TilemapReaderTest, RatesAreReadLikeAtoiButNeverNegativeOrOverflowing) {
    auto set = reader.tilemapFromFile("rates.xml");
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->enabled[1]);
    EXPECT_EQ(set->weight[1], 0);             // "-5": a weight cannot be negative
    EXPECT_EQ(set->weight[2], 12);            // "12abc": digits up to the first other character
    EXPECT_EQ(set->weight[3], INT_MAX);       // too large: held at the int limit
    // 12 plus INT_MAX would overflow a signed int, which is undefined behaviour, so the sum has to
    // stop at the limit.
    EXPECT_EQ(set->total, INT_MAX);           // the running sum saturates
}

TEST_F(TilemapReaderTest, FilesThatCannotBeReadGiveNoSet) {
    for (const char* name : {"missing.xml", "cut.xml", "broken.xml", "../data/sq_a.xml", "", "reg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(reader.tilemapFromFile(name));
        EXPECT_FALSE(reader.parseXMLFile(name));
    }
    // The reader is fine afterwards.
    EXPECT_TRUE(reader.tilemapFromFile("hex_b.xml"));
}

TEST(TilemapTypeCodes, EachKindHasItsOwnTable) {
    struct Case {
        char kind;
        const char* name;
        int code;
    };
    // Code 0 means the name is not in that kind's table. TRI is 15 for t but 0 for o, and case
    // counts, so dot is not DOT.
    const Case cases[] = {
        {'o', "CORNOR_SMALL", 6}, {'o', "QUAD_2x2", 11}, {'o', "TRIANGLE", 15}, {'o', "TRI", 0},
        {'h', "TRI_SMALL", 5},    {'h', "S", 9},         {'h', "TABLE", 15},    {'h', "LINE_5", 0},
        {'t', "C", 8},            {'t', "BALL", 11},     {'t', "TRI", 15},      {'t', "P", 0},
        {'o', "dot", 0},          {0, "DOT", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GorvanTilemapReader::typeCodeFor(c.kind, c.name), c.code) << c.kind << " " << c.name;
}

}  // namespace
