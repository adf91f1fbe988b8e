#include "blocks/GorvanLineFinder.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "blocks/GorvanGeoHelper.h"

namespace {
constexpr int kDirections = 6;
}

GorvanLineGrid::GorvanLineGrid(char kind_, int width_, int height_)
    : kind(kind_), width(width_), height(height_) {
    const size_t n = size_t(width * height);
    active.assign(n, 1);
    filled.assign(n, 0);
    special.assign(n, 0);
    marked.assign(n, 0);
}

GorvanLineResult GorvanLineFinder::findAndMark(GorvanLineGrid& grid) {
    return grid.kind == 'h' || grid.kind == 't' ? findWalking(grid) : findSquare(grid);
}

int GorvanLineFinder::pointsFor(int placed, const GorvanLineResult& result) {
    return placed + result.lines * result.cells;
}

GorvanLineResult GorvanLineFinder::findSquare(GorvanLineGrid& grid) {
    GorvanLineResult result;
    // Kept between searches, as are the marks: a search allocates only its result's cells.
    thread_local std::vector<int> fullColumns, fullRows;
    fullColumns.clear();
    fullRows.clear();
    for (int x = 0; x < grid.width; ++x) {
        bool full = true;
        for (int y = 0; y < grid.height && full; ++y) full = grid.isFilled(x, y);
        if (full) fullColumns.push_back(x);
    }
    for (int y = 0; y < grid.height; ++y) {
        bool full = true;
        for (int x = 0; x < grid.width && full; ++x) full = grid.isFilled(x, y);
        if (full) fullRows.push_back(y);
    }
    result.lines = int(fullColumns.size() + fullRows.size());
    result.cells = grid.width * int(fullRows.size()) + grid.height * int(fullColumns.size());
    if (result.lines == 0) return result;

    thread_local std::vector<BoardCell> marks;
    marks.clear();
    for (int x : fullColumns)
        for (int y = 0; y < grid.height; ++y)
            if (!grid.isSpecial(x, y) && !grid.isMarked(x, y)) {
                grid.setMarked(x, y, true);
                marks.push_back({x, y});
            }
    for (int y : fullRows)
        for (int x = 0; x < grid.width; ++x)
            if (!grid.isSpecial(x, y) && !grid.isMarked(x, y)) {
                grid.setMarked(x, y, true);
                marks.push_back({x, y});
            }
    result.newlyMarked.assign(marks.begin(), marks.end());
    return result;
}

BoardCell GorvanLineFinder::neighbour(const GorvanLineGrid& grid, const BoardCell& cell,
                                      int direction) {
    return grid.kind == 'h' ? GorvanGeoHelper::hexNeighbor(cell, direction)
                            : GorvanGeoHelper::triangleNeighbor(cell, direction);
}

