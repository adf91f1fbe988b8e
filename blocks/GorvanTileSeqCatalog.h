#pragma once

#include <cstdint>

// One cell of a piece's own grid: column x from the left, row y from the bottom.
struct PieceCell {
    int8_t x;
    int8_t y;
};

// The shape of a piece type at one orientation: its box in cells, its cells in creation
// order and, for triangles, whether cell (0, 0) points down (orientation B). A count of 0
// marks a code that the board kind does not have.
struct PieceShape {
    int8_t width;
    int8_t height;
    int8_t count;
    bool startsOnB;
    PieceCell cells[16];
};

// The fixed table of piece shapes for every board kind. Square shapes are stored at rotation
// 0 and turned by rotateSquare; hexagonal and triangular shapes are stored for each of their
// six orientations. Lookups return null for codes or orientations the table lacks.
class GorvanTileSeqCatalog {
public:
    static const PieceShape* square(int code);
    // Make 10 pieces: their own three-cell corner for code 7, a single cell for unknown codes.
    static const PieceShape* makeTen(int code);
    static const PieceShape* hexagonal(int code, int orientation);
    static const PieceShape* triangular(int code, int orientation);

    // Turns base cell c by rotation quarter turns; rotatedWidth/Height is the box afterwards.
    static PieceCell rotateSquare(PieceCell c, int rotation, int rotatedWidth, int rotatedHeight);
};
