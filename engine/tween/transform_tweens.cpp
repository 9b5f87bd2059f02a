/*
 * Makes tweens of a transform's position, rotation or scale by giving the TweenManager a getter, a
 * setter, a value kind and an end slot of four floats. The public functions choose the pose and
 * kind; VectorTween, AxisTween or RotationTween build the accessors and pass them to Make.
 * Look-at, punch and shake tweens take a second step that hands extra data to the manager through
 * the new tween's key, so the tween must be created first. Accessors hold a bare transform
 * pointer, so they must not run after the transform is gone.
 */
#include "engine/tween/transform_tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace hex::Tweens {

using detail::ValueKind;

namespace {

// Every accessor captures only the transform pointer, so it is stored inline.
template <class T, class G, class S>
Tween Make(Transform& t, ValueKind kind, const glm::vec4& end, float duration, G get, S set) {
    // T is the type the accessors exchange, while the end value is widened to a vec4: a float sits
    // in x, a vec3 in xyz.
    return Tween(TweenManager::Get().CreateValue(&t, kind, end, duration, detail::MakeSetter<T>(set),
                                                 detail::MakeGetter<T>(get)));
}

enum class Pose { World, Local, Scale };

vec3 Read(const Transform* t, Pose pose) {
    switch (pose) {
        case Pose::World: return t->position();
        case Pose::Local: return t->localPosition();
        case Pose::Scale: return t->localScale();
    }
    return vec3(0.0f);
}
void Write(Transform* t, Pose pose, const vec3& v) {
    switch (pose) {
        case Pose::World: t->SetPosition(v); break;
        case Pose::Local: t->SetLocalPosition(v); break;
        case Pose::Scale: t->SetLocalScale(v); break;
    }
}

// The pose is a template argument rather than a capture, which keeps each lambda down to one
// pointer.
template <Pose P>
Tween VectorTween(Transform& t, ValueKind kind, const vec3& end, float duration) {
    Transform* p = &t;
    return Make<vec3>(t, kind, glm::vec4(end, 0), duration, [p] { return Read(p, P); },
                      [p](const vec3& v) { Write(p, P, v); });
}

// One axis of a pose; the other two are read back each frame, so other tweens on them mix.
template <Pose P, int Axis>
Tween AxisTween(Transform& t, float end, float duration) {
    Transform* p = &t;
    return Make<float>(t, ValueKind::Float, glm::vec4(end, 0, 0, 0), duration, [p] { return Read(p, P)[Axis]; },
                       [p](float v) {
                           vec3 x = Read(p, P);
                           x[Axis] = v;
                           Write(p, P, x);
                       });
}

// Picks the local or world rotation at compile time. What `end` holds depends on the kind: a
// quaternion for a plain Quat tween, Euler degrees for EulerQuat, the two add kinds and
// PunchRotation.
template <bool Local>
Tween RotationTween(Transform& t, ValueKind kind, const glm::vec4& end, float duration) {
    Transform* p = &t;
    if constexpr (Local) {
        return Make<quat>(t, kind, end, duration, [p] { return p->localRotation(); },
                          [p](const quat& q) { p->SetLocalRotation(q); });
    } else {
        return Make<quat>(t, kind, end, duration, [p] { return p->rotation(); },
                          [p](const quat& q) { p->SetRotation(q); });
    }
}

template <bool Local>
Tween RotateBy(Transform& t, const vec3& euler, float duration, RotateMode mode) {
    switch (mode) {
        // Fast turns the angles into a quaternion, which loses whole turns: 720 on y becomes no
        // turn at all. The other modes keep the degrees as numbers.
        case RotateMode::Fast: return RotationTween<Local>(t, ValueKind::Quat, detail::ToSlot(Quat::Euler(euler)), duration);
        case RotateMode::FastBeyond360: return RotationTween<Local>(t, ValueKind::EulerQuat, glm::vec4(euler, 0), duration);
        case RotateMode::WorldAxisAdd: return RotationTween<Local>(t, ValueKind::AddWorld, glm::vec4(euler, 0), duration);
        case RotateMode::LocalAxisAdd: return RotationTween<Local>(t, ValueKind::AddLocal, glm::vec4(euler, 0), duration);
    }
    // Reached just for a value outside the enum; the empty handle has generation 0 and is inert.
    return Tween();
}

// The floor gives a short punch one full swing: vibrato 10 over 0.05 s makes 0.5, raised to 1,
// while over 0.25 s it makes 2.5.
float Oscillations(int vibrato, float duration) { return std::max(1.0f, static_cast<float>(vibrato) * duration); }

// The direction opposite to `v`, turned by up to `randomness` degrees about a random axis.
vec3 Deviate(const vec3& v, float randomness, RandomGenerator& rng) {
    const vec3 back = -v;
    if (randomness <= 0) return back;
    // The cross product is perpendicular to `back`, so the angle drawn below is the whole angle
    // between `back` and the result.
    vec3 axis = glm::cross(back, rng.onUnitSphere());
    // A random vector nearly parallel to `back` gives a product close to zero, with no usable
    // direction. A fixed axis replaces it: up, or right when `back` itself is close to vertical.
    if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(back, std::fabs(back.y) < 0.9f ? Vec3::up : Vec3::right);
    return Quat::AngleAxis(rng.Range(-randomness, randomness), axis) * back;
}

void FillShakePath(Tween tween, float duration, const vec3& strength, int vibrato, float randomness, bool snapping,
                   bool fadeOut) {
    // The points are written straight into the vector the manager returns. On null, nothing is
    // drawn from the generator.
    std::vector<vec3>* path = TweenManager::Get().ShakePath(tween.key(), snapping);
    if (!path) return;
    RandomGenerator& rng = Random::Generator();
    // Vibrato 10 over 0.5 s gives 5 segments, so 6 points with 4 random ones between the zeros.
    // The lower bound of 2 leaves one random point even when the product is zero.
    const int segments = std::clamp(static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)), 2, 1000);
    path->reserve(static_cast<std::size_t>(segments) + 1);
    path->push_back(vec3(0.0f));
    vec3 direction = rng.onUnitSphere();
    for (int k = 1; k < segments; ++k) {
        if (k > 1) direction = Deviate(direction, randomness, rng);
        // With 5 segments the faded factors are 0.8, 0.6, 0.4 and 0.2.
        const float fade = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(segments) : 1.0f;
        // Strength and fade scale the stored point only. `direction` stays unscaled, so the next
        // turn does not build on a stretched or shrunken vector.
        path->push_back(direction * strength * fade);
    }
    path->push_back(vec3(0.0f));
}

}  // namespace