const GorvanLineFinder::Walks& GorvanLineFinder::walksFor(const GorvanLineGrid& grid) {
    // The shape of a board stays the same for a whole game: its walks are worked out once.
    thread_local Walks cached;
    if (cached.kind == grid.kind && cached.width == grid.width && cached.height == grid.height &&
        cached.active == grid.active)
        return cached;
    cached = Walks{grid.kind, grid.width, grid.height, grid.active, {}, {}, {}, 0, 0, {}, {}, {}, {}};
    const int cells = grid.width * grid.height;
    // A walk is bounded by the number of cells; guards against a neighbour table that loops.
    const size_t maxSteps = size_t(cells) + 1;
    std::map<std::vector<int>, int> lineIds;
    cached.walksFrom.assign(size_t(cells), {0, 0});
    cached.cellAt.resize(size_t(cells));
    for (int cell = 0; cell < cells; ++cell)
        cached.cellAt[size_t(cell)] = {cell % grid.width, cell / grid.width};
    for (int x = 0; x < grid.width; ++x) {
        for (int y = 0; y < grid.height; ++y) {
            if (!grid.inBounds(x, y)) continue;
            const int first = int(cached.walks.size());
            for (int d = 0; d < kDirections; ++d) {
                const BoardCell before = neighbour(grid, {x, y}, (d + 3) % kDirections);
                if (grid.inBounds(before.x, before.y)) continue;
                Walk walk;
                walk.first = int(cached.cells.size());
                BoardCell at{x, y};
                std::vector<int> key;
                while (key.size() < maxSteps && grid.inBounds(at.x, at.y)) {
                    key.push_back(at.x + grid.width * at.y);
                    cached.cells.push_back(uint16_t(key.back()));
                    at = neighbour(grid, at, d);
                }
                walk.end = int(cached.cells.size());
                walk.leavesBoard = key.size() < maxSteps && !grid.inBounds(at.x, at.y);
                // A line is its set of cells: walked again from its other end (a fixed block
                // there is never marked, so it can start a walk) it is the same line.
                std::sort(key.begin(), key.end());
                walk.line = lineIds.emplace(std::move(key), int(lineIds.size())).first->second;
                cached.walks.push_back(walk);
            }
            cached.walksFrom[size_t(x + grid.width * y)] = {first, int(cached.walks.size())};
        }
    }
    cached.lineCount = int(lineIds.size());
    cached.words = (cells + 63) / 64;
    cached.lineBits.assign(size_t(cached.lineCount) * size_t(cached.words), 0);
    std::vector<std::vector<uint16_t>> starts(size_t(cached.lineCount));
    for (const Walk& walk : cached.walks) {
        uint64_t* bits = cached.lineBits.data() + size_t(walk.line) * size_t(cached.words);
        for (int i = walk.first; i < walk.end; ++i) {
            const int cell = cached.cells[size_t(i)];
            bits[cell / 64] |= uint64_t(1) << (cell % 64);
        }
        const int start = cached.cells[size_t(walk.first)];
        starts[size_t(walk.line)].push_back(uint16_t(start % grid.width * grid.height + start / grid.width));
    }
    for (Walk& walk : cached.walks) {
        const uint64_t* bits = cached.lineBits.data() + size_t(walk.line) * size_t(cached.words);
        int distinctCells = 0;
        for (int w = 0; w < cached.words; ++w) distinctCells += __builtin_popcountll(bits[w]);
        walk.distinct = distinctCells == walk.end - walk.first;
    }
    for (const std::vector<uint16_t>& from : starts) {
        const int first = int(cached.lineStarts.size());
        cached.lineStarts.insert(cached.lineStarts.end(), from.begin(), from.end());
        cached.lineStartsFrom.emplace_back(first, int(cached.lineStarts.size()));
    }
    return cached;
}

namespace {

// Inline: a build for any x86-64 has no popcount instruction and calls out for each word.
int bitCount(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return int((x * 0x0101010101010101ull) >> 56);
}

// Bit i of word i / 64 set where byte i is not zero.
void packBytes(const std::vector<uint8_t>& bytes, std::vector<uint64_t>& bits) {
    const size_t n = bytes.size();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t eight;
        std::memcpy(&eight, bytes.data() + i, 8);
        constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full, kHigh = 0x8080808080808080ull;
        // Each byte's top bit: set when the byte is not zero (no carry crosses a byte).
        const uint64_t nonZero = (((eight & kLow7) + kLow7) | eight) & kHigh;
        // One bit a byte, gathered into the top byte in order.
        const uint64_t packed = ((nonZero >> 7) * 0x0102040810204080ull) >> 56;
        bits[i / 64] |= packed << (i % 64);
    }
    for (; i < n; ++i) bits[i / 64] |= uint64_t(bytes[i] != 0) << (i % 64);
}

}  // namespace

