#include <cstddef>
#include <cstdint>

#include "fuzz/ReaderEntries.h"

// PNG pictures, read by Texture2D from a file: header, whole decode and a band of rows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::abortWhenInsane(fuzz::fuzzPicture(data, size));
}
