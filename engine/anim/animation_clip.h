#pragma once
// AnimationClip: curves over time that drive transforms of a hierarchy, and events. A shared
// asset made in code (std::shared_ptr<const AnimationClip> once handed to a controller).
//
// Curves are bound by a path relative to the animated object ("" is the object itself,
// "Arm/Hand" a grandchild, as Transform::Find reads it) and a property: one component of the
// local position, the local Euler rotation (degrees, z then x then y), the local rotation as
// a quaternion (normalized after sampling), or the local scale. Components without a curve
// keep the pose the target had when the animator bound it. A path should animate its
// rotation either by Euler or by quaternion curves, not both (both are applied, quaternion
// last).
//
// length() is the explicit length when one is set, otherwise the time of the last key or
// event. Time in a looping clip wraps at length; a non-looping clip holds its last pose.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/anim/animation_event.h"
#include "engine/core/animation_curve.h"

namespace hex {

class GameObject;
class Transform;

enum class AnimatedProperty {
    LocalPositionX, LocalPositionY, LocalPositionZ,
    LocalEulerX, LocalEulerY, LocalEulerZ,
    LocalRotationX, LocalRotationY, LocalRotationZ, LocalRotationW,
    LocalScaleX, LocalScaleY, LocalScaleZ,
};

// The curves of one path and one kind of property; curve[i] indexes curves() (-1: none).
struct AnimationTrack {
    enum class Kind { Position, Euler, Rotation, Scale };
    std::string path{};
    Kind kind = Kind::Position;
    std::array<int, 4> curve{-1, -1, -1, -1};
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = "Clip", float length = 0.0f);

    const std::string& name() const { return m_name; }
    float length() const;
    // 0 goes back to the length given by the keys and events.
    void SetLength(float seconds);
    bool isLooping() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }

    // Sets (or replaces) the curve of one property of one path.
    void SetCurve(std::string_view path, AnimatedProperty property, AnimationCurve curve);
    void ClearCurves();
    // Kept sorted by time (events at the same time keep the order they were added in).
    void AddEvent(AnimationEvent event);
    std::span<const AnimationEvent> events() const { return m_events; }

    std::span<const AnimationTrack> tracks() const { return m_tracks; }
    std::span<const AnimationCurve> curves() const { return m_curves; }
    // The track's value at `time` (seconds, already wrapped or clamped by the caller), with
    // components that have no curve taken from `rest`.
    glm::vec4 SampleTrack(const AnimationTrack& track, float time, const glm::vec4& rest) const;
    // Poses `root`'s hierarchy at `time` directly (no animator, no events, root included).
    void SampleAnimation(GameObject& root, float time) const;

    // The pose value of a track's kind on a transform, as SampleTrack expects it in `rest`.
    static glm::vec4 ReadPose(const Transform& t, AnimationTrack::Kind kind);
    static void WritePose(Transform& t, AnimationTrack::Kind kind, const glm::vec4& value);

private:
    std::string m_name;
    float m_length = 0.0f;
    bool m_loop = false;
    std::vector<AnimationTrack> m_tracks;
    std::vector<AnimationCurve> m_curves;
    std::vector<AnimationEvent> m_events;
};

}  // namespace hex
