/*
 * Keeps a board of square, hexagonal or triangular cells as a scene node and answers where pieces
 * fit on it. The grid of tile pointers decides what is filled, while the tile layer holds the
 * nodes that are drawn, so a tile can leave one before the other. Fit tests, previews and
 * placement all turn a piece cell into a board cell through the same landing rule, or a bit-set
 * equivalent of it. The map data has to be set before build, which empties everything, draws the
 * background and overlays for that shape and then places the fixed blocks.
 */
#include "blocks/GorvanMap.h"

#include <algorithm>
#include <cstdlib>

#include "blocks/GorvanGeoHelper.h"
#include "blocks/GorvanTile.h"
#include "blocks/GorvanTileSeq.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/scene/Sprite.h"

namespace {

// Draw order inside the node: background at 1, previews and highlights at 5, tiles at 6, so a tile
// covers the overlay of its own cell.
constexpr int kOverlayZ = 5;

// An anchor from which a piece (at most kMaxCells wide) could still reach the grid; any
// other lies so far off that the cell sums of the fit test would overflow.
bool nearGrid(int column, int row) {
    // Twice the grid size leaves room for negative anchors, where a piece hangs over the left or
    // bottom edge but its filled cells may still land on the board.
    constexpr int kReach = 2 * GorvanMap::kMaxCells;
    return column > -kReach && column < kReach && row > -kReach && row < kReach;
}
constexpr int kTileZ = 6;
constexpr int kBackgroundZ = 1;
constexpr int kGreyZ = 100;
constexpr int kFrontRowZ = 100;  // square tiles draw lower rows in front
constexpr float kNumbersInset = 2;
constexpr float kBoardMargin = 27;
// Added to a cell's bottom-left position when a hexagonal tile is placed, because those tiles are
// given a centred anchor while cellPosition returns the corner.
const qe::Vec2 kHexCentre(47, 54);  // half the hexagon, rounded: tiles anchor at their centre
constexpr float kHexHeight = GorvanGeoHelper::kHexHeight;
constexpr float kTriWidth = GorvanGeoHelper::kTriWidth;
constexpr float kTriTallHeight = 960;

const qe::Color3B kBlack(0, 0, 0);
const qe::Color3B kWhite(255, 255, 255);
const qe::Color3B kMakeTenPreview(200, 200, 200);

constexpr uint8_t kGridOpacity = 20;
constexpr uint8_t kSquarePreviewOpacity = 40;
constexpr uint8_t kShapePreviewOpacity = 60;
constexpr uint8_t kHighlightOpacity = 120;
constexpr uint8_t kPulseOpacity = 100;
constexpr float kPulseSeconds = 1;
constexpr float kLiftSeconds = 0.24f;
constexpr float kLiftHeight = 44;
constexpr float kLiftMaxDelay = 0.7f;
constexpr float kGreyFadeSeconds = 0.3f;

// Anchors the sprite at its bottom-left corner, so that a cell position can be used as it is.
// Returns null when the sprite could not be made, which callers have to check.
qe::Sprite* frameSprite(const std::string& name) {
    qe::Sprite* sprite = qe::Sprite::createWithSpriteFrameName(name);
    if (sprite) sprite->setAnchorPoint(qe::Vec2(0, 0));
    return sprite;
}

// Scales a sprite so that its frame fills the size.
void fitTo(qe::Sprite* sprite, const qe::Size& size) {
    // An empty frame keeps its scale, as dividing by its size would give an infinite one.
    const qe::Size own = sprite->getContentSize();
    if (own.width > 0 && own.height > 0) sprite->setScale(size.width / own.width, size.height / own.height);
}

}  // namespace

