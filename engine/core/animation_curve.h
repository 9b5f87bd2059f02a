#pragma once
// AnimationCurve: keys with tangents, evaluated as cubic Hermite segments. Outside the key
// range the curve holds its first or last value.

#include <vector>

namespace hex {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Constant(float t0, float t1, float value);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // 0 for an empty curve.
    float Evaluate(float t) const;

    int AddKey(Keyframe key);  // kept sorted by time; returns the index
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    const std::vector<Keyframe>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }

    // Gives key `index` equal in and out slopes from its neighbours (a centred difference,
    // one-sided at the ends); weight 0 is the plain average, 1 flattens the key.
    void SmoothTangents(int index, float weight);

private:
    std::vector<Keyframe> m_keys;
};

}  // namespace hex
