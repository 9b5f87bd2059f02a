#pragma once
// Gradient: a colour over t in [0, 1], from colour keys (rgb) and alpha keys kept apart, as
// designers author them. Up to k_maxKeys of each; outside the keys the nearest key holds.
// Blend interpolates linearly between keys; Fixed holds each key's value until the next key.

#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace hex {

struct GradientColorKey {
    glm::vec3 color{1.0f};
    float time = 0;
};
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    static constexpr int k_maxKeys = 8;

    // Opaque white everywhere.
    Gradient();
    // A gradient from `from` at 0 to `to` at 1 (alpha included).
    static Gradient TwoColor(const glm::vec4& from, const glm::vec4& to);
    static Gradient Constant(const glm::vec4& color) { return TwoColor(color, color); }

    // Keys are sorted by time; more than k_maxKeys are cut (logged); empty lists give white /
    // opaque.
    void SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return m_colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return m_alphaKeys; }
    GradientMode mode() const { return m_mode; }
    void SetMode(GradientMode mode) { m_mode = mode; }

    glm::vec4 Evaluate(float t) const;

    bool operator==(const Gradient&) const;

private:
    std::vector<GradientColorKey> m_colorKeys;
    std::vector<GradientAlphaKey> m_alphaKeys;
    GradientMode m_mode = GradientMode::Blend;
};

}  // namespace hex
