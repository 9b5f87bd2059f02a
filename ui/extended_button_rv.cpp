/*
 * Ties a button's interactivity to whether a rewarded video is loaded, and turns a click into a
 * request for one. Both Setup overloads end in CommonSetup, which adds the click listener; the
 * plain one starts following availability there, the fading one when the delay callback runs. Two
 * switches are kept apart: FollowAvailability holds the subscription, SetInteractivity changes the
 * button without touching it, and SetInteractable drives both. The outcome lambdas built in Click
 * outlive the call, so they reach the button only through a weak check on the setup that made the
 * request.
 */
#include "ui/extended_button_rv.h"

#include "ads/reward_video_facade.h"

namespace QuorvGamesSDKSlim::UI {

namespace Facade = QuorvGamesSDKSlim::RewardVideoFacade;

void ExtendedButton_RV::Setup(RewardVideoCallResultCallback i_RewardVideoCallResult,
                              std::function<void()> i_CloseWithSuccessCallback,
                              std::function<void()> i_CloseWithFailCallback, std::string i_PlacementID,
                              InteractivityChangedCallback i_OnInteractivityChanged) {
    // A second pass would add a second click listener, and one click would then request two
    // videos.
    if (m_isSetup) return;
    CommonSetup(true, std::move(i_RewardVideoCallResult), std::move(i_CloseWithSuccessCallback),
                std::move(i_CloseWithFailCallback), std::move(i_PlacementID), std::move(i_OnInteractivityChanged));
}

void ExtendedButton_RV::Setup(const TweenData& i_Data, RewardVideoCallResultCallback i_RewardVideoCallResult,
                              std::function<void()> i_CloseWithSuccessCallback,
                              std::function<void()> i_CloseWithFailCallback, std::string i_PlacementID,
                              InteractivityChangedCallback i_OnInteractivityChanged) {
    if (m_isSetup) return;
    // Must come before CommonSetup: the fade setup returns at once when m_isSetup is true, and
    // CommonSetup sets it. It gets no handlers, since CommonSetup wires the click itself.
    ExtendedButton_FadeAnim::Setup(i_Data);
    CommonSetup(false, std::move(i_RewardVideoCallResult), std::move(i_CloseWithSuccessCallback),
                std::move(i_CloseWithFailCallback), std::move(i_PlacementID), std::move(i_OnInteractivityChanged));
}

void ExtendedButton_RV::CommonSetup(bool followAvailabilityNow, RewardVideoCallResultCallback i_RewardVideoCallResult,
                                    std::function<void()> i_CloseWithSuccessCallback,
                                    std::function<void()> i_CloseWithFailCallback, std::string i_PlacementID,
                                    InteractivityChangedCallback i_OnInteractivityChanged) {
    Set_IsSetup(true);
    m_isShowingAd = false;
    ++m_setupGeneration;
    if (followAvailabilityNow) {
        FollowAvailability(true);
        SetInteractivity(Facade::IsRewardVideoLoaded(), eButtonInteractivityChangeReason::RV_Availability);
    }
    // The listener owns the handlers and Click takes them by const reference, so they remain
    // usable for later clicks.
    onClick().AddListener([this, result = std::move(i_RewardVideoCallResult),
                           success = std::move(i_CloseWithSuccessCallback), fail = std::move(i_CloseWithFailCallback),
                           placement = std::move(i_PlacementID)] { Click(result, success, fail, placement); });
    // Added after the first availability step, so the caller hears only later changes.
    if (m_setupInteractivityHandler != hex::kNoSubscription) OnInteractivityChanged.Remove(m_setupInteractivityHandler);
    m_setupInteractivityHandler = hex::kNoSubscription;
    if (i_OnInteractivityChanged) m_setupInteractivityHandler = OnInteractivityChanged.Add(std::move(i_OnInteractivityChanged));
}

void ExtendedButton_RV::Click(const RewardVideoCallResultCallback& i_RewardVideoCallResult,
                              const std::function<void()>& i_CloseWithSuccessCallback,
                              const std::function<void()>& i_CloseWithFailCallback, const std::string& i_PlacementID) {
    // The outcome may come after this button was reset, set up anew or destroyed: the caller's
    // handler runs regardless (a watched video is a reward), the button's own steps only while
    // this setup stands.
    const hex::Ref<ExtendedButton_RV> self(this);
    // Example: a click under generation 1 captures 1; after a reset and a new Setup the counter is
    // 2, so standing() returns null and the late outcome leaves the new setup's state alone.
    const unsigned generation = m_setupGeneration;
    auto standing = [self, generation]() -> ExtendedButton_RV* {
        ExtendedButton_RV* button = self.Get();
        return button && button->m_isSetup && button->m_setupGeneration == generation ? button : nullptr;
    };
    auto onWatched = [standing, i_CloseWithSuccessCallback] {
        if (ExtendedButton_RV* button = standing()) button->m_isShowingAd = false;
        if (i_CloseWithSuccessCallback) i_CloseWithSuccessCallback();
        // Checked again because the caller's handler may have reset, set up anew or destroyed the
        // button.
        if (ExtendedButton_RV* button = standing(); button && button->DisableButtonAfterAdShown) {
            // Ends the subscription first; otherwise the next availability event could make the
            // button interactable again.
            button->FollowAvailability(false);
            button->SetInteractivity(false, eButtonInteractivityChangeReason::Manual);
        }
    };
    auto onFailed = [standing, i_CloseWithFailCallback] {
        if (ExtendedButton_RV* button = standing()) button->m_isShowingAd = false;
        if (i_CloseWithFailCallback) i_CloseWithFailCallback();
        if (ExtendedButton_RV* button = standing()) {
            // The click turned the button off, so the current availability is read here rather
            // than waiting for the next change event.
            button->SetInteractivity(Facade::IsRewardVideoLoaded(), eButtonInteractivityChangeReason::RV_Availability);
        }
    };
    const eRewardVideoCallResult result = Facade::ShowRewardVideo(onWatched, onFailed, i_PlacementID);
    m_isShowingAd = result == eRewardVideoCallResult::Success;
    if (i_RewardVideoCallResult) i_RewardVideoCallResult(result);
    // The result handler may have destroyed the button, hence the check before touching members.
    if (self.Get()) SetInteractivity(false, eButtonInteractivityChangeReason::Manual);
}

void ExtendedButton_RV::ResetState() {
    FollowAvailability(false);
    // Completing a pending fade delay can run OnFadeAnimDelayCallback, which subscribes again; the
    // base reset's SetInteractable(false) then reaches the override here and unsubscribes.
    ExtendedButton_FadeAnim::ResetState();
}

void ExtendedButton_RV::SetInteractable(bool v) { SetInteractable(v, eButtonInteractivityChangeReason::RV_Availability); }

void ExtendedButton_RV::SetInteractable(bool v, eButtonInteractivityChangeReason reason) {
    FollowAvailability(v);
    // With v true and no video loaded, the button stays non-interactable but subscribed, so a
    // later availability event can enable it.
    SetInteractivity(v && Facade::IsRewardVideoLoaded(), reason);
}

void ExtendedButton_RV::OnFadeAnimDelayCallback() {
    FollowAvailability(true);
    SetInteractivity(Facade::IsRewardVideoLoaded(), eButtonInteractivityChangeReason::RV_Availability);
}

void ExtendedButton_RV::onRewardVideoAvailabilityChange(bool available) {
    if (m_subscribed) SetInteractivity(available, eButtonInteractivityChangeReason::RV_Availability);
}

void ExtendedButton_RV::FollowAvailability(bool follow) {
    // Makes repeated calls harmless: only a real change adds or drops the subscription.
    if (follow == m_subscribed) return;
    m_subscribed = follow;
    if (follow) {
        m_availability = Facade::OnRewardVideoAvailabilityChange().AddScoped(
            [this](bool available) { onRewardVideoAvailabilityChange(available); });
    } else {
        m_availability.Reset();
    }
}

void ExtendedButton_RV::SetInteractivity(bool v, eButtonInteractivityChangeReason reason) {
    // Calls the base version explicitly; the override would also change the subscription.
    ExtendedButton::SetInteractable(v, reason);
    // A button disabled by its own click (or while its video shows) keeps its normal look.
    if (!DisableVisualOnClick && (reason == eButtonInteractivityChangeReason::Manual || m_isShowingAd)) {
        SetAssetsState(eButtonState::Normal);
    }
}

}  // namespace QuorvGamesSDKSlim::UI
