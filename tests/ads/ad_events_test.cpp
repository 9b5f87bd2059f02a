// The ad callback records and the network error: how a per-call record is rebuilt from the
// global one, what it keeps of the last request, and how an error reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_events.h"

namespace {

using QuorvGamesSDKSlim::Ads::BannerEvents;
using QuorvGamesSDKSlim::Ads::IAdNetworkError;
using QuorvGamesSDKSlim::Ads::InterstitialEvents;
using QuorvGamesSDKSlim::Ads::RewardVideoEvents;
using Journal = std::vector<std::string>;

TEST(AdNetworkErrorTest, CodesFromTextAndTheTextForm) {
    struct Case {
        std::string code;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{"404", 404},
                                           {" -3 ", -3},
                                           {"+7", 7},
                                           {"timeout", 0},
                                           {"12abc", 0},
                                           {"", 0},
                                           {"99999999999", 0}}) {
        const IAdNetworkError error(c.code, "d");
        EXPECT_EQ(error.getCode(), c.expected) << '"' << c.code << '"';
        EXPECT_EQ(error.getErrorCode(), c.expected);
    }
    const IAdNetworkError timeout(404, "timeout");
    EXPECT_EQ(timeout.ToString(), "404 : timeout");
    EXPECT_EQ(timeout.getDescription(), "timeout");
    EXPECT_EQ(IAdNetworkError("x", "no fill").ToString(), "0 : no fill");
}

// Every list the caller's callback lands in runs the global listeners first; a callback goes
// to the list of its own kind although the parameters come in another order than the lists.
TEST(AdEventsTest, ResetPutsGlobalListenersFirstAndEachCallbackInItsOwnList) {
    Journal heard;
    auto say = [&heard](std::string what) {
        return [&heard, what](const std::string& p, auto&&...) { heard.push_back(what + "@" + p); };
    };

    RewardVideoEvents globalRv;
    globalRv.SuccessEvent.Add(say("g.success"));
    globalRv.OpenEvent.Add(say("g.open"));
    globalRv.CloseEvent.Add(say("g.close"));
    globalRv.FailEvent.Add(say("g.fail"));
    RewardVideoEvents rv;
    rv.ResetCallbacks(globalRv, say("success"), say("open"), say("close"), say("fail"), "LevelCompleted_ClaimRV");
    rv.OnSuccess();
    rv.OnOpened();
    rv.OnClosed(true);
    rv.OnFailed(IAdNetworkError(1, "x"));
    EXPECT_EQ(heard, (Journal{"g.success@LevelCompleted_ClaimRV", "success@LevelCompleted_ClaimRV",
                              "g.open@LevelCompleted_ClaimRV", "open@LevelCompleted_ClaimRV",
                              "g.close@LevelCompleted_ClaimRV", "close@LevelCompleted_ClaimRV",
                              "g.fail@LevelCompleted_ClaimRV", "fail@LevelCompleted_ClaimRV"}));

    heard.clear();
    BannerEvents globalBanner;
    globalBanner.ShownEvent.Add(say("g.shown"));
    BannerEvents banner;
    banner.ResetCallbacks(globalBanner, say("shown"), say("hidden"), say("failed"), say("destroyed"), "B");
    banner.OnDestroyed();
    banner.OnShown();
    banner.OnHidden();
    banner.OnFailed(IAdNetworkError(2, "y"));
    EXPECT_EQ(heard, (Journal{"destroyed@B", "g.shown@B", "shown@B", "hidden@B", "failed@B"}));

    heard.clear();
    InterstitialEvents globalInterstitial;
    globalInterstitial.ShownEvent.Add(say("g.shown"));
    InterstitialEvents interstitial;
    interstitial.ResetCallbacks(globalInterstitial, say("open"), say("close"), say("shown"), say("shownFail"), "I");
    interstitial.OnShownSuccess();
    interstitial.OnClosed();
    interstitial.OnOpened();
    interstitial.OnShownFailed(IAdNetworkError(3, "z"));
    EXPECT_EQ(heard, (Journal{"g.shown@I", "shown@I", "close@I", "open@I", "shownFail@I"}));
}

// A reset drops the previous request's callbacks, adds nothing for absent ones, and keeps the
// previous placement when asked for "None".
TEST(AdEventsTest, ResetDropsThePreviousCallbacksAndNoneKeepsThePreviousPlacement) {
    RewardVideoEvents global;
    int globalCloses = 0;
    global.CloseEvent.Add([&globalCloses](const std::string&, bool) { ++globalCloses; });
    RewardVideoEvents rv;
    int firstCloses = 0;
    rv.ResetCallbacks(global, {}, {}, [&firstCloses](const std::string&, bool) { ++firstCloses; }, {},
                      "LevelCompleted_ClaimRV");
    rv.ResetCallbacks(global, {}, {}, {}, {}, "None");
    EXPECT_EQ(rv.PlacementId, "LevelCompleted_ClaimRV");
    EXPECT_EQ(rv.CloseEvent.size(), 1u);
    EXPECT_TRUE(rv.SuccessEvent.empty());
    rv.OnClosed(false);
    EXPECT_EQ(globalCloses, 1);
    EXPECT_EQ(firstCloses, 0);

    rv.ResetCallbacks(global, {}, {}, {}, {}, "LevelFailedRevive_ReviveRV");
    EXPECT_EQ(rv.PlacementId, "LevelFailedRevive_ReviveRV");
    EXPECT_EQ(RewardVideoEvents().PlacementId, "None");
}

// Replace copies the source's lists, so later additions to either stay apart; append adds the
// source's after this record's own (also from itself).
TEST(AdEventsTest, InjectReplacesWithIndependentCopiesOrAppends) {
    Journal heard;
    auto say = [&heard](std::string what) { return [&heard, what](const std::string&) { heard.push_back(what); }; };
    InterstitialEvents source;
    source.OpenEvent.Add(say("source"));
    InterstitialEvents target;
    target.OpenEvent.Add(say("target"));

    InterstitialEvents replaced = target;
    replaced.InjectCallBacks(source, false);
    source.OpenEvent.Add(say("source.later"));
    replaced.OpenEvent.Add(say("replaced.later"));
    replaced.OnOpened();
    EXPECT_EQ(heard, (Journal{"source", "replaced.later"}));
    EXPECT_EQ(source.OpenEvent.size(), 2u);

    heard.clear();
    target.InjectCallBacks(source, true);
    target.OnOpened();
    EXPECT_EQ(heard, (Journal{"target", "source", "source.later"}));

    heard.clear();
    target.InjectCallBacks(target, true);
    target.OnOpened();
    EXPECT_EQ(heard.size(), 6u);
}

}  // namespace
