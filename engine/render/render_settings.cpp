#include "engine/render/render_settings.h"

#include <algorithm>
#include <cmath>

namespace hex {
namespace {
template <class T>
void Assign(T& field, const T& value, std::uint32_t& version) {
    if (field == value) return;
    field = value;
    ++version;
}
}  // namespace

RenderSettings& RenderSettings::Get() {
    Runtime& runtime = Runtime::Current();
    if (RenderSettings* s = runtime.FindService<RenderSettings>()) return *s;
    return runtime.AddService<RenderSettings>();
}

void RenderSettings::SetAmbientMode(AmbientMode mode) { Assign(m_ambientMode, mode, m_version); }
void RenderSettings::SetAmbientIntensity(float intensity) { Assign(m_ambientIntensity, std::max(0.0f, intensity), m_version); }
void RenderSettings::SetAmbientLight(const glm::vec4& color) { Assign(m_ambientLight, color, m_version); }
void RenderSettings::SetAmbientSkyColor(const glm::vec4& color) { Assign(m_skyColor, color, m_version); }
void RenderSettings::SetAmbientEquatorColor(const glm::vec4& color) { Assign(m_equatorColor, color, m_version); }
void RenderSettings::SetAmbientGroundColor(const glm::vec4& color) { Assign(m_groundColor, color, m_version); }
void RenderSettings::SetFog(bool enabled) { Assign(m_fog, enabled, m_version); }
void RenderSettings::SetFogColor(const glm::vec4& color) { Assign(m_fogColor, color, m_version); }
void RenderSettings::SetFogMode(FogMode mode) { Assign(m_fogMode, mode, m_version); }
void RenderSettings::SetFogStartDistance(float distance) { Assign(m_fogStart, distance, m_version); }
void RenderSettings::SetFogEndDistance(float distance) { Assign(m_fogEnd, distance, m_version); }
void RenderSettings::SetFogDensity(float density) { Assign(m_fogDensity, std::max(0.0f, density), m_version); }
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) { Assign(m_skybox, material, m_version); }

glm::vec3 RenderSettings::AmbientAt(const glm::vec3& normal) const {
    switch (m_ambientMode) {
        case AmbientMode::Skybox: {
            const glm::vec4 sky = m_skybox ? m_skybox->color() : m_skyColor;
            return glm::vec3(sky) * m_ambientIntensity;
        }
        case AmbientMode::Trilight: {
            const float up = std::clamp(normal.y, -1.0f, 1.0f);
            const glm::vec3 sky(m_skyColor), equator(m_equatorColor), ground(m_groundColor);
            return up >= 0.0f ? equator + (sky - equator) * up : equator + (ground - equator) * -up;
        }
        case AmbientMode::Flat:
        case AmbientMode::Custom:
        default:
            return glm::vec3(m_ambientLight);
    }
}

float RenderSettings::FogFactor(float distance) const {
    if (!m_fog) return 1.0f;
    distance = std::max(0.0f, distance);
    switch (m_fogMode) {
        case FogMode::Linear: {
            if (m_fogEnd <= m_fogStart) return distance < m_fogStart ? 1.0f : 0.0f;
            return std::clamp((m_fogEnd - distance) / (m_fogEnd - m_fogStart), 0.0f, 1.0f);
        }
        case FogMode::Exponential:
            return std::exp(-m_fogDensity * distance);
        case FogMode::ExponentialSquared:
        default: {
            const float d = m_fogDensity * distance;
            return std::exp(-d * d);
        }
    }
}

}  // namespace hex
