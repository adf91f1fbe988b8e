#include <cstddef>
#include <cstdint>

#include "fuzz/ReaderEntries.h"

// Any XML, streamed from memory by the SAX parser.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::abortWhenInsane(fuzz::fuzzSAXParser(data, size));
}
