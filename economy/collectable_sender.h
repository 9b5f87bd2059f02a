#pragma once
// The two senders of collectables. A send launches a handful of pooled icons (CollectableUI)
// that fly to a counter (CollectableUpdater); the amount reaches the player's store piece by
// piece as the icons land, and the completion callback runs once, after the landing that
// completes the amount.
//
// - CollectableSender: placed on screens, with an amount label; sends from its icon (or a
//   given rectangle) to its override target or the kind's default counter.
// - UniversalCollectableSender: the one on the HUD canvas ("Collectable Sender"); sends from
//   any screen point (CollectableManager::SendCollectables). It has no label.
//
// Counting (per send, with the sender's settings: its override data, else
// AnimationData::SendAnim[m_AnimType], else the Default entry): SendAmount icons with
// IsSpecificAmount, else min(amount / ItemCost, MaxAmount) (an ItemCost of 0 gives 0). Each
// icon carries amount / count and the last one the remainder too; a count of 0 sends one icon
// with the whole amount, unless IsSpecificAmount is on, when nothing is launched and the send
// never completes. Launches are DelayBetween x DelayCurve(i / count) seconds of game time apart.
//
// Coins in the air: a send first promises its whole amount (CoinPromise::ToCollectable, reason
// m_PayoutReason), so the store keeps it owed until it lands; each landing pays its icon's
// share through the promise. A send is cut short when its sender is disabled or destroyed, on
// a game reset or a level reset, and when a new Send starts while it runs: the rest is paid at
// once, icons of that send still in the air land without paying or counting, and its
// completion callback does not run.
//
// Haptics on each landing (AnimationData::Haptics, when IsPlayHapticsOnReceive):
// CompleteHaptics for the completing landing, ReceivedHaptics for the others, through the
// HapticManager; after each haptic played, further ones are dropped for HapticsCooldown
// seconds of game time.
//
// Main thread only. One send at a time per sender.

#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "economy/big_number.h"
#include "economy/collectable_animation_data.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/config_types.h"

namespace hex {
class RectTransform;
class Text;
}  // namespace hex

namespace QuorvGamesSDKSlim::Collectable {

class CollectableUpdater;
class SendRun;

class CollectableSender : public hex::Behaviour {
public:
    CollectableSender();
    ~CollectableSender() override;

    // Designer fields; the references are found when the sender wakes if left empty: its own
    // RectTransform, the child "Collectable Text" (else "Coin Text") and the child
    // "Collectable Icon" (else "Coin Icon") anywhere below it.
    hex::Ref<hex::RectTransform> m_RectTransform;
    hex::Ref<hex::Text> m_CollectableText;
    hex::Ref<hex::RectTransform> m_CollectableIcon;
    eCollectableType m_CollectableType = eCollectableType::Coin;
    eCollectableSendAnimType m_AnimType = eCollectableSendAnimType::Default;
    bool m_IsOverrideTarget = false;
    hex::Ref<CollectableUpdater> m_OverrideTarget;
    bool m_IsOverrideAnimData = false;
    AnimationData::SendAnimData m_OverrideAnimData;
    // Count the label down to what is still to leave as icons launch.
    bool m_IsDecreaseSendAmount = false;
    // Label format: the label's design-time text with "{0}" (captured on first use), filled
    // with the big-number form when m_IsHideBigNumbers; off, the plain integer.
    bool m_IsUseTextFormat = false;
    bool m_IsHideBigNumbers = true;
    // Traced with the promise ("coins.earned" reason).
    std::string m_PayoutReason = "collect";

    virtual eCollectableType CollectableType() const { return m_CollectableType; }

    // The amount to send, shown on the label.
    void Set(int i_CollectableAmount);
    // Sends the amount from the sender's icon (from its own rectangle without one).
    void Send(std::function<void()> i_CompleteCallback);
    // Sends the amount from `i_SpawnRectTransform`. The callback may be empty.
    void Send(hex::RectTransform& i_SpawnRectTransform, std::function<void()> i_CompleteCallback);

    int CollectableAmount() const { return m_CollectableAmount; }
    int ReceivedCollectableAmount() const;
    int SentCollectableAmount() const;
    // A send was started and has neither completed nor been cut short.
    bool IsSending() const;
    bool IsHapticsCooldown() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void SetRefs();

private:
    void ShowAmount(int amount);
    // The counter the icons fly to, or nullptr (logged).
    CollectableUpdater* Target() const;

    int m_CollectableAmount = 0;
    CapturedTextFormat m_TextFormat;
    std::unique_ptr<SendRun> m_run;
};

class UniversalCollectableSender final : public hex::Behaviour {
public:
    UniversalCollectableSender();
    ~UniversalCollectableSender() override;

    // Its own RectTransform when left empty.
    hex::Ref<hex::RectTransform> m_RectTransform;
    std::string m_PayoutReason = "collect";

    // Places the sender at the screen point (pixels from the bottom left; the anchored position
    // becomes the point / the scale factor of the canvas it sits on, the HUD canvas or the coin
    // counter's) and sends `i_CollectableAmount` of the kind from there to the kind's default
    // counter, with the settings of `i_AnimType`.
    void Send(eCollectableType i_CollectableType, int i_CollectableAmount, eCollectableSendAnimType i_AnimType,
              const glm::vec2& i_ScreenPosition, std::function<void()> i_CompleteCallback);

    int CollectableAmount() const;
    int ReceivedCollectableAmount() const;
    int SentCollectableAmount() const;
    bool IsSending() const;
    bool IsHapticsCooldown() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::unique_ptr<SendRun> m_run;
};

}  // namespace QuorvGamesSDKSlim::Collectable
