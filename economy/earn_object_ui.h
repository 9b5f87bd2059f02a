#pragma once
// The pooled flying images of the coin mode.
//
// EarnObjectUI: an image that flies from a launch rectangle to a target rectangle. Animate
// copies the launch rectangle's world position, size (sizeDelta) and local scale onto the
// image, then flies it as the collectable icons fly (BuildSendFlight, economy/icon_flight.h),
// in linear or burst mode; when the flight completes, OnAnimComplete runs. The forms:
//   (a) with the HUD's default coin settings (EarnObject's Default entry) and their mode;
//   (b) with given settings and their SpawnMode;
//   (c) with a spawn mode and that mode's data from the default settings;
//   (d) with one mode's data (the record's type is the mode): the form the senders use.
// The target is read once, when the flight starts. Without default settings (a, c) the image
// lands at once (logged: the configuration lacks the Default entry). A new Animate kills the
// flight still running.
//
// EarnCoinUI: the coin image (pool CoinUI) carrying CoinCost coins. When it lands it goes back
// to its pool and then hands itself to the completion action; paying the coins is the
// sender's business (CoinSender pays each landing through its promise), so an image flown on
// its own moves no coins.
//
// The pooled object (CoinUIPrefab) is a holder with the component and, below it, the image
// "Coin" (its m_RectTransform): prefab roots are plain transforms, so the moving rectangle is
// the child. Main thread only.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/tween/tween.h"
#include "framework/game_config.h"

namespace hex {
class RectTransform;
}

namespace QuorvGamesSDKSlim::Collectable {

class EarnObjectUI : public hex::Behaviour {
public:
    static constexpr const char* k_ImageName = "Coin";
    using MoveCompleteCallback = std::function<void(EarnObjectUI&)>;

    // The rectangle that flies: the child "Coin", else the object's own rectangle.
    hex::Ref<hex::RectTransform> m_RectTransform;

    void Animate(const hex::RectTransform& i_Launch, const hex::RectTransform& i_Target,
                 MoveCompleteCallback i_OnComplete);
    void Animate(const hex::RectTransform& i_Launch, const hex::RectTransform& i_Target,
                 const EarnObjectUIAnimData& i_Data, MoveCompleteCallback i_OnComplete);
    void Animate(const hex::RectTransform& i_Launch, const hex::RectTransform& i_Target,
                 eEarnObjectSpawnMode i_SpawnMode, MoveCompleteCallback i_OnComplete);
    void Animate(const hex::RectTransform& i_Launch, const hex::RectTransform& i_Target,
                 const EarnObjectLinearAnimData& i_LinearData, MoveCompleteCallback i_OnComplete);
    void Animate(const hex::RectTransform& i_Launch, const hex::RectTransform& i_Target,
                 const EarnObjectBurstAnimData& i_BurstData, MoveCompleteCallback i_OnComplete);

    // The running flight (inert when none).
    const hex::Sequence& AnimSequence() const { return m_AnimSequence; }

protected:
    void Awake() override;
    void OnEnable() override {}
    void OnDisable() override {}
    void OnDestroy() override;
    // The flight has landed: runs the completion action with this image.
    virtual void OnAnimComplete();
    virtual void SetRefs();

    MoveCompleteCallback m_MoveCompleteCallback;
    hex::Sequence m_AnimSequence;

private:
    template <class LinearData, class BurstData>
    void Fly(const hex::RectTransform& launch, const hex::RectTransform& target, bool burst, const LinearData& linear,
             const BurstData& burstData, MoveCompleteCallback onComplete);
    // Lands at once (no settings to fly with).
    void LandNow(MoveCompleteCallback onComplete);
};

class EarnCoinUI final : public EarnObjectUI {
public:
    int CoinCost() const { return m_CoinCost; }
    // Coins this image carries (>= 0).
    void SetCoinCost(int cost) { m_CoinCost = cost; }

protected:
    // Back to the pool CoinUI, then the completion action.
    void OnAnimComplete() override;

private:
    int m_CoinCost = 0;
};

// The pool template of ePoolType::CoinUI: a holder with an EarnCoinUI and the coin image
// "Coin" (UIKit::IconSprite(Icon::Coin), 96 x 96 units) below it.
hex::Prefab CoinUIPrefab();

}  // namespace QuorvGamesSDKSlim::Collectable