Tween Move(Transform& t, const vec3& end, float duration) {
    return VectorTween<Pose::World>(t, ValueKind::Vec3, end, duration);
}
Tween MoveX(Transform& t, float end, float duration) { return AxisTween<Pose::World, 0>(t, end, duration); }
Tween MoveY(Transform& t, float end, float duration) { return AxisTween<Pose::World, 1>(t, end, duration); }
Tween MoveZ(Transform& t, float end, float duration) { return AxisTween<Pose::World, 2>(t, end, duration); }
Tween LocalMove(Transform& t, const vec3& end, float duration) {
    return VectorTween<Pose::Local>(t, ValueKind::Vec3, end, duration);
}
Tween LocalMoveX(Transform& t, float end, float duration) { return AxisTween<Pose::Local, 0>(t, end, duration); }
Tween LocalMoveY(Transform& t, float end, float duration) { return AxisTween<Pose::Local, 1>(t, end, duration); }
Tween LocalMoveZ(Transform& t, float end, float duration) { return AxisTween<Pose::Local, 2>(t, end, duration); }

Tween Scale(Transform& t, const vec3& end, float duration) {
    return VectorTween<Pose::Scale>(t, ValueKind::Vec3, end, duration);
}
Tween Scale(Transform& t, float uniformEnd, float duration) { return Scale(t, vec3(uniformEnd), duration); }
Tween ScaleX(Transform& t, float end, float duration) { return AxisTween<Pose::Scale, 0>(t, end, duration); }
Tween ScaleY(Transform& t, float end, float duration) { return AxisTween<Pose::Scale, 1>(t, end, duration); }
Tween ScaleZ(Transform& t, float end, float duration) { return AxisTween<Pose::Scale, 2>(t, end, duration); }

