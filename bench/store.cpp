#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/RunTeardown.h"
#include "data/CollectionDB.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/UserDefault.h"

// The settings writes of one drop and of the level-end box, on a real profile on disk
// (every commit is a full sync): written one commit each, and grouped into one.
namespace {

class Profile {
public:
    Profile() {
        char pattern[] = "/var/tmp/quirnel_bench_XXXXXX";
        const char* made = mkdtemp(pattern);
        _dir = made ? made : "";
        qe::UserDefault::getInstance().open(_dir);
        qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
        CollectionDB::purgeSharedDB();
    }
    ~Profile() {
        endGameProcess();
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

private:
    std::string _dir;
};

// What a drop that clears a line and beats the best score records.
void dropWrites(CollectionDB* db, int score) {
    db->clearedNumberOfRows(1);
    db->addTotalPoints(18);
    db->setOrmoHighscore(0, 0, score);
}

void BM_DropWritesOneCommitEach(benchmark::State& state) {
    Profile profile;
    CollectionDB* db = CollectionDB::sharedDB();
    int score = 0;
    for (auto _ : state) dropWrites(db, ++score);
}
BENCHMARK(BM_DropWritesOneCommitEach)->Unit(benchmark::kMicrosecond);

void BM_DropWritesGrouped(benchmark::State& state) {
    Profile profile;
    CollectionDB* db = CollectionDB::sharedDB();
    int score = 0;
    for (auto _ : state) {
        qe::UserDefault::Transaction oneCommit;
        dropWrites(db, ++score);
    }
}
BENCHMARK(BM_DropWritesGrouped)->Unit(benchmark::kMicrosecond);

// addExp writes three guarded pairs; it groups them itself.
void BM_LevelEndAddExp(benchmark::State& state) {
    Profile profile;
    CollectionDB* db = CollectionDB::sharedDB();
    for (auto _ : state) db->addExp(250);
}
BENCHMARK(BM_LevelEndAddExp)->Unit(benchmark::kMicrosecond);

}  // namespace
