/*
 * Pins down the random choice of the next piece type: a weighted draw over running sums, repeated
 * while the drawn type is already on offer, then one more random number that may swap the type for
 * its mirror. Several tests seed the generator, take the same numbers themselves and seed it
 * again, so that the result can be predicted. They hold as long as the number and order of random
 * calls stay the same.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "blocks/GorvanTileSeq.h"
#include "data/GorvanTilemap.h"

namespace {

struct Tile {
    int code;
    int rate;
    char group;
    char blacklist;
};

// A piece set as the reader leaves it: running sums of the rates.
GorvanTilemap pieceSet(char kind, std::initializer_list<Tile> tiles) {
    GorvanTilemap set;
    set.kind = kind;
    int rates[GorvanTilemap::kTypeCount] = {};
    for (const Tile& t : tiles) {
        set.enabled[t.code] = true;
        rates[t.code] = t.rate;
        set.group[t.code] = t.group;
        set.blacklist[t.code] = t.blacklist;
    }
    // A code without a tile repeats the sum before it and so covers no draw: rates of 10 on codes
    // 1, 2 and 4 give 10, 20, 20, 30.
    for (int j = 1; j < GorvanTilemap::kTypeCount; ++j) set.weight[j] = set.weight[j - 1] + rates[j];
    set.total = set.weight[GorvanTilemap::kTypeCount - 1];
    return set;
}

}  // namespace

TEST(GorvanTileSeqRandom, ExhaustionGivesMinusOneAfterFiftyDraws) {
    const GorvanTilemap onlyLine = pieceSet('o', {{2, 5, 0, 0}});
    const GorvanTilemap allZero = pieceSet('o', {{2, 0, 0, 0}, {3, 0, 0, 0}});
    const int offered[3] = {2, 0, 0};
    // The first set has its one type on offer already; the second has a total of 0. Both must give
    // up after the same 50 draws.
    for (const GorvanTilemap* set : {&onlyLine, &allZero}) {
        std::srand(99);
        EXPECT_EQ(GorvanTileSeq::randomSeqTypeFor(offered, 3, 0, *set), -1);
        // Shows how far the sequence has moved: this is number 52, so it must match the one that
        // follows 51 calls from the same seed.
        const int next = std::rand();
        std::srand(99);
        for (int i = 0; i < 51; ++i) std::rand();  // 50 draws and the mirror toss
        EXPECT_EQ(next, std::rand());
    }
}

TEST(GorvanTileSeqRandom, BlacklistedCodeHandsItsWeightToTheNextCode) {
    // Draws 0-9 hit DOT; 10-19 would hit LINE_2 and move on by 10 to LINE_3, as do 20-29.
    const GorvanTilemap set = pieceSet('o', {{1, 10, 0, 0}, {2, 10, 0, 'b'}, {4, 10, 0, 0}});
    std::map<int, int> seen;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::srand(seed);
        const int e = std::rand() % 30;
        std::srand(seed);
        const int got = GorvanTileSeq::randomSeqTypeFor(nullptr, 0, 'b', set);
        EXPECT_EQ(got, e < 10 ? 1 : 4) << "draw " << e;
        ++seen[got];
    }
    EXPECT_EQ(seen.size(), 2u);
    // Another letter leaves LINE_2 in play.
    std::set<int> other;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::srand(seed);
        other.insert(GorvanTileSeq::randomSeqTypeFor(nullptr, 0, 'x', set));
    }
    EXPECT_EQ(other, (std::set<int>{1, 2, 4}));
}

TEST(GorvanTileSeqRandom, OfferedTypesAndTheirGroupsAreKeptOut) {
    // L and CORNOR_LARGE share a group; an offered mirrored L (16) blocks both.
    const GorvanTilemap set = pieceSet(
        'o', {{1, 5, 's', 0}, {2, 5, 's', 0}, {3, 5, 0, 0}, {7, 5, 'k', 0}, {13, 5, 'k', 0}, {11, 5, 0, 0}});
    // The mirrored 16 is entered as its base 7 and bars 13 through group 'k'; 1 bars 2 through
    // 's'. Codes 3 and 11 have no group and remain.
    const int offered[2] = {GorvanTileSeq::typeToBasicType(16, &set), 1};
    std::set<int> basic;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::srand(seed);
        const int got = GorvanTileSeq::randomSeqTypeFor(offered, 2, 0, set);
        basic.insert(GorvanTileSeq::typeToBasicType(got, &set));
    }
    EXPECT_EQ(basic, (std::set<int>{3, 11}));
}

TEST(GorvanTileSeqRandom, TheOfferedPiecesCountFromTheFront) {
    const GorvanTilemap set = pieceSet('h', {{1, 5, 0, 0}, {2, 5, 0, 0}});
    // 0 marks an empty slot. With a count of 1 the 2 is not looked at, so both types can come up;
    // with a count of 2 it is barred.
    const int offered[2] = {0, 2};
    std::set<int> onlyFirst, both;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        std::srand(seed);
        onlyFirst.insert(GorvanTileSeq::randomSeqTypeFor(offered, 1, 0, set));
        std::srand(seed);
        both.insert(GorvanTileSeq::randomSeqTypeFor(offered, 2, 0, set));
    }
    EXPECT_EQ(onlyFirst, (std::set<int>{1, 2}));
    EXPECT_EQ(both, (std::set<int>{1}));
}

TEST(GorvanTileSeqRandom, AnOddLastDrawMirrorsTheChoice) {
    struct Case {
        char kind;
        int code;
        int mirror;
    };
    const Case cases[] = {{'o', 6, 19},  {'o', 7, 16},  {'o', 8, 17}, {'o', 9, 18},
                          {'o', 13, 20}, {'o', 12, 12}, {'h', 6, 16}, {'h', 8, 17},
                          {'h', 9, 18},  {'h', 7, 7},   {'t', 7, 16}, {'t', 9, 9}};
    for (const Case& c : cases) {
        GorvanTilemap set = pieceSet(c.kind, {});
        set.enabled[c.code] = true;
        // All weight sits on one code: draws 0 to 2 land on it, and the codes above it add
        // nothing.
        for (int j = c.code; j < GorvanTilemap::kTypeCount; ++j) set.weight[j] = 3;
        set.total = 3;
        for (unsigned seed = 1; seed <= 20; ++seed) {
            std::srand(seed);
            // Skips the weighted draw, so that the next number is the mirror toss.
            std::rand();
            const bool odd = std::rand() & 1;
            std::srand(seed);
            const int got = GorvanTileSeq::randomSeqTypeFor(nullptr, 0, 0, set);
            EXPECT_EQ(got, odd ? c.mirror : c.code) << c.kind << c.code;
            EXPECT_EQ(GorvanTileSeq::typeToBasicType(got, &set), c.code);
        }
    }
}

TEST(GorvanTileSeqRandom, BasicTypesByKind) {
    const GorvanTilemap square = pieceSet('o', {}), hexa = pieceSet('h', {}), tri = pieceSet('t', {}),
                        none = pieceSet('x', {});
    EXPECT_EQ(GorvanTileSeq::typeToBasicType(20, &square), 13);
    EXPECT_EQ(GorvanTileSeq::typeToBasicType(19, &square), 6);
    EXPECT_EQ(GorvanTileSeq::typeToBasicType(21, &square), 21);
    EXPECT_EQ(GorvanTileSeq::typeToBasicType(18, &hexa), 9);
    // The result depends on the kind: 19 folds back to 6 for squares but stays 19 for hexagons.
    EXPECT_EQ(GorvanTileSeq::typeToBasicType(19, &hexa), 19);
    EXPECT_EQ(GorvanTileSeq::typeToBasicType(16, &tri), 7);
    EXPECT_EQ(GorvanTileSeq::typeToBasicType(17, &tri), 17);
    EXPECT_EQ(GorvanTileSeq::typeToBasicType(7, &none), 1);
}