// Two-step construction: the object is handed to the autorelease pool only once init has
// succeeded, and is deleted directly otherwise. A caller that wants to keep the map must add it to
// a parent or retain it.
GorvanMap* GorvanMap::create() {
    auto* map = new GorvanMap();
    if (map->init()) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

// Creates the four layers once; later builds only empty and refill them, so the layer pointers
// stay valid for the life of the map.
bool GorvanMap::init() {
    if (!Node::init()) return false;
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    _highlightLayer = qe::Node::create();
    _previewLayer = qe::Node::create();
    _tileLayer = qe::Node::create();
    _background = qe::Node::create();
    addChild(_highlightLayer, kOverlayZ);
    addChild(_previewLayer, kOverlayZ);
    addChild(_tileLayer, kTileZ);
    addChild(_background, kBackgroundZ);
    // Starts with the "no preview" anchor, so the first mouseOver is not mistaken for a repeat of
    // the previous one.
    _lastPreview = {kNoPreview, kNoPreview};
    return true;
}

// ---- geometry ----

bool GorvanMap::onGrid(int column, int row) const {
    // The bound of the fixed-size arrays, whatever the size of the current board. Every index into
    // the tile, preview or highlight arrays has to satisfy it.
    return column >= 0 && row >= 0 && column < kMaxCells && row < kMaxCells;
}

// Tests the rectangle of columns and rows only. Corners that a hexagonal or triangular shape
// leaves out still pass; coorAreInBounds is the test that excludes them.
bool GorvanMap::inBoard(int column, int row) const {
    return onGrid(column, row) && column < _mapData.columns && row < _mapData.rows;
}

// Answers false for every cell of a square board, so it is of use only to the hexagonal and
// triangular drawing code. Use coorAreInBounds for a test that works on all kinds.
bool GorvanMap::activeMask(int column, int row) const {
    if (_mapData.kind != 'h' && _mapData.kind != 't') return false;
    return coorAreInBounds(column, row);
}

// Caches which cells are in play, as one bit set per row with bit c standing for column c. The
// returned reference is to the cache itself, so its contents change when this is called after the
// map data has changed.
const GorvanMap::Shape& GorvanMap::shape() const {
    const GorvanMapData& d = _mapData;
    // Everything the mask depends on is compared here. A new input to the mask has to join this
    // key, or an old shape would be served after a change.
    if (_shape.kind == d.kind && _shape.columns == d.columns && _shape.rows == d.rows && _shape.mode == d.mode)
        return _shape;
    // The empty last member zeroes the rows, which matters because the loop below only sets bits
    // and never clears them.
    _shape = Shape{d.kind, d.columns, d.rows, d.mode, {}};
    const bool masked = d.kind == 'h' || d.kind == 't';
    for (int r = 0; r < kMaxCells; ++r)
        for (int c = 0; c < kMaxCells; ++c)
            if (inBoard(c, r) && (!masked || GorvanMapCatalog::activeMask(d.kind, d.columns, d.mode, c, r)))
                _shape.inPlay[r] |= RowBits(1) << c;
    return _shape;
}

bool GorvanMap::coorAreInBounds(int column, int row) const {
    // The onGrid test comes first because it guards both the array index and the shift. With row
    // bits 0110, columns 1 and 2 are in play and column 0 is not.
    return onGrid(column, row) && (shape().inPlay[row] >> column & 1u);
}

// Maps piece cell (i, j) of a piece anchored at (a, b) to a board cell, which may lie off the
// board; callers check that themselves.
BoardCell GorvanMap::landingCell(const GorvanTileSeq* piece, int a, int b, int i, int j) const {
    if (piece->getKind() == 'h') {
        // Hexagon columns and rows can't simply be added, since odd rows sit half a cell right.
        // Anchor (2, 1) with piece cell (0, 1) shifts by half a cell twice and lands on (3, 2),
        // not (2, 2).
        const qe::Vec2 at = GorvanGeoHelper::hexPosition(a, b) + GorvanGeoHelper::hexPosition(i, j);
        return GorvanGeoHelper::cubeToCell(GorvanGeoHelper::pixel2cube(at));
    }
    return {a + i, b + j};
}

qe::Vec2 GorvanMap::cellPosition(int column, int row) const {
    switch (_mapData.kind) {
    case 'h': return GorvanGeoHelper::hexPosition(column, row);
    case 't':
        // Neighbouring triangles are only half a width apart, as upward and downward ones
        // interlock and their bounding boxes overlap.
        return {float(column) * GorvanGeoHelper::kTriHalfWidth, float(row) * GorvanGeoHelper::kTriHeight};
    default: return {float(column * GorvanTile::getTileWidth()), float(row * GorvanTile::getTileHeight())};
    }
}

// ---- fit ----

bool GorvanMap::fitsCell(const BoardCell& cell) const {
    // The bounds test has to come first: it keeps the grid index within the array for landing
    // cells that are off the board.
    return coorAreInBounds(cell.x, cell.y) && !_grid[cell.x][cell.y];
}

// Tests a single anchor cell by cell. Empty cells of the piece may hang off the board; only its
// filled cells need a free cell in play.
bool GorvanMap::canApplySequenceAt(const GorvanTileSeq* piece, int column, int row) const {
    if (!piece || !nearGrid(column, row)) return false;
    // A triangular piece keeps its orientation only on anchors of matching parity. Anchor (3, 2)
    // has the odd sum 5, so it takes only pieces whose orientation flag is set.
    if (piece->getKind() == 't' && ((column + row) & 1) != (piece->getOrientationFlag() ? 1 : 0))
        return false;
    for (int i = 0; i < piece->getGridWidth(); ++i)
        for (int j = 0; j < piece->getGridHeight(); ++j)
            if (piece->getTile(i, j) && !fitsCell(landingCell(piece, column, row, i, j))) return false;
    return true;
}

// Each piece row becomes a bit set, shifted along the board's free cells of that row. A
// hexagonal piece cell (i, j) lands on column a + i, one further when both the anchor row b
// and j are odd (odd rows sit half a cell right), which is where landingCell's pixel sum
// rounds to; triangular pieces fit only on anchors of their own orientation.
bool GorvanMap::canApplySequenceAnywhere(GorvanTileSeq* piece) const {
    if (!piece) return false;
    // Reset before the early returns below, so that a piece too large for the board doesn't keep
    // the count of an earlier search.
    piece->setFitCount(0);
    const int width = _mapData.columns, height = _mapData.rows;
    const int pieceWidth = piece->getGridWidth(), pieceHeight = piece->getGridHeight();
    if (width < pieceWidth || height < pieceHeight || pieceHeight > kMaxCells) return false;

    // [anchor row parity][piece row]; bit i is piece column i (shifted for odd hexagon rows).
    RowBits pieceRows[2][kMaxCells] = {};
    for (int j = 0; j < pieceHeight; ++j)
        for (int i = 0; i < pieceWidth; ++i)
            if (piece->getTile(i, j)) {
                pieceRows[0][j] |= RowBits(1) << i;
                // The second set serves odd anchor rows. For a hexagonal piece, cell (0, 1) is bit
                // 0 in the first set and bit 1 in this one; for other kinds the two sets are
                // equal.
                pieceRows[1][j] |= RowBits(1) << (i + (piece->getKind() == 'h' ? (j & 1) : 0));
            }
    RowBits freeRows[kMaxCells] = {};
    const Shape& board = shape();
    // Free means in play and without a tile. Bits outside the shape stay clear, so one mask test
    // covers both the board's edge and its tiles.
    for (int r = 0; r < height && r < kMaxCells; ++r)
        for (int c = 0; c < width && c < kMaxCells; ++c)
            if ((board.inPlay[r] >> c & 1u) && !_grid[c][r]) freeRows[r] |= RowBits(1) << c;

    const bool triangles = piece->getKind() == 't';
    const int orientation = piece->getOrientationFlag() ? 1 : 0;
    for (int a = 0; a <= width - pieceWidth; ++a)
        for (int b = 0; b <= height - pieceHeight; ++b) {
            if (triangles && ((a + b) & 1) != orientation) continue;
            const RowBits* rows = pieceRows[b & 1];
            bool fits = true;
            for (int j = 0; j < pieceHeight && fits; ++j) {
                if (!rows[j]) continue;
                // Nothing past the grid is free; within it, bits past the board are clear.
                if (a >= kMaxCells || b + j >= kMaxCells) {
                    fits = false;
                    break;
                }
                // Widened before the shift so that bits pushed past the row are kept and count as
                // not free. Piece bits 011 at a = 3 become 11000; against free bits 01111 bit 4 is
                // left over, so the piece doesn't fit.
                const uint64_t wanted = uint64_t(rows[j]) << a;
                fits = (wanted & ~uint64_t(freeRows[b + j])) == 0;
            }
            if (!fits) continue;
            // Holds the latest anchor found. With a final count of 1 it is the only one the scan
            // met, and showHighlight reads it from the piece.
            piece->setFitPosition({a, b});
            piece->setFitCount(piece->getFitCount() + 1);
            // The scan stops at the second anchor, so a count of 2 means two or more and must not
            // be read as a total.
            if (piece->getFitCount() == 2) return true;
        }
    return piece->getFitCount() > 0;
}

// Copies the board into flat arrays for the line search. It is a snapshot: marks set on the grid
// by the search don't reach the tiles by themselves.
GorvanLineGrid GorvanMap::makeLineGrid() const {
    GorvanLineGrid grid(_mapData.kind, _mapData.columns, _mapData.rows);
    const Shape& board = shape();
    // Plain pointers and sizes: a store through a byte may alias anything, and would make
    // every vector's data and the sizes be read again for each cell.
    const int width = grid.width, height = grid.height;
    uint8_t* const active = grid.active.data();
    uint8_t* const filled = grid.filled.data();
    uint8_t* const special = grid.special.data();
    uint8_t* const marked = grid.marked.data();
    // Column by column, as the tiles are held.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            // Must match the cell order of GorvanLineGrid, column + width * row: on a board 10
            // wide, column 3 of row 2 is entry 23.
            const size_t at = size_t(x + width * y);
            // A board larger than the tile arrays has its excess cells reported as out of play
            // instead of being read past the end.
            const bool inPlay = onGrid(x, y) && (board.inPlay[y] >> x & 1u);
            active[at] = inPlay;
            // Cells out of play hold nothing, as far as lines go.
            const GorvanTile* tile = inPlay ? _grid[x][y] : nullptr;
            filled[at] = tile != nullptr;
            special[at] = tile && tile->isSpecial();
            marked[at] = tile && tile->isMarked();
        }
    return grid;
}

