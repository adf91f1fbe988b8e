// Board searches on every arcade board, each in its worst case beside a typical one.
//   FitAnywhere: "does any of the three offered pieces fit?" Worst: a dense board where none
//   fits, so every position of every piece is tried (as at game over). Typical: a sparse
//   lattice where the small piece soon fits twice.
//   PlaceAndFindLines: one placement, the line grid the scene builds and the line search.
//   Worst: a full board but for the piece (a middling one, and the kind's largest), so the
//   placement completes every line through it and every walk runs to the edge; and dense
//   random boards (nine cells in ten filled) around the largest piece. Typical: a half-full
//   board where one line completes.
// Placements are timed by hand around the measured work only (setting the board up again
// takes far longer than the work and would drown it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "blocks/GorvanLineFinder.h"
#include "blocks/GorvanMap.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTileSeq.h"
#include "engine/core/Ref.h"

namespace {

struct Board {
    char kind;
    int columns, rows, mode;
};

const Board kBoards[] = {
    {'o', 8, 8, 0},  {'o', 10, 10, 1}, {'o', 10, 10, 2}, {'o', 10, 10, 3}, {'h', 9, 9, 0},   {'h', 11, 11, 1},
    {'h', 11, 11, 2}, {'h', 8, 11, 3}, {'t', 16, 8, 0},  {'t', 20, 10, 1}, {'t', 20, 10, 2}, {'t', 20, 10, 3},
};

std::string labelOf(const Board& b) { return std::string(1, b.kind) + std::to_string(b.mode); }

GorvanTile* tileFor(char kind, int column, int row) {
    if (kind == 'h') return GorvanTile::createHexa(1, -1);
    if (kind == 't') return GorvanTile::createTri(1, -1, ((column + row) & 1) == 0);
    return GorvanTile::create(1, -1, 0);
}

void fillCell(GorvanMap* map, int column, int row) {
    GorvanTile* tile = tileFor(map->getKind(), column, row);
    if (map->getKind() == 'o')
        map->addTile(tile, column, row);
    else
        map->addTileHexa(tile, column, row);
}

GorvanMap* emptyBoard(const Board& b) {
    GorvanMap* map = GorvanMap::create();
    map->retain();
    GorvanMapData& data = map->getMapData();
    data.kind = b.kind;
    data.columns = b.columns;
    data.rows = b.rows;
    data.mode = b.mode;
    map->build(false);
    return map;
}

GorvanTileSeq* makePiece(char kind, int type, int rotation = 0) {
    GorvanTileSeq* piece =
        GorvanTileSeq::createWithType(kind, GorvanTileSeq::kNoNumbers, type, rotation, -1, 1, nullptr, nullptr, nullptr, 1, 0);
    if (piece) piece->retain();
    return piece;
}

int cellsOf(const GorvanTileSeq* piece) {
    int n = 0;
    for (int i = 0; i < piece->getGridWidth(); ++i)
        for (int j = 0; j < piece->getGridHeight(); ++j) n += piece->getTile(i, j) != nullptr;
    return n;
}

// The largest piece type of the kind, a middling one and the smallest of two cells or more.
std::vector<GorvanTileSeq*> threePieces(char kind) {
    std::vector<GorvanTileSeq*> all;
    for (int type = 1; type < 40; ++type)
        if (GorvanTileSeq* p = makePiece(kind, type)) {
            if (p->getGridWidth() > 0 && cellsOf(p) >= 2)
                all.push_back(p);
            else
                p->release();
        }
    std::stable_sort(all.begin(), all.end(), [](auto* a, auto* b) { return cellsOf(a) > cellsOf(b); });
    std::vector<GorvanTileSeq*> three{all.front(), all[all.size() / 2], all.back()};
    for (GorvanTileSeq* p : all)
        if (std::find(three.begin(), three.end(), p) == three.end()) p->release();
    return three;
}

void releaseAll(std::vector<GorvanTileSeq*>& pieces) {
    for (GorvanTileSeq* p : pieces) p->release();
    pieces.clear();
}

// Full but for isolated holes, then filled further until none of the pieces fits anywhere.
void fillUntilNothingFits(GorvanMap* map, const Board& b, const std::vector<GorvanTileSeq*>& pieces) {
    for (int c = 0; c < b.columns; ++c)
        for (int r = 0; r < b.rows; ++r)
            if ((c + 2 * r) % 3 != 0 && map->coorAreInBounds(c, r)) fillCell(map, c, r);
    for (bool fits = true; fits;) {
        fits = false;
        for (GorvanTileSeq* p : pieces)
            if (map->canApplySequenceAnywhere(p)) {
                const BoardCell at = p->getFitPosition();
                for (int i = 0; i < p->getGridWidth(); ++i)
                    for (int j = 0; j < p->getGridHeight(); ++j)
                        if (p->getTile(i, j)) {
                            const BoardCell c = map->landingCell(p, at.x, at.y, i, j);
                            if (!map->getTile(c.x, c.y)) fillCell(map, c.x, c.y);
                        }
                fits = true;
            }
    }
}

void runFitAnywhere(benchmark::State& state, bool worst) {
    const Board& b = kBoards[state.range(0)];
    GorvanMap* map = emptyBoard(b);
    std::vector<GorvanTileSeq*> pieces = threePieces(b.kind);
    if (worst) {
        fillUntilNothingFits(map, b, pieces);
    } else {
        for (int c = 0; c < b.columns; ++c)
            for (int r = 0; r < b.rows; ++r)
                if ((c + 2 * r) % 3 == 0 && map->coorAreInBounds(c, r)) fillCell(map, c, r);
    }
    qe::AutoreleasePool::getInstance().drain();
    int fitting = 0;
    for (auto _ : state) {
        fitting = 0;
        for (GorvanTileSeq* p : pieces) fitting += map->canApplySequenceAnywhere(p);
        benchmark::DoNotOptimize(fitting);
    }
    if (worst && fitting != 0) state.SkipWithError("a piece fits on the worst-case board");
    state.SetLabel(labelOf(b));
    releaseAll(pieces);
    map->release();
}

void BM_FitAnywhereWorst(benchmark::State& state) { runFitAnywhere(state, true); }
void BM_FitAnywhereTypical(benchmark::State& state) { runFitAnywhere(state, false); }
// Medians of a few runs: a busy machine preempts some.
BENCHMARK(BM_FitAnywhereWorst)->DenseRange(0, 11)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_FitAnywhereTypical)->DenseRange(0, 11)->Repetitions(3)->ReportAggregatesOnly(true);

