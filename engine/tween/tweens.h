#pragma once
// Tweens: making tweens and controlling them all. Engine modules add their own shortcuts to
// this namespace on top of To (transform ones are in transform_tweens.h).
//
//   Tweens::To(&image, [&] { return image.alpha(); }, [&](float a) { image.SetAlpha(a); }, 0.0f, 0.3f)
//       .SetEase(Ease::InQuad)
//       .OnComplete([&] { image.gameObject().SetActive(false); });
//
// `target` is the engine object the property belongs to (nullptr for a free value). Its
// destruction kills the tween before anything can touch it, and KillTarget finds the tween by
// it. The getter is called once, when the tween starts (after its delay); the setter every
// frame the tween moves. Getters and setters whose captures are trivially copyable and fit in
// 16 bytes (one or two pointers) are stored inline; bigger ones cost one allocation.

#include <concepts>
#include <functional>
#include <initializer_list>
#include <span>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/accessor.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace hex {

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
                     std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

namespace detail {
template <class T>
constexpr ValueKind KindOf() {
    if constexpr (std::same_as<T, float>) return ValueKind::Float;
    if constexpr (std::same_as<T, glm::vec2>) return ValueKind::Vec2;
    if constexpr (std::same_as<T, glm::vec3>) return ValueKind::Vec3;
    if constexpr (std::same_as<T, glm::vec4>) return ValueKind::Vec4;
    if constexpr (std::same_as<T, glm::quat>) return ValueKind::Quat;
}
inline glm::vec4 ToSlot(float v) { return {v, 0, 0, 0}; }
inline glm::vec4 ToSlot(const glm::vec2& v) { return {v, 0, 0}; }
inline glm::vec4 ToSlot(const glm::vec3& v) { return {v, 0}; }
inline glm::vec4 ToSlot(const glm::vec4& v) { return v; }
inline glm::vec4 ToSlot(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
}  // namespace detail

namespace Tweens {

// Tweens the property to `endValue` over `duration` seconds. Floats and vectors interpolate
// linearly, quaternions by the shortest arc. An empty (inert) handle when the target is
// already destroyed.
template <TweenValue T, class Getter, class Setter>
Tween To(Object* target, Getter&& getter, Setter&& setter, const T& endValue, float duration) {
    return Tween(TweenManager::Get().CreateValue(target, detail::KindOf<T>(), detail::ToSlot(endValue), duration,
                                                 detail::MakeSetter<T>(std::forward<Setter>(setter)),
                                                 detail::MakeGetter<T>(std::forward<Getter>(getter))));
}

// Calls `call` after `seconds` of game time (of real time with ignoreTimeScale). It is a
// tween: ids, Kill (the call does not happen), Complete (it happens now), OnComplete after it.
Tween DelayedCall(float seconds, std::function<void()> call, bool ignoreTimeScale = false);

// An empty sequence, to fill in this frame.
hex::Sequence Sequence();

// Global control. Tweens inside sequences are left to their sequence. Each returns how many
// tweens it affected. `complete` completes a tween (end value, OnComplete) before the kill.
int Kill(int id, bool complete = false);
int KillTarget(const Object& target, bool complete = false);
int KillAll(bool complete = false);
// Kills every tween except those whose id is listed; tweens without an id are killed.
int KillAllExcept(std::span<const int> ids);
int KillAllExcept(std::initializer_list<int> ids);
int Complete(int id);
int Pause(int id);
int Play(int id);
// Whether a tween with that id (or on that target) is alive; with alsoCheckIfPlaying, alive
// and playing.
bool IsTweening(int id, bool alsoCheckIfPlaying = false);
bool IsTweening(const Object& target, bool alsoCheckIfPlaying = false);

int PlayingCount();
int TotalCount();

}  // namespace Tweens
}  // namespace hex