// ---- tiles ----

void GorvanMap::placeInLayer(GorvanTile* tile, int column, int row) {
    switch (_mapData.kind) {
    case 'h':
        tile->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
        tile->setPosition(cellPosition(column, row) + kHexCentre);
        _tileLayer->addChild(tile);
        break;
    case 't':
        tile->setPosition(cellPosition(column, row));
        _tileLayer->addChild(tile);
        break;
    default: {
        const float inset = _numbersMode ? kNumbersInset : 0;
        tile->setPosition(cellPosition(column, row) + qe::Vec2(inset, inset));
        // Row 0 gets order 100 and row 9 gets 91, so each tile overlaps the one above it.
        _tileLayer->addChild(tile, kFrontRowZ - row);
        break;
    }
    }
}

// Replaces whatever the slot holds. The indices aren't checked here, so callers must have done so.
// The old node is removed from its parent, as nothing would refer to it once the slot is
// overwritten.
void GorvanMap::store(GorvanTile* tile, int column, int row) {
    if (GorvanTile* old = _grid[column][row]; old && old != tile) old->removeFromParent();
    _grid[column][row] = tile;
    placeInLayer(tile, column, row);
}

// Moves the piece's tiles to the board and returns how many were placed. It doesn't test the fit:
// occupied cells are overwritten, so canApplySequenceAt belongs before it.
int GorvanMap::applySequenceAt(GorvanTileSeq* piece, int column, int row) {
    if (!piece || !nearGrid(column, row)) return 0;
    int placed = 0;
    for (int i = 0; i < piece->getGridWidth(); ++i)
        for (int j = 0; j < piece->getGridHeight(); ++j) {
            if (!piece->getTile(i, j)) continue;
            const BoardCell cell = landingCell(piece, column, row, i, j);
            // Skipped before the tile is taken, so a tile that lands off the board stays in the
            // piece and isn't counted.
            if (!inBoard(cell.x, cell.y)) continue;
            store(piece->takeTile(i, j), cell.x, cell.y);
            ++placed;
        }
    return placed;
}