Tween Rotate(Transform& t, const vec3& eulerDegrees, float duration, RotateMode mode) {
    return RotateBy<false>(t, eulerDegrees, duration, mode);
}
Tween LocalRotate(Transform& t, const vec3& eulerDegrees, float duration, RotateMode mode) {
    return RotateBy<true>(t, eulerDegrees, duration, mode);
}
Tween RotateQuaternion(Transform& t, const quat& end, float duration) {
    // The same kind as RotateMode::Fast, so this too takes the shortest way.
    return RotationTween<false>(t, ValueKind::Quat, detail::ToSlot(end), duration);
}
Tween LocalRotateQuaternion(Transform& t, const quat& end, float duration) {
    return RotationTween<true>(t, ValueKind::Quat, detail::ToSlot(end), duration);
}
Tween LookAt(Transform& t, const vec3& worldPosition, float duration, const vec3& up) {
    // The end slot holds a world point here, not a quaternion, although the kind is Quat.
    // SetLookAt marks the tween as a look-at and supplies the up vector, so the two calls belong
    // together.
    Tween tween = RotationTween<false>(t, ValueKind::Quat, glm::vec4(worldPosition, 0), duration);
    TweenManager::Get().SetLookAt(tween.key(), up);
    return tween;
}

Tween PunchPosition(Transform& t, const vec3& punch, float duration, int vibrato, float elasticity, bool snapping) {
    // The end slot carries the punch offset, not a value to arrive at. Vibrato is a rate per
    // second, so the duration is needed to turn it into a swing count.
    Tween tween = VectorTween<Pose::Local>(t, ValueKind::Punch, punch, duration);
    TweenManager::Get().SetPunch(tween.key(), Oscillations(vibrato, duration), elasticity, snapping);
    return tween;
}
Tween PunchScale(Transform& t, const vec3& punch, float duration, int vibrato, float elasticity) {
    Tween tween = VectorTween<Pose::Scale>(t, ValueKind::Punch, punch, duration);
    // Snapping stays off: rounding to whole units would flatten a scale punch of 0.3 to nothing.
    TweenManager::Get().SetPunch(tween.key(), Oscillations(vibrato, duration), elasticity, false);
    return tween;
}
Tween PunchRotation(Transform& t, const vec3& punchDegrees, float duration, int vibrato, float elasticity) {
    Tween tween = RotationTween<true>(t, ValueKind::PunchRotation, glm::vec4(punchDegrees, 0), duration);
    TweenManager::Get().SetPunch(tween.key(), Oscillations(vibrato, duration), elasticity, false);
    return tween;
}

Tween ShakePosition(Transform& t, float duration, const vec3& strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
    // The end is left at zero because the shape comes from the path, which needs the tween's key
    // and so is filled after creation.
    Tween tween = VectorTween<Pose::Local>(t, ValueKind::Shake, vec3(0.0f), duration);
    FillShakePath(tween, duration, strength, vibrato, randomness, snapping, fadeOut);
    return tween;
}
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    // One number is repeated on all three axes: strength 2 becomes (2, 2, 2).
    return ShakePosition(t, duration, vec3(strength), vibrato, randomness, snapping, fadeOut);
}
Tween ShakeRotation(Transform& t, float duration, const vec3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    // The same path builder serves rotation: strength in degrees makes each point a set of three
    // angles.
    Tween tween = RotationTween<true>(t, ValueKind::ShakeRotation, glm::vec4(0.0f), duration);
    FillShakePath(tween, duration, strength, vibrato, randomness, false, fadeOut);
    return tween;
}
Tween ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeRotation(t, duration, vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakeScale(Transform& t, float duration, const vec3& strength, int vibrato, float randomness, bool fadeOut) {
    Tween tween = VectorTween<Pose::Scale>(t, ValueKind::Shake, vec3(0.0f), duration);
    FillShakePath(tween, duration, strength, vibrato, randomness, false, fadeOut);
    return tween;
}
Tween ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeScale(t, duration, vec3(strength), vibrato, randomness, fadeOut);
}

}  // namespace hex::Tweens