// The piece's first fit on an empty board, and the cells it would cover there.
struct Spot {
    BoardCell at;
    std::vector<BoardCell> cells;
};

Spot spotFor(GorvanMap* map, GorvanTileSeq* piece) {
    Spot spot{{0, 0}, {}};
    map->canApplySequenceAnywhere(piece);
    spot.at = piece->getFitPosition();
    for (int i = 0; i < piece->getGridWidth(); ++i)
        for (int j = 0; j < piece->getGridHeight(); ++j)
            if (piece->getTile(i, j)) spot.cells.push_back(map->landingCell(piece, spot.at.x, spot.at.y, i, j));
    return spot;
}

// The kind's piece type with the most cells.
int largestType(char kind) {
    int best = 3, most = 0;
    for (int type = 1; type < 40; ++type)
        if (GorvanTileSeq* p = makePiece(kind, type)) {
            if (p->getGridWidth() > 0 && cellsOf(p) > most) {
                most = cellsOf(p);
                best = type;
            }
            p->release();
        }
    return best;
}

// How the board around the placed piece is filled.
enum class Fill { HalfWithOneLine, Full, DenseRandom };

void runPlaceAndFindLines(benchmark::State& state, Fill fill, bool largest) {
    const Board& b = kBoards[state.range(0)];
    GorvanMap* map = emptyBoard(b);
    // A middling piece (a three-cell one where the kind has it), or the largest.
    const int type = largest ? largestType(b.kind) : 3;
    GorvanTileSeq* probe = makePiece(b.kind, type);
    const Spot spot = spotFor(map, probe);
    probe->release();
    std::mt19937 random(unsigned(state.range(0)) * 7919u + 1u);
    std::bernoulli_distribution ninthOfTen(0.9);
    int lines = 0, placed = 0;
    std::vector<double> seconds;
    for (auto _ : state) {
        map->build(false);
        for (int c = 0; c < b.columns; ++c)
            for (int r = 0; r < b.rows; ++r) {
                if (!map->coorAreInBounds(c, r) || map->getTile(c, r)) continue;
                if (std::find(spot.cells.begin(), spot.cells.end(), BoardCell{c, r}) != spot.cells.end()) continue;
                const bool filled = fill == Fill::Full || (fill == Fill::DenseRandom && ninthOfTen(random)) ||
                                    // The bottom row through the piece completes, the rest is half full.
                                    (fill == Fill::HalfWithOneLine && (r == spot.cells.front().y || (c + r) % 2 == 0));
                if (filled) fillCell(map, c, r);
            }
        GorvanTileSeq* piece = makePiece(b.kind, type);

        const auto start = std::chrono::steady_clock::now();
        placed = map->applySequenceAt(piece, spot.at.x, spot.at.y);
        GorvanLineGrid grid = map->makeLineGrid();
        const GorvanLineResult found = GorvanLineFinder::findAndMark(grid);
        for (const BoardCell& c : found.newlyMarked)
            if (GorvanTile* tile = map->getTile(c.x, c.y)) tile->setMarked(true);
        benchmark::DoNotOptimize(GorvanLineFinder::pointsFor(placed, found));
        const auto end = std::chrono::steady_clock::now();

        seconds.push_back(std::chrono::duration<double>(end - start).count());
        state.SetIterationTime(seconds.back());
        lines = found.lines;
        piece->release();
        qe::AutoreleasePool::getInstance().drain();
    }
    // Each case must be the one it names: the piece placed, and lines where they must be.
    if (placed == 0) state.SkipWithError("the piece was not placed");
    if (fill != Fill::DenseRandom && lines == 0) state.SkipWithError("no line completed");
    state.counters["lines"] = lines;
    // The mean counts every placement a busy machine interrupted; the median does not.
    std::nth_element(seconds.begin(), seconds.begin() + long(seconds.size() / 2), seconds.end());
    state.counters["median_us"] = seconds.empty() ? 0 : seconds[seconds.size() / 2] * 1e6;
    state.SetLabel(labelOf(b));
    map->release();
}

// Each placement needs its board built again first, far slower than the placement itself.
constexpr int kPlacements = 400;

void BM_PlaceAndFindLinesWorst(benchmark::State& state) { runPlaceAndFindLines(state, Fill::Full, false); }
void BM_PlaceAndFindLinesWorstLargest(benchmark::State& state) { runPlaceAndFindLines(state, Fill::Full, true); }
void BM_PlaceAndFindLinesWorstDense(benchmark::State& state) { runPlaceAndFindLines(state, Fill::DenseRandom, true); }
void BM_PlaceAndFindLinesTypical(benchmark::State& state) { runPlaceAndFindLines(state, Fill::HalfWithOneLine, false); }
BENCHMARK(BM_PlaceAndFindLinesWorst)->DenseRange(0, 11)->UseManualTime()->Iterations(kPlacements)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceAndFindLinesWorstLargest)->DenseRange(0, 11)->UseManualTime()->Iterations(kPlacements)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceAndFindLinesWorstDense)->DenseRange(0, 11)->UseManualTime()->Iterations(kPlacements)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceAndFindLinesTypical)->DenseRange(0, 11)->UseManualTime()->Iterations(kPlacements)->Unit(benchmark::kMicrosecond);

}  // namespace
