#pragma once
// NavMeshSurface: declares walkable geometry for the navigation mesh. A scene adds one (or
// several) and gives it convex polygons, such as the tops of floor tiles, and/or triangle
// meshes; the NavigationWorld builds one mesh from every enabled surface on an active object
// (see navigation_world.h for when). All coordinates are world space and are read at build
// time: moving the surface's object does not move the mesh.
//
// A surface counts from its construction, before it wakes, so a scene's agents find the mesh
// however the scene orders its objects. Changing the geometry, enabling, disabling or
// destroying the surface makes the world rebuild when the mesh is next needed.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace hex {

class NavigationWorld;

class NavMeshSurface final : public Behaviour {
public:
    NavMeshSurface();
    ~NavMeshSurface() override;

    // A convex polygon of three or more vertices, either winding (see polygon_mesh.h for
    // what is accepted). Polygons of this or other surfaces that share an edge, with their
    // end vertices within the weld tolerance, are connected.
    void AddPolygon(std::span<const glm::vec3> vertices);
    void AddPolygon(std::initializer_list<glm::vec3> vertices) {
        AddPolygon(std::span<const glm::vec3>(vertices.begin(), vertices.size()));
    }
    // Triangles indexing `vertices` three at a time; only triangles facing up (counter-
    // clockwise seen from above) no steeper than the world's maxSlope are walkable.
    void AddTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices);
    void Clear();

    int polygonCount() const { return static_cast<int>(m_polygonSizes.size()); }
    int triangleMeshCount() const { return static_cast<int>(m_meshes.size()); }
    // Enabled, on an object active in the hierarchy, not destroyed.
    bool contributes() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    struct TriangleMesh {
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
    };

    NavigationWorld* m_world;
    std::vector<glm::vec3> m_polygonVertices;  // polygons back to back
    std::vector<std::uint32_t> m_polygonSizes;
    std::vector<TriangleMesh> m_meshes;
    bool m_inMesh = false;  // contributed to the last build
};

}  // namespace hex
