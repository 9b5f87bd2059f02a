#pragma once
// Procedural meshes. Every builder gives normals, uv and colours (white unless stated), winds
// every triangle outwards (see mesh.h) and, for solids, makes a closed surface: once vertices
// at the same position are merged, every edge belongs to exactly two triangles.
//
// Hexagonal prism: a tile standing on the local y axis, its top face in the plane y = top,
// its bottom at top - height. Two submeshes so the top can be coloured apart from the sides:
//   submesh 0: the top cap (a fan of 6 triangles around a centre vertex) and the bevel ring;
//   submesh 1: the 6 side quads and the bottom cap.
// Vertex colours are topColor on submesh 0 and sideColor on submesh 1. Faces are flat (split
// vertices): top cap 7 vertices / 6 triangles, bevel 24 / 12, sides 24 / 12, bottom 7 / 6.
// So a prism without bevel has 38 vertices and 24 triangles, with a bevel 62 and 36 (7 and 6
// fewer without the bottom). The top's uv maps x and z over [-radius, radius] to [0, 1], so a
// texture lies on the top face, upright when seen from above with +z up.
// PointyTop puts a corner on +z (corners at 30 + 60 i degrees from +x towards +z); FlatTop puts
// one on +x (corners at 60 i degrees). The bevel is a 45 degree chamfer: the top's edges are
// moved in by `bevel` and it drops by `bevel` to meet the sides.

#include <memory>
#include <span>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh.h"

namespace hex {

enum class HexOrientation { PointyTop, FlatTop };

// One ring of a radial disc: its distance from the centre and its vertex colour.
struct DiscRing {
    float radius = 0.5f;
    glm::vec4 color{1.0f};
};

struct HexPrismOptions {
    float radius = 0.5f;  // centre to corner
    float height = 0.25f;
    float top = 0.0f;     // y of the top face
    HexOrientation orientation = HexOrientation::PointyTop;
    float bevel = 0.0f;   // clamped to half the apothem and half the height
    bool bottom = true;
    glm::vec4 topColor{1.0f};
    glm::vec4 sideColor{1.0f};
};

namespace MeshBuilders {

// Corner i (0..5, any integer wraps) of a hexagon of that radius in the xz plane.
glm::vec3 HexCorner(int i, float radius, HexOrientation orientation);

std::shared_ptr<Mesh> HexagonalPrism(const HexPrismOptions& options = {});
// A box centred on the origin: 24 vertices, 12 triangles.
std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
// A quad in the xy plane facing -z, centred: 4 vertices, 2 triangles.
std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
// A grid in the xz plane facing +y, centred: (segmentsX + 1) * (segmentsZ + 1) vertices and
// 2 * segmentsX * segmentsZ triangles (segments at least 1); uv spans [0, 1] over the grid.
std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int segmentsX = 10, int segmentsZ = 10);
// A UV sphere (smooth normals); segments around (at least 3), rings pole to pole (at least 2).
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A capsule along y, `height` from end to end (at least 2 * radius); `rings` per hemisphere.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
// A flat disc in the xz plane facing +y, coloured by vertex: a centre vertex of `centreColor`,
// then `rings` from the inside out (radii not decreasing), each `segments` (at least 3)
// vertices round. A fan joins the centre to the first ring and a band of quads joins each ring
// to the next; two rings of the same radius make a hard colour edge with no band between them.
// Soft shadows and ground markers: colours blend linearly from ring to ring.
std::shared_ptr<Mesh> RadialDisc(std::string name, int segments, const glm::vec4& centreColor,
                                 std::span<const DiscRing> rings);

}  // namespace MeshBuilders
}  // namespace hex
