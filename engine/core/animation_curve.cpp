/*
 * Keeps keys in time order and interpolates between the two that surround the requested time. The
 * constructor and AddKey maintain that order, which the binary search in Evaluate depends on. The
 * factories differ only in the tangents they give their two keys, and SmoothTangents rewrites the
 * tangents of an existing key.
 */
#include "engine/core/animation_curve.h"

#include <algorithm>

namespace hex {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order; the last of them starts the segment
    // that follows.
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With this slope at both inner ends the cubic reduces to a straight line. The outer tangents
    // stay 0, as no segment reads them.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

int AnimationCurve::AddKey(Keyframe key) {
    // Lands after keys with an equal time. Inserting shifts later keys, so indices returned
    // earlier may no longer match.
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = m_keys.insert(it, key);
    return static_cast<int>(it - m_keys.begin());
}

float AnimationCurve::Evaluate(float t) const {
    if (m_keys.empty()) return 0.0f;
    if (t <= m_keys.front().time) return m_keys.front().value;
    if (t >= m_keys.back().time) return m_keys.back().value;
    // The checks above leave t strictly inside the range, so a later key exists and has one before
    // it.
    auto hi = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                               [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, hence the dt factor. With flat
    // tangents, values 0 and 10 give 1.5625 at s = 0.25.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    const int n = length();
    if (index < 0 || index >= n || n < 2) return;
    auto slope = [](const Keyframe& a, const Keyframe& b) {
        return b.time != a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
    };
    float tangent;
    if (index == 0) {
        tangent = slope(m_keys[0], m_keys[1]);
    } else if (index == n - 1) {
        tangent = slope(m_keys[n - 2], m_keys[n - 1]);
    } else {
        // The key's own value plays no part: neighbours (0, 0) and (4, 8) give slope 2, which
        // weight 0.5 reduces to 1.
        tangent = slope(m_keys[index - 1], m_keys[index + 1]);
    }
    tangent *= 1.0f - std::clamp(weight, 0.0f, 1.0f);
    m_keys[index].inTangent = tangent;
    m_keys[index].outTangent = tangent;
}

}  // namespace hex
