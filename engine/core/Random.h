#pragma once

#include <random>

namespace qe {

// Two process-wide MT19937 engines. The shared one serves game rules that the game
// draws from it (the shake, for one); the looks one serves particles and other
// decoration, so what is drawn for looks never shifts what the game decides. Both
// start from the engine's default seed until seeded.
std::mt19937& sharedRandomEngine();
void seedSharedRandomEngine(unsigned seed);

std::mt19937& looksRandomEngine();
void seedLooksRandomEngine(unsigned seed);

}  // namespace qe
