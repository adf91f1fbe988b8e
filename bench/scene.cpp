// The frames a player waits on in a Blocks game: the one in which a dropped piece is placed
// (settings written, lines found and scored) and the one in which the last drop ends the
// game (best score, statistics and counters written). The real scene runs headless on the
// shipped assets with a profile in a fresh folder beside this program, so every settings
// write reaches the disk. Only the drop frame is timed: the drag before it is set-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameApp.h"
#include "app/RunTeardown.h"
#include "app/VLInterface.h"
#include "blocks/GorvanMap.h"
#include "blocks/GorvanScene.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTileSeq.h"
#include "data/CollectionDB.h"
#include "engine/backend/null/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/event/EventDispatcher.h"
#include "engine/runtime/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/RecordingAudio.h"
#include "engine/runtime/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "host/TestHost.h"

// Every allocation of this program is counted, so a benchmark can report its own. (The
// compiler, seeing malloc behind new and free behind delete, would warn of a mismatch.)
std::atomic<unsigned long> gAllocations{0};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

constexpr double kStartTime = 1.8e9;
constexpr unsigned kSeed = 1234;
constexpr int kSingleCell = 1, kTwoByTwo = 11;
// Games and drops per run: each needs seconds of game time set up around it.
constexpr int kGames = 30, kDrops = 200;

// A launched game on a real profile, torn down in reverse order.
class Game {
public:
    Game() {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        _profile = (ec ? fs::temp_directory_path() : exe.parent_path()) / ("bench-profile-" + std::to_string(::getpid()));
        fs::remove_all(_profile, ec);
        fs::create_directories(_profile, ec);
        qe::UserDefault::getInstance().open(_profile.string());
        qe::FileUtils::getInstance().setAssetRoot(QUIRNEL_TEST_ASSETS);
        VLInterface::setHostChannel(std::make_shared<TestHost>());
        qe::AudioEngine::setInstance(std::make_shared<qe::RecordingAudio>());
        qe::Clock::getInstance().setVirtual(kStartTime);
        CollectionDB::purgeSharedDB();
        GorvanScene::setLeaveHandler([] {});
        GameApp::Options options;
        options.seed = kSeed;
        options.firstScene = [](bool) { return GorvanScene::createSceneForMode('o', 1); };
        _app = std::make_unique<GameApp>(options);
        _backend.launch(*_app);
        findScene();
    }
    ~Game() {
        GorvanScene::setLeaveHandler(nullptr);
        _app.reset();
        endGameProcess();
        qe::Clock::getInstance().setReal();
        std::error_code ec;
        fs::remove_all(_profile, ec);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // A new game of the same mode, settled until its first offer is made.
    void restart() {
        qe::Director::getInstance()->replaceScene(GorvanScene::createSceneForMode('o', 1));
        _backend.frames(1);
        findScene();
    }
    void fill(int column, int row) {
        _scene->getBoard()->addTile(GorvanTile::create(0, GorvanTile::kShowAtOnce, 0), column, row);
    }
    void offer(int slot, int type) {
        _scene->addSeq(type, 0, slot, 2);
        _backend.advance(0.8);
    }
    // Lifts the piece in the slot and holds it over (column, row); returns the drop point.
    qe::Vec2 hold(int slot, int column, int row) {
        GorvanTileSeq* piece = _scene->getSlotPiece(slot);
        const qe::Rect r = piece->getTouchRect();
        const qe::Vec2 from(r.getMidX(), r.getMidY());
        _backend.touchBegan(from);
        _backend.advance(0.75);
        const qe::Vec2 to = _scene->dropPointFor(piece, column, row);
        _backend.touchMoved(to);
        _backend.frames(1);
        return to;
    }
    // The drop: the touch ends and the frame that places the piece runs. Seconds taken.
    double drop(const qe::Vec2& at) {
        const auto start = std::chrono::steady_clock::now();
        _backend.touchEnded(at);
        _backend.frames(1);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    GorvanScene* scene() const { return _scene; }
    void seconds(double s) { _backend.advance(s); }

private:
    void findScene() {
        _backend.frames(1);
        _scene = nullptr;
        for (qe::Node* child : qe::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* layer = dynamic_cast<GorvanScene*>(child)) _scene = layer;
        _backend.advance(1.2);
    }

    fs::path _profile;
    qe::HeadlessBackend _backend{qe::Size(1080, 1920)};
    std::unique_ptr<GameApp> _app;
    GorvanScene* _scene = nullptr;
};

// The mean counts every frame a busy machine interrupted; the median does not.
void reportMedian(benchmark::State& state, std::vector<double>& seconds) {
    std::nth_element(seconds.begin(), seconds.begin() + long(seconds.size() / 2), seconds.end());
    state.counters["median_us"] = seconds.empty() ? 0 : seconds[seconds.size() / 2] * 1e6;
}

// Single cells dropped across the board, row by row: a row clears every tenth drop.
void BM_DropFrame(benchmark::State& state) {
    Game game;
    int cell = 0;
    std::vector<double> seconds;
    for (auto _ : state) {
        game.offer(0, kSingleCell);
        const qe::Vec2 at = game.hold(0, cell % 10, (cell / 10) % 10);
        seconds.push_back(game.drop(at));
        state.SetIterationTime(seconds.back());
        game.seconds(0.6);
        ++cell;
    }
    reportMedian(state, seconds);
}
BENCHMARK(BM_DropFrame)->UseManualTime()->Iterations(kDrops)->Unit(benchmark::kMillisecond);

// Two holes on every row and column, never side by side: the single cell fits, the 2 x 2
// squares in the other slots do not, and filling a hole completes no line, so it ends the game.
void BM_GameOverFrame(benchmark::State& state) {
    Game game;
    std::vector<double> seconds;
    for (auto _ : state) {
        game.restart();
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                if ((x - y + 10) % 5 != 0) game.fill(x, y);
        game.offer(1, kTwoByTwo);
        game.offer(2, kTwoByTwo);
        game.offer(0, kSingleCell);
        const qe::Vec2 at = game.hold(0, 0, 0);
        seconds.push_back(game.drop(at));
        state.SetIterationTime(seconds.back());
        if (!game.scene()->isGameOver()) state.SkipWithError("the drop did not end the game");
        game.seconds(0.5);
    }
    reportMedian(state, seconds);
}
BENCHMARK(BM_GameOverFrame)->UseManualTime()->Iterations(kGames)->Unit(benchmark::kMillisecond);

// A finger put down on the empty board and lifted off: what every touch costs before the game
// knows what it touched (every shown node ranked in drawing order to find who hears it).
void BM_TouchDown(benchmark::State& state) {
    Game game;
    qe::EventDispatcher* input = qe::Director::getInstance()->getEventDispatcher();
    const qe::Vec2 at = game.scene()->getBoard()->convertToWorldSpace(qe::Vec2(5, 5));
    input->touchBegan(at);
    input->touchCancelled();
    const unsigned long before = gAllocations;
    for (auto _ : state) {
        input->touchBegan(at);
        input->touchCancelled();
    }
    state.counters["allocations"] = double(gAllocations - before) / double(state.iterations());
}
BENCHMARK(BM_TouchDown)->Unit(benchmark::kMicrosecond);

}  // namespace
