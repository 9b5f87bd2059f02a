#pragma once
// The geometry and the look of a hexagon board, shared by the game's board and the demo.
//
// Geometry: pointy-top cells in axial coordinates (q, r) on the ground plane y = 0. A board of
// `radius` rings holds 1 + 3 radius (radius + 1) cells (61 for 4 rings). Neighbouring centres
// lie sq3 * cellRadius apart, where cellRadius is a cell's centre-to-corner distance.
//
// Look: every tile a bevelled prism whose top is one of two warm tones (alternating ring by
// ring) over darker sides, the colours carried by the meshes' vertex colours so that one
// opaque material draws every standing tile (one batch per tone) and one translucent copy of
// it every sunk tile, which then shows faintly under the water.

#include <array>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace hex {
class Material;
class Mesh;
}  // namespace hex

struct HexCoord {
    int q = 0;
    int r = 0;
    int ring = 0;  // cells between this one and the centre, itself counted: 0 for the centre
};

// Every cell of a board of `radius` rings (>= 0), ring by ring from the centre; within a ring
// by ascending q, then r.
std::vector<HexCoord> HexBoardCoords(int radius);

// The centre of a cell. `rowShift` is how far each row (r) is shifted along x, in tile widths
// (sq3 * cellRadius): 0.5 makes the regular hexagonal tiling.
glm::vec3 HexCellCentre(const HexCoord& cell, float cellRadius, float rowShift = 0.5f);

// The cell's six corners around `centre`, in the plane of `centre`.
std::array<glm::vec3, 6> HexCellCorners(const glm::vec3& centre, float cellRadius);

struct TileLook {
    static constexpr float k_TileOfCell = 0.94f;  // visible tile radius over cell radius
    static constexpr float k_Height = 1.2f;       // top to bottom [m]
    static constexpr float k_Bevel = 0.1f;        // chamfer of the top edge [m]
    static constexpr float k_SunkAlpha = 0.45f;   // opacity of a sunk tile

    std::array<std::shared_ptr<hex::Mesh>, 2> Meshes;  // the two top tones; top face at y = 0
    std::shared_ptr<hex::Material> Opaque;             // standing and rising tiles
    std::shared_ptr<hex::Material> Transparent;        // sunk tiles

    const std::shared_ptr<hex::Mesh>& MeshForRing(int ring) const { return Meshes[static_cast<unsigned>(ring) % 2u]; }
};

// Meshes and materials for tiles of cells of `cellRadius` [m].
TileLook MakeTileLook(float cellRadius);