GorvanLineResult GorvanLineFinder::findWalking(GorvanLineGrid& grid) {
    GorvanLineResult result;
    const Walks& walks = walksFor(grid);
    // Which lines are full, a few words each, with no branch on a cell: only the cells the
    // walks of full lines start from can add anything (another start's count matters to no
    // full line), so only those are walked, in the same order as ever.
    const size_t words = size_t(walks.words);
    thread_local std::vector<uint64_t> filledBits, markedBits, startBits;
    thread_local std::vector<uint8_t> full;
    filledBits.assign(words, 0);
    startBits.assign(words, 0);
    packBytes(grid.filled, filledBits);
    full.assign(size_t(walks.lineCount), 0);
    bool anyFull = false;
    for (size_t line = 0; line < size_t(walks.lineCount); ++line) {
        const uint64_t* bits = walks.lineBits.data() + line * words;
        uint64_t missing = 0;
        for (size_t w = 0; w < words; ++w) missing |= bits[w] & ~filledBits[w];
        if (missing) continue;
        anyFull = true;
        full[line] = 1;
        const auto [first, end] = walks.lineStartsFrom[line];
        for (int i = first; i < end; ++i) {
            const int key = walks.lineStarts[size_t(i)];
            startBits[size_t(key / 64)] |= uint64_t(1) << (key % 64);
        }
    }
    if (!anyFull) return result;
    markedBits.assign(words, 0);
    packBytes(grid.marked, markedBits);
    thread_local std::vector<uint8_t> found;
    found.assign(size_t(walks.lineCount), 0);
    // Marks gather in a buffer kept between searches: the result gets them in one
    // allocation of their size, not a run of growing ones. No cell is marked twice.
    thread_local std::vector<BoardCell> marks;
    if (marks.size() < grid.filled.size()) marks.resize(grid.filled.size());
    size_t taken = 0;
    // Plain pointers and sizes: a store through a byte may alias anything, and would make
    // every vector's data be read again after each mark.
    const int width = grid.width, height = grid.height;
    const uint8_t* const active = grid.active.data();
    const uint8_t* const filled = grid.filled.data();
    const uint8_t* const special = grid.special.data();
    uint8_t* const marked = grid.marked.data();
    uint8_t* const isFound = found.data();
    const uint8_t* const isFull = full.data();
    uint64_t* const markBits = markedBits.data();
    BoardCell* const markAt = marks.data();
    const uint16_t* const cells = walks.cells.data();
    const uint64_t* const lineBits = walks.lineBits.data();
    const Walk* const walkList = walks.walks.data();
    const std::pair<int, int>* const walksFrom = walks.walksFrom.data();
    const BoardCell* const cellAt = walks.cellAt.data();
    const uint64_t* const starts = startBits.data();
    // Start keys are column * height + row: rising keys walk column by column, as ever.
    for (size_t word = 0; word < words; ++word)
        for (uint64_t pending = starts[word]; pending; pending &= pending - 1) {
            const int key = int(word * 64) + __builtin_ctzll(pending);
            const int start = key / height + width * (key % height);
            if (!active[start] || !filled[start] || marked[start]) continue;
            int count = 0;
            const auto [first, end] = walksFrom[start];
            for (int w = first; w < end; ++w) {
                const Walk walk = walkList[w];
                bool complete = true;
                if (isFull[walk.line] && walk.distinct) {
                    // Every cell filled: the unmarked ones are the line's bits off the marks.
                    const uint64_t* bits = lineBits + size_t(walk.line) * words;
                    for (size_t i = 0; i < words; ++i) count += bitCount(bits[i] & ~markBits[i]);
                } else {
                    for (int i = walk.first; i < walk.end; ++i) {
                        const int cell = cells[i];
                        if (!filled[cell]) {
                            complete = false;
                            break;
                        }
                        if (!marked[cell]) ++count;
                    }
                }
                if (!complete || !walk.leavesBoard || isFound[walk.line]) continue;
                isFound[walk.line] = 1;
                result.cells += count;
                ++result.lines;
                for (int i = walk.first; i < walk.end; ++i) {
                    const int cell = cells[i];
                    if (special[cell] || marked[cell]) continue;
                    marked[cell] = 1;
                    markBits[cell / 64] |= uint64_t(1) << (cell % 64);
                    markAt[taken++] = cellAt[cell];
                }
            }
        }
    result.newlyMarked.assign(marks.begin(), marks.begin() + long(taken));
    return result;
}
