#include <cstddef>
#include <cstdint>

#include "fuzz/ReaderEntries.h"

// Particle property lists, parsed from memory and run for a few frames.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::abortWhenInsane(fuzz::fuzzParticles(data, size));
}
