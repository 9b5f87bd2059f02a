#pragma once
// Geometry the GL renderer makes on the CPU each frame, in world space: sprite quads, line
// ribbons and particle quads. Separate from GL so it can be tested and measured alone.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace hex {
class LineRenderer;
class ParticleSystemRenderer;
class SpriteRenderer;
}  // namespace hex

namespace hex::gl {

// The vertex layout of every world mesh (uploaded meshes use it too).
struct GeneratedVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
};

// The viewing camera, for geometry that turns towards it.
struct CameraBasis {
    glm::vec3 position;
    glm::vec3 right;
    glm::vec3 up;
    glm::vec3 forward;
};

// Each appends its triangles (indices into `vertices`, offset by what is already there).
// Nothing is appended for an empty sprite, a line of fewer than two points or no particles.
void AppendSprite(const SpriteRenderer& sprite, std::vector<GeneratedVertex>& vertices,
                  std::vector<std::uint32_t>& indices);
void AppendLine(const LineRenderer& line, const CameraBasis& camera, std::vector<GeneratedVertex>& vertices,
                std::vector<std::uint32_t>& indices);
void AppendParticles(const ParticleSystemRenderer& renderer, const CameraBasis& camera,
                     std::vector<GeneratedVertex>& vertices, std::vector<std::uint32_t>& indices);

}  // namespace hex::gl
