#pragma once
// The answers of a full-screen ad as the game hears them, shared by the units of the adapters
// that show interstitials and rewarded videos. A unit hands every answer of its network to its
// flow on the main thread; the flow raises the record's callbacks at most once per ad and
// mutes the game's audio while the ad is on screen:
//
//   interstitial:   displayed -> shown, audio muted; hidden -> closed, audio back;
//                   display failure -> shown-fail, audio back.
//   rewarded video: displayed -> audio muted, opened; reward -> success;
//                   hidden -> closed (watched = a reward came) k_ClosedDelay later, audio back;
//                   display failure -> fail, audio back, closed (watched = false).
//
// A rewarded video's reward may come a moment after its hide: it still counts while the
// closed answer waits. A duplicated answer, one for no running ad and one arriving after the
// closed answer was given change nothing (traced as `ad.ignored`). The opened answer of an
// interstitial is its unit's: it is raised right at the show request. A show that comes
// while an ad still runs leaves that ad behind (traced as `ad.abandoned`). Main thread only.

#include <cstdint>

#include "ads/ad_events.h"
#include "ads/adapters/ad_unit_support.h"

namespace QuorvGamesSDKSlim::Ads {

class RewardedAdFlow {
public:
    // [s] of unscaled time between the network's hide and the closed answer.
    static constexpr float k_ClosedDelay = 0.05f;

    void Keep(RewardVideoEvents& record) { m_record.Keep(record); }
    RewardVideoEvents& Record() { return m_record.Get(); }

    // A show was handed on (or a dummy ad took its place): a new ad runs. One still running
    // is left behind with its audio back: the record it would answer through already carries
    // the new request's callbacks.
    void Begin();
    // For the simulate operations: a record, and a running ad for them to end.
    void BeginSimulated();
    bool IsRunning() const { return m_ad.IsRunning(); }
    // The running ad earned its reward.
    bool m_IsRVSuccess() const { return m_ad.Rewarded(); }

    void Displayed();
    void Reward();
    // The closed answer is posted through `gate`, so it waits on the main thread.
    void Hidden(const MainThreadGate& gate);
    void DisplayFailed(const IAdNetworkError& error);

private:
    void Close(std::uint64_t generation);
    void UnMute();

    RecordSlot<RewardVideoEvents> m_record;
    FullScreenAdState m_ad;
};

class InterstitialAdFlow {
public:
    void Keep(InterstitialEvents& record) { m_record.Keep(record); }
    InterstitialEvents& Record() { return m_record.Get(); }

    // As RewardedAdFlow::Begin.
    void Begin();
    void BeginSimulated();
    bool IsRunning() const { return m_ad.IsRunning(); }

    void Displayed();
    void Hidden();
    void DisplayFailed(const IAdNetworkError& error);

private:
    void UnMute();

    RecordSlot<InterstitialEvents> m_record;
    FullScreenAdState m_ad;
};

}  // namespace QuorvGamesSDKSlim::Ads
