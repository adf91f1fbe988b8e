#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "StoreFixture.h"
#include "data/CollectionDB.h"
#include "data/GorvanMapReader.h"
#include "data/GorvanTilemapReader.h"
#include "engine/runtime/FileUtils.h"

namespace {

// Each registry is read into a store whose start-up sets have been cleared, so the
// list holds exactly what that registry loaded.
class MapReaderTest : public StoreFixture {
protected:
    struct Loaded {
        bool ok;
        std::vector<std::string> sets;  // kind letter + number, e.g. "h1"
    };
    Loaded read(const std::string& registry) {
        CollectionDB* db = CollectionDB::sharedDB();
        db->tilemaps.clear();
        GorvanMapReader reader;
        Loaded loaded{reader.parseXMLFile(registry), {}};
        for (const auto& set : db->tilemaps)
            loaded.sets.push_back(std::string(1, set->kind) + std::to_string(set->number));
        return loaded;
    }
};

TEST_F(MapReaderTest, EntriesLoadInRegistryOrder) {
    struct Case {
        const char* registry;
        bool ok;
        std::vector<std::string> sets;
    };
    const Case cases[] = {
        {"reg/basic.xml", true, {"o2", "h0"}},
        {"reg/s_first.xml", true, {"h0"}},       // `s` before `f` is ignored
        {"reg/not_t.xml", true, {}},             // tile, ts, T and long attribute names
        {"reg/two_digits.xml", true, {"h1", "h49", "o-48"}},  // "12" -> 1, "a" -> 'a' - '0', "" -> -48
        {"reg/duplicates.xml", true, {"o0", "h1", "h1"}},
        {"reg/failing_sets.xml", true, {"h4"}},  // missing, cut, outside the assets: skipped
        {"reg/empty.xml", true, {}},
        {"reg/missing.xml", false, {}},
        {"reg/garbage.xml", false, {}},
        {"../data/mapreg", false, {}},
        // A registry cut short keeps what it listed before the fault.
        {"reg/cut_after_one.xml", false, {"h2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registry);
        Loaded loaded = read(c.registry);
        EXPECT_EQ(loaded.ok, c.ok);
        EXPECT_EQ(loaded.sets, c.sets);
    }
}

TEST_F(MapReaderTest, DuplicateSetsResolveToTheFirstListed) {
    read("reg/duplicates.xml");
    CollectionDB* db = CollectionDB::sharedDB();
    ASSERT_EQ(db->tilemaps.size(), 3u);
    EXPECT_EQ(db->getTilemap('h', 1), db->tilemaps[1].get());
    EXPECT_EQ(db->getTilemap('h', 1)->total, 1);  // hex_b, not hex_a
    EXPECT_EQ(db->getTilemap('h', 7), db->tilemaps[0].get());  // no match: the first set
    EXPECT_EQ(db->getTilemap('t', 0), db->tilemaps[0].get());
}

// A set the launch check read is taken from it, not parsed again; the others are read.
TEST_F(MapReaderTest, ASetTheLaunchCheckReadIsTakenFromIt) {
    CollectionDB::sharedDB();  // its own start-up reads the sets first
    auto kept = std::make_unique<GorvanTilemap>();
    kept->kind = 't';
    kept->total = 777;
    const std::string square = qe::FileUtils::getInstance().fullPathForFilename("sq_a.xml");
    ASSERT_FALSE(square.empty());
    ReadTilemaps::keep(square, std::move(kept));
    Loaded loaded = read("reg/basic.xml");
    EXPECT_EQ(loaded.sets, (std::vector<std::string>{"t2", "h0"})) << "the kept set, numbered by the registry";
    EXPECT_EQ(CollectionDB::sharedDB()->tilemaps[0]->total, 777);
    EXPECT_FALSE(ReadTilemaps::take(square)) << "handed on once";

    loaded = read("reg/basic.xml");
    EXPECT_EQ(loaded.sets, (std::vector<std::string>{"o2", "h0"}));
}

TEST_F(MapReaderTest, WithNoSetsLookupsGiveNothing) {
    read("reg/empty.xml");
    CollectionDB* db = CollectionDB::sharedDB();
    EXPECT_EQ(db->getTilemap('o', 0), nullptr);
    EXPECT_EQ(db->firstTilemap(), nullptr);
}

}  // namespace
