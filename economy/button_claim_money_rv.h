#pragma once
// Button_ClaimMoney_RV_1: the level-complete "claim with multiplier" block. A needle swings
// over multiplier sectors; the player taps the rewarded-video button, and when the video is
// watched to the reward the block pays m_MoneyToReceive times the multiplier under the needle
// at the moment of the tap, through the collectable sender (collectables mode,
// HUD.IsUseCollectables) or the coin sender (coin mode).
//
// Sectors: m_MultiplierAngles holds descending borders in degrees of the needle's rotation
// about the screen axis (read into (-180, 180]); sector i lies between entries i + 1 and i
// and pays x(i + 2). An angle outside every sector leaves the multiplier as it was. The
// borders come from Menus.ClaimMultiplierAngles when the block is enabled; the needle swings
// from +Menus.ClaimNeedleSwingAngle to its negative and back, with
// Menus.RV_NeedleRotationDuration / Ease per swing.
//
// Every enable starts at sector 0, x2. Set adds its callbacks to the ones already subscribed;
// ResetEvents drops them all (also on disable while m_ResetEventsOnDisable).
//
// Children found when the component wakes (the level-complete layout builds them): the first
// ExtendedButton_RV below it (the claim button, whose object also carries the
// CollectableSender and the CoinSender), "Reward Arrow" (the needle, with a Rotator) and
// "Coin Group Reward" (with a Scaler, popped when the multiplier changes). Missing optional
// parts are skipped. Main thread only.

#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "ads/ads_types.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "ui/extended_button.h"

namespace hex {
class RectTransform;
}

namespace QuorvGamesSDKSlim::Animation {
class Rotator;
class Scaler;
}  // namespace QuorvGamesSDKSlim::Animation

namespace QuorvGamesSDKSlim::Collectable {
class CollectableSender;
class CoinSender;
}  // namespace QuorvGamesSDKSlim::Collectable

namespace QuorvGamesSDKSlim::UI {

class ExtendedButton_RV;

class Button_ClaimMoney_RV_1 : public hex::Behaviour {
public:
    // Designer settings -----------------------------------------------------------------------
    int m_MoneyToReceive = 90;          // base reward, coins
    bool m_ResetEventsOnDisable = true;
    // Sector borders, degrees, descending (replaced from Menus.ClaimMultiplierAngles on enable).
    std::vector<float> m_MultiplierAngles{75, 45, 15, -15, -45, -75};

    // Scene references (found when the component wakes, when not set before).
    hex::Ref<ExtendedButton_RV> m_ClaimRV;
    hex::Ref<Collectable::CollectableSender> m_MultipliedCoinSender;
    hex::Ref<Collectable::CoinSender> m_MultipliedCoinSenderLegacy;
    hex::Ref<hex::RectTransform> m_RewardArrowTransform;
    hex::Ref<Animation::Rotator> m_RewardArrowRotator;
    hex::Ref<Animation::Scaler> m_CoinGroupScaler;

    // Sets the base reward, updates the payable amount and adds the four callbacks (each may be
    // empty) to those already subscribed.
    void Set(int i_CoinAmount, std::function<void(eRewardVideoCallResult)> i_RewardVideoCallResult,
             std::function<void()> i_OnClaimSuccess, std::function<void()> i_OnClaimFailed,
             std::function<void()> i_OnClaimCompleted);
    // Sets the base reward and updates the payable amount.
    void SetCoins(int value);
    // Drops all subscribed callbacks.
    void ResetEvents();

    int MoneyToReceive() const { return m_MoneyToReceive; }
    int MoneyMultiplier() const { return m_MoneyMultiplier; }
    int PayableAmount() const { return m_MoneyToReceive * m_MoneyMultiplier; }
    int LastMultiplierPick() const { return m_LastMultiplierPick; }
    const glm::quat& LastPickedAngle() const { return m_LastPickedAngle; }

    // The sector holding a needle angle in degrees (any value; read into (-180, 180]), or -1
    // when it lies outside every sector.
    int SectorOfAngle(float degrees) const;
    // Reads the needle and, when it stands in another sector, takes that sector's multiplier
    // (and pops the coin group). Runs every frame while the claim button can be used.
    void UpdateMultiplierPick();

    // The claim button's handlers (public so the block can be driven without a video).
    void OnRewardVideoCallResult(eRewardVideoCallResult i_Result);
    void OnClaimSuccess();
    void OnClaimFailed();
    void OnInteractivityChanged(bool i_Interactable, eButtonInteractivityChangeReason i_Reason);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void FindReferences();
    void UpdatePayableAmount();
    void SetPick(int sector);
    void StartNeedle();
    void PauseNeedle();
    void ResetNeedle();
    bool IsCollectablesMode() const;

    int m_MoneyMultiplier = 2;
    int m_LastMultiplierPick = 0;
    glm::quat m_LastPickedAngle{1.0f, 0.0f, 0.0f, 0.0f};
    unsigned m_enabling = 0;  // counts enablings: a video's outcome answers only its own

    std::vector<std::function<void(eRewardVideoCallResult)>> m_OnRewardVideoCallback;
    std::vector<std::function<void()>> m_OnClaimSuccess;
    std::vector<std::function<void()>> m_OnClaimFailed;
    std::vector<std::function<void()>> m_OnClaimCompleted;
};

}  // namespace QuorvGamesSDKSlim::UI
