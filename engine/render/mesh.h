#pragma once
// Mesh: triangle geometry, a shared asset held by std::shared_ptr. Attributes are kept in
// separate arrays (a backend interleaves them on upload); normals, uv and colors are either
// empty or exactly vertexCount() long. All triangle indices live in one index array; each
// submesh is a range of it, drawn with the renderer's material of the same index.
//
// Winding: a triangle (a, b, c) faces the side cross(b - a, c - a) points to; that is the
// side it is drawn from and the direction RecalculateNormals gives it. (The world is y up,
// +z forward, +x right, so a GL backend, whose camera flips z, culls with glFrontFace(GL_CW).)
//
// version() is bumped by every change, so a backend re-uploads only meshes that changed.
// Bounds follow the vertices: every vertex change recomputes them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/bounds.h"

namespace hex {

struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh") : m_name(std::move(name)), m_subMeshes(1) {}
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    int vertexCount() const { return static_cast<int>(m_vertices.size()); }
    std::span<const glm::vec3> vertices() const { return m_vertices; }
    std::span<const glm::vec3> normals() const { return m_normals; }
    std::span<const glm::vec2> uv() const { return m_uv; }
    std::span<const glm::vec4> colors() const { return m_colors; }

    // A new vertex count drops the other attributes and the triangles (they no longer fit).
    void SetVertices(std::span<const glm::vec3> vertices);
    // Each attribute must be empty or one entry per vertex; anything else is refused (logged).
    void SetNormals(std::span<const glm::vec3> normals);
    void SetUVs(std::span<const glm::vec2> uv);
    void SetColors(std::span<const glm::vec4> colors);

    int subMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    // At least 1; new submeshes are empty, dropped ones take their triangles with them.
    void SetSubMeshCount(int count);
    const SubMesh& GetSubMesh(int index) const { return m_subMeshes[static_cast<std::size_t>(index)]; }
    // Every index, submesh after submesh.
    std::span<const std::uint32_t> triangles() const { return m_indices; }
    std::span<const std::uint32_t> GetTriangles(int subMesh) const;
    // Replaces one submesh's triangles: a multiple of 3 indices, each below vertexCount();
    // anything else is refused (logged).
    void SetTriangles(std::span<const std::uint32_t> indices, int subMesh = 0);
    int triangleCount() const { return static_cast<int>(m_indices.size() / 3); }

    // Area-weighted face normals averaged per vertex; vertices shared by triangles are
    // smooth, split vertices give hard edges.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return m_bounds; }

    // Empties everything but the name (one empty submesh is left).
    void Clear();

    std::uint32_t version() const { return m_version; }

private:
    std::string m_name;
    std::vector<glm::vec3> m_vertices;
    std::vector<glm::vec3> m_normals;
    std::vector<glm::vec2> m_uv;
    std::vector<glm::vec4> m_colors;
    std::vector<std::uint32_t> m_indices;
    std::vector<SubMesh> m_subMeshes;
    Bounds m_bounds;
    std::uint32_t m_version = 1;
};

}  // namespace hex
