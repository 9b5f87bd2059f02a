/*
 * Stores curves as tracks, one per path and kind of property, and turns them into transform poses
 * at a given time. Describe maps a property to a kind and a component, and that component picks
 * the same slot in the track's curve indices and in the vec4 that ReadPose, SampleTrack and
 * WritePose pass along. A track holds indices into m_curves, so the two lists must change
 * together.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace hex {
namespace {
struct PropertyInfo {
    AnimationTrack::Kind kind;
    int component;
};

PropertyInfo Describe(AnimatedProperty p) {
    using K = AnimationTrack::Kind;
    switch (p) {
        case AnimatedProperty::LocalPositionX: return {K::Position, 0};
        case AnimatedProperty::LocalPositionY: return {K::Position, 1};
        case AnimatedProperty::LocalPositionZ: return {K::Position, 2};
        case AnimatedProperty::LocalEulerX: return {K::Euler, 0};
        case AnimatedProperty::LocalEulerY: return {K::Euler, 1};
        case AnimatedProperty::LocalEulerZ: return {K::Euler, 2};
        case AnimatedProperty::LocalRotationX: return {K::Rotation, 0};
        case AnimatedProperty::LocalRotationY: return {K::Rotation, 1};
        case AnimatedProperty::LocalRotationZ: return {K::Rotation, 2};
        case AnimatedProperty::LocalRotationW: return {K::Rotation, 3};
        case AnimatedProperty::LocalScaleX: return {K::Scale, 0};
        case AnimatedProperty::LocalScaleY: return {K::Scale, 1};
        case AnimatedProperty::LocalScaleZ: return {K::Scale, 2};
    }
    return {K::Position, 0};
}
}  // namespace

AnimationClip::AnimationClip(std::string name, float length) : m_name(std::move(name)), m_length(std::max(0.0f, length)) {}

float AnimationClip::length() const {
    // An explicit length wins even if keys or events lie past it.
    if (m_length > 0.0f) return m_length;
    float last = 0.0f;
    for (const AnimationCurve& c : m_curves) {
        // Reads the last key alone, so it counts on the keys being in time order.
        if (!c.keys().empty()) last = std::max(last, c.keys().back().time);
    }
    for (const AnimationEvent& e : m_events) last = std::max(last, e.time);
    return last;
}

void AnimationClip::SetLength(float seconds) { m_length = std::max(0.0f, seconds); }

// Properties of one kind share a track: setting LocalPositionX and then LocalPositionZ on "Arm" in
// an empty clip gives one Position track with curve {0, -1, 1, -1}.
void AnimationClip::SetCurve(std::string_view path, AnimatedProperty property, AnimationCurve curve) {
    const PropertyInfo info = Describe(property);
    auto it = std::find_if(m_tracks.begin(), m_tracks.end(),
                           [&](const AnimationTrack& t) { return t.path == path && t.kind == info.kind; });
    if (it == m_tracks.end()) {
        using K = AnimationTrack::Kind;
        if (info.kind == K::Euler || info.kind == K::Rotation) {
            const K other = info.kind == K::Euler ? K::Rotation : K::Euler;
            const bool clash = std::any_of(m_tracks.begin(), m_tracks.end(),
                                           [&](const AnimationTrack& t) { return t.path == path && t.kind == other; });
            if (clash) {
                Log::Warning("clip '", m_name, "': path '", path, "' has both Euler and quaternion rotation curves");
            }
        }
        m_tracks.push_back(AnimationTrack{std::string(path), info.kind, {-1, -1, -1, -1}});
        // push_back may move the tracks, so the iterator is taken again.
        it = m_tracks.end() - 1;
    }
    int& slot = it->curve[static_cast<std::size_t>(info.component)];
    if (slot < 0) {
        m_curves.push_back(std::move(curve));
        slot = static_cast<int>(m_curves.size() - 1);
    } else {
        // Reuses the index, so m_curves gains no orphan and the indices held by other tracks stay
        // right.
        m_curves[static_cast<std::size_t>(slot)] = std::move(curve);
    }
}

void AnimationClip::ClearCurves() {
    // Events and an explicit length survive this.
    m_tracks.clear();
    m_curves.clear();
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // The sorted order is what lets the animator deliver the events of a cycle in time order in
    // one pass.
    auto it = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    m_events.insert(it, std::move(event));
}

glm::vec4 AnimationClip::SampleTrack(const AnimationTrack& track, float time, const glm::vec4& rest) const {
    glm::vec4 v = rest;
    for (int i = 0; i < 4; ++i) {
        const int c = track.curve[static_cast<std::size_t>(i)];
        if (c >= 0) v[i] = m_curves[static_cast<std::size_t>(c)].Evaluate(time);
    }
    return v;
}

glm::vec4 AnimationClip::ReadPose(const Transform& t, AnimationTrack::Kind kind) {
    switch (kind) {
        case AnimationTrack::Kind::Position:
            return {t.localPosition(), 0.0f};
        case AnimationTrack::Kind::Euler:
            return {t.localEulerAngles(), 0.0f};
        case AnimationTrack::Kind::Rotation: {
            const glm::quat& q = t.localRotation();
            // The component order is x, y, z, w, as in Describe, whereas the glm constructor in
            // WritePose takes w first.
            return {q.x, q.y, q.z, q.w};
        }
        case AnimationTrack::Kind::Scale:
        default:
            return {t.localScale(), 0.0f};
    }
}

void AnimationClip::WritePose(Transform& t, AnimationTrack::Kind kind, const glm::vec4& v) {
    switch (kind) {
        case AnimationTrack::Kind::Position:
            t.SetLocalPosition(glm::vec3(v));
            break;
        case AnimationTrack::Kind::Euler:
            t.SetLocalRotation(Quat::Euler(glm::vec3(v)));
            break;
        case AnimationTrack::Kind::Rotation: {
            glm::quat q(v.w, v.x, v.y, v.z);
            // Components are sampled apart, so the length drifts from 1: halfway between (0, 0, 0,
            // 1) and (0, 0, 1, 0), linear curves give (0, 0, 0.5, 0.5), length 0.71, which
            // normalizes to a 90 degree turn. Near length 0 there is no direction to keep, so
            // identity is used.
            const float len = glm::length(q);
            t.SetLocalRotation(len > 1e-6f ? q / len : Quat::identity);
            break;
        }
        case AnimationTrack::Kind::Scale:
            t.SetLocalScale(glm::vec3(v));
            break;
    }
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    for (const AnimationTrack& track : m_tracks) {
        Transform* target = track.path.empty() ? &root.transform() : root.transform().Find(track.path);
        if (!target) continue;
        // The rest pose is read right now, so components without a curve keep the target's present
        // value, not one saved at binding as in Animator. The time goes to the curves as it is,
        // with no wrapping.
        WritePose(*target, track.kind, SampleTrack(track, time, ReadPose(*target, track.kind)));
    }
}

}  // namespace hex
