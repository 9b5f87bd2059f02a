#pragma once
// CollectableUI: the pooled flying icon of a collectable (pool CollectableUI). A sender places
// it on its launch rectangle (Initialize) and flies it to a counter (Send, see icon_flight.h);
// a counter bursts it out of itself (Receive). Either way the icon goes back to its pool when
// its sequence completes. An icon carries Value, the amount its landing pays; a received icon
// pays nothing.
//
// Ownership: the pool owns the object; the icon owns its one sequence, killed whenever the
// icon is set up again or taken back by the pool (disabled), so a reused icon never finishes
// an old flight. References left empty are found when it wakes: the image on the icon's own
// object, else the first below; the rectangle is the object's own, else the image's (the pool
// template keeps its rectangle on a child, see collectable_prefabs.h).

#include <functional>

#include "economy/collectable_animation_data.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "framework/config_types.h"

namespace hex {
class Image;
class RectTransform;
}  // namespace hex

namespace QuorvGamesSDKSlim::Collectable {

class CollectableUI : public hex::Behaviour {
public:
    hex::Ref<hex::RectTransform> m_RectTransform;
    hex::Ref<hex::Image> m_Image;
    // The amount this icon pays when it lands.
    int Value = 0;

    virtual eCollectableType CollectableType() const { return m_CollectableType; }

    // Stops whatever it was doing and sits on `i_OriginalTransform` (its world position, width
    // and height), upright, scale 1, fully opaque, showing the kind's sprite.
    void Initialize(const hex::RectTransform& i_OriginalTransform, eCollectableType i_Type);
    // Flies to `i_TargetTransform` (read once, now); `i_CompleteMoveCallback` runs with the
    // icon when it lands, before the icon returns to its pool.
    void Send(const hex::RectTransform& i_TargetTransform, AnimationData::SendAnimData::eAnimMode i_AnimMode,
              const AnimationData::SendAnimData& i_AnimData, std::function<void(CollectableUI&)> i_CompleteMoveCallback);
    // Bursts out from where it sits, spinning, shrinking and fading as the settings say, then
    // returns to its pool.
    void Receive(AnimationData::ReceiveAnimData::eAnimMode i_AnimMode,
                 const AnimationData::ReceiveAnimData::BurstAnimData& i_AnimData);

    bool IsAnimating() const { return m_AnimSequence.IsActive(); }

protected:
    void Awake() override;
    void OnEnable() override {}
    void OnDisable() override;

    virtual void OnSendComplete();
    virtual void OnReceiveComplete();
    virtual void SetRefs();

private:
    void KillAnimations();
    void ReturnToPool();

    eCollectableType m_CollectableType = eCollectableType::Coin;
    std::function<void(CollectableUI&)> m_MoveCompleteCallback;
    hex::Sequence m_AnimSequence;
};

}  // namespace QuorvGamesSDKSlim::Collectable
