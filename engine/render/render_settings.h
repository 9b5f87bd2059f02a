#pragma once
// RenderSettings: the scene-wide look that is not tied to an object: ambient light, fog and
// the skybox. An engine service; Get() installs it on first use, so game code and backends
// reach the same one. version() is bumped by every change.
//
// Ambient light by mode (the numbering is the one designer data uses):
//   Skybox (0): the skybox's colour times ambientIntensity; without a skybox material the
//     sky colour stands in for it.
//   Trilight (1): a gradient over the surface normal, sky colour facing up, equator colour
//     sideways, ground colour facing down.
//   Flat (3): ambientLight everywhere.
//   Custom (4): left to the backend (AmbientAt treats it as Flat).
// Fog (when enabled) blends towards fogColor with distance from the camera: Linear between
// fogStartDistance and fogEndDistance, Exponential exp(-density d), ExponentialSquared
// exp(-(density d)^2).

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/runtime.h"
#include "engine/render/material.h"

namespace hex {

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings final : public Service {
public:
    RenderSettings() = default;

    // The current runtime's settings, installed on first use.
    static RenderSettings& Get();

    AmbientMode ambientMode() const { return m_ambientMode; }
    void SetAmbientMode(AmbientMode mode);
    float ambientIntensity() const { return m_ambientIntensity; }
    void SetAmbientIntensity(float intensity);
    const glm::vec4& ambientLight() const { return m_ambientLight; }
    void SetAmbientLight(const glm::vec4& color);
    const glm::vec4& ambientSkyColor() const { return m_skyColor; }
    void SetAmbientSkyColor(const glm::vec4& color);
    const glm::vec4& ambientEquatorColor() const { return m_equatorColor; }
    void SetAmbientEquatorColor(const glm::vec4& color);
    const glm::vec4& ambientGroundColor() const { return m_groundColor; }
    void SetAmbientGroundColor(const glm::vec4& color);

    bool fog() const { return m_fog; }
    void SetFog(bool enabled);
    const glm::vec4& fogColor() const { return m_fogColor; }
    void SetFogColor(const glm::vec4& color);
    FogMode fogMode() const { return m_fogMode; }
    void SetFogMode(FogMode mode);
    float fogStartDistance() const { return m_fogStart; }
    void SetFogStartDistance(float distance);
    float fogEndDistance() const { return m_fogEnd; }
    void SetFogEndDistance(float distance);
    float fogDensity() const { return m_fogDensity; }
    void SetFogDensity(float density);

    const std::shared_ptr<Material>& skybox() const { return m_skybox; }
    void SetSkybox(std::shared_ptr<Material> material);

    // The ambient colour (rgb) reaching a surface with this unit normal.
    glm::vec3 AmbientAt(const glm::vec3& normal) const;
    // How much of a surface's own colour is left at this distance: 1 without fog, falling
    // to 0 where the fog is complete.
    float FogFactor(float distance) const;

    std::uint32_t version() const { return m_version; }

private:
    AmbientMode m_ambientMode = AmbientMode::Skybox;
    float m_ambientIntensity = 1.0f;
    glm::vec4 m_ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    glm::vec4 m_skyColor{0.212f, 0.227f, 0.259f, 1.0f};
    glm::vec4 m_equatorColor{0.114f, 0.125f, 0.133f, 1.0f};
    glm::vec4 m_groundColor{0.047f, 0.043f, 0.035f, 1.0f};
    bool m_fog = false;
    glm::vec4 m_fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode m_fogMode = FogMode::Linear;
    float m_fogStart = 0.0f;
    float m_fogEnd = 300.0f;
    float m_fogDensity = 0.01f;
    std::shared_ptr<Material> m_skybox;
    std::uint32_t m_version = 1;
};

}  // namespace hex
