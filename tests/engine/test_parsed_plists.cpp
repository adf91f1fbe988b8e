/*
 * Checks the store that keeps a parsed plist under its file path until someone takes it. A reading
 * goes in with keep and comes out with take, which gives it up once and refuses when the file has
 * changed or is gone. One test follows a reading through the sprite frame cache; the other works
 * on temporary files it can rewrite and delete. The store, caches and asset root outlive a test,
 * so the fixture empties them all.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/runtime/FileUtils.h"
#include "engine/scene/ParsedPlists.h"
#include "engine/scene/PlistValue.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace fs = std::filesystem;

namespace {

// A reading of atlas.plist that the file itself does not hold: only "kept.png".
const char* kKeptReading = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>kept.png</key><dict>
      <key>frame</key><string>{{0,0},{4,4}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{4,4}}</string>
      <key>sourceSize</key><string>{4,4}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer><key>textureFileName</key><string>atlas.png</string>
  </dict>
</dict></plist>)";

class ParsedPlistsTest : public ::testing::Test {
protected:
    void SetUp() override { qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_DATA); }
    void TearDown() override {
        qe::ParsedPlists::clear();
        qe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qe::TextureCache::getInstance()->removeAllTextures();
        qe::FileUtils::getInstance().setAssetRoot("");
        // With an error code a failed delete does not throw out of the teardown, and a directory
        // that was never made counts as no error.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The directory is made on first use. An existing file is truncated, and the temporary stream
    // closes at the end of its statement, so the text is on disk before the path is returned.
    std::string write(const std::string& name, const std::string& text) {
        fs::create_directories(dir_);
        const std::string file = (dir_ / name).string();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return file;
    }
    // The process id keeps test programs running side by side out of each other's files.
    fs::path dir_ = fs::temp_directory_path() / ("quirnel-parsed-plists-" + std::to_string(::getpid()));
};

// The launch check's reading is what the sheet's frames come from: the file is not parsed again.
TEST_F(ParsedPlistsTest, TheSpriteFrameCacheTakesAKeptReadingInsteadOfTheFile) {
    const std::string file = qe::FileUtils::getInstance().fullPathForFilename("atlas.plist");
    ASSERT_FALSE(file.empty());
    // Kept under the full path, while the cache below is asked for the bare name: the reading is
    // found only if both resolve to the same path.
    qe::ParsedPlists::keep(file, qe::PlistValue::fromString(kKeptReading));

    auto* cache = qe::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    EXPECT_NE(cache->getSpriteFrameByName("kept.png"), nullptr);
    // The kept reading has no such frame, so finding one would mean the frames came from somewhere
    // else.
    EXPECT_EQ(cache->getSpriteFrameByName("plain.png"), nullptr) << "the file was parsed again";
    EXPECT_FALSE(qe::ParsedPlists::take(file)) << "a reading is handed on once";
}

// A reading is handed on only while the file is the one that was read, and only once.
TEST_F(ParsedPlistsTest, AReadingIsHandedOnOnceAndNotForAFileChangedSince) {
    const std::string kept = write("kept.plist", kKeptReading);
    qe::ParsedPlists::keep(kept, qe::PlistValue::fromString(kKeptReading));
    const std::optional<qe::PlistValue> taken = qe::ParsedPlists::take(kept);
    ASSERT_TRUE(taken);
    EXPECT_NE(taken->find("frames"), nullptr);
    EXPECT_FALSE(qe::ParsedPlists::take(kept));

    const std::string changed = write("changed.plist", kKeptReading);
    qe::ParsedPlists::keep(changed, qe::PlistValue::fromString(kKeptReading));
    // The new text is also much shorter, so the file differs in size even if both writes fall
    // within one clock tick.
    write("changed.plist", "<plist><dict/></plist>");
    EXPECT_FALSE(qe::ParsedPlists::take(changed));

    const std::string gone = write("gone.plist", kKeptReading);
    qe::ParsedPlists::keep(gone, qe::PlistValue::fromString(kKeptReading));
    fs::remove(gone);
    EXPECT_FALSE(qe::ParsedPlists::take(gone));

    // The directory exists by now, so the file itself is all that is absent.
    qe::ParsedPlists::keep((dir_ / "never.plist").string(), qe::PlistValue::fromString(kKeptReading));
    EXPECT_FALSE(qe::ParsedPlists::take((dir_ / "never.plist").string())) << "no file, nothing kept";
}

}  // namespace
