/*
 * Converts between positions, cube coordinates and board cells, and steps from a cell to its
 * neighbour. A point becomes a cell through pixel2cube(), which ends in cubeRound(), and then
 * cubeToCell(); hexPosition() is the way back. Board limits are not checked here.
 */
#include "blocks/GorvanGeoHelper.h"

#include <cmath>

namespace {

constexpr double kSqrt3 = 1.7320508;
constexpr int kDirections = 6;

// Neighbour offsets (dx, dy) by row parity: [even row][direction], then [odd row][direction].
constexpr int kHexSteps[2][kDirections][2] = {
    {{1, 0}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}},
    {{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {0, 1}, {1, 1}},
};

// Triangle neighbour offsets by orientation: [points up][direction], then [points down].
constexpr int kTriSteps[2][kDirections][2] = {
    {{0, -1}, {0, -1}, {-1, 0}, {-1, 0}, {1, 0}, {1, 0}},
    {{1, 0}, {-1, 0}, {-1, 0}, {0, 1}, {0, 1}, {1, 0}},
};

}  // namespace

CubeCoord GorvanGeoHelper::pixel2cube(const qe::Vec2& point) {
    const double radius = kHexRadius;
    const double q = ((kSqrt3 / 3.0) * point.x - point.y / 3.0) / radius;
    const double r = ((2.0 / 3.0) * point.y) / radius;
    return cubeRound({float(q), float(-q - r), float(r)});
}

// Rounding alone can break the zero sum: (0.4, 0.4, -0.8) becomes (0, 0, -1), and rebuilding s
// gives (0, 1, -1).
CubeCoord GorvanGeoHelper::cubeRound(CubeCoord f) {
    float q = std::round(f.q), s = std::round(f.s), r = std::round(f.r);
    const float dq = std::fabs(q - f.q), ds = std::fabs(s - f.s), dr = std::fabs(r - f.r);
    if (dq > ds && dq > dr)
        q = -s - r;
    else if (ds > dr)
        s = -q - r;
    else
        r = -q - s;
    return {q, s, r};
}

BoardCell GorvanGeoHelper::cubeToCell(const CubeCoord& cube) {
    const int row = int(cube.r);
    // Taking off the row's parity first leaves an even number, so the half is whole: q 1 in row 3
    // is column 2.
    return {int(cube.q + (cube.r - float(row & 1)) * 0.5f), row};
}

qe::Vec2 GorvanGeoHelper::hexPosition(int column, int row) {
    return {(float(column) + 0.5f * float(row & 1)) * kHexWidth, float(row) * kHexRowPitch};
}

BoardCell GorvanGeoHelper::triangleNeighbor(const BoardCell& cell, int direction) {
    if (direction < 0 || direction >= kDirections) return cell;
    // Each step flips the orientation, so a walk in one direction alternates between the two
    // tables: direction 0 from (2, 2) goes to (2, 1), then (3, 1).
    const int* step = kTriSteps[(cell.x + cell.y) & 1][direction];
    return {cell.x + step[0], cell.y + step[1]};
}

BoardCell GorvanGeoHelper::hexNeighbor(const BoardCell& cell, int direction) {
    if (direction < 0 || direction >= kDirections) return cell;
    const int* step = kHexSteps[cell.y & 1][direction];
    return {cell.x + step[0], cell.y + step[1]};
}
