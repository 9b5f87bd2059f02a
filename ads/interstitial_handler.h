#pragma once
// InterstitialHandler: the interstitial pacing the ads manager runs at every level load that
// follows a level end. Level-failed and level-completed ends count down separately to the
// next interstitial (every N-th end of a type, N from remote configuration); a time-based mode
// shows one whenever the cool-down is over. An interstitial owed while the cool-down runs or no
// ad is loaded stays pending and shows at the next trigger that finds both ready. Session
// state, owned by the ads manager.

namespace QuorvGamesSDKSlim::Ads {

class AdsManagerBase;

class InterstitialHandler {
public:
    // The first two equal false and true of the level-completed flag.
    enum class InterstitialType { LevelFailed = 0, LevelCompleted = 1, TimeBased = 2 };

    explicit InterstitialHandler(AdsManagerBase& manager) : m_manager(manager) {}

    void TryShowInterstitial(InterstitialType type);

    // A negative counter (not loaded yet) is replaced by the current remote value, stored and
    // returned.
    int InterstitialLevelFailedCounter();
    int InterstitialLevelCompleteCounter();
    void SetInterstitialLevelFailedCounter(int value) { m_InterstitialLevelFailedCounter = value; }
    void SetInterstitialLevelCompleteCounter(int value) { m_InterstitialLevelCompleteCounter = value; }
    bool IsInterstitialPendingToShow() const { return m_IsInterstitialPendingToShow; }

private:
    AdsManagerBase& m_manager;
    int m_InterstitialLevelFailedCounter = -1;
    int m_InterstitialLevelCompleteCounter = -1;
    bool m_IsInterstitialPendingToShow = false;
};

}  // namespace QuorvGamesSDKSlim::Ads
