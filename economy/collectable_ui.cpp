/*
 * Takes one pooled icon through set-up, a flight or a burst, and back to the pool. Send or Receive
 * builds the one sequence the icon plays, and its end reaches OnSendComplete or OnReceiveComplete,
 * which both finish in ReturnToPool. These steps share m_AnimSequence and m_MoveCompleteCallback.
 * Initialize has to come before Send, which is given the target but not the launch rectangle.
 */
#include "economy/collectable_ui.h"

#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "economy/collectable_art.h"
#include "economy/icon_flight.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "framework/pool_manager.h"

namespace QuorvGamesSDKSlim::Collectable {

void CollectableUI::Awake() { SetRefs(); }

// The image is looked up first because the last fallback takes its rectangle. References that are
// already set are kept.
void CollectableUI::SetRefs() {
    if (!m_Image) m_Image = GetComponent<hex::Image>();
    if (!m_Image) m_Image = GetComponentInChildren<hex::Image>(true);
    if (!m_RectTransform) m_RectTransform = dynamic_cast<hex::RectTransform*>(&transform());
    if (!m_RectTransform && m_Image) m_RectTransform = m_Image->rectTransform();
}

void CollectableUI::OnDisable() {
    // Taken back by the pool (a game reset takes every icon in use): the flight is over.
    m_AnimSequence.Kill();
    // The callback is dropped without running, so a flight cut off here pays nothing.
    m_MoveCompleteCallback = nullptr;
}

void CollectableUI::KillAnimations() {
    m_AnimSequence.Kill();
    if (m_RectTransform) hex::Tweens::KillTarget(*m_RectTransform);
    if (m_Image) hex::Tweens::KillTarget(*m_Image);
}

void CollectableUI::Initialize(const hex::RectTransform& i_OriginalTransform, eCollectableType i_Type) {
    KillAnimations();
    m_CollectableType = i_Type;
    // In the pooled template the icon's rectangle is a child of a plain root: the root sits
    // on whatever it was parented to, so the rectangle's world placement is the icon's.
    if (m_RectTransform.Get() != &transform()) {
        transform().SetLocalPosition(glm::vec3(0.0f));
        transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        transform().SetLocalScale(glm::vec3(1.0f));
    }
    // The root is reset before this step, since moving it afterwards would carry the child
    // rectangle off its launch position.
    if (m_RectTransform) PlaceIconAtLaunch(*m_RectTransform, i_OriginalTransform);
    if (m_Image) {
        // An earlier burst may have left the image faded and turned. The spin acts on the image's
        // own transform, which need not be m_RectTransform, so it is undone separately.
        m_Image->SetAlpha(1.0f);
        m_Image->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (auto sprite = CollectableSpriteOf(i_Type)) m_Image->SetSprite(std::move(sprite));
    }
}

void CollectableUI::Send(const hex::RectTransform& i_TargetTransform, AnimationData::SendAnimData::eAnimMode i_AnimMode,
                         const AnimationData::SendAnimData& i_AnimData,
                         std::function<void(CollectableUI&)> i_CompleteMoveCallback) {
    m_MoveCompleteCallback = std::move(i_CompleteMoveCallback);
    m_AnimSequence.Kill();
    if (!m_RectTransform) return;
    const bool burst = i_AnimMode == AnimationData::SendAnimData::eAnimMode::Burst;
    m_AnimSequence = BuildSendFlight(*m_RectTransform, i_TargetTransform, burst, i_AnimData.LinearAnimMode,
                                     i_AnimData.BurstAnimMode);
    // The sequence holds a handle instead of the bare pointer, so a completion that comes after
    // the icon is destroyed does nothing.
    hex::Ref<CollectableUI> self(this);
    m_AnimSequence.OnComplete([self] {
        if (CollectableUI* icon = self.Get()) icon->OnSendComplete();
    });
}

void CollectableUI::Receive(AnimationData::ReceiveAnimData::eAnimMode i_AnimMode,
                            const AnimationData::ReceiveAnimData::BurstAnimData& i_AnimData) {
    (void)i_AnimMode;  // bursting is the only way out of a counter
    m_AnimSequence.Kill();
    m_MoveCompleteCallback = nullptr;
    if (!m_RectTransform) return;
    const auto& d = i_AnimData;
    const glm::vec2 displacement =
        BurstDisplacement(d.IsLimitAngle, d.AngleLimitMin, d.AngleLimitMax, d.BurstRadius, d.RadiusThickness, d.BurstOffset);
    // The parts all start at 0 and last MoveDuration, so they play together. The move is added
    // unconditionally and gives the sequence its length even with scale, fade and spin off.
    m_AnimSequence = hex::Tweens::Sequence();
    if (d.IsScale) {
        m_AnimSequence.Insert(0, hex::Tweens::Scale(*m_RectTransform, glm::vec3(d.FinalScale, d.FinalScale, 0.0f),
                                                    d.MoveDuration)
                                     .SetEase(d.ScaleEase));
    }
    if (d.IsFade && m_Image) {
        m_AnimSequence.Insert(0, hex::Tweens::Fade(*m_Image, d.FinalFadeValue, d.MoveDuration).SetEase(d.FadeEase));
    }
    if (d.IsRotate && m_Image) {
        // A RotateOffsetMax of 90 draws a spin between -90 and 90, so icons turn either way.
        const float spin = hex::Random::Range(-d.RotateOffsetMax, d.RotateOffsetMax);
        m_AnimSequence.Insert(0, hex::Tweens::LocalRotate(m_Image->transform(), glm::vec3(0.0f, 0.0f, spin),
                                                          d.MoveDuration, hex::RotateMode::LocalAxisAdd)
                                     .SetEase(d.RotateEase));
    }
    // The move is relative: an icon anchored at (100, 50) with a displacement of (30, -20) ends at
    // (130, 30).
    m_AnimSequence.Insert(0, hex::Tweens::AnchorPos(*m_RectTransform, displacement, d.MoveDuration)
                                 .SetRelative()
                                 .SetEase(d.MoveEase));
    hex::Ref<CollectableUI> self(this);
    m_AnimSequence.OnComplete([self] {
        if (CollectableUI* icon = self.Get()) icon->OnReceiveComplete();
    });
}

void CollectableUI::OnSendComplete() {
    // The landing pays (through the sender's handler) in the frame the icon arrives, so the
    // counter it lands on updates, pops and bursts in that frame.
    auto callback = std::exchange(m_MoveCompleteCallback, nullptr);
    // Both members are emptied before the callback runs. If it disables the icon, OnDisable then
    // has no finishing sequence to kill and does not destroy the function being executed.
    m_AnimSequence = hex::Sequence();
    if (callback) callback(*this);
    // Queued last, so the pool cannot hand the icon out again while the callback is still using
    // it.
    ReturnToPool();
}

void CollectableUI::OnReceiveComplete() {
    m_AnimSequence = hex::Sequence();
    ReturnToPool();
}

void CollectableUI::ReturnToPool() {
    if (PoolManager::IsInstanceNull()) {
        gameObject().SetActive(false);
        return;
    }
    PoolManager::Instance().Queue(ePoolType::CollectableUI, gameObject());
}

}  // namespace QuorvGamesSDKSlim::Collectable
