/*
 * Takes its bounds from the particle system on the same object.
 */
#include "engine/render/particle_system_renderer.h"

namespace hex {

void ParticleSystemRenderer::SetRenderMode(ParticleSystemRenderMode mode) {
    if (mode == m_renderMode) return;
    m_renderMode = mode;
    Touch();
}

ParticleSystem* ParticleSystemRenderer::particleSystem() const {
    // Looked up on first need; a failed lookup is not remembered, so a system added later is still
    // found.
    if (!m_system) m_system = GetComponent<ParticleSystem>();
    return m_system.Get();
}

bool ParticleSystemRenderer::ComputeWorldBounds(Bounds& out) const {
    const ParticleSystem* ps = particleSystem();
    return ps && ps->ComputeWorldBounds(out);
}

}  // namespace hex