void GorvanMap::addTile(GorvanTile* tile, int column, int row) {
    if (!tile || !inBoard(column, row)) return;
    store(tile, column, row);
}

void GorvanMap::addTileHexa(GorvanTile* tile, int column, int row) {
    if (!tile || !coorAreInBounds(column, row)) return;
    store(tile, column, row);
}

void GorvanMap::addTileTri(GorvanTile* tile, int column, int row) { addTileHexa(tile, column, row); }

// Shows a tile without entering it in the grid, so fit tests, line grids and getTile don't see it.
// clearMap removes it with the rest of the layer, while softClearMap, which walks the grid, leaves
// it.
void GorvanMap::addTileBoardOnly(GorvanTile* tile, int column, int row) {
    if (!tile) return;
    tile->setTag(kBoardOnlyTag);
    placeInLayer(tile, column, row);
}

void GorvanMap::addTileHexaBoardOnly(GorvanTile* tile, int column, int row) {
    addTileBoardOnly(tile, column, row);
}

void GorvanMap::addTileTriBoardOnly(GorvanTile* tile, int column, int row) {
    addTileBoardOnly(tile, column, row);
}

void GorvanMap::placeBlockTile(int column, int row) {
    GorvanTile* tile = nullptr;
    switch (_mapData.kind) {
    case 'h': tile = GorvanTile::createHexa(GorvanTile::kEmptyColour, GorvanTile::kShowAtOnce); break;
    case 't':
        // Even cells get true here, in line with buildTriangular, which flips the overlays of the
        // odd ones.
        tile = GorvanTile::createTri(GorvanTile::kEmptyColour, GorvanTile::kShowAtOnce,
                                     ((column + row) & 1) == 0);
        break;
    default: tile = GorvanTile::create(GorvanTile::kEmptyColour, GorvanTile::kShowAtOnce, 0); break;
    }
    if (!tile || !coorAreInBounds(column, row)) return;
    // The special flag makes the line grid report the cell as a fixed block and keeps the tile
    // through softClearMap.
    tile->setSpecial(true);
    store(tile, column, row);
}

