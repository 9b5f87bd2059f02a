#pragma once
// MeshFilter holds the mesh of its object; MeshRenderer draws it with one material per
// submesh (the last material is reused when there are fewer materials than submeshes).

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace hex {

class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : m_mesh(std::move(mesh)) {}

    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This filter's own copy of its mesh, made on first use (an empty mesh when there is
    // none) and kept; sharedMesh() returns the copy from then on.
    const std::shared_ptr<Mesh>& mesh();

    // Bumped when the mesh is replaced (its contents carry their own version).
    std::uint32_t version() const { return m_version; }

private:
    std::shared_ptr<Mesh> m_mesh;
    bool m_ownsMesh = false;
    std::uint32_t m_version = 1;
};

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    // The filter on the same object, or nullptr.
    MeshFilter* meshFilter() const;

protected:
    bool ComputeWorldBounds(Bounds& out) const override;

private:
    mutable Ref<MeshFilter> m_filter;
};

}  // namespace hex
