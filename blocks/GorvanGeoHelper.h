#pragma once

#include "blocks/GorvanMapCatalog.h"
#include "engine/core/Geometry.h"

// Cube coordinates of a hexagon; q + s + r = 0 once rounded.
struct CubeCoord {
    float q;
    float s;
    float r;
};

// Geometry shared by boards and the block scene. Hexagons are pointy-topped with radius 54 in
// an odd-r offset layout (odd rows shifted right by half a cell); a triangle (x, y) points up
// when x + y is even. Positions are a cell's position in board or piece space.
class GorvanGeoHelper {
public:
    static constexpr float kHexRadius = 54.0f;
    static constexpr float kHexWidth = 93.53074f;  // sqrt(3) * radius
    static constexpr float kHexRowPitch = 81.0f;   // 1.5 * radius
    static constexpr float kHexHeight = 108.0f;    // 2 * radius, point to point
    static constexpr float kTriHalfWidth = 56.0f;
    static constexpr float kTriWidth = 112.0f;     // a whole cell's base
    static constexpr float kTriHeight = 96.0f;

    // The hexagon whose area holds the point, in cube coordinates.
    static CubeCoord pixel2cube(const qe::Vec2& point);
    // Rounds fractional cube coordinates to a hexagon; the component furthest from its
    // rounded value is rebuilt from the other two, q before s before r on ties.
    static CubeCoord cubeRound(CubeCoord fractional);
    // Odd-r column and row of a rounded cube coordinate.
    static BoardCell cubeToCell(const CubeCoord& cube);
    static qe::Vec2 hexPosition(int column, int row);

    // The triangle reached in direction 0-5; other directions give the cell itself.
    // Directions d and (d + 3) mod 6 point opposite ways along one line of triangles.
    static BoardCell triangleNeighbor(const BoardCell& cell, int direction);
    // The hexagon reached in direction 0-5 (d and (d + 3) mod 6 opposite); others give the cell.
    static BoardCell hexNeighbor(const BoardCell& cell, int direction);
};
