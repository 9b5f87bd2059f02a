#pragma once
// ParticleSystemRenderer: draws the particles of the ParticleSystem on the same object, one
// quad per particle, with its material (sharedMaterial / material() as for any renderer).

#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace hex {

// Billboard faces the camera; Stretched stretches along the velocity; Horizontal lies flat
// (facing up); Vertical stands upright facing the camera.
enum class ParticleSystemRenderMode { Billboard, Stretch, HorizontalBillboard, VerticalBillboard };

class ParticleSystemRenderer final : public Renderer {
public:
    ParticleSystemRenderer() = default;

    ParticleSystemRenderMode renderMode() const { return m_renderMode; }
    void SetRenderMode(ParticleSystemRenderMode mode);
    // The system drawn, or nullptr when the object has none.
    ParticleSystem* particleSystem() const;

protected:
    bool ComputeWorldBounds(Bounds& out) const override;

private:
    mutable Ref<ParticleSystem> m_system;
    ParticleSystemRenderMode m_renderMode = ParticleSystemRenderMode::Billboard;
};

}  // namespace hex
