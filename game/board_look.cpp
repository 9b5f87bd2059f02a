/*
 * Works out where a hexagon board's cells lie and builds the meshes and materials that draw them.
 * Axial coordinates from HexBoardCoords become ground positions in HexCellCentre, and
 * HexCellCorners outlines a cell around such a position. MakeTileLook needs only the cell radius,
 * which must match the one used for the layout.
 */
#include "game/board_look.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "game/materials.h"

namespace {
constexpr float k_sq3 = 1.7320508f;
}  // namespace

std::vector<HexCoord> HexBoardCoords(int radius) {
    std::vector<HexCoord> cells;
    if (radius < 0) return cells;
    // Ring k above 0 has 6k cells, so radius 2 gives 1 + 3 * 2 * 3 = 19.
    cells.reserve(static_cast<std::size_t>(1 + 3 * radius * (radius + 1)));
    for (int ring = 0; ring <= radius; ++ring) {
        for (int q = -radius; q <= radius; ++q) {
            // The bounds also keep q + r within the radius: for radius 2 and q = 2, r runs from -2
            // to 0.
            for (int r = std::max(-radius, -q - radius); r <= std::min(radius, -q + radius); ++r) {
                // Half the sum is the distance from the centre in cells: (2, -1) gives (2 + 1 + 1)
                // / 2 = 2. Rescanning the board for each ring is what puts the result in ring
                // order.
                if ((std::abs(q) + std::abs(r) + std::abs(q + r)) / 2 == ring) cells.push_back({q, r, ring});
            }
        }
    }
    return cells;
}

glm::vec3 HexCellCentre(const HexCoord& cell, float cellRadius, float rowShift) {
    // With cellRadius 1 and rowShift 0.5, cell (1, 2) lies at x = 1.732 * 2 = 3.464 and z = 3.
    return {cellRadius * k_sq3 * (static_cast<float>(cell.q) + rowShift * static_cast<float>(cell.r)), 0.0f,
            cellRadius * 1.5f * static_cast<float>(cell.r)};
}

std::array<glm::vec3, 6> HexCellCorners(const glm::vec3& centre, float cellRadius) {
    std::array<glm::vec3, 6> corners;
    for (int c = 0; c < 6; ++c) {
        corners[static_cast<std::size_t>(c)] =
            centre + hex::MeshBuilders::HexCorner(c, cellRadius, hex::HexOrientation::PointyTop);
    }
    return corners;
}

TileLook MakeTileLook(float cellRadius) {
    using hex::Colors::FromBytes;
    hex::HexPrismOptions prism;
    // The prism is smaller than its cell, which leaves a visible gap between neighbours without
    // moving their centres.
    prism.radius = TileLook::k_TileOfCell * cellRadius;
    prism.height = TileLook::k_Height;
    prism.bevel = TileLook::k_Bevel;
    prism.orientation = hex::HexOrientation::PointyTop;
    prism.sideColor = FromBytes(214, 120, 84);

    TileLook look;
    prism.topColor = FromBytes(255, 214, 120);
    look.Meshes[0] = hex::MeshBuilders::HexagonalPrism(prism);
    // Only the top colour changes between the two builds, so both meshes share shape and sides.
    prism.topColor = FromBytes(250, 190, 96);
    look.Meshes[1] = hex::MeshBuilders::HexagonalPrism(prism);
    look.Opaque = LitMaterial("Tile", hex::Colors::white, 0.32f, 0.1f);
    look.Transparent = TransparentCopy(look.Opaque, TileLook::k_SunkAlpha);
    return look;
}
