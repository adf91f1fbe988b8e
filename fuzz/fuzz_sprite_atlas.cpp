#include <cstddef>
#include <cstdint>

#include "fuzz/ReaderEntries.h"

// Atlas property lists, read by the sprite frame cache from a file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::abortWhenInsane(fuzz::fuzzSpriteAtlas(data, size));
}
