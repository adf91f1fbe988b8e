/*
 * Keeps two separate generators, each built on first use; seeding one restarts its sequence and
 * leaves the other's position alone.
 */
#include "engine/core/Random.h"

namespace qe {

std::mt19937& sharedRandomEngine() {
    static std::mt19937 engine;
    return engine;
}

void seedSharedRandomEngine(unsigned seed) { sharedRandomEngine().seed(seed); }

std::mt19937& looksRandomEngine() {
    static std::mt19937 engine;
    return engine;
}

void seedLooksRandomEngine(unsigned seed) { looksRandomEngine().seed(seed); }

}  // namespace qe
