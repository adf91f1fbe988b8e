// The Block Slide hint search on dense boards, next to the exhaustive copy-and-settle
// reference that the tests check it against. BM_SearchAgainstReference reports both times per
// search and their ratio as counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "slide/DragDragMapData.h"
#include "tests/slide/SlideReference.h"

namespace {

constexpr int kBoards = 64;
constexpr int kDenseRisings = 40;

// Boards that have stood under rising rows long enough to be 7 to 10 rows high.
const std::vector<slideref::Board>& denseBoards() {
    // Built on the first call and kept for the whole run. The generator starts from a fixed seed,
    // and every benchmark here works on the same boards.
    static const std::vector<slideref::Board> boards = [] {
        std::mt19937 rng(31);
        std::vector<slideref::Board> out;
        // Boards that are too low are thrown away and the generator moves on, so the loop draws as
        // many as it takes to keep kBoards of them.
        while (int(out.size()) < kBoards) {
            slideref::Board b = slideref::randomBoard(rng, kDenseRisings, 30);
            // An empty board leaves top at -1 and is rejected. Rows count from 0, so a top of 6
            // means seven rows.
            int top = -1;
            for (const slideref::Block& k : b) top = std::max(top, k.row);
            if (top >= 6) out.push_back(std::move(b));
        }
        return out;
    }();
    return boards;
}

struct LoadedBoards {
    std::vector<DragDragMapData> data{kBoards};
    LoadedBoards() {
        for (int i = 0; i < kBoards; ++i) slideref::load(data[i], denseBoards()[i]);
    }
};

void BM_SimulateBestResult(benchmark::State& state) {
    // Static, so the boards are loaded once, outside the timed loop, even when the library calls
    // this function again with more iterations.
    static LoadedBoards loaded;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(loaded.data[i].simulateBestResult());
        i = (i + 1) % kBoards;
    }
}
BENCHMARK(BM_SimulateBestResult);

void BM_ReferenceBestMove(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(slideref::bestMove(denseBoards()[i]));
        i = (i + 1) % kBoards;
    }
}
BENCHMARK(BM_ReferenceBestMove);

void BM_SearchAgainstReference(benchmark::State& state) {
    static LoadedBoards loaded;
    using Clock = std::chrono::steady_clock;
    double search = 0, reference = 0;
    long searches = 0;
    for (auto _ : state) {
        // One iteration runs all 64 boards, so the library's own time covers 64 searches and 64
        // reference runs; the counters divide by searches instead.
        for (int i = 0; i < kBoards; ++i) {
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(loaded.data[i].simulateBestResult());
            const auto t1 = Clock::now();
            benchmark::DoNotOptimize(slideref::bestMove(denseBoards()[i]));
            const auto t2 = Clock::now();
            search += std::chrono::duration<double, std::micro>(t1 - t0).count();
            reference += std::chrono::duration<double, std::micro>(t2 - t1).count();
            ++searches;
        }
    }
    state.counters["search_us"] = search / double(searches);
    state.counters["reference_us"] = reference / double(searches);
    // Above 1 the search is the faster: 50 us of reference against 2 us of search gives 25.
    state.counters["ratio"] = search > 0 ? reference / search : 0;
}
BENCHMARK(BM_SearchAgainstReference);

}  // namespace
