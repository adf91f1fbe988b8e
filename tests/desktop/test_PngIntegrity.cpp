/*
 * Takes one real PNG, makes a changed copy of it in memory for each case, writes that copy to a
 * temporary file and asks the check whether the file is intact. The cases cover the signature,
 * chunk lengths, types and checksums, cuts at several places, and bytes that may follow the end. A
 * helper builds a valid picture with one very long chunk, which some cases then damage in turn.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/PngIntegrity.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<char>;

Bytes readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The picture with a 100 KB ancillary chunk after its header, so that one chunk spans
// several of the check's read blocks.
Bytes withLongChunk(const Bytes& png) {
    // PNG lengths are big-endian: 102400 is 0x00019000, written as the bytes 00 01 90 00.
    const uint32_t length = 100 * 1024;
    Bytes chunk = {char(length >> 24), char(length >> 16), char(length >> 8), char(length), 't', 'E', 'X', 't'};
    for (uint32_t i = 0; i < length; ++i) chunk.push_back(char('a' + i % 26));
    // A chunk's checksum covers its type and data but not its length, hence the four bytes skipped
    // at the front.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), uInt(chunk.size() - 4));
    for (int shift : {24, 16, 8, 0}) chunk.push_back(char(crc >> shift));
    // IHDR takes 25 bytes: 4 of length, 4 of type, 13 of data and 4 of checksum. Inserting at
    // offset 33 keeps it the first chunk, as the format requires.
    const size_t afterHeader = 8 + 25;  // the signature and IHDR
    Bytes out;
    out.reserve(png.size() + chunk.size());
    for (size_t i = 0; i < png.size(); ++i) {
        if (i == afterHeader) out.insert(out.end(), chunk.begin(), chunk.end());
        out.push_back(png[i]);
    }
    return out;
}

// Every form of damage a cut copy or a bad disk leaves on a sheet picture fails the check;
// the file as shipped (and one with bytes after its end) passes.
TEST(PngIntegrity, EveryDamagedFormFailsAndTheWholeFilePasses) {
    const Bytes whole = readAll(fs::path(QUIRNEL_TEST_ASSETS) / "sheet_priv.png");
    // Guards the fixed offsets used below; a file of 33 bytes or fewer would also never reach the
    // insertion point in withLongChunk.
    ASSERT_GT(whole.size(), 33u);
    const size_t n = whole.size();
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        bool intact;
    };
    // Offsets count from the 8-byte signature: byte 8 starts the header's length, byte 12 its type
    // and byte 16 its data, so 8 + 8 + 3 is the low byte of the width. The end chunk has no data
    // and takes 12 bytes, so n - 12 removes exactly that. In the long chunk, data starts at 8 + 25
    // + 8 = 41.
    const Case cases[] = {
        {"as shipped", [](Bytes&) {}, true},
        {"bytes after the end", [](Bytes& b) { b.insert(b.end(), {'x', 'y'}); }, true},
        {"empty", [](Bytes& b) { b.clear(); }, false},
        {"only the signature", [](Bytes& b) { b.resize(8); }, false},
        {"cut in half", [n](Bytes& b) { b.resize(n / 2); }, false},
        {"last byte cut", [n](Bytes& b) { b.resize(n - 1); }, false},
        {"no end chunk", [n](Bytes& b) { b.resize(n - 12); }, false},
        {"signature flipped", [](Bytes& b) { b[1] ^= 0x20; }, false},
        {"header flipped", [](Bytes& b) { b[8 + 8 + 3] ^= 0x01; }, false},
        {"picture data flipped", [n](Bytes& b) { b[n / 2] ^= 0x01; }, false},
        {"a long chunk", [](Bytes& b) { b = withLongChunk(b); }, true},
        {"a long chunk flipped past a block", [](Bytes& b) { b = withLongChunk(b); b[8 + 25 + 8 + 70000] ^= 0x01; }, false},
        {"a long chunk cut", [](Bytes& b) { b = withLongChunk(b); b.resize(8 + 25 + 8 + 50000); }, false},
        {"end chunk's check flipped", [n](Bytes& b) { b[n - 1] ^= 0x01; }, false},
        {"header length past the file", [](Bytes& b) { b[8] = char(0x7f); }, false},
        {"first chunk not the header", [](Bytes& b) { b[12 + 3] = 'X'; }, false},
    };
    const fs::path file = fs::temp_directory_path() / ("quirnel-png-" + std::to_string(::getpid()) + ".png");
    for (const Case& c : cases) {
        Bytes bytes = whole;
        c.damage(bytes);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the check opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
        EXPECT_EQ(PngIntegrity::intact(file.string()), c.intact) << c.name;
    }
    fs::remove(file);
    EXPECT_FALSE(PngIntegrity::intact(file.string())) << "missing";
}

}  // namespace
