#include <cstddef>
#include <cstdint>

#include "fuzz/ReaderEntries.h"

// Piece-set XML files, read from a file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::abortWhenInsane(fuzz::fuzzPieceSet(data, size));
}
