/*
 * Keeps vertex data in parallel arrays, and the triangles of all submeshes in one index array
 * where each submesh owns a consecutive range. Vertices come first: normals, uvs, colours and
 * triangle indices are checked against the current vertex count, and changing that count discards
 * them. Rejected input is logged and leaves the mesh as it was, and accepted changes raise the
 * version.
 */
#include "engine/render/mesh.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/log.h"

namespace hex {
namespace {
template <class T>
bool FitsVertices(const Mesh& mesh, std::span<const T> values, const char* what) {
    // Empty input passes, which lets a caller remove an attribute. Otherwise there must be exactly
    // one value per vertex: 3 normals for 4 vertices are refused.
    if (values.empty() || static_cast<int>(values.size()) == mesh.vertexCount()) return true;
    Log::Error("mesh '", mesh.name(), "': ", values.size(), " ", what, " for ", mesh.vertexCount(), " vertices");
    return false;
}
}  // namespace

void Mesh::SetVertices(std::span<const glm::vec3> vertices) {
    // Old attributes and indices would no longer match a different vertex count. With an equal
    // count they stay, so a deforming mesh can update positions alone, though its normals then
    // need recalculating. The number of submeshes is kept, but their ranges are reset.
    if (vertices.size() != m_vertices.size()) {
        m_normals.clear();
        m_uv.clear();
        m_colors.clear();
        m_indices.clear();
        for (SubMesh& s : m_subMeshes) s = SubMesh{};
    }
    m_vertices.assign(vertices.begin(), vertices.end());
    RecalculateBounds();
    ++m_version;
}

void Mesh::SetNormals(std::span<const glm::vec3> normals) {
    if (!FitsVertices(*this, normals, "normals")) return;
    m_normals.assign(normals.begin(), normals.end());
    ++m_version;
}

void Mesh::SetUVs(std::span<const glm::vec2> uv) {
    if (!FitsVertices(*this, uv, "uvs")) return;
    m_uv.assign(uv.begin(), uv.end());
    ++m_version;
}

void Mesh::SetColors(std::span<const glm::vec4> colors) {
    if (!FitsVertices(*this, colors, "colours")) return;
    m_colors.assign(colors.begin(), colors.end());
    ++m_version;
}

void Mesh::SetSubMeshCount(int count) {
    count = std::max(1, count);
    if (count < subMeshCount()) {
        // Ranges lie in submesh order, so everything past the last kept one can be cut. With
        // ranges (0, 6), (6, 3) and (9, 3), reducing to 2 leaves 9 indices.
        const SubMesh& last = m_subMeshes[static_cast<std::size_t>(count - 1)];
        m_indices.resize(last.indexStart + last.indexCount);
    }
    const std::uint32_t end = static_cast<std::uint32_t>(m_indices.size());
    // Added submeshes are empty and start at the end of the array, which keeps the ranges
    // consecutive.
    m_subMeshes.resize(static_cast<std::size_t>(count), SubMesh{end, 0});
    ++m_version;
}

// The result is a view into the index array, so it must not be used after a call that changes the
// triangles.
std::span<const std::uint32_t> Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return {};
    const SubMesh& s = m_subMeshes[static_cast<std::size_t>(subMesh)];
    return std::span<const std::uint32_t>(m_indices).subspan(s.indexStart, s.indexCount);
}

void Mesh::SetTriangles(std::span<const std::uint32_t> indices, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Log::Error("mesh '", m_name, "': no submesh ", subMesh, " (", subMeshCount(), " submeshes)");
        return;
    }
    if (indices.size() % 3 != 0) {
        Log::Error("mesh '", m_name, "': ", indices.size(), " triangle indices is not a multiple of 3");
        return;
    }
    // All checks run before anything is modified. With no vertices, any index is out of range and
    // only an empty list is accepted.
    const auto n = static_cast<std::uint32_t>(m_vertices.size());
    if (std::any_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i >= n; })) {
        Log::Error("mesh '", m_name, "': triangle index out of range for ", n, " vertices");
        return;
    }
    SubMesh& target = m_subMeshes[static_cast<std::size_t>(subMesh)];
    const auto start = m_indices.begin() + target.indexStart;
    m_indices.erase(start, start + target.indexCount);
    // The position is computed again because erase invalidated `start`.
    m_indices.insert(m_indices.begin() + target.indexStart, indices.begin(), indices.end());
    // Signed, since the range may shrink. With ranges (0, 6) and (6, 3), giving submesh 0 three
    // indices makes delta -3, and submesh 1 then starts at 3.
    const auto delta = static_cast<std::int64_t>(indices.size()) - static_cast<std::int64_t>(target.indexCount);
    target.indexCount = static_cast<std::uint32_t>(indices.size());
    for (std::size_t i = static_cast<std::size_t>(subMesh) + 1; i < m_subMeshes.size(); ++i) {
        m_subMeshes[i].indexStart = static_cast<std::uint32_t>(static_cast<std::int64_t>(m_subMeshes[i].indexStart) + delta);
    }
    ++m_version;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(m_vertices.size(), glm::vec3(0.0f));
    // Walks the triangles of every submesh, so vertices shared between them are smoothed together.
    // Writing `t + 2 < size` avoids the unsigned wrap that `size - 2` would give on an empty
    // array.
    for (std::size_t t = 0; t + 2 < m_indices.size(); t += 3) {
        const std::uint32_t a = m_indices[t], b = m_indices[t + 1], c = m_indices[t + 2];
        // The cross product's length is twice the area: larger faces weigh more.
        const glm::vec3 n = glm::cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices without a triangle, with only zero-area ones, or whose face normals cancel out
        // would divide by about zero; they get straight up instead.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    m_normals = std::move(normals);
    ++m_version;
}

// Does not raise the version itself; SetVertices does so after calling it.
void Mesh::RecalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = Bounds{};
        return;
    }
    glm::vec3 lo = m_vertices.front(), hi = lo;
    for (const glm::vec3& v : m_vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    m_bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::Clear() {
    m_vertices.clear();
    m_normals.clear();
    m_uv.clear();
    m_colors.clear();
    m_indices.clear();
    // One empty submesh remains, so submesh 0 is still there for SetTriangles.
    m_subMeshes.assign(1, SubMesh{});
    m_bounds = Bounds{};
    ++m_version;
}

}  // namespace hex
