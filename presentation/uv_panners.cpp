/*
 * Keeps the running scroll state in m_UVs or m_TextureOffset and hands the whole of it to the mesh
 * or the material each frame.
 */
#include "presentation/uv_panners.h"

#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace QuorvGamesSDKSlim::Animation {

void UVPanner::Start() {
    hex::MeshFilter* filter = MeshFilter.Get();
    if (!filter || !filter->sharedMesh()) return;
    // The filter's own copy: other objects showing the source mesh do not scroll with it.
    m_Mesh = filter->mesh();
    const auto uv = m_Mesh->uv();
    m_UVs.assign(uv.begin(), uv.end());
    // Scaling is done once, before any step is added, so the pan speed does not depend on UVScale.
    for (glm::vec2& c : m_UVs) c *= UVScale;
    m_Mesh->SetUVs(m_UVs);
}

void UVPanner::Update() {
    // m_Mesh stays empty when Start found no filter or mesh.
    if (!m_Mesh || m_UVs.empty()) return;
    const glm::vec2 step = UVPanDirection * AnimationSpeed * hex::Time::deltaTime();
    for (glm::vec2& c : m_UVs) c += step;
    m_Mesh->SetUVs(m_UVs);
}

void UVPannerPerformance::Update() {
    if (!Material) return;
    Material->SetTextureOffset(TextureName, m_TextureOffset);
    m_TextureOffset += AnimationDir * AnimationSpeed * hex::Time::deltaTime();
}

}  // namespace QuorvGamesSDKSlim::Animation
