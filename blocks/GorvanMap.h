#pragma once

#include <cstdint>

#include "blocks/GorvanLineFinder.h"
#include "blocks/GorvanMapCatalog.h"
#include "data/GorvanMapData.h"
#include "engine/scene/Node.h"

namespace qe {
class Sprite;
}

class GorvanTile;
class GorvanTileSeq;

// The board of a Blocks or Make 10 game: the grid of placed and blocked cells ([column][row],
// row 0 at the bottom), the background, and the preview and highlight overlays. Hexagonal and
// triangular boards only use the cells of their shape's mask. A piece is placed with its cell
// (0, 0) on a board cell; hexagonal cells land where their pixel positions add up to.
// Searches read the board's shape from a per-row bit set of its cells in play, worked out
// again whenever the record's kind, size or mode differs from the one it was made for.
class GorvanMap : public qe::Node {
public:
    static constexpr int kMaxCells = 24;
    static constexpr int kGreyTag = 1234;
    static constexpr int kBoardOnlyTag = 7373;
    static constexpr int kNoPreview = -99;

    static GorvanMap* create();
    bool init() override;

    // The record the next build uses; the scene fills it before building.
    GorvanMapData& getMapData() { return _mapData; }
    const GorvanMapData& getMapData() const { return _mapData; }
    void setMapData(const GorvanMapData& data) { _mapData = data; }
    void build(bool numbersMode);

    bool coorAreInBounds(int column, int row) const;
    bool activeMask(int column, int row) const;
    // The board cell that piece cell (i, j) covers with the piece's cell (0, 0) on (a, b).
    BoardCell landingCell(const GorvanTileSeq* piece, int a, int b, int i, int j) const;

    bool canApplySequenceAt(const GorvanTileSeq* piece, int column, int row) const;
    // Leaves on the piece how many places were found (0-2, the search stops at the second)
    // and the last of them.
    bool canApplySequenceAnywhere(GorvanTileSeq* piece) const;
    // Moves the piece's tiles onto the board; the caller has tested the fit.
    int applySequenceAt(GorvanTileSeq* piece, int column, int row);

    void mouseOver(const GorvanTileSeq* piece, int column, int row);
    void clearMouseOver();
    void showHighlight(const GorvanTileSeq* piece);
    void clearHighlighter();

    void clearMap();
    // Clears every tile that is not blocked, with a little lift-off; true when any went.
    bool softClearMap();
    void toGrayScale(float seconds);
    void removeGrey();

    void placeBlockTile(int column, int row);
    void addTile(GorvanTile* tile, int column, int row);
    void addTileHexa(GorvanTile* tile, int column, int row);
    void addTileTri(GorvanTile* tile, int column, int row);
    // Decoration at a cell's place, tagged 7373 and kept out of the grid.
    void addTileBoardOnly(GorvanTile* tile, int column, int row);
    void addTileHexaBoardOnly(GorvanTile* tile, int column, int row);
    void addTileTriBoardOnly(GorvanTile* tile, int column, int row);

    // The grid, for the scene's line clearing: a slot empties without touching the node.
    GorvanTile* getTile(int column, int row) const;
    void emptySlot(int column, int row);
    qe::Node* getTileLayer() const { return _tileLayer; }

    int getColumns() const { return _mapData.columns; }
    int getRows() const { return _mapData.rows; }
    char getKind() const { return _mapData.kind; }
    bool isNumbersMode() const { return _numbersMode; }
    BoardCell getLastPreview() const { return _lastPreview; }
    qe::Sprite* getPreviewSprite(int column, int row) const;
    qe::Sprite* getHighlightSprite(int column, int row) const;
    qe::Node* getBackground() const { return _background; }

    const char* getTypeName() const override { return "GorvanMap"; }

    // The search state a line finder starts from: cells in play, tiles, fixed blocks, marks.
    GorvanLineGrid makeLineGrid() const;

private:
    // Bit c of row r is set when cell (c, r) is in play (kMaxCells fits in 32 bits).
    using RowBits = uint32_t;
    struct Shape {
        char kind = 0;
        int columns = -1, rows = -1, mode = -1;
        RowBits inPlay[kMaxCells] = {};
    };
    const Shape& shape() const;
    bool inBoard(int column, int row) const;
    bool onGrid(int column, int row) const;
    bool fitsCell(const BoardCell& cell) const;
    qe::Vec2 cellPosition(int column, int row) const;
    void placeInLayer(GorvanTile* tile, int column, int row);
    void store(GorvanTile* tile, int column, int row);
    void removeOverlays();
    void buildSquare();
    void buildNumbers();
    qe::Rect activeCellsPanel(const qe::Size& cell) const;
    // The drop preview and fit highlight sprites of one cell (the highlight is always white).
    void addCellOverlays(int column, int row, const char* frame, const qe::Size& cell,
                         const qe::Color3B& previewColour, uint8_t previewOpacity, bool flipY);
    void buildHexagonal();
    void buildTriangular();
    qe::Sprite* overlay(const char* frame, const qe::Vec2& at, const qe::Color3B& colour, uint8_t opacity,
                        bool flipY, qe::Node* layer);
    void setOverlays(int column, int row, qe::Sprite* preview, qe::Sprite* highlight);

    BoardCell _lastPreview{kNoPreview, kNoPreview};
    qe::Node* _highlightLayer = nullptr;
    qe::Node* _previewLayer = nullptr;
    qe::Sprite* _preview[kMaxCells][kMaxCells] = {};
    qe::Sprite* _highlight[kMaxCells][kMaxCells] = {};
    GorvanTile* _grid[kMaxCells][kMaxCells] = {};
    qe::Node* _tileLayer = nullptr;
    GorvanMapData _mapData;
    bool _numbersMode = false;
    qe::Node* _background = nullptr;
    mutable Shape _shape;
};
