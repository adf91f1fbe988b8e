#include <cstddef>
#include <cstdint>

#include "fuzz/ReaderEntries.h"

// BMFont text files, read from a file and laid out by a label.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::abortWhenInsane(fuzz::fuzzBMFont(data, size));
}
