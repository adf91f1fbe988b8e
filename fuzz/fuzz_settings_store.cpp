#include <cstddef>
#include <cstdint>

#include "fuzz/ReaderEntries.h"

// The settings database file, opened, read and written by the store.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::abortWhenInsane(fuzz::fuzzSettingsStore(data, size));
}
