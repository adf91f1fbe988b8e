#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/PngEncoder.h"
#include "engine/core/Ref.h"
#include "engine/scene/DecodedImageCache.h"
#include "engine/scene/PixelRows.h"
#include "engine/scene/Texture2D.h"

namespace qe {
namespace {

namespace fs = std::filesystem;

constexpr int kSide = 32;

std::vector<uint8_t> readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A picture on disk and a cache folder of its own for each test.
class DecodedImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qe_decoded_cache_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        DecodedImageCache::useFolder((dir / "cache").string());
        writePicture(0);
    }
    void TearDown() override {
        DecodedImageCache::deferMisses(false);
        AutoreleasePool::getInstance().drain();
        DecodedImageCache::useFolder("");
        fs::remove_all(dir);
    }
    void writePicture(uint8_t shade) {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) rgba.insert(rgba.end(), {uint8_t(y * 8), uint8_t(x * 8), shade, 255});
        std::vector<uint8_t> png;
        ASSERT_TRUE(encodePng(rgba.data(), kSide, kSide, kSide * 4, png));
        std::ofstream(picture(), std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    fs::path picture() const { return dir / "sheet.png"; }
    fs::path entry() const {
        const std::vector<uint8_t> png = readAll(picture());
        return DecodedImageCache::entryPath(png.size(), DecodedImageCache::hashOf(png));
    }
    // Rows [first, first + count) as a file texture decodes them now.
    std::vector<uint8_t> rows(int first, int count) {
        Texture2D* texture = Texture2D::createWithFile(picture().string());
        EXPECT_NE(texture, nullptr);
        std::vector<uint8_t> out(size_t(kSide) * 4 * size_t(count));
        if (texture) {
            EXPECT_TRUE(texture->decodeRowsInto(out.data(), kSide * 4, {first, count}));
        }
        DecodedImageCache::flush();
        return out;
    }
    // Marks the entry's pixels, so that rows read from it show where they came from.
    void markEntry() {
        std::vector<uint8_t> bytes = readAll(entry());
        for (size_t i = 40; i < bytes.size(); i += 4) bytes[i + 3] = 7;
        std::ofstream(entry(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    fs::path dir;
};

constexpr size_t kHeader = 40, kRow = size_t(kSide) * 4;

TEST_F(DecodedImageCacheTest, ADecodeKeepsTheRowsDownToItsLastAndTheNextReadsThemBack) {
    const std::vector<uint8_t> decoded = rows(8, 4);
    ASSERT_TRUE(fs::exists(entry()));
    EXPECT_EQ(fs::file_size(entry()), kHeader + 12 * kRow) << "the rows from the top down to the last decoded";
    EXPECT_EQ(rows(8, 4), decoded) << "the same rows from the entry";
    markEntry();
    EXPECT_EQ(rows(8, 4)[3], 7) << "read from the entry, not decoded again";
    EXPECT_EQ(rows(0, 12)[3], 7);
    // Rows below those held are decoded, and the entry grows to hold them.
    const std::vector<uint8_t> lower = rows(20, 4);
    EXPECT_EQ(lower[3], 255);
    EXPECT_EQ(fs::file_size(entry()), kHeader + 24 * kRow);
}

TEST_F(DecodedImageCacheTest, DamagedOrStaleEntriesAreIgnoredAndRebuilt) {
    const std::vector<uint8_t> decoded = rows(0, kSide);
    // Cut short, as a write that never finished would leave it.
    fs::resize_file(entry(), 100);
    EXPECT_EQ(rows(0, kSide), decoded);
    EXPECT_EQ(fs::file_size(entry()), kHeader + kSide * kRow) << "written again";
    // Garbage in the header.
    std::fstream(entry(), std::ios::in | std::ios::out | std::ios::binary).write("XXXX", 4);
    EXPECT_EQ(rows(0, kSide), decoded);
    markEntry();
    // The file changed: its entry is another one, and the old one is not read.
    writePicture(90);
    const std::vector<uint8_t> changed = rows(0, kSide);
    EXPECT_EQ(changed[2], 90);
    EXPECT_EQ(changed[3], 255);
}

// A window's first frame decodes only what it asked for; the file is kept afterwards, whole.
TEST_F(DecodedImageCacheTest, DeferredMissesAreKeptOnceFilled) {
    DecodedImageCache::deferMisses(true);
    const std::vector<uint8_t> decoded = rows(4, 4);
    EXPECT_FALSE(fs::exists(entry())) << "nothing written while deferring";
    Texture2D::cacheDeferredDecodes();
    DecodedImageCache::flush();
    EXPECT_FALSE(DecodedImageCache::defersMisses());
    ASSERT_TRUE(fs::exists(entry()));
    EXPECT_EQ(fs::file_size(entry()), kHeader + kSide * kRow);
    EXPECT_EQ(rows(4, 4), decoded);
}

// A software renderer draws from mapped rows: they must be the entry's, and only a good entry
// holding all of them maps.
TEST_F(DecodedImageCacheTest, MappedRowsAreTheEntrysOwnAndOnlyAGoodEntryMaps) {
    Texture2D* texture = Texture2D::createWithFile(picture().string());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->mapCachedRows({0, 4}), nullptr) << "no entry yet";
    const std::vector<uint8_t> decoded = rows(0, 12);
    const auto mapped = texture->mapCachedRows({8, 4});
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(mapped->rows(), 4);
    EXPECT_EQ(mapped->pitch(), int(kRow));
    EXPECT_EQ(std::vector<uint8_t>(mapped->pixels(), mapped->pixels() + 4 * kRow),
              std::vector<uint8_t>(decoded.begin() + 8 * kRow, decoded.end()));
    EXPECT_EQ(texture->mapCachedRows({8, 8}), nullptr) << "rows the entry does not hold";

    const std::vector<uint8_t> good = readAll(entry());
    auto damage = [&](const std::function<void()>& how) {
        how();
        return texture->mapCachedRows({0, 4});
    };
    EXPECT_EQ(damage([&] { fs::resize_file(entry(), kHeader + 3 * kRow); }), nullptr) << "cut short";
    EXPECT_EQ(damage([&] {
                  std::ofstream(entry(), std::ios::binary).write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));
                  std::fstream(entry(), std::ios::in | std::ios::out | std::ios::binary).write("XXXX", 4);
              }),
              nullptr)
        << "garbage in the header";
    DecodedImageCache::useFolder("");
    EXPECT_EQ(texture->mapCachedRows({0, 4}), nullptr) << "the cache off";
}

// A write cut off by a kill leaves its part file; the next launch clears those and nothing else.
TEST_F(DecodedImageCacheTest, WhatAKilledWriteLeftIsRemoved) {
    rows(0, kSide);
    const fs::path cache = dir / "cache";
    const fs::path unfinished = entry().string() + ".part4242", other = cache / "notes.txt";
    std::ofstream(unfinished) << "half an entry";
    std::ofstream(other) << "not ours to judge";
    DecodedImageCache::removeUnfinished();
    EXPECT_FALSE(fs::exists(unfinished));
    EXPECT_TRUE(fs::exists(entry()));
    EXPECT_TRUE(fs::exists(other));
    DecodedImageCache::useFolder((dir / "missing").string());
    DecodedImageCache::removeUnfinished();
    EXPECT_FALSE(fs::exists(dir / "missing")) << "nothing is made";
}

// After an update the old pictures' entries would stay for good; only the current files' do.
TEST_F(DecodedImageCacheTest, OnlyTheCurrentPicturesEntriesAreKept) {
    rows(0, kSide);
    const fs::path current = entry(), cache = dir / "cache";
    writePicture(90);
    rows(0, kSide);
    const fs::path older = current, newer = entry();
    ASSERT_NE(older, newer);
    const fs::path unfinished = newer.string() + ".part7", other = cache / "notes.txt";
    std::ofstream(unfinished) << "being written";
    std::ofstream(other) << "not ours to judge";

    DecodedImageCache::keepOnlyEntriesOf({(dir / "gone.png").string()});
    DecodedImageCache::flush();
    EXPECT_TRUE(fs::exists(older) && fs::exists(newer)) << "a file that cannot be read keeps every entry";

    DecodedImageCache::keepOnlyEntriesOf({picture().string()});
    DecodedImageCache::flush();
    EXPECT_FALSE(fs::exists(older));
    EXPECT_TRUE(fs::exists(newer));
    EXPECT_TRUE(fs::exists(unfinished)) << "a write under way is left to finish";
    EXPECT_TRUE(fs::exists(other));
}

TEST_F(DecodedImageCacheTest, OffWithoutAFolder) {
    DecodedImageCache::useFolder("");
    rows(0, kSide);
    EXPECT_FALSE(fs::exists(dir / "cache"));
}

}  // namespace
}  // namespace qe
