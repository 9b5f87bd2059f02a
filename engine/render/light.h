#pragma once
// Light: a scene light. Directional lights shine along their transform's forward (+z);
// point and spot lights sit at its position. Colour is linear RGB (alpha unused), intensity
// a plain multiplier. Lights are found by their object's name (Component::name()).
// version() is bumped on every change, for a backend's light uniforms.

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/render/render_world.h"

namespace hex {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light final : public Behaviour {
public:
    Light() = default;
    explicit Light(LightType type) : m_type(type) {}
    ~Light() override;

    LightType type() const { return m_type; }
    void SetType(LightType type);
    const glm::vec4& color() const { return m_color; }
    void SetColor(const glm::vec4& color);
    float intensity() const { return m_intensity; }
    void SetIntensity(float intensity);
    // Metres, point and spot lights.
    float range() const { return m_range; }
    void SetRange(float range);
    // Full cone angle in degrees, spot lights.
    float spotAngle() const { return m_spotAngle; }
    void SetSpotAngle(float degrees);
    LightShadows shadows() const { return m_shadows; }
    void SetShadows(LightShadows shadows);
    // 0..1.
    float shadowStrength() const { return m_shadowStrength; }
    void SetShadowStrength(float strength);
    // Layers this light lights.
    std::uint32_t cullingMask() const { return m_cullingMask; }
    void SetCullingMask(std::uint32_t mask);

    std::uint32_t version() const { return m_version; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    detail::RegistrySlot m_slot;
    LightType m_type = LightType::Directional;
    glm::vec4 m_color{1.0f};
    float m_intensity = 1.0f;
    float m_range = 10.0f;
    float m_spotAngle = 30.0f;
    LightShadows m_shadows = LightShadows::None;
    float m_shadowStrength = 1.0f;
    std::uint32_t m_cullingMask = 0xFFFFFFFFu;
    std::uint32_t m_version = 1;
};

}  // namespace hex
