// The board's fast searches against the plain ones they replaced: the fit test through
// pixel-rounded landing cells and the catalogue's mask text, and the line walk that steps
// through neighbours and keeps found lines as sorted cell sets. On thousands of random boards
// of every arcade shape (dense enough that lines complete and most pieces stop fitting) both
// must give the same answers, the same fit position and the same marks in the same order.
// Every board is made from a printed seed, so a disagreement can be replayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "BoardTestFrames.h"
#include "blocks/GorvanGeoHelper.h"
#include "blocks/GorvanLineFinder.h"
#include "blocks/GorvanMap.h"
#include "blocks/GorvanMapCatalog.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTileSeq.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Director.h"

namespace {

// For hexagonal and triangular boards the mode chooses the mask of active cells, so boards of
// equal size can differ in outline. It also enters the random seeds.
struct Shape {
    char kind;
    int columns, rows, mode;
};

// Every arcade shape, and two square-celled boards that are not square, on which a column
// cannot pass for a row.
const Shape kShapes[] = {
    {'o', 8, 8, 0},  {'o', 10, 10, 1}, {'o', 10, 10, 2}, {'o', 10, 10, 3}, {'h', 9, 9, 0},   {'h', 11, 11, 1},
    {'h', 11, 11, 2}, {'h', 8, 11, 3}, {'t', 16, 8, 0},  {'t', 20, 10, 1}, {'t', 20, 10, 2}, {'t', 20, 10, 3},
    {'o', 6, 9, 0},  {'o', 9, 6, 0},
};

// The size limits come first, so the mask is asked only about cells inside the board's rectangle.
// Square boards have no mask and end at that rectangle.
bool plainInBounds(const GorvanMapData& d, int column, int row) {
    if (column < 0 || row < 0 || column >= GorvanMap::kMaxCells || row >= GorvanMap::kMaxCells) return false;
    if (column >= d.columns || row >= d.rows) return false;
    if (d.kind != 'h' && d.kind != 't') return true;
    return GorvanMapCatalog::activeMask(d.kind, d.columns, d.mode, column, row);
}

bool plainFitsAt(const GorvanMap* map, const GorvanTileSeq* piece, int a, int b) {
    // A triangular piece can only be anchored where the parity of a + b matches its orientation
    // flag: with the flag set, (2, 3) passes and (2, 2) fails.
    if (piece->getKind() == 't' && ((a + b) & 1) != (piece->getOrientationFlag() ? 1 : 0)) return false;
    for (int i = 0; i < piece->getGridWidth(); ++i)
        for (int j = 0; j < piece->getGridHeight(); ++j) {
            // Gaps in the piece's own grid cover nothing, so they may lie over filled cells or
            // past the edge.
            if (!piece->getTile(i, j)) continue;
            BoardCell cell{a + i, b + j};
            if (piece->getKind() == 'h') {
                // Hexagon rows are staggered, so a + i is not the right column when b and j are
                // both odd. Adding the pixel positions and converting the sum back to a cell takes
                // the stagger into account.
                const qe::Vec2 at = GorvanGeoHelper::hexPosition(a, b) + GorvanGeoHelper::hexPosition(i, j);
                cell = GorvanGeoHelper::cubeToCell(GorvanGeoHelper::pixel2cube(at));
            }
            // The bounds test stands first, so getTile is not asked about a cell off the board.
            if (!plainInBounds(map->getMapData(), cell.x, cell.y) || map->getTile(cell.x, cell.y)) return false;
        }
    return true;
}

// The count is 0, 1 or 2, where 2 means at least two. The position is the last fit found before
// the search stopped, or (-1, -1) when there was none.
struct Fit {
    int count = 0;
    BoardCell last{-1, -1};
    bool operator==(const Fit&) const = default;
};

Fit plainFitAnywhere(const GorvanMap* map, const GorvanTileSeq* piece) {
    Fit fit;
    const GorvanMapData& d = map->getMapData();
    if (d.columns < piece->getGridWidth()) return fit;
    // The last anchor column is the board width less the piece width: 8 and 3 give columns 0 to 5.
    // Rows run fastest, and this order decides which fit comes second and is reported. With fits
    // at (0, 0), (0, 4) and (3, 1) the answer is count 2 at (0, 4).
    for (int a = 0; a <= d.columns - piece->getGridWidth(); ++a) {
        if (d.rows < piece->getGridHeight()) continue;
        for (int b = 0; b <= d.rows - piece->getGridHeight(); ++b) {
            if (!plainFitsAt(map, piece, a, b)) continue;
            fit.last = {a, b};
            if (++fit.count == 2) return fit;
        }
    }
    return fit;
}

// Any kind other than 'h' steps as triangles, so square boards must not come here; plainFindSquare
// handles them.
BoardCell plainNeighbour(char kind, const BoardCell& c, int d) {
    return kind == 'h' ? GorvanGeoHelper::hexNeighbor(c, d) : GorvanGeoHelper::triangleNeighbor(c, d);
}

// A square board's lines are its columns and rows with every cell filled; each full line
// adds its length to the cells value (crossings twice) and marks its cells, fixed blocks and
// cells already marked aside.
GorvanLineResult plainFindSquare(GorvanLineGrid& grid) {
    GorvanLineResult result;
    std::vector<std::vector<BoardCell>> lines;
    for (int x = 0; x < grid.width; ++x) {
        std::vector<BoardCell> column;
        for (int y = 0; y < grid.height; ++y) column.push_back({x, y});
        lines.push_back(column);
    }
    for (int y = 0; y < grid.height; ++y) {
        std::vector<BoardCell> row;
        for (int x = 0; x < grid.width; ++x) row.push_back({x, y});
        lines.push_back(row);
    }
    std::vector<BoardCell> toMark;
    for (const std::vector<BoardCell>& line : lines) {
        if (!std::all_of(line.begin(), line.end(), [&](const BoardCell& c) { return grid.isFilled(c.x, c.y); }))
            continue;
        ++result.lines;
        result.cells += int(line.size());
        toMark.insert(toMark.end(), line.begin(), line.end());
    }
    for (const BoardCell& c : toMark) {
        // A cell where two full lines cross is in toMark twice, and its second visit finds it
        // marked. One full column and one full row on an 8 by 8 board give 16 for cells but at
        // most 15 new marks.
        if (grid.isSpecial(c.x, c.y) || grid.isMarked(c.x, c.y)) continue;
        grid.setMarked(c.x, c.y, true);
        result.newlyMarked.push_back(c);
    }
    return result;
}

std::vector<BoardCell> sortedCells(std::vector<BoardCell> cells) {
    std::sort(cells.begin(), cells.end(),
              [](const BoardCell& l, const BoardCell& r) { return l.x != r.x ? l.x < r.x : l.y < r.y; });
    return cells;
}

// Walks from each filled, unmarked cell that has the edge behind it, until the walk leaves the
// board or meets a gap. Marks take effect at once, so an earlier line changes which cells may
// start a walk and how many a later one counts. The scan order is therefore part of the result.
GorvanLineResult plainFindWalking(GorvanLineGrid& grid) {
    GorvanLineResult result;
    // No straight walk has more cells than the board, and the extra step is the one that finds the
    // edge. The limit guarantees an end; a walk that reached it would not count as full.
    const int maxSteps = grid.width * grid.height + 1;
    std::set<std::vector<int>> found;
    for (int x = 0; x < grid.width; ++x) {
        for (int y = 0; y < grid.height; ++y) {
            // A marked cell starts no walk, but walks from other cells still pass through it
            // without counting it.
            if (!grid.isFilled(x, y) || grid.isMarked(x, y)) continue;
            const BoardCell start{x, y};
            // The count belongs to the start cell and carries on through its six directions. If
            // one direction meets a gap after 3 unmarked cells and a later one is full with 9,
            // that line adds 12 to the cells value.
            int count = 0;
            for (int d = 0; d < 6; ++d) {
                // Direction d + 3 is the opposite one. If the cell behind is on the board, the
                // start lies inside the line rather than at its end, and the direction is skipped.
                const BoardCell before = plainNeighbour(grid.kind, start, (d + 3) % 6);
                if (grid.inBounds(before.x, before.y)) continue;
                BoardCell at = start;
                bool full = false;
                for (int steps = 0; steps < maxSteps; ++steps) {
                    if (!grid.inBounds(at.x, at.y)) {
                        full = true;
                        break;
                    }
                    if (!grid.isFilled(at.x, at.y)) break;
                    if (!grid.isMarked(at.x, at.y)) ++count;
                    at = plainNeighbour(grid.kind, at, d);
                }
                if (!full) continue;
                std::vector<int> cells;
                for (BoardCell c = start; grid.inBounds(c.x, c.y); c = plainNeighbour(grid.kind, c, d))
                    cells.push_back(c.x + grid.width * c.y);
                std::sort(cells.begin(), cells.end());
                if (!found.insert(std::move(cells)).second) continue;
                result.cells += count;
                ++result.lines;
                for (BoardCell c = start; grid.inBounds(c.x, c.y); c = plainNeighbour(grid.kind, c, d)) {
                    // Fixed blocks help to complete a line and are counted, but they are not
                    // marked and so not listed as new.
                    if (grid.isSpecial(c.x, c.y) || grid.isMarked(c.x, c.y)) continue;
                    grid.setMarked(c.x, c.y, true);
                    result.newlyMarked.push_back(c);
                }
            }
        }
    }
    return result;
}

// Every piece of the kind at every orientation the catalogue has.
std::vector<GorvanTileSeq*> allPieces(char kind) {
    std::vector<GorvanTileSeq*> pieces;
    // The limits only need to reach past the catalogue: a type or orientation it lacks gives null
    // or a piece of zero width, and is left out.
    for (int type = 0; type < 40; ++type)
        for (int orientation = 0; orientation < (kind == 'o' ? 4 : 6); ++orientation) {
            GorvanTileSeq* piece = GorvanTileSeq::createWithType(kind, GorvanTileSeq::kNoNumbers, type, orientation,
                                                                  -1, 1, nullptr, nullptr, nullptr, 1, 0);
            if (!piece || piece->getGridWidth() == 0) continue;
            // The pool is drained after every board, while the pieces serve all boards of a shape.
            // The caller releases them when the shape is finished.
            piece->retain();
            pieces.push_back(piece);
        }
    return pieces;
}

class SearchAgreementTest : public testing::Test {
protected:
    void SetUp() override { registerBoardTestFrames(); }
    void TearDown() override {
        removeBoardTestFrames();
        qe::Director::reset();
    }
};

TEST_F(SearchAgreementTest, FitAnywhereAgreesWithThePlainSearchOnRandomBoards) {
    constexpr int kBoardsPerShape = 120;
    int checked = 0, fitting = 0;
    for (const Shape& s : kShapes) {
        GorvanMap* map = GorvanMap::create();
        map->retain();
        map->setMapData(GorvanMapData{});
        map->getMapData().kind = s.kind;
        map->getMapData().columns = s.columns;
        map->getMapData().rows = s.rows;
        map->getMapData().mode = s.mode;
        const std::vector<GorvanTileSeq*> pieces = allPieces(s.kind);
        // With an empty list the comparisons below would pass without testing anything.
        ASSERT_GT(pieces.size(), 10u) << s.kind;
        for (int n = 0; n < kBoardsPerShape; ++n) {
            // The seed depends only on the board number and shape, so one board can be rebuilt
            // without running those before it: n = 2 with 8 columns in mode 0 gives 262 + 56 =
            // 318.
            const unsigned seed = unsigned(n * 131 + s.columns * 7 + s.mode);
            SCOPED_TRACE(testing::Message() << s.kind << s.mode << " seed " << seed);
            std::mt19937 random(seed);
            map->build(false);
            // From nearly empty to nearly full, so both early and exhausted searches happen.
            const double density = double(n % 12) / 12.0;
            // The random draw is last in the condition, so only active cells still empty after
            // build use one. Reordering the tests would give different boards for the same seeds.
            for (int c = 0; c < s.columns; ++c)
                for (int r = 0; r < s.rows; ++r)
                    if (map->coorAreInBounds(c, r) && !map->getTile(c, r) &&
                        std::uniform_real_distribution<>(0, 1)(random) < density) {
                        if (s.kind == 'h')
                            map->addTileHexa(GorvanTile::createHexa(1, -1), c, r);
                        else if (s.kind == 't')
                            map->addTileTri(GorvanTile::createTri(1, -1, ((c + r) & 1) == 0), c, r);
                        else
                            map->addTile(GorvanTile::create(1, -1, 0), c, r);
                    }
            // The range goes one past the largest board on each side, so coordinates outside are
            // compared as well.
            for (int c = -1; c <= GorvanMap::kMaxCells; ++c)
                for (int r = -1; r <= GorvanMap::kMaxCells; ++r)
                    ASSERT_EQ(map->coorAreInBounds(c, r), plainInBounds(map->getMapData(), c, r)) << c << "," << r;
            GorvanLineGrid plainGrid(s.kind, s.columns, s.rows);
            for (int x = 0; x < s.columns; ++x)
                for (int y = 0; y < s.rows; ++y) {
                    plainGrid.setActive(x, y, plainInBounds(map->getMapData(), x, y));
                    const GorvanTile* tile = map->getTile(x, y);
                    plainGrid.setFilled(x, y, tile != nullptr);
                    plainGrid.setSpecial(x, y, tile && tile->isSpecial());
                    plainGrid.setMarked(x, y, tile && tile->isMarked());
                }
            const GorvanLineGrid grid = map->makeLineGrid();
            ASSERT_EQ(grid.active, plainGrid.active);
            ASSERT_EQ(grid.filled, plainGrid.filled);
            ASSERT_EQ(grid.special, plainGrid.special);
            ASSERT_EQ(grid.marked, plainGrid.marked);
            for (GorvanTileSeq* piece : pieces) {
                const Fit want = plainFitAnywhere(map, piece);
                // The pieces are reused from board to board. Clearing the position keeps an old
                // one from passing as the answer of this search.
                piece->setFitPosition({-1, -1});
                const bool any = map->canApplySequenceAnywhere(piece);
                // When nothing fits, the piece's position is not compared; only the count has to
                // be 0.
                const Fit got{piece->getFitCount(), want.count ? piece->getFitPosition() : BoardCell{-1, -1}};
                ASSERT_EQ(any, want.count > 0);
                ASSERT_EQ(got, want);
                ++checked;
                fitting += any;
            }
            // Frees this board's temporary objects before the next one is built. The map and the
            // pieces stay because they were retained.
            qe::AutoreleasePool::getInstance().drain();
        }
        for (GorvanTileSeq* piece : pieces) piece->release();
        map->release();
    }
    // Between a tenth and nine tenths of the searches must succeed, so that neither answer goes
    // nearly untested.
    EXPECT_GT(fitting, checked / 10);
    EXPECT_LT(fitting, checked * 9 / 10);
}

TEST_F(SearchAgreementTest, LineFindingAgreesWithThePlainWalkOnRandomBoards) {
    constexpr int kBoardsPerShape = 400;
    int lines = 0;
    for (const Shape& s : kShapes) {
        for (int n = 0; n < kBoardsPerShape; ++n) {
            const unsigned seed = unsigned(n * 977 + s.columns * 13 + s.mode);
            SCOPED_TRACE(testing::Message() << s.kind << s.mode << " seed " << seed);
            std::mt19937 random(seed);
            std::uniform_real_distribution<> unit(0, 1);
            GorvanLineGrid grid(s.kind, s.columns, s.rows);
            // Mostly full boards with a few fixed blocks and cells already marked for clearing.
            const double filled = 0.8 + 0.2 * unit(random);
            for (int x = 0; x < s.columns; ++x)
                for (int y = 0; y < s.rows; ++y) {
                    if (s.kind != 'o') grid.setActive(x, y, GorvanMapCatalog::activeMask(s.kind, s.columns, s.mode, x, y));
                    grid.setFilled(x, y, unit(random) < filled);
                    // Only filled cells become special, and only filled ones that are not special
                    // start out marked. The short-circuits also decide how many random numbers a
                    // cell uses, so their order fixes the board for a seed.
                    grid.setSpecial(x, y, grid.isFilled(x, y) && unit(random) < 0.05);
                    grid.setMarked(x, y, grid.isFilled(x, y) && !grid.isSpecial(x, y) && unit(random) < 0.03);
                }
            // Both searches write marks, so the second needs a copy taken before the first one
            // runs.
            GorvanLineGrid plain = grid;
            const GorvanLineResult got = GorvanLineFinder::findAndMark(grid);
            const GorvanLineResult want = s.kind == 'o' ? plainFindSquare(plain) : plainFindWalking(plain);
            ASSERT_EQ(got.lines, want.lines);
            ASSERT_EQ(got.cells, want.cells);
            // The walks mark in walking order; on square boards only the set of cells matters.
            if (s.kind == 'o')
                ASSERT_EQ(sortedCells(got.newlyMarked), sortedCells(want.newlyMarked));
            else
                ASSERT_EQ(got.newlyMarked, want.newlyMarked);
            ASSERT_EQ(grid.marked, plain.marked);
            // The 14 shapes with 400 boards each make 5600 boards; the total shows that agreement
            // was not reached on boards without lines.
            lines += got.lines;
        }
    }
    EXPECT_GT(lines, 1000) << "the boards are dense enough to complete lines";
}

// A board of the same size with another shape must not reuse the first shape's walks.
TEST_F(SearchAgreementTest, LineWalksFollowTheShapeOfEachBoard) {
    // All three boards are 20 by 10, so walks remembered by size alone would be wrong at the
    // second. Going back to mode 1 checks the change in the other direction too.
    for (int mode : {1, 0, 1}) {
        GorvanLineGrid grid('t', 20, 10);
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 10; ++y) {
                grid.setActive(x, y, GorvanMapCatalog::activeMask('t', 20, mode, x, y));
                // With every cell filled, the result depends on the mask alone.
                grid.setFilled(x, y, true);
            }
        GorvanLineGrid plain = grid;
        const GorvanLineResult got = GorvanLineFinder::findAndMark(grid);
        const GorvanLineResult want = plainFindWalking(plain);
        EXPECT_EQ(got.lines, want.lines) << "mode " << mode;
        EXPECT_EQ(got.cells, want.cells) << "mode " << mode;
    }
}

}  // namespace