GorvanTile* GorvanMap::getTile(int column, int row) const {
    return onGrid(column, row) ? _grid[column][row] : nullptr;
}

// Forgets the tile but leaves its node in the layer, so the caller can still animate it and has to
// see to its removal.
void GorvanMap::emptySlot(int column, int row) {
    if (onGrid(column, row)) _grid[column][row] = nullptr;
}

void GorvanMap::clearMap() {
    for (auto& column : _grid)
        for (GorvanTile*& slot : column) slot = nullptr;
    _tileLayer->removeAllChildren();
    // Room for a tile on every cell: a drop that fills the board past a power of two would
    // otherwise move the whole list (and the allocator then sweeps its freed chunks) while
    // the player waits for the lines.
    const int columns = std::clamp(_mapData.columns, 0, kMaxCells);
    const int rows = std::clamp(_mapData.rows, 0, kMaxCells);
    _tileLayer->reserveChildren(size_t(columns) * size_t(rows));
}

// Lifts the tiles away with an animation, keeps the special ones, and returns whether at least one
// tile was cleared.
bool GorvanMap::softClearMap() {
    bool cleared = false;
    for (int c = 0; c < kMaxCells; ++c)
        for (int r = 0; r < kMaxCells; ++r) {
            GorvanTile* tile = _grid[c][r];
            if (!tile) continue;
            if (tile->isSpecial()) {
                tile->removeChildByTag(kGreyTag);
                continue;
            }
            // The random part runs from 0 to 99/200, so delays lie between 0 and about 0.35
            // seconds.
            const float delay = float(std::rand() % 100) / 200.0f * kLiftMaxDelay;
            for (qe::Node* child : tile->getChildren())
                child->runAction(
                    qe::Sequence::create({qe::DelayTime::create(delay), qe::FadeOut::create(kLiftSeconds)}));
            tile->runAction(qe::Sequence::create({qe::DelayTime::create(delay),
                                                  qe::MoveBy::create(kLiftSeconds, qe::Vec2(0, kLiftHeight)),
                                                  qe::RemoveSelf::create()}));
            // The slot is freed at once, while the node still animates and then removes itself.
            // New tiles can be stored here meanwhile without cutting the animation short.
            _grid[c][r] = nullptr;
            cleared = true;
        }
    return cleared;
}

// ---- preview and highlight ----

qe::Sprite* GorvanMap::getPreviewSprite(int column, int row) const {
    return onGrid(column, row) ? _preview[column][row] : nullptr;
}

qe::Sprite* GorvanMap::getHighlightSprite(int column, int row) const {
    return onGrid(column, row) ? _highlight[column][row] : nullptr;
}

// Shows where the piece would land, or nothing when the piece is null or doesn't fit at this
// anchor.
void GorvanMap::mouseOver(const GorvanTileSeq* piece, int column, int row) {
    // A repeat of the same anchor does nothing, even if the piece or the tiles have changed since.
    // Call clearMouseOver after such a change to have the preview worked out again.
    if (_lastPreview == BoardCell{column, row}) return;
    for (int c = 0; c < _mapData.columns && c < kMaxCells; ++c)
        for (int r = 0; r < _mapData.rows && r < kMaxCells; ++r)
            if (_preview[c][r]) _preview[c][r]->setVisible(false);
    // Recorded before the fit test, so an anchor that doesn't fit isn't tested again on every
    // mouse move.
    _lastPreview = {column, row};
    if (!canApplySequenceAt(piece, column, row)) return;
    for (int i = 0; i < piece->getGridWidth(); ++i)
        for (int j = 0; j < piece->getGridHeight(); ++j) {
            if (!piece->getTile(i, j)) continue;
            const BoardCell cell = landingCell(piece, column, row, i, j);
            if (qe::Sprite* s = getPreviewSprite(cell.x, cell.y)) s->setVisible(true);
        }
}

