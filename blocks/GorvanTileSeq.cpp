/*
 * Builds a piece from a catalogue shape and keeps its tiles in a row-by-row grid, where null marks
 * a hole. createWithType leads to the builder for the board kind, which sets width and height,
 * clears the grid, adds the tiles and sets the content size. Tiles are children of the piece until
 * takeTile hands them out one at a time, which leaves null behind.
 */
#include "blocks/GorvanTileSeq.h"

#include <cmath>
#include <cstdlib>

#include "blocks/GorvanGeoHelper.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTileSeqCatalog.h"

namespace {

// The lone cell that stands in for a code or rotation the catalogue lacks.
const PieceShape kOneCell = {1, 1, 1, false, {{0, 0}}};
constexpr int kRotations = 4;
constexpr int kMakeTenTarget = 10;
constexpr float kHalfHexWidth = 46.765369f;
constexpr float kHexHeight = GorvanGeoHelper::kHexHeight;

// The largest sum a Make 10 piece may carry at this score.
int makeTenLimit(int score) {
    // Each bound belongs to the next band: a score of 249 gives 9 and 250 gives 11.
    if (score < 250) return 9;
    if (score < 500) return 11;
    if (score < 750) return 12;
    if (score < 1000) return 13;
    return 14;
}

}  // namespace

GorvanTileSeq* GorvanTileSeq::createWithType(char kind, int numbersFlag, int type, int rotation,
                                             int appearance, int colour, Callback onPickUp, Callback onDrop,
                                             Callback onMove, float dragScale, int score) {
    auto* piece = new GorvanTileSeq();
    if (piece->initWithType(kind, numbersFlag, type, rotation, appearance, colour, std::move(onPickUp),
                            std::move(onDrop), std::move(onMove), dragScale, score)) {
        piece->autorelease();
        return piece;
    }
    delete piece;
    return nullptr;
}

// The fields are stored before the build, because the builders and the addTile functions read
// type, rotation, colour and appearance from them.
bool GorvanTileSeq::initWithType(char kind, int numbersFlag, int type, int rotation, int appearance,
                                 int colour, Callback onPickUp, Callback onDrop, Callback onMove,
                                 float dragScale, int score) {
    if (!initWithCallback(std::move(onPickUp), std::move(onDrop), std::move(onMove), dragScale)) return false;
    _kind = kind;
    _type = type;
    _colour = colour;
    _appearance = appearance;
    _rotation = rotation;
    if (kind == 'h')
        buildHexagonal();
    else if (kind == 't')
        buildTriangular();
    else
        buildSquare(numbersFlag, score);
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    return true;
}

GorvanTileSeq::~GorvanTileSeq() = default;

// Chooses the shape, turns it, gives each cell a number if asked, and adds the tiles. Without
// numbers the values stay 0, which makes GorvanTile pick the plain coloured picture.
void GorvanTileSeq::buildSquare(int numbersFlag, int score) {
    const bool numbers = numbersFlag != kNoNumbers;
    const PieceShape* shape =
        numbers ? GorvanTileSeqCatalog::makeTen(_type) : GorvanTileSeqCatalog::square(_type);
    const int rotation = _rotation;
    if (!shape || rotation < 0 || rotation >= kRotations) shape = &kOneCell;
    _width = shape->width;
    _height = shape->height;
    // Sized before the quarter-turn swap, which is harmless because width times height stays the
    // same. The tiles must come after the swap, since slotIndex uses the new width.
    makeTilemap();
    const bool quarter = shape != &kOneCell && (rotation == 1 || rotation == 3);
    if (quarter) std::swap(_width, _height);

    std::vector<int> values(shape->count, 0);
    if (numbers) {
        if (numbersFlag == 2 || numbersFlag == 3) {
            // Numbers fixed by the flag: the first cell takes the first value and all later ones
            // the second, so flag 3 gives 5, 3, 3 and so on.
            const int fixed[2][2] = {{2, 2}, {5, 3}};
            for (int i = 0; i < shape->count; ++i) values[i] = fixed[numbersFlag - 2][i < 2 ? i : 1];
        } else {
            int sum = 0;
            for (int& v : values) sum += v = std::rand() % 6 + 1;
            const int limit = makeTenLimit(score);
            // Pieces of these two types must not add up to ten by themselves.
            const bool noTen = _type == 2 || _type == 3;
            // Lowers random cells by one until the sum fits: 6, 5 and 4 make 15, which takes six
            // steps to reach a limit of 9. No number drops below 1, so the loop ends only if the
            // shape has no more cells than the limit.
            while (sum > limit || (noTen && sum == kMakeTenTarget)) {
                int& v = values[std::rand() % shape->count];
                if (v >= 2) --v, --sum;
            }
        }
    }
    for (int i = 0; i < shape->count; ++i) {
        const PieceCell c = shape == &kOneCell ? shape->cells[i]
                                               : GorvanTileSeqCatalog::rotateSquare(shape->cells[i], rotation,
                                                                                    _width, _height);
        addTile(c.x, c.y, values[i]);
    }
    setContentSize(
        qe::Size(float(_width * GorvanTile::getTileWidth()), float(_height * GorvanTile::getTileHeight())));
}

