#include "engine/render/light.h"

#include <algorithm>

namespace hex {
namespace {
template <class T>
void Assign(T& field, const T& value, std::uint32_t& version) {
    if (field == value) return;
    field = value;
    ++version;
}
}  // namespace

Light::~Light() {
    if (m_slot.world) m_slot.world->Remove(*this, m_slot);
}

void Light::SetType(LightType type) { Assign(m_type, type, m_version); }
void Light::SetColor(const glm::vec4& color) { Assign(m_color, color, m_version); }
void Light::SetIntensity(float intensity) { Assign(m_intensity, std::max(0.0f, intensity), m_version); }
void Light::SetRange(float range) { Assign(m_range, std::max(0.0f, range), m_version); }
void Light::SetSpotAngle(float degrees) { Assign(m_spotAngle, std::clamp(degrees, 1.0f, 179.0f), m_version); }
void Light::SetShadows(LightShadows shadows) { Assign(m_shadows, shadows, m_version); }
void Light::SetShadowStrength(float strength) { Assign(m_shadowStrength, std::clamp(strength, 0.0f, 1.0f), m_version); }
void Light::SetCullingMask(std::uint32_t mask) { Assign(m_cullingMask, mask, m_version); }

void Light::OnEnable() {
    if (RenderWorld* world = RenderWorld::Find()) world->Add(*this, m_slot);
}

void Light::OnDisable() {
    if (m_slot.world) m_slot.world->Remove(*this, m_slot);
}

}  // namespace hex
