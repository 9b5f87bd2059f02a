/*
 * Maps layer numbers to names and back through one table built at compile time, and turns lists of
 * names into bit masks.
 */
#include "engine/core/layers.h"

namespace hex {
namespace {
constexpr std::array<std::string_view, Layers::Count> kLayerNames = [] {
    std::array<std::string_view, Layers::Count> names{};
    names[Layers::Default] = "Default";
    names[Layers::TransparentFX] = "TransparentFX";
    names[Layers::IgnoreRaycast] = "Ignore Raycast";
    names[Layers::Water] = "Water";
    names[Layers::UI] = "UI";
    names[Layers::Ground] = "Ground";
    names[Layers::Character] = "Character";
    return names;
}();
}  // namespace

std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return {};
    return kLayerNames[static_cast<std::size_t>(layer)];
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty views, so without this check an empty name would match layer 3, the
    // first unnamed one.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i) {
        if (kLayerNames[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t bits = 0;
    for (std::string_view n : names) {
        int l = Layers::NameToLayer(n);
        // Unknown names give -1, which must not reach the shift. "Water" and "UI" set bits 4 and
        // 5, giving 48.
        if (l >= 0) bits |= 1u << l;
    }
    return LayerMask(bits);
}

}  // namespace hex
