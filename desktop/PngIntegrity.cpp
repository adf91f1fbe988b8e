/*
 * Walks the chunks of a PNG file from front to back and checks each against its CRC, with the file
 * size keeping the lengths in bounds. The walk succeeds only at IEND; a short read or an end of
 * file before it gives false.
 */
#include "desktop/PngIntegrity.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Small enough to come from the heap, not from fresh pages of its own.
constexpr size_t kBlock = 32 * 1024;

std::uint32_t bigEndian(const unsigned char* p) {
    // The casts come before the shifts, since a byte of 0x80 or more moved up 24 bits would not
    // fit an int.
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool PngIntegrity::intact(const std::string& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size < 8) return false;
    std::unique_ptr<std::FILE, Closer> in(std::fopen(file.c_str(), "rb"));
    if (!in) return false;
    unsigned char head[8];
    if (std::fread(head, 1, 8, in.get()) != 8 || std::memcmp(head, kSignature, 8) != 0) return false;

    auto block = std::make_unique<unsigned char[]>(kBlock);
    std::uintmax_t pos = 8;
    bool first = true;
    // pos is the start of a chunk, and 12 bytes hold its length, type and CRC. Knowing that these
    // fit keeps size - pos - 12 below from wrapping. A first chunk with 13 data bytes moves pos
    // from 8 to 33.
    while (pos + 12 <= size) {
        if (std::fread(head, 1, 8, in.get()) != 8) return false;
        const std::uint32_t length = bigEndian(head);
        if (length > size - pos - 12) return false;
        // The CRC covers the type and the data but not the length.
        uLong crc = crc32(crc32(0, nullptr, 0), head + 4, 4);
        for (std::uint32_t left = length; left > 0;) {
            const size_t part = std::min<size_t>(left, kBlock);
            if (std::fread(block.get(), 1, part, in.get()) != part) return false;
            crc = crc32(crc, block.get(), uInt(part));
            left -= std::uint32_t(part);
        }
        unsigned char stored[4];
        if (std::fread(stored, 1, 4, in.get()) != 4 || bigEndian(stored) != crc) return false;
        const bool header = std::memcmp(head + 4, "IHDR", 4) == 0;
        if (first && !header) return false;
        first = false;
        // Bytes after this chunk are not looked at.
        if (std::memcmp(head + 4, "IEND", 4) == 0) return true;
        pos += 12 + length;
    }
    return false;
}
