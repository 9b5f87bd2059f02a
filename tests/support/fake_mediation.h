#pragma once
// A mediation adapter for tests of the ads manager: plain objects, no SDK. It records what it
// was asked, reports initialisation when the test says so, answers availability from two
// flags, and raises the callbacks of the records it was last given when the test plays an ad
// to its end. Main thread only, like a real adapter's records.

#include <string>
#include <vector>

#include "ads/mediation_network.h"

namespace hex::testing {

class FakeMediation final : public QuorvGamesSDKSlim::Ads::IMediationNetwork {
public:
    using BannerEvents = QuorvGamesSDKSlim::Ads::BannerEvents;
    using InterstitialEvents = QuorvGamesSDKSlim::Ads::InterstitialEvents;
    using RewardVideoEvents = QuorvGamesSDKSlim::Ads::RewardVideoEvents;
    using IAdNetworkError = QuorvGamesSDKSlim::Ads::IAdNetworkError;
    using AdAction = QuorvGamesSDKSlim::Ads::AdAction;
    using AdActionToken = QuorvGamesSDKSlim::Ads::AdActionToken;

    // What the manager asked, in order: "Init", "LoadInterstitial", "ShowBanner",
    // "ShowInterstitial", "ShowInterstitial(dummy)", "ShowRewardVideo", "ShowRewardVideo(dummy)",
    // "HideBanner", "DestroyBanner", "ShowMediationDebugger", "Pause", "Resume".
    std::vector<std::string> calls;
    bool interstitialAvailable = false;
    bool rewardVideoAvailable = false;
    // Interstitials play through at once when shown (opened, shown, closed), as a quick viewer.
    bool autoPlayInterstitials = true;

    BannerEvents* lastBanner = nullptr;
    InterstitialEvents* lastInterstitial = nullptr;
    RewardVideoEvents* lastRewardVideo = nullptr;

    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    // The SDK is ready: the adapter's side of initialisation.
    void ReportInitialized() {
        m_isInit = true;
        m_initialized.Raise();
    }
    void RaiseInterstitialReady() { m_interstitialReady.Raise(); }

    // Plays the last rewarded video to its end: watched raises success then closed(true),
    // otherwise closed(false).
    void FinishRewardVideo(bool watched) {
        RewardVideoEvents& record = *lastRewardVideo;
        record.OnOpened();
        if (watched) record.OnSuccess();
        record.OnClosed(watched);
    }
    void FailRewardVideo(const IAdNetworkError& error) { lastRewardVideo->OnFailed(error); }
    void PlayInterstitial() {
        InterstitialEvents& record = *lastInterstitial;
        record.OnOpened();
        record.OnShownSuccess();
        record.OnClosed();
    }

    // IMediationNetwork --------------------------------------------------------------------
    bool IsInit() const override { return m_isInit; }
    void SetIsInit(bool value) override { m_isInit = value; }
    void Init(AdAction i_InitializedCallback) override {
        calls.push_back("Init");
        m_initialized.Add(std::move(i_InitializedCallback));
    }
    void SetRefs() override {}
    bool IsInterstitialAvailable() override { return interstitialAvailable; }
    bool IsRewardVideoAvailable() override { return rewardVideoAvailable; }
    void ShowBanner(BannerEvents& i_BannerEvents) override {
        calls.push_back("ShowBanner");
        lastBanner = &i_BannerEvents;
    }
    void ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) override {
        calls.push_back(i_IsDummyAd ? "ShowInterstitial(dummy)" : "ShowInterstitial");
        lastInterstitial = &i_InterstitialEvents;
        if (autoPlayInterstitials) PlayInterstitial();
    }
    void ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) override {
        calls.push_back(i_IsDummyAd ? "ShowRewardVideo(dummy)" : "ShowRewardVideo");
        lastRewardVideo = &i_RewardVideoEvents;
    }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void DestroyBanner() override { calls.push_back("DestroyBanner"); }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    void ShowMediationDebugger() override { calls.push_back("ShowMediationDebugger"); }
    void OnPauseStateChanged(bool i_Pause) override { calls.push_back(i_Pause ? "Pause" : "Resume"); }
    AdActionToken AddOnInterstitialAdReadyEvent(AdAction action) override {
        return m_interstitialReady.Add(std::move(action));
    }
    void RemoveOnInterstitialAdReadyEvent(AdActionToken token) override { m_interstitialReady.Remove(token); }
    AdActionToken AddOnInitializedCallback(AdAction action) override { return m_initialized.Add(std::move(action)); }
    void RemoveOnInitializedCallback(AdActionToken token) override { m_initialized.Remove(token); }
    std::size_t InterstitialReadyListeners() const { return m_interstitialReady.size(); }

    QuorvGamesSDKSlim::Ads::IBanner* Banner() override { return nullptr; }
    QuorvGamesSDKSlim::Ads::IInterstitial* Interstitial() override { return nullptr; }
    QuorvGamesSDKSlim::Ads::IRewardVideo* RewardVideo() override { return nullptr; }

private:
    bool m_isInit = false;
    QuorvGamesSDKSlim::Ads::AdCallbackList<> m_initialized;
    QuorvGamesSDKSlim::Ads::AdCallbackList<> m_interstitialReady;
};

}  // namespace hex::testing
