#pragma once
// ExtendedButton_RV: a rewarded-video button. While set up it follows the video's
// availability (interactable exactly when a video is loaded) and its click requests a video
// for its placement; the outcome comes back through the success or fail handler. After a
// watched video it stays disabled (DisableButtonAfterAdShown); after a failed one it follows
// availability again. Subscribing to the availability event is idempotent.

#include <functional>
#include <string>

#include "ads/ads_types.h"
#include "engine/core/event.h"
#include "ui/extended_button_fade_anim.h"

namespace QuorvGamesSDKSlim::UI {

class ExtendedButton_RV : public ExtendedButton_FadeAnim {
public:
    using RewardVideoCallResultCallback = std::function<void(eRewardVideoCallResult)>;

    bool DisableButtonAfterAdShown = true;
    bool DisableVisualOnClick = true;

    // Without a fade: follows availability at once.
    void Setup(RewardVideoCallResultCallback i_RewardVideoCallResult, std::function<void()> i_CloseWithSuccessCallback,
               std::function<void()> i_CloseWithFailCallback, std::string i_PlacementID,
               InteractivityChangedCallback i_OnInteractivityChanged = {});
    // With a fade: follows availability once the fade's delay has passed.
    void Setup(const TweenData& i_Data, RewardVideoCallResultCallback i_RewardVideoCallResult,
               std::function<void()> i_CloseWithSuccessCallback, std::function<void()> i_CloseWithFailCallback,
               std::string i_PlacementID, InteractivityChangedCallback i_OnInteractivityChanged = {});

    void ResetState() override;
    // true: follow availability (interactable only with a loaded video); false: stop following.
    void SetInteractable(bool v) override;  // reason RV_Availability
    void SetInteractable(bool v, eButtonInteractivityChangeReason reason) override;

    bool m_IsShowingAd() const { return m_isShowingAd; }
    bool m_IsAutoInteractivityEventSetup() const { return m_subscribed; }

protected:
    void OnFadeAnimDelayCallback() override;
    virtual void onRewardVideoAvailabilityChange(bool available);

private:
    // The plain and fade-in setups would wire no video: in scope (not hidden) but private.
    using ExtendedButton_FadeAnim::Setup;

    void CommonSetup(bool followAvailabilityNow, RewardVideoCallResultCallback i_RewardVideoCallResult,
                     std::function<void()> i_CloseWithSuccessCallback, std::function<void()> i_CloseWithFailCallback,
                     std::string i_PlacementID, InteractivityChangedCallback i_OnInteractivityChanged);
    void FollowAvailability(bool follow);
    void SetInteractivity(bool v, eButtonInteractivityChangeReason reason);
    void Click(const RewardVideoCallResultCallback& i_RewardVideoCallResult,
               const std::function<void()>& i_CloseWithSuccessCallback,
               const std::function<void()>& i_CloseWithFailCallback, const std::string& i_PlacementID);

    bool m_isShowingAd = false;
    bool m_subscribed = false;
    hex::ScopedSubscription m_availability;
    // Counts setups: a video's outcome changes the button only while the setup that requested
    // it is still in place (the caller's handlers run either way).
    unsigned m_setupGeneration = 0;
};

}  // namespace QuorvGamesSDKSlim::UI