void GorvanMap::clearMouseOver() {
    for (auto& column : _preview)
        for (qe::Sprite* s : column)
            if (s) s->setVisible(false);
    _lastPreview = {kNoPreview, kNoPreview};
}

// Pulses the cells at the piece's stored fit position, so canApplySequenceAnywhere must have found
// one for this piece first.
void GorvanMap::showHighlight(const GorvanTileSeq* piece) {
    if (!piece) return;
    const BoardCell at = piece->getFitPosition();
    for (int i = 0; i < piece->getGridWidth(); ++i)
        for (int j = 0; j < piece->getGridHeight(); ++j) {
            if (!piece->getTile(i, j)) continue;
            const BoardCell cell = landingCell(piece, at.x, at.y, i, j);
            qe::Sprite* s = coorAreInBounds(cell.x, cell.y) ? _highlight[cell.x][cell.y] : nullptr;
            if (!s) continue;
            // Without this, a second call would leave two endless pulses running on one sprite,
            // both setting its opacity.
            s->stopAllActions();
            s->setVisible(true);
            s->runAction(qe::RepeatForever::create(qe::Sequence::create(
                {qe::FadeTo::create(kPulseSeconds, kPulseOpacity), qe::FadeTo::create(kPulseSeconds, 0)})));
        }
}

void GorvanMap::clearHighlighter() {
    for (auto& column : _highlight)
        for (qe::Sprite* s : column) {
            if (!s) continue;
            s->setVisible(false);
            s->stopAllActions();
            // Leaves the sprite transparent, so the next pulse rises from nothing rather than from
            // wherever the last one was stopped.
            s->setOpacity(0);
        }
}

// ---- grey-out ----

void GorvanMap::toGrayScale(float seconds) {
    const float step = _mapData.rows > 0 ? seconds / float(_mapData.rows) : 0;
    const float jitter = step * 1.7f / 100;
    for (int c = 0; c < kMaxCells; ++c)
        for (int r = 0; r < kMaxCells; ++r) {
            GorvanTile* tile = _grid[c][r];
            if (!tile) continue;
            const bool up = tile->getOrientation();
            qe::Sprite* grey =
                frameSprite(GorvanTile::greyFrameName(_mapData.kind, _numbersMode, tile->getNumber(), up));
            // A triangle without a grey frame of its own falls back to the plain upward one; other
            // tiles without a frame are left as they are.
            if (!grey && _mapData.kind == 't')
                grey = frameSprite(GorvanTile::greyFrameName('t', false, 0, true));
            if (!grey) continue;
            grey->setOpacity(0);
            tile->addChild(grey, kGreyZ, kGreyTag);
            // The random part is up to 1.7 steps either way. With 2 seconds and 10 rows a step is
            // 0.2, so row 3 starts at 0.6 seconds, give or take 0.34.
            const float delay = step * float(r) + jitter * float(std::rand() % 200 - 100);
            grey->runAction(qe::Sequence::create(
                {qe::DelayTime::create(delay), qe::FadeTo::create(kGreyFadeSeconds, 255)}));
        }
}

void GorvanMap::removeGrey() {
    for (auto& column : _grid)
        for (GorvanTile* tile : column)
            while (tile && tile->getChildByTag(kGreyTag)) tile->removeChildByTag(kGreyTag);
}

// ---- building ----

qe::Sprite* GorvanMap::overlay(const char* frame, const qe::Vec2& at, const qe::Color3B& colour,
                               uint8_t opacity, bool flipY, qe::Node* layer) {
    qe::Sprite* s = frameSprite(frame);
    if (!s) return nullptr;
    s->setPosition(at);
    s->setColor(colour);
    s->setOpacity(opacity);
    s->setFlippedY(flipY);
    layer->addChild(s);
    return s;
}

