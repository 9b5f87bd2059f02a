/*
 * Holds the ambient and fog values of a runtime and answers two queries from them. The setters
 * pass the shared m_version to AssignVersioned, so one counter covers every setting. AmbientAt and
 * FogFactor work from the stored values on each call and cache nothing, so a new setting shows in
 * the next query.
 */
#include "engine/render/render_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/render/versioned.h"

namespace hex {

RenderSettings& RenderSettings::Get() {
    Runtime& runtime = Runtime::Current();
    if (RenderSettings* s = runtime.FindService<RenderSettings>()) return *s;
    return runtime.AddService<RenderSettings>();
}

void RenderSettings::SetAmbientMode(AmbientMode mode) { AssignVersioned(m_ambientMode, mode, m_version); }
void RenderSettings::SetAmbientIntensity(float intensity) { AssignVersioned(m_ambientIntensity, std::max(0.0f, intensity), m_version); }
void RenderSettings::SetAmbientLight(const glm::vec4& color) { AssignVersioned(m_ambientLight, color, m_version); }
void RenderSettings::SetAmbientSkyColor(const glm::vec4& color) { AssignVersioned(m_skyColor, color, m_version); }
void RenderSettings::SetAmbientEquatorColor(const glm::vec4& color) { AssignVersioned(m_equatorColor, color, m_version); }
void RenderSettings::SetAmbientGroundColor(const glm::vec4& color) { AssignVersioned(m_groundColor, color, m_version); }
void RenderSettings::SetFog(bool enabled) { AssignVersioned(m_fog, enabled, m_version); }
void RenderSettings::SetFogColor(const glm::vec4& color) { AssignVersioned(m_fogColor, color, m_version); }
void RenderSettings::SetFogMode(FogMode mode) { AssignVersioned(m_fogMode, mode, m_version); }
void RenderSettings::SetFogStartDistance(float distance) { AssignVersioned(m_fogStart, distance, m_version); }
void RenderSettings::SetFogEndDistance(float distance) { AssignVersioned(m_fogEnd, distance, m_version); }
// Clamped at 0 because a negative density would make the Exponential factor grow above 1 with
// distance.
void RenderSettings::SetFogDensity(float density) { AssignVersioned(m_fogDensity, std::max(0.0f, density), m_version); }
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) { AssignVersioned(m_skybox, material, m_version); }

glm::vec3 RenderSettings::AmbientAt(const glm::vec3& normal) const {
    switch (m_ambientMode) {
        case AmbientMode::Skybox: {
            const glm::vec4 sky = m_skybox ? m_skybox->color() : m_skyColor;
            return glm::vec3(sky) * m_ambientIntensity;
        }
        case AmbientMode::Trilight: {
            // The y of the normal is the blend weight: 0.5 gives halfway from equator to sky,
            // -0.25 a quarter of the way from equator to ground. The clamp stops an overlong
            // normal from overshooting the end colours.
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
            // An empty or reversed range would divide by zero or flip the ramp, so fog becomes a
            // hard step at the start distance.
            if (m_fogEnd <= m_fogStart) return distance < m_fogStart ? 1.0f : 0.0f;
            // With start 0 and end 300, distance 75 gives 225 / 300 = 0.75.
            return std::clamp((m_fogEnd - distance) / (m_fogEnd - m_fogStart), 0.0f, 1.0f);
        }
        case FogMode::Exponential:
            return std::exp(-m_fogDensity * distance);
        case FogMode::ExponentialSquared:
        default: {
            // With density 0.01, distance 50 gives exp(-0.25), about 0.78, where Exponential gives
            // exp(-0.5), about 0.61.
            const float d = m_fogDensity * distance;
            return std::exp(-d * d);
        }
    }
}

}  // namespace hex
