/*
 * Implements scalar, vector and rotation helpers on glm. The functions hold no state of their own;
 * the smoothing ones carry speed between calls through the caller's velocity reference, so the
 * same variable must be passed each step. Angle helpers reduce differences with Repeat to take the
 * short way round. Vector and quaternion helpers test for near-zero lengths before dividing and
 * clamp cosines before acos, which keeps NaN out of results for degenerate input.
 */
#include "engine/core/math.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <glm/gtx/quaternion.hpp>

namespace hex {

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude: near 1000 it is about 0.001. The tiny floor
    // lets two zeros pass the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids overshoot and rounding residue. A negative maxDelta skips
    // this and moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::Repeat(float t, float length) {
    // Floor makes negative input wrap upwards: -30 with length 360 gives 330. The clamp catches
    // rounding just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // A triangle wave with period twice the length: t = 5 and length 3 gives 3 - |5 - 3| = 1.
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    // The result lies in (-180, 180]. From 350 to 10 gives 20; from 10 to 350 gives 340, then -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aiming at current + delta crosses the wrap point correctly: 350 towards 10 by 5 gives 355.
    // The result isn't wrapped, so it can pass 360.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // Eases in and out with zero slope at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Critically damped spring (Game Programming Gems 4, 1.10): exact for a damping ratio of 1,
// with exp() approximated by its Pade form.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // The lower bound keeps the division for omega finite when smoothTime is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    // Limiting the distance limits the speed: maxSpeed 10 and smoothTime 0.3 let the spring see at
    // most 3 units. The target is shifted to match, so the real one is kept for the overshoot
    // test.
    const float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        // Landing exactly on the target also leaves velocity at 0, so the next call starts from
        // rest.
        output = originalTarget;
        velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    // Moves the target to the equivalent angle nearest current, such as 370 instead of 10 when
    // starting at 350.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

bool Vec3::Approximately(const vec3& a, const vec3& b) {
    const vec3 d = a - b;
    return glm::dot(d, d) < Mathf::kVectorEpsilon * Mathf::kVectorEpsilon;
}

bool Vec2::Approximately(const vec2& a, const vec2& b) {
    const vec2 d = a - b;
    return glm::dot(d, d) < Mathf::kVectorEpsilon * Mathf::kVectorEpsilon;
}

vec3 Vec3::MoveTowards(const vec3& current, const vec3& target, float maxDistance) {
    const vec3 d = target - current;
    const float len2 = glm::dot(d, d);
    // The zero check prevents a division by zero below when both points coincide, even if
    // maxDistance is negative.
    if (len2 == 0.0f || (maxDistance >= 0.0f && len2 <= maxDistance * maxDistance)) return target;
    return current + d / std::sqrt(len2) * maxDistance;
}

vec3 Vec3::ClampMagnitude(const vec3& v, float maxLength) {
    const float len2 = glm::dot(v, v);
    // Comparing squares saves the root for short vectors. (3, 4, 0) limited to 2 becomes (1.2,
    // 1.6, 0).
    if (len2 > maxLength * maxLength) return v / std::sqrt(len2) * maxLength;
    return v;
}

vec3 Vec3::Normalized(const vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : vec3(0.0f);
}

vec3 Vec3::Project(const vec3& v, const vec3& onNormal) {
    const float d = glm::dot(onNormal, onNormal);
    // A zero normal projects to zero, so ProjectOnPlane then returns v unchanged. The normal
    // needn't have unit length, as d divides its scale out.
    if (d < Mathf::Epsilon) return vec3(0.0f);
    return onNormal * (glm::dot(v, onNormal) / d);
}

vec3 Vec3::ProjectOnPlane(const vec3& v, const vec3& planeNormal) { return v - Project(v, planeNormal); }

float Vec3::Angle(const vec3& from, const vec3& to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    const float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

float Vec3::SignedAngle(const vec3& from, const vec3& to, const vec3& axis) {
    const float angle = Angle(from, to);
    // From +z to +x is +90 about +y, because their cross product points along +y.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

vec3 Vec3::SmoothDamp(const vec3& current, const vec3& target, vec3& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    vec3 change = current - target;
    const vec3 originalTarget = target;
    // Clamps the length of the whole offset rather than each axis, so the speed limit keeps the
    // direction.
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    const vec3 clampedTarget = current - change;
    const vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    vec3 output = clampedTarget + (change + temp) * decay;
    // A positive dot product means the output has gone past the target along the direction of
    // travel.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : vec3(0.0f);
    }
    return output;
}

quat Quat::Euler(float x, float y, float z) {
    const quat qx = glm::angleAxis(x * Mathf::Deg2Rad, vec3(1, 0, 0));
    const quat qy = glm::angleAxis(y * Mathf::Deg2Rad, vec3(0, 1, 0));
    const quat qz = glm::angleAxis(z * Mathf::Deg2Rad, vec3(0, 0, 1));
    // The rightmost factor acts first: z, then x, then y. EulerAngles relies on this order.
    return qy * qx * qz;
}

quat Quat::Euler(const vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

vec3 Quat::EulerAngles(const quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so R(row, col) = m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // This element is -sin(x), and rounding may take it outside the domain of asin. Pitch comes
    // back within 90 degrees of level, so -30 is reported as 330.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX), y, z;
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll folds into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float radians) {
        float deg = radians * Mathf::Rad2Deg;
        deg = std::fmod(deg, 360.0f);
        if (deg < 0.0f) deg += 360.0f;
        // Values a hair under a full turn snap to 0, so a tiny negative angle doesn't read as
        // almost 360.
        if (deg >= 360.0f - 1e-4f) deg = 0.0f;
        return deg;
    };
    return vec3(wrap(x), wrap(y), wrap(z));
}

quat Quat::AngleAxis(float degrees, const vec3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-6f) return identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / len);
}

