#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/game_object.h"
#include "engine/nav/navigation_world.h"

namespace hex {

// Counted from construction (not Awake), so an agent that wakes before the surface in the
// same scene still finds the mesh.
NavMeshSurface::NavMeshSurface() : m_world(&NavigationWorld::Get()) { m_world->AddSurface(*this); }

NavMeshSurface::~NavMeshSurface() {
    if (m_world) m_world->RemoveSurface(*this);
}

void NavMeshSurface::AddPolygon(std::span<const glm::vec3> vertices) {
    m_polygonVertices.insert(m_polygonVertices.end(), vertices.begin(), vertices.end());
    m_polygonSizes.push_back(static_cast<std::uint32_t>(vertices.size()));
    if (m_world) m_world->MarkDirty();
}

void NavMeshSurface::AddTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices) {
    m_meshes.push_back({std::vector<glm::vec3>(vertices.begin(), vertices.end()),
                        std::vector<std::uint32_t>(indices.begin(), indices.end())});
    if (m_world) m_world->MarkDirty();
}

void NavMeshSurface::Clear() {
    m_polygonVertices.clear();
    m_polygonSizes.clear();
    m_meshes.clear();
    if (m_world) m_world->MarkDirty();
}

bool NavMeshSurface::contributes() const {
    return enabled() && !IsDestroyed() && gameObject().activeInHierarchy() && !gameObject().IsDestroyed();
}

// A surface that counted before it woke (an agent built the mesh first) changes nothing
// by waking.
void NavMeshSurface::OnEnable() {
    if (m_world && !m_inMesh) m_world->MarkDirty();
}

void NavMeshSurface::OnDisable() {
    if (m_world && m_inMesh) m_world->MarkDirty();
}

}  // namespace hex
