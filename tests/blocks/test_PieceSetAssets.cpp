/*
 * Reads the registry with a small SAX handler, loads each piece set it names through the reader,
 * and compares the loaded tables with the raw file text. The other tests build the file names from
 * kind and mode, measure the weight of large pieces, and play out long runs of offers in which
 * filled slots and a blacklist letter steer later draws. A change to the asset files alone can
 * make these tests fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "blocks/GorvanTileSeq.h"
#include "blocks/GorvanTileSeqCatalog.h"
#include "data/GorvanTilemapReader.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/SAXDelegator.h"
#include "engine/runtime/SAXParser.h"

// The shipped registry and piece sets: every mode has a set of its kind whose names all
// count, and offers drawn from it stay varied and playable.
namespace {

const char kKinds[] = {'o', 'h', 't'};
constexpr int kModes = 4;
// A piece this many cells or more is large; triangles are half a cell's area.
int largeCells(char kind) { return kind == 't' ? 7 : 6; }

// Collects the (f, s) pairs of the registry's entries.
class RegistryEntries : public qe::SAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override {
        if (std::strcmp(name, "t") != 0) return;
        std::string file, number;
        // Attributes arrive as name and value in turn, ended by a null, and atts itself may be
        // null.
        for (int i = 0; atts && atts[i]; i += 2) {
            if (std::strcmp(atts[i], "f") == 0) file = atts[i + 1];
            if (std::strcmp(atts[i], "s") == 0) number = atts[i + 1];
        }
        entries.push_back({file, number});
    }
    void endElement(void*, const char*) override {}
    void textHandler(void*, const char*, int) override {}
    std::vector<std::pair<std::string, std::string>> entries;
};

// A file that cannot be opened gives an empty text, and so no occurrences.
std::string fileText(const std::string& name) {
    std::ifstream in(std::string(QUIRNEL_TEST_ASSETS) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// Orientation 0 stands for all, since turning a piece keeps its cell count. A code without a shape
// counts 0 and is never large.
int cellsOf(char kind, int code) {
    const PieceShape* s = kind == 'h'   ? GorvanTileSeqCatalog::hexagonal(code, 0)
                          : kind == 't' ? GorvanTileSeqCatalog::triangular(code, 0)
                                        : GorvanTileSeqCatalog::square(code);
    return s ? s->count : 0;
}

class PieceSetAssets : public testing::Test {
protected:
    void SetUp() override { qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS); }
    void TearDown() override { qe::FileUtils::getInstance().setAssetRoot(""); }

    std::unique_ptr<GorvanTilemap> load(const std::string& file) {
        return GorvanTilemapReader().tilemapFromFile(file);
    }
};

}  // namespace

TEST_F(PieceSetAssets, TheRegistryNamesOneSetPerModeAndEveryTileCounts) {
    RegistryEntries registry;
    qe::SAXParser parser;
    parser.setDelegator(&registry);
    ASSERT_TRUE(parser.parse("mapreg"));
    // Three kinds times four modes.
    ASSERT_EQ(registry.entries.size(), 12u);
    EXPECT_EQ(registry.entries.front().first, "pieces_o0.xml");  // the default set
    std::map<std::pair<char, int>, int> modes;
    for (const auto& [file, number] : registry.entries) {
        SCOPED_TRACE(file);
        auto set = load(file);
        ASSERT_TRUE(set);
        // The kind comes from the loaded set and not from the file name; the mode is read from the
        // first digit alone.
        ++modes[{set->kind, number[0] - '0'}];
        int enabled = 0;
        for (int code = 1; code < GorvanTilemap::kTypeCount; ++code) {
            enabled += set->enabled[code];
            if (!set->enabled[code]) continue;
            // The sums must rise strictly: an enabled tile with rate 0 would repeat the sum before
            // it and cover no draw.
            EXPECT_GT(set->weight[code], set->weight[code - 1]) << code;
        }
        // Two tiles with the same code would leave fewer enabled codes than tags. The space after
        // the tag name keeps longer element names out of the count.
        EXPECT_EQ(enabled, occurrences(fileText(file), "<tile "));
    }
    for (char kind : kKinds) {
        for (int mode = 0; mode < kModes; ++mode) {
            EXPECT_EQ((modes[{kind, mode}]), 1) << kind << mode;
        }
    }
}

TEST_F(PieceSetAssets, SmallPiecesAreCommonAndLargeOnesShareOneGroup) {
    for (char kind : kKinds)
        for (int mode = 0; mode < kModes; ++mode) {
            auto set = load(std::string("pieces_") + kind + std::to_string(mode) + ".xml");
            ASSERT_TRUE(set);
            SCOPED_TRACE(testing::Message() << kind << mode);
            int large = 0;
            for (int code = 1; code < GorvanTilemap::kTypeCount; ++code) {
                if (!set->enabled[code] || cellsOf(kind, code) < largeCells(kind)) continue;
                // The sums are cumulative, so the difference is this code's own rate.
                large += set->weight[code] - set->weight[code - 1];
                EXPECT_EQ(set->group[code], 'L') << code;
            }
            // Large pieces may hold at most a quarter of the weight: 25 out of a total of 100.
            EXPECT_LE(large * 4, set->total);
        }
}

TEST_F(PieceSetAssets, OffersStayVariedAndTheLargestNeverComeTwiceInARow) {
    for (char kind : kKinds)
        for (int mode = 0; mode < kModes; ++mode) {
            auto set = load(std::string("pieces_") + kind + std::to_string(mode) + ".xml");
            ASSERT_TRUE(set);
            SCOPED_TRACE(testing::Message() << kind << mode);
            std::srand(unsigned(kind * 10 + mode));
            char letter = 0;
            for (int offer = 0; offer < 500; ++offer) {
                int slots[3] = {0, 0, 0};
                for (int i = 0; i < 3; ++i) {
                    // Slots filled so far bar their types and groups for the next one; slots still
                    // at 0 are empty.
                    const int type = GorvanTileSeq::randomSeqTypeFor(slots, 3, letter, *set);
                    ASSERT_GT(type, 0) << "offer " << offer;
                    slots[i] = GorvanTileSeq::typeToBasicType(type, set.get());
                }
                for (int i = 0; i < 3; ++i) {
                    // The letter still comes from the offer before, so a type that carries it may
                    // not return at once.
                    EXPECT_TRUE(letter == 0 || set->blacklist[slots[i]] != letter);
                    for (int j = i + 1; j < 3; ++j) {
                        EXPECT_NE(slots[i], slots[j]);
                        EXPECT_TRUE(set->group[slots[i]] == 0 ||
                                    set->group[slots[i]] != set->group[slots[j]]);
                    }
                }
                letter = 0;
                // The first slot with a letter decides and later ones are ignored; with none, the
                // next offer has no blacklist.
                for (int code : slots)
                    if (!letter) letter = set->blacklist[code];
            }
        }
}
