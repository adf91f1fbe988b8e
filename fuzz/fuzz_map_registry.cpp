#include <cstddef>
#include <cstdint>

#include "fuzz/ReaderEntries.h"

// The map registry, read from a file; it names the real piece sets.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::abortWhenInsane(fuzz::fuzzMapRegistry(data, size));
}
