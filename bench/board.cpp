// How long the board takes to answer "does any offered piece fit?" on every arcade board,
// and to place one piece. The boards are filled in a sparse lattice so that large pieces
// fit nowhere and the search runs through every position, as it does near game over.
#include <benchmark/benchmark.h>

#include "blocks/GorvanMap.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTileSeq.h"
#include "engine/core/Ref.h"

namespace {

struct Board {
    char kind;
    int columns, rows, mode;
    int pieces[3];  // a large, a middling and a small type of the kind
};

const Board kBoards[] = {
    {'o', 8, 8, 0, {12, 7, 1}},   {'o', 10, 10, 1, {12, 7, 1}}, {'o', 10, 10, 2, {12, 7, 1}},
    {'o', 10, 10, 3, {12, 7, 1}}, {'h', 9, 9, 0, {11, 6, 1}},   {'h', 11, 11, 1, {11, 6, 1}},
    {'h', 11, 11, 2, {11, 6, 1}}, {'h', 8, 11, 3, {11, 6, 1}},  {'t', 16, 8, 0, {13, 7, 1}},
    {'t', 20, 10, 1, {13, 7, 1}}, {'t', 20, 10, 2, {13, 7, 1}}, {'t', 20, 10, 3, {13, 7, 1}},
};

void addFor(GorvanMap* map, char kind, int column, int row) {
    if (kind == 'h')
        map->addTileHexa(GorvanTile::createHexa(1, -1), column, row);
    else if (kind == 't')
        map->addTileTri(GorvanTile::createTri(1, -1, ((column + row) & 1) == 0), column, row);
    else
        map->addTile(GorvanTile::create(1, -1, 0), column, row);
}

GorvanMap* makeBoard(const Board& b, bool lattice) {
    GorvanMap* map = GorvanMap::create();
    map->retain();
    GorvanMapData& data = map->getMapData();
    data.kind = b.kind;
    data.columns = b.columns;
    data.rows = b.rows;
    data.mode = b.mode;
    map->build(false);
    if (lattice)
        for (int c = 0; c < b.columns; ++c)
            for (int r = 0; r < b.rows; ++r)
                if ((c + 2 * r) % 3 == 0 && map->coorAreInBounds(c, r) && !map->getTile(c, r))
                    addFor(map, b.kind, c, r);
    return map;
}

GorvanTileSeq* makePiece(char kind, int type) {
    GorvanTileSeq* piece =
        GorvanTileSeq::createWithType(kind, -1, type, 0, -1, 1, nullptr, nullptr, nullptr, 1, 0);
    piece->retain();
    return piece;
}

void BM_FitAnywhereThreePieces(benchmark::State& state) {
    const Board& b = kBoards[state.range(0)];
    GorvanMap* map = makeBoard(b, true);
    GorvanTileSeq* pieces[3];
    for (int i = 0; i < 3; ++i) pieces[i] = makePiece(b.kind, b.pieces[i]);
    qe::AutoreleasePool::getInstance().drain();
    for (auto _ : state) {
        int fitting = 0;
        for (GorvanTileSeq* p : pieces) fitting += map->canApplySequenceAnywhere(p);
        benchmark::DoNotOptimize(fitting);
    }
    state.SetLabel(std::string(1, b.kind) + std::to_string(b.mode));
    for (GorvanTileSeq* p : pieces) p->release();
    map->release();
}
BENCHMARK(BM_FitAnywhereThreePieces)->DenseRange(0, 11);

void BM_PlaceOnePiece(benchmark::State& state) {
    const Board& b = kBoards[state.range(0)];
    GorvanMap* map = makeBoard(b, false);
    for (auto _ : state) {
        state.PauseTiming();
        GorvanTileSeq* piece = makePiece(b.kind, b.pieces[1]);
        map->canApplySequenceAnywhere(piece);
        const BoardCell at = piece->getFitPosition();
        state.ResumeTiming();
        benchmark::DoNotOptimize(map->applySequenceAt(piece, at.x, at.y));
        state.PauseTiming();
        piece->release();
        map->clearMap();
        qe::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.SetLabel(std::string(1, b.kind) + std::to_string(b.mode));
    map->release();
}
BENCHMARK(BM_PlaceOnePiece)->Arg(1)->Arg(5)->Arg(9);

}  // namespace
