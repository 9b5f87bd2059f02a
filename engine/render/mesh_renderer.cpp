/*
 * Gives an object its mesh, shared or copied on demand, and derives the world bounds of what is
 * drawn from it.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace hex {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    m_mesh = std::move(mesh);
    m_ownsMesh = false;
    ++m_version;
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    // The flag makes the copy happen once; SetSharedMesh clears it, so a mesh set later is copied
    // again before it is handed out for changes.
    if (!m_ownsMesh) {
        auto copy = m_mesh ? std::make_shared<Mesh>(*m_mesh) : std::make_shared<Mesh>();
        copy->SetName(copy->name() + " (Instance)");
        m_mesh = std::move(copy);
        m_ownsMesh = true;
        ++m_version;
    }
    return m_mesh;
}

MeshFilter* MeshRenderer::meshFilter() const {
    // The filter is usually added right before the renderer; look again until one is there.
    if (!m_filter) m_filter = GetComponent<MeshFilter>();
    return m_filter.Get();
}

bool MeshRenderer::ComputeWorldBounds(Bounds& out) const {
    const MeshFilter* filter = meshFilter();
    // Without vertices there is nothing to bound, so `out` stays untouched.
    if (!filter || !filter->sharedMesh() || filter->sharedMesh()->vertexCount() == 0) return false;
    out = filter->sharedMesh()->bounds().Transformed(transform().localToWorldMatrix());
    return true;
}

}  // namespace hex
