#pragma once
// Physics and rendering layers (0..31) named in one table, masks over them, and tags.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hex {

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Ground = 8;
inline constexpr int Character = 9;
inline constexpr int Count = 32;

// The layer's name, or "" for an unnamed layer.
std::string_view LayerToName(int layer);
// The layer with that name, or -1.
int NameToLayer(std::string_view name);
}  // namespace Layers

// A set of layers. Layer changes on objects take effect at the next query that uses a mask.
class LayerMask {
public:
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : m_bits(bits) {}
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        std::uint32_t bits = 0;
        for (int l : layers) bits |= 1u << l;
        return LayerMask(bits);
    }
    // Mask of the named layers; unknown names are ignored.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (m_bits >> layer) & 1u; }
    constexpr std::uint32_t value() const { return m_bits; }
    constexpr bool operator==(const LayerMask&) const = default;

private:
    std::uint32_t m_bits = 0;
};

namespace Tags {
inline constexpr std::string_view Untagged = "Untagged";
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view MainCamera = "MainCamera";
}  // namespace Tags

}  // namespace hex