quat Quat::LookRotation(const vec3& forward, const vec3& up) {
    const float flen = glm::length(forward);
    if (flen < 1e-6f) return identity;
    const vec3 z = forward / flen;
    vec3 x = glm::cross(up, z);
    float xlen = glm::length(x);
    if (xlen < 1e-6f) {
        // Forward is parallel to up: keep +x as right when it can be, otherwise +z.
        const vec3 hint = std::fabs(z.x) < 0.9f ? vec3(1, 0, 0) : vec3(0, 0, 1);
        // Removing the part of the hint along z leaves a vector perpendicular to forward; the 0.9
        // test above keeps it from vanishing.
        x = hint - z * glm::dot(hint, z);
        xlen = glm::length(x);
    }
    x /= xlen;
    const vec3 y = glm::cross(z, x);
    glm::mat3 basis(x, y, z);  // columns
    return glm::normalize(glm::quat_cast(basis));
}

quat Quat::FromToRotation(const vec3& from, const vec3& to) {
    const vec3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
    if (glm::dot(a, a) == 0.0f || glm::dot(b, b) == 0.0f) return identity;
    const float c = glm::dot(a, b);
    // Opposite directions have no unique rotation axis, so any perpendicular one serves for the
    // half turn. The second cross product covers a lying along x.
    if (c < -0.999999f) {
        vec3 axis = glm::cross(vec3(1, 0, 0), a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(vec3(0, 1, 0), a);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    return glm::rotation(a, b);
}

float Quat::Angle(const quat& a, const quat& b) {
    // q and -q are the same rotation, hence the absolute value.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Angles below roughly 0.16 degrees count as 0, which makes RotateTowards finish on its
    // target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

quat Quat::SlerpUnclamped(const quat& a, const quat& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }
quat Quat::Slerp(const quat& a, const quat& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

quat Quat::Lerp(const quat& a, const quat& b, float t) {
    t = Mathf::Clamp01(t);
    // Flipping b into a's hemisphere makes the blend take the shorter arc.
    const quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                               a.z + (bb.z - a.z) * t));
}

quat Quat::RotateTowards(const quat& from, const quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The step is a fraction of the whole angle: 30 of 90 degrees gives t = 1/3, capped at 1 to
    // prevent overshoot.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

bool Quat::Approximately(const quat& a, const quat& b) {
    return std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))) > 1.0f - 1e-5f;
}

}  // namespace hex
