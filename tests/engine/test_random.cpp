/*
 * Checks that the engine for looks and the shared one are separate, by drawing the same seeded
 * sequence with and without looks draws in between.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

namespace {

// Taken by reference: draws from a copy would not advance the real engine, and the interleaving
// would prove nothing.
std::vector<unsigned> draw(std::mt19937& engine, int n) {
    std::vector<unsigned> out;
    for (int i = 0; i < n; ++i) out.push_back(engine());
    return out;
}

// Drawing for looks between game draws must not change the game's sequence.
TEST(Random, LooksDrawsLeaveTheSharedSequenceAlone) {
    qe::seedSharedRandomEngine(42);
    std::vector<unsigned> plain = draw(qe::sharedRandomEngine(), 8);

    qe::seedSharedRandomEngine(42);
    std::vector<unsigned> interleaved;
    for (int i = 0; i < 8; ++i) {
        draw(qe::looksRandomEngine(), 3);
        interleaved.push_back(qe::sharedRandomEngine()());
    }
    EXPECT_EQ(plain, interleaved);
    EXPECT_EQ(&qe::sharedRandomEngine(), &qe::sharedRandomEngine());
    EXPECT_NE(&qe::sharedRandomEngine(), &qe::looksRandomEngine());
}

}  // namespace
