/*
 * Setters limit their value where a range applies, then pass it with m_version to AssignVersioned.
 * Enabling adds the light to the current RenderWorld, if there is one; disabling and destruction
 * remove it through the world held in its slot.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/render/versioned.h"

namespace hex {

// Covers a light destroyed while still registered, which would otherwise leave the world with a
// dangling entry.
Light::~Light() {
    if (m_slot.world) m_slot.world->Remove(*this, m_slot);
}

void Light::SetType(LightType type) { AssignVersioned(m_type, type, m_version); }
void Light::SetColor(const glm::vec4& color) { AssignVersioned(m_color, color, m_version); }
void Light::SetIntensity(float intensity) { AssignVersioned(m_intensity, std::max(0.0f, intensity), m_version); }
void Light::SetRange(float range) { AssignVersioned(m_range, std::max(0.0f, range), m_version); }
void Light::SetSpotAngle(float degrees) { AssignVersioned(m_spotAngle, std::clamp(degrees, 1.0f, 179.0f), m_version); }
void Light::SetShadows(LightShadows shadows) { AssignVersioned(m_shadows, shadows, m_version); }
void Light::SetShadowStrength(float strength) { AssignVersioned(m_shadowStrength, std::clamp(strength, 0.0f, 1.0f), m_version); }
void Light::SetCullingMask(std::uint32_t mask) { AssignVersioned(m_cullingMask, mask, m_version); }

void Light::OnEnable() {
    if (RenderWorld* world = RenderWorld::Find()) world->Add(*this, m_slot);
}

void Light::OnDisable() {
    // Uses the slot's world, not RenderWorld::Find(), because the current world may have changed
    // since enabling.
    if (m_slot.world) m_slot.world->Remove(*this, m_slot);
}

}  // namespace hex