// Gives a cell its preview and highlight sprites, both scaled to the cell and hidden until a piece
// calls for them.
void GorvanMap::addCellOverlays(int column, int row, const char* frame, const qe::Size& cell,
                                const qe::Color3B& previewColour, uint8_t previewOpacity, bool flipY) {
    const qe::Vec2 at = cellPosition(column, row);
    qe::Sprite* preview = overlay(frame, at, previewColour, previewOpacity, flipY, _previewLayer);
    qe::Sprite* highlight = overlay(frame, at, kWhite, kHighlightOpacity, flipY, _highlightLayer);
    if (preview) fitTo(preview, cell);
    if (highlight) fitTo(highlight, cell);
    setOverlays(column, row, preview, highlight);
}

void GorvanMap::setOverlays(int column, int row, qe::Sprite* preview, qe::Sprite* highlight) {
    if (!onGrid(column, row)) return;
    _preview[column][row] = preview;
    _highlight[column][row] = highlight;
    if (preview) preview->setVisible(false);
    if (highlight) highlight->setVisible(false);
}

// The layers own the sprites and the arrays only point at them, so both are cleared together; a
// pointer left behind would outlive its sprite.
void GorvanMap::removeOverlays() {
    _previewLayer->removeAllChildren();
    _highlightLayer->removeAllChildren();
    for (int c = 0; c < kMaxCells; ++c)
        for (int r = 0; r < kMaxCells; ++r) _preview[c][r] = _highlight[c][r] = nullptr;
}

void GorvanMap::buildSquare() {
    const float tw = float(GorvanTile::getTileWidth()), th = float(GorvanTile::getTileHeight());
    const qe::Size tile(tw, th);
    if (qe::Sprite* board = frameSprite("boardOrtho.png")) {
        // The frame extends one margin past the cells on every side: 10 columns of 50 would give
        // 500 + 2 * 27 = 554, starting at -27.
        fitTo(board,
              qe::Size(_mapData.columns * tw + 2 * kBoardMargin, _mapData.rows * th + 2 * kBoardMargin));
        board->setPosition(-kBoardMargin, -kBoardMargin);
        _background->addChild(board);
    }
    for (int c = 0; c < _mapData.columns && c < kMaxCells; ++c)
        for (int r = 0; r < _mapData.rows && r < kMaxCells; ++r) {
            const qe::Vec2 at = cellPosition(c, r);
            if (((c + r) & 1) == 0)
                if (qe::Sprite* check = overlay("t10x10.png", at, kBlack, kGridOpacity, false, _background))
                    fitTo(check, tile);
            addCellOverlays(c, r, "t10x10.png", tile, kWhite, kSquarePreviewOpacity, false);
        }
}

void GorvanMap::buildNumbers() {
    for (int c = 0; c < _mapData.columns && c < kMaxCells; ++c)
        for (int r = 0; r < _mapData.rows && r < kMaxCells; ++r) {
            // The same inset that placeInLayer gives tiles in numbers mode, so that tiles sit
            // exactly over these blocks.
            const qe::Vec2 at = cellPosition(c, r) + qe::Vec2(kNumbersInset, kNumbersInset);
            overlay("makeTenBlockBoard.png", at, kWhite, 255, false, _background);
            setOverlays(c, r,
                        overlay("makeTenBlockBoard.png", at, kMakeTenPreview, 255, false, _previewLayer),
                        overlay("makeTenBlockBoard.png", at, kMakeTenPreview, 255, false, _highlightLayer));
        }
}

qe::Rect GorvanMap::activeCellsPanel(const qe::Size& cell) const {
    // Hexagonal and triangular shapes leave their grid's corners empty: the panel hugs the
    // cells that are in play, so it stays centred on them and inside the screen.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (int c = 0; c < _mapData.columns && c < kMaxCells; ++c)
        for (int r = 0; r < _mapData.rows && r < kMaxCells; ++r) {
            if (!activeMask(c, r)) continue;
            const qe::Vec2 at = cellPosition(c, r);
            // The first cell sets the bounds outright. Starting from zero would stretch the panel
            // to the origin even when no cell in play lies there.
            minX = any ? std::min(minX, at.x) : at.x;
            minY = any ? std::min(minY, at.y) : at.y;
            maxX = any ? std::max(maxX, at.x + cell.width) : at.x + cell.width;
            maxY = any ? std::max(maxY, at.y + cell.height) : at.y + cell.height;
            any = true;
        }
    // With no cell in play the bounds stay zero, and the panel is just the margins: 54 by 54
    // around the origin.
    return qe::Rect(minX - kBoardMargin, minY - kBoardMargin, maxX - minX + 2 * kBoardMargin,
                    maxY - minY + 2 * kBoardMargin);
}

