#pragma once

#include <vector>

#include "blocks/DragAndDropNode.h"
#include "blocks/GorvanMapCatalog.h"

class GorvanTile;
class GorvanTilemap;
struct PieceShape;

// A piece: the draggable group of cells offered in a slot. Cells sit on the piece's own grid
// (column x, row y from the lower left) at the positions of their board kind; a hexagonal
// piece's row 0 is even, and a triangular cell (x, y) points up when x + y + the orientation
// flag is even. The piece owns its cell slots until a board takes the tiles over.
class GorvanTileSeq : public DragAndDropNode {
public:
    static constexpr int kNoNumbers = -1;

    // numbersFlag: -1 an ordinary piece, else a Make 10 piece (square only; 2 and 3 give the
    // tutorial's fixed numbers). score chooses how large Make 10 sums may get.
    static GorvanTileSeq* createWithType(char kind, int numbersFlag, int type, int rotation, int appearance,
                                         int colour, Callback onPickUp, Callback onDrop, Callback onMove,
                                         float dragScale, int score);
    bool initWithType(char kind, int numbersFlag, int type, int rotation, int appearance, int colour,
                      Callback onPickUp, Callback onDrop, Callback onMove, float dragScale, int score);
    ~GorvanTileSeq() override;

    // Draws a type code from the set by weight, keeping out what is already offered, what
    // shares a group with it and what carries the blacklist letter; -1 when 50 draws fail.
    // Empty slots in offered are skipped. Draws from rand().
    static int getRandomSeqType(GorvanTileSeq* const offered[], int count, char blacklistLetter,
                                const GorvanTilemap* pieceSet);
    // The same choice over the basic types already offered (0 for an empty slot).
    static int randomSeqTypeFor(const int offeredTypes[], int count, char blacklistLetter,
                                const GorvanTilemap& pieceSet);
    // Mirrored codes back to the code the piece set names.
    static int typeToBasicType(int type, const GorvanTilemap* pieceSet);
    static int mirroredType(char kind, int type);

    void makeTilemap();
    void addTile(int x, int y, int number);
    void addTileHexa(int x, int y);
    void addTileTri(int x, int y, bool orientationFlag);

    int getGridWidth() const { return _width; }
    int getGridHeight() const { return _height; }
    // The tile at a piece cell, or null for an empty or outside cell.
    GorvanTile* getTile(int x, int y) const;
    // Detaches the tile (auto-released, actions kept) for a board to adopt; empties the slot.
    GorvanTile* takeTile(int x, int y);
    int getCellCount() const;

    int getType() const { return _type; }
    char getKind() const { return _kind; }
    int getColour() const { return _colour; }
    int getAppearance() const { return _appearance; }
    bool getOrientationFlag() const { return _orientationFlag; }
    int getRotation() const { return _rotation; }

    // Left by the board's fit-anywhere search: places found (0-2) and the last of them.
    int getFitCount() const { return _fitCount; }
    void setFitCount(int count) { _fitCount = count; }
    const BoardCell& getFitPosition() const { return _fitPosition; }
    void setFitPosition(const BoardCell& cell) { _fitPosition = cell; }

    const char* getTypeName() const override { return "GorvanTileSeq"; }

private:
    void buildSquare(int numbersFlag, int score);
    void buildHexagonal();
    void buildTriangular();
    int slotIndex(int x, int y) const;
    void storeTile(int x, int y, GorvanTile* tile);

    int _width = 0;
    int _height = 0;
    std::vector<GorvanTile*> _cells;
    int _appearance = -1;
    int _type = 0;
    char _kind = 'o';
    int _colour = 0;
    bool _orientationFlag = false;
    int _rotation = 0;
    int _fitCount = 0;
    BoardCell _fitPosition{0, 0};
};
