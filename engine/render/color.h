#pragma once
// Colours are glm::vec4 (r, g, b, a), linear 0..1 floats; Color32 is the 8-bit form textures
// store. The named constants are the usual engine palette.

#include <cmath>
#include <cstdint>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

namespace hex {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
};

inline Color32 ToColor32(const glm::vec4& c) {
    const glm::vec4 v = glm::clamp(c, 0.0f, 1.0f) * 255.0f;
    return {static_cast<std::uint8_t>(std::lround(v.r)), static_cast<std::uint8_t>(std::lround(v.g)),
            static_cast<std::uint8_t>(std::lround(v.b)), static_cast<std::uint8_t>(std::lround(v.a))};
}
inline glm::vec4 ToColor(Color32 c) { return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f; }

namespace Colors {
inline constexpr glm::vec4 white{1, 1, 1, 1};
inline constexpr glm::vec4 black{0, 0, 0, 1};
inline constexpr glm::vec4 clear{0, 0, 0, 0};
inline constexpr glm::vec4 gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr glm::vec4 red{1, 0, 0, 1};
inline constexpr glm::vec4 green{0, 1, 0, 1};
inline constexpr glm::vec4 blue{0, 0, 1, 1};
inline constexpr glm::vec4 yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr glm::vec4 cyan{0, 1, 1, 1};
inline constexpr glm::vec4 magenta{1, 0, 1, 1};
// An 8-bit colour given as 0..255 channels.
constexpr glm::vec4 FromBytes(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}
}  // namespace Colors

}  // namespace hex
