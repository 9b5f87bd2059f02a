#pragma once
// The flight of a sent icon, shared by both kinds of flying icon: the collectable icons
// (CollectableUI, with AnimationData::SendAnimData's LinearAnimData / BurstAnimData) and the
// coin images (EarnObjectUI, with the framework's EarnObjectLinearAnimData /
// EarnObjectBurstAnimData). The records have the same field names, so the flight is a template
// over them.
//
// An icon is first placed on its launch rectangle (PlaceIconAtLaunch), then flown
// (BuildSendFlight). The flight is one hex::Sequence of tweens on the icon's RectTransform,
// all owned by the sequence, so killing the sequence stops everything the flight moves.
//
// Linear:  size -> InitialSizeDeltaAmount and a drift by InitialMoveOffset (x, y), both over
//          InitialSizeDeltaDuration with InitialSizeDeltaEase; then size -> FinalSizeDeltaAmount
//          over FinalSizeDeltaDuration with FinalSizeDeltaEase; then the move to the target and
//          the size -> the target's size, both over FinalAnimData.Duration with its Ease.
// Burst:   a random direction (uniform in [AngleLimitMin, AngleLimitMax] degrees with
//          IsLimitAngle, else in [0, 360], counter-clockwise from +x) and radius (uniform in
//          [BurstRadius (1 - RadiusThickness), BurstRadius]); a move by radius x direction +
//          BurstOffset with BurstMoveEase and the size -> BurstSizeDeltaAmount with
//          BurstSizeDeltaEase, over BurstDuration; then the size -> WaitSizeDeltaAmount over
//          WaitSizeDeltaDuration with WaitSizeDeltaEase (the icon hovers); then the move to the
//          target and the size -> the target's size over FinalAnimData.Duration with its Ease.
//
// Sizes are canvas units on both axes of the icon's sizeDelta (icons have point anchors).
// Drifts and bursts are relative to the icon's anchored position when they start. The target
// is read once, when the flight is built: its world position (its pivot) and its rect size;
// the icon lands there even if the target moves afterwards. The caller adds its completion
// (OnComplete) and keeps the handle to kill it.
//
// Random draws: two per burst flight (angle, then radius) from hex::Random, so seeded runs
// repeat them. Main thread only.

#include <cmath>

#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace QuorvGamesSDKSlim::Collectable {

// The icon put on the launch rectangle: its world position, the rectangle's width and height,
// no local rotation, local scale 1. Kills nothing; callers kill their sequence first.
void PlaceIconAtLaunch(hex::RectTransform& icon, const hex::RectTransform& launch);

// A direction and distance of a burst: angle uniform in the limits (or 0..360), radius uniform
// in [radius (1 - thickness), radius], plus `offset`. Two draws from hex::Random.
glm::vec2 BurstDisplacement(bool isLimitAngle, float angleMin, float angleMax, float radius, float thickness,
                            const glm::vec2& offset);

template <class LinearData, class BurstData>
hex::Sequence BuildSendFlight(hex::RectTransform& icon, const hex::RectTransform& target, bool burst,
                              const LinearData& linear, const BurstData& burstData) {
    const glm::vec3 targetPosition = target.position();
    const glm::vec2 targetSize = target.rect().size();
    hex::Sequence sequence = hex::Tweens::Sequence();

    if (burst) {
        const BurstData& b = burstData;
        const glm::vec2 displacement =
            BurstDisplacement(b.IsLimitAngle, b.AngleLimitMin, b.AngleLimitMax, b.BurstRadius, b.RadiusThickness,
                              b.BurstOffset);
        sequence.Append(hex::Tweens::AnchorPos(icon, displacement, b.BurstDuration)
                            .SetRelative()
                            .SetEase(b.BurstMoveEase));
        sequence.Join(hex::Tweens::SizeDelta(icon, glm::vec2(b.BurstSizeDeltaAmount), b.BurstDuration)
                          .SetEase(b.BurstSizeDeltaEase));
        sequence.Append(hex::Tweens::SizeDelta(icon, glm::vec2(b.WaitSizeDeltaAmount), b.WaitSizeDeltaDuration)
                            .SetEase(b.WaitSizeDeltaEase));
        sequence.Append(hex::Tweens::Move(icon, targetPosition, b.FinalAnimData.Duration).SetEase(b.FinalAnimData.Ease));
        sequence.Join(hex::Tweens::SizeDelta(icon, targetSize, b.FinalAnimData.Duration).SetEase(b.FinalAnimData.Ease));
    } else {
        const LinearData& l = linear;
        sequence.Append(hex::Tweens::AnchorPos(icon, glm::vec2(l.InitialMoveOffset.x, l.InitialMoveOffset.y),
                                               l.InitialSizeDeltaDuration)
                            .SetRelative()
                            .SetEase(l.InitialSizeDeltaEase));
        sequence.Join(hex::Tweens::SizeDelta(icon, glm::vec2(l.InitialSizeDeltaAmount), l.InitialSizeDeltaDuration)
                          .SetEase(l.InitialSizeDeltaEase));
        sequence.Append(hex::Tweens::SizeDelta(icon, glm::vec2(l.FinalSizeDeltaAmount), l.FinalSizeDeltaDuration)
                            .SetEase(l.FinalSizeDeltaEase));
        sequence.Append(hex::Tweens::Move(icon, targetPosition, l.FinalAnimData.Duration).SetEase(l.FinalAnimData.Ease));
        sequence.Join(hex::Tweens::SizeDelta(icon, targetSize, l.FinalAnimData.Duration).SetEase(l.FinalAnimData.Ease));
    }
    return sequence;
}

}  // namespace QuorvGamesSDKSlim::Collectable
