/*
 * Keeps colour and alpha keys as two independent lists and samples each at the same t to build one
 * colour. SetKeys passes its input through Sorted, which leaves each list non-empty and ordered by
 * time; Sample depends on both properties and does not check them.
 */
#include "engine/render/gradient.h"

#include <algorithm>

#include "engine/core/log.h"

namespace hex {
namespace {

template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get) {
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
    const Key& b = *hi;
    const Key& a = *(hi - 1);
    if (mode == GradientMode::Fixed) return get(b);
    const float span = b.time - a.time;
    const float s = span > 0.0f ? (t - a.time) / span : 1.0f;
    return get(a) + (get(b) - get(a)) * s;
}

// The cut comes before the sort, so the keys kept are the first ones given, not the earliest in
// time. The stable sort keeps keys of equal time in the order given, which makes a hard edge
// possible: with blended keys at 0, 0.5, 0.5 and 1, values below 0.5 approach the first of the
// pair and values from 0.5 on start at the second.
template <class Key>
std::vector<Key> Sorted(std::span<const Key> keys, const Key& fallback, const char* what) {
    std::vector<Key> out(keys.begin(), keys.end());
    if (out.size() > static_cast<std::size_t>(Gradient::k_maxKeys)) {
        Log::Warning("gradient: ", out.size(), " ", what, " keys given, only ", Gradient::k_maxKeys, " kept");
        out.resize(static_cast<std::size_t>(Gradient::k_maxKeys));
    }
    // Sample calls front() and back(), so an empty list must never be stored.
    if (out.empty()) out.push_back(fallback);
    std::stable_sort(out.begin(), out.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return out;
}

}  // namespace

Gradient::Gradient() : m_colorKeys{{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f), 1.0f}}, m_alphaKeys{{1, 0}, {1, 1}} {}

Gradient Gradient::TwoColor(const glm::vec4& from, const glm::vec4& to) {
    Gradient g;
    const GradientColorKey colors[] = {{glm::vec3(from), 0.0f}, {glm::vec3(to), 1.0f}};
    const GradientAlphaKey alphas[] = {{from.a, 0.0f}, {to.a, 1.0f}};
    g.SetKeys(colors, alphas);
    return g;
}

void Gradient::SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys) {
    m_colorKeys = Sorted(colorKeys, GradientColorKey{}, "colour");
    m_alphaKeys = Sorted(alphaKeys, GradientAlphaKey{}, "alpha");
}

glm::vec4 Gradient::Evaluate(float t) const {
    const glm::vec3 rgb = Sample<GradientColorKey, glm::vec3>(m_colorKeys, t, m_mode,
                                                              [](const GradientColorKey& k) { return k.color; });
    const float a = Sample<GradientAlphaKey, float>(m_alphaKeys, t, m_mode,
                                                    [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb, a};
}

// Exact comparison of mode and stored keys: gradients that look the same but have different keys
// are unequal. Sizes are compared first so the loops can index both lists.
bool Gradient::operator==(const Gradient& o) const {
    if (m_mode != o.m_mode || m_colorKeys.size() != o.m_colorKeys.size() || m_alphaKeys.size() != o.m_alphaKeys.size())
        return false;
    for (std::size_t i = 0; i < m_colorKeys.size(); ++i) {
        if (m_colorKeys[i].color != o.m_colorKeys[i].color || m_colorKeys[i].time != o.m_colorKeys[i].time) return false;
    }
    for (std::size_t i = 0; i < m_alphaKeys.size(); ++i) {
        if (m_alphaKeys[i].alpha != o.m_alphaKeys[i].alpha || m_alphaKeys[i].time != o.m_alphaKeys[i].time) return false;
    }
    return true;
}

}  // namespace hex
