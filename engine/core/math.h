#pragma once
// Math on glm with the helpers game code leans on. Angles in helper names are degrees.
// Axes: y up, forward +z, right +x. Euler angles rotate about z, then x, then y.

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace hex {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;
// Vectors within this distance compare equal.
inline constexpr float kVectorEpsilon = 0.00001f;

inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
bool Approximately(float a, float b);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothStep(float from, float to, float t);
// Critically damped spring towards target: velocity is carried between calls; maxSpeed
// caps the speed; deltaTime is the step (use Time::deltaTime()).
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed, float deltaTime);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);
}  // namespace Mathf

namespace Vec3 {
inline constexpr vec3 zero{0, 0, 0};
inline constexpr vec3 one{1, 1, 1};
inline constexpr vec3 up{0, 1, 0};
inline constexpr vec3 down{0, -1, 0};
inline constexpr vec3 forward{0, 0, 1};
inline constexpr vec3 back{0, 0, -1};
inline constexpr vec3 right{1, 0, 0};
inline constexpr vec3 left{-1, 0, 0};

// Equal within 0.00001 (the distance between them).
bool Approximately(const vec3& a, const vec3& b);
vec3 MoveTowards(const vec3& current, const vec3& target, float maxDistance);
vec3 ClampMagnitude(const vec3& v, float maxLength);
vec3 Normalized(const vec3& v);  // zero for (near) zero vectors
vec3 Project(const vec3& v, const vec3& onNormal);
vec3 ProjectOnPlane(const vec3& v, const vec3& planeNormal);
float Angle(const vec3& from, const vec3& to);  // degrees, [0, 180]
float SignedAngle(const vec3& from, const vec3& to, const vec3& axis);
vec3 SmoothDamp(const vec3& current, const vec3& target, vec3& velocity, float smoothTime,
                float maxSpeed, float deltaTime);
}  // namespace Vec3

namespace Vec2 {
bool Approximately(const vec2& a, const vec2& b);
}

namespace Quat {
inline constexpr quat identity{1, 0, 0, 0};
// Rotation about z, then x, then y, in degrees.
quat Euler(float x, float y, float z);
quat Euler(const vec3& degrees);
// Degrees in [0, 360).
vec3 EulerAngles(const quat& q);
quat AngleAxis(float degrees, const vec3& axis);
// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can
// be. A zero forward gives the identity.
quat LookRotation(const vec3& forward, const vec3& up = {0, 1, 0});
quat FromToRotation(const vec3& from, const vec3& to);
float Angle(const quat& a, const quat& b);  // degrees
quat Slerp(const quat& a, const quat& b, float t);
quat SlerpUnclamped(const quat& a, const quat& b, float t);
quat Lerp(const quat& a, const quat& b, float t);
quat RotateTowards(const quat& from, const quat& to, float maxDegrees);
bool Approximately(const quat& a, const quat& b);  // same rotation within 1e-5
}  // namespace Quat

}  // namespace hex
