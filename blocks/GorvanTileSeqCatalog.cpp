/*
 * Answers shape lookups from constant tables, so the pointers it returns stay valid for the whole
 * run and belong to no caller. Hexagonal and triangular lookups share one range check, while a
 * square piece is fetched unrotated and its cells are turned one by one afterwards.
 */
#include "blocks/GorvanTileSeqCatalog.h"

namespace {

#include "blocks/GorvanTileSeqCatalogData.inc"

// Make 10 uses its own small corner instead of the square L.
const PieceShape kMakeTenCorner = {2, 2, 3, false, {{0, 0}, {0, 1}, {1, 1}}};
constexpr int kOrientations = 6;

const PieceShape* fromTable(const PieceShape (*table)[kOrientations], int codes, int code, int orientation) {
    if (code < 1 || code >= codes || orientation < 0 || orientation >= kOrientations) return nullptr;
    const PieceShape* shape = &table[code][orientation];
    return shape->count > 0 ? shape : nullptr;
}

}  // namespace

const PieceShape* GorvanTileSeqCatalog::square(int code) {
    if (code < 1 || code >= kSquareCodes) return nullptr;
    return &kSquare[code];
}

const PieceShape* GorvanTileSeqCatalog::makeTen(int code) {
    switch (code) {
    case 2:
    case 3:
    case 10:
    case 21:
    case 22:
    case 23: return &kSquare[code];
    case 7: return &kMakeTenCorner;
    default: return &kSquare[1];
    }
}

const PieceShape* GorvanTileSeqCatalog::hexagonal(int code, int orientation) {
    return fromTable(kHexagonal, kHexagonalCodes, code, orientation);
}

const PieceShape* GorvanTileSeqCatalog::triangular(int code, int orientation) {
    return fromTable(kTriangular, kTriangularCodes, code, orientation);
}

PieceCell GorvanTileSeqCatalog::rotateSquare(PieceCell c, int rotation, int rotatedWidth, int rotatedHeight) {
    const int x = c.x, y = c.y, w = rotatedWidth, h = rotatedHeight;
    switch (rotation) {
    // With row 0 at the bottom this turns clockwise. A 2 by 1 bar ends in a 1 by 2 box, so h is 2:
    // cell (0, 0) goes to (0, 1) and cell (1, 0) to (0, 0).
    case 1: return {int8_t(y), int8_t(h - 1 - x)};
    case 2: return {int8_t(w - 1 - x), int8_t(h - 1 - y)};
    case 3: return {int8_t(w - 1 - y), int8_t(x)};
    default: return c;
    }
}