void GorvanMap::buildHexagonal() {
    const qe::Rect panel = activeCellsPanel(qe::Size(GorvanGeoHelper::kHexWidth, kHexHeight));
    for (const char* frame : {"boardHexaBottom.png", "boardHexa.png"})
        if (qe::Sprite* s = frameSprite(frame)) {
            fitTo(s, panel.size);
            s->setPosition(panel.origin);
            _background->addChild(s);
        }
    for (int c = 0; c < _mapData.columns && c < kMaxCells; ++c)
        for (int r = 0; r < _mapData.rows && r < kMaxCells; ++r) {
            const qe::Vec2 at = cellPosition(c, r);
            const qe::Size cell(GorvanGeoHelper::kHexWidth, kHexHeight);
            if (activeMask(c, r))
                if (qe::Sprite* grid = overlay("boardHexaGrid.png", at, kWhite, 255, false, _background))
                    fitTo(grid, cell);
            // Overlays are made for cells outside the shape too. They stay hidden, as previews and
            // highlights are shown only on cells in play.
            addCellOverlays(c, r, "boardHexaGrid.png", cell, kBlack, kShapePreviewOpacity, false);
        }
}

void GorvanMap::buildTriangular() {
    const qe::Size cell(kTriWidth, GorvanGeoHelper::kTriHeight);
    if (qe::Sprite* board = frameSprite("boardTri.png")) {
        const qe::Rect panel = activeCellsPanel(cell);
        fitTo(board, panel.size);
        board->setPosition(panel.origin);
        _background->addChild(board);
    }
    for (int c = 0; c < _mapData.columns && c < kMaxCells; ++c)
        for (int r = 0; r < _mapData.rows && r < kMaxCells; ++r) {
            const qe::Vec2 at = cellPosition(c, r);
            // Cells with an odd sum point down, so their frames are flipped upside down.
            const bool down = ((c + r) & 1) != 0;
            if (activeMask(c, r))
                if (qe::Sprite* grid = overlay("triGrid.png", at, kBlack, kGridOpacity, down, _background))
                    fitTo(grid, cell);
            addCellOverlays(c, r, "triGrid.png", cell, kBlack, kShapePreviewOpacity, down);
        }
}

void GorvanMap::build(bool numbersMode) {
    // Set before anything is placed, because placeInLayer reads it to inset the fixed blocks on
    // square boards.
    _numbersMode = numbersMode;
    clearMap();
    removeOverlays();
    clearMouseOver();
    _background->removeAllChildren();

    switch (_mapData.kind) {
    case 'h': buildHexagonal(); break;
    case 't': buildTriangular(); break;
    default:
        if (numbersMode)
            buildNumbers();
        else
            buildSquare();
        break;
    }

    // Has to follow clearMap, which would otherwise wipe the blocks from the grid and the layer.
    for (const BoardCell& cell :
         GorvanMapCatalog::blockedCells(_mapData.kind, _mapData.mode, _mapData.columns, _mapData.rows))
        placeBlockTile(cell.x, cell.y);

    const float columns = float(_mapData.columns), rows = float(_mapData.rows);
    switch (_mapData.kind) {
    case 'h':
        // The node is anchored at its middle, so this size decides how the board is centred. A
        // board of 11 columns is sized as 12 cells wide; others use their own column count.
        setContentSize(qe::Size(GorvanGeoHelper::kHexWidth * (_mapData.columns == 11 ? 12 : columns),
                                rows * GorvanGeoHelper::kHexRowPitch));
        break;
    case 't':
        // Boards of 10 rows get a fixed height of 960 and one extra triangle of width; other sizes
        // follow from the cell pitch alone.
        if (_mapData.rows == 10)
            setContentSize(qe::Size(columns * GorvanGeoHelper::kTriHalfWidth + kTriWidth, kTriTallHeight));
        else
            setContentSize(
                qe::Size(columns * GorvanGeoHelper::kTriHalfWidth, rows * GorvanGeoHelper::kTriHeight));
        break;
    default:
        setContentSize(
            qe::Size(columns * float(GorvanTile::getTileWidth()), rows * float(GorvanTile::getTileHeight())));
        break;
    }
}