void GorvanTileSeq::buildHexagonal() {
    const PieceShape* shape = GorvanTileSeqCatalog::hexagonal(_type, _rotation);
    if (!shape) shape = &kOneCell;
    _width = shape->width;
    _height = shape->height;
    makeTilemap();
    bool oddRowReachesRight = false, evenRowStartsLeft = false;
    for (int i = 0; i < shape->count; ++i) {
        const PieceCell c = shape->cells[i];
        addTileHexa(c.x, c.y);
        // An odd row that fills the last column makes the piece half a cell wider, which the
        // content size below has to include.
        if ((c.y & 1) && c.x == _width - 1) oddRowReachesRight = true;
        if (!(c.y & 1) && c.x == 0) evenRowStartsLeft = true;
    }
    float width =
        std::trunc((float(_width) + (oddRowReachesRight ? 0.5f : 0.0f)) * GorvanGeoHelper::kHexWidth);
    if (!evenRowStartsLeft) width = std::trunc(width + kHalfHexWidth);
    setContentSize(qe::Size(width, float(_height) * kHexHeight));
}

void GorvanTileSeq::buildTriangular() {
    const PieceShape* shape = GorvanTileSeqCatalog::triangular(_type, _rotation);
    if (!shape) shape = &kOneCell;
    // Taken from the shape before any tile is added, as it decides which way each triangle points.
    _orientationFlag = shape->startsOnB;
    _width = shape->width;
    _height = shape->height;
    makeTilemap();
    for (int i = 0; i < shape->count; ++i) addTileTri(shape->cells[i].x, shape->cells[i].y, _orientationFlag);
    // Neighbouring triangles overlap by half a width, so three columns take up four half widths.
    setContentSize(qe::Size(float(_width + 1) * GorvanGeoHelper::kTriHalfWidth,
                            float(_height) * GorvanGeoHelper::kTriHeight));
}

// Removes the tiles of an earlier build and leaves every slot null. Width and height must be set
// before the call.
void GorvanTileSeq::makeTilemap() {
    for (GorvanTile* tile : _cells)
        if (tile) tile->removeFromParent();
    _cells.assign(size_t(_width) * size_t(_height), nullptr);
}

// Returns -1 outside the grid, which the callers use as their bounds check.
int GorvanTileSeq::slotIndex(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return -1;
    return x + _width * y;
}

// A tile already in the slot is removed first, so a slot never has two children. A tile that does
// not fit is not added and is left to its autorelease.
void GorvanTileSeq::storeTile(int x, int y, GorvanTile* tile) {
    const int index = slotIndex(x, y);
    if (index < 0 || size_t(index) >= _cells.size() || !tile) return;
    if (_cells[index]) _cells[index]->removeFromParent();
    _cells[index] = tile;
    addChild(tile);
}

void GorvanTileSeq::addTile(int x, int y, int number) {
    if (slotIndex(x, y) < 0) return;
    GorvanTile* tile = GorvanTile::create(_colour, _appearance, number);
    if (!tile) return;
    tile->setPosition(float(x * GorvanTile::getTileWidth()), float(y * GorvanTile::getTileHeight()));
    storeTile(x, y, tile);
}

void GorvanTileSeq::addTileHexa(int x, int y) {
    if (slotIndex(x, y) < 0) return;
    GorvanTile* tile = GorvanTile::createHexa(_colour, _appearance);
    if (!tile) return;
    tile->setPosition(GorvanGeoHelper::hexPosition(x, y));
    storeTile(x, y, tile);
}

void GorvanTileSeq::addTileTri(int x, int y, bool orientationFlag) {
    if (slotIndex(x, y) < 0) return;
    // Direction alternates with x + y: without the flag (0, 0) points up and (1, 0) down, and the
    // flag reverses both.
    const bool pointsUp = ((x + y + (orientationFlag ? 1 : 0)) & 1) == 0;
    GorvanTile* tile = GorvanTile::createTri(_colour, _appearance, pointsUp);
    if (!tile) return;
    tile->setPosition(float(x) * GorvanGeoHelper::kTriHalfWidth, float(y) * GorvanGeoHelper::kTriHeight);
    storeTile(x, y, tile);
}

GorvanTile* GorvanTileSeq::getTile(int x, int y) const {
    const int index = slotIndex(x, y);
    return index < 0 ? nullptr : _cells[index];
}

// Empties the slot and hands the tile over without a parent, or returns null for a hole or a place
// outside the grid. The caller must add or retain it soon, as only the autorelease keeps it alive.
GorvanTile* GorvanTileSeq::takeTile(int x, int y) {
    const int index = slotIndex(x, y);
    if (index < 0) return nullptr;
    GorvanTile* tile = _cells[index];
    _cells[index] = nullptr;
    if (!tile) return nullptr;
    // Keep its fade-in running: the tile moves on, it does not stop.
    tile->retain();
    tile->removeFromParentAndCleanup(false);
    tile->autorelease();
    return tile;
}

// Counts the tiles still in the piece, so a piece of four with one taken gives 3.
int GorvanTileSeq::getCellCount() const {
    int count = 0;
    for (GorvanTile* tile : _cells) count += tile != nullptr;
    return count;
}
