#pragma once
// The records through which every ad outcome travels, and the error an ad network reports.
//
// Each record has a placement and four callback lists; every callback gets the record's
// placement first. The ads manager owns one global record per ad kind (long-lived listeners
// subscribe there) and one per-call record per kind, rebuilt from the global one for every
// request (ResetCallbacks), which is what the adapters raise. So global listeners always run
// before the caller's callbacks, in the order they subscribed. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace QuorvGamesSDKSlim::Ads {

// The error an ad network reports for a failed load or display.
class IAdNetworkError {
public:
    IAdNetworkError() = default;
    IAdNetworkError(int i_Code, std::string i_Description);
    // A code that does not parse as a whole number reads as 0.
    IAdNetworkError(const std::string& i_Code, std::string i_Description);

    std::string description;
    int code = 0;

    int getErrorCode() const { return code; }
    int getCode() const { return code; }
    const std::string& getDescription() const { return description; }
    // "404 : timeout"
    std::string ToString() const;
};

// One multicast list of callbacks. Add returns a token for Remove; Raise calls the callbacks
// in the order they were added (a callback added during a raise waits for the next one).
template <class... Args>
class AdCallbackList {
public:
    using Callback = std::function<void(Args...)>;
    using Token = std::uint64_t;

    // An empty callback adds nothing and returns 0.
    Token Add(Callback callback) {
        if (!callback) return 0;
        m_callbacks.emplace_back(++s_nextToken, std::move(callback));
        return s_nextToken;
    }
    void Remove(Token token) {
        std::erase_if(m_callbacks, [token](const auto& entry) { return entry.first == token; });
    }
    void Raise(Args... args) const {
        if (m_callbacks.empty()) return;
        const auto callbacks = m_callbacks;
        for (const auto& entry : callbacks) entry.second(args...);
    }
    void Append(const AdCallbackList& other) {
        m_callbacks.insert(m_callbacks.end(), other.m_callbacks.begin(), other.m_callbacks.end());
    }
    void Clear() { m_callbacks.clear(); }
    bool empty() const { return m_callbacks.empty(); }
    std::size_t size() const { return m_callbacks.size(); }

private:
    std::vector<std::pair<Token, Callback>> m_callbacks;
    // Main thread only, like every record operation; tokens never repeat within a process.
    static inline Token s_nextToken = 0;
};

inline constexpr const char* k_NonePlacement = "None";

class BannerEvents {
public:
    using BannerShown = std::function<void(const std::string&)>;
    using BannerHidden = std::function<void(const std::string&)>;
    using BannerFailed = std::function<void(const std::string&, const IAdNetworkError&)>;
    using BannerDestroyed = std::function<void(const std::string&)>;

    std::string PlacementId = k_NonePlacement;
    AdCallbackList<const std::string&> DestroyedEvent;
    AdCallbackList<const std::string&> ShownEvent;
    AdCallbackList<const std::string&> HiddenEvent;
    AdCallbackList<const std::string&, const IAdNetworkError&> FailedEvent;

    void OnShown() const { ShownEvent.Raise(PlacementId); }
    void OnHidden() const { HiddenEvent.Raise(PlacementId); }
    void OnDestroyed() const { DestroyedEvent.Raise(PlacementId); }
    void OnFailed(const IAdNetworkError& error) const { FailedEvent.Raise(PlacementId, error); }

    // Append: adds the source's lists to these; otherwise these become copies of the source's.
    void InjectCallBacks(const BannerEvents& source, bool i_Append);
    // These lists = the global record's, then the given callbacks appended (shown, hidden,
    // failed, destroyed); the placement becomes i_PlacementId unless that is "None".
    void ResetCallbacks(const BannerEvents& i_GlobalEvents, BannerShown shown, BannerHidden hidden,
                        BannerFailed failed, BannerDestroyed destroyed, const std::string& i_PlacementId);
};

class InterstitialEvents {
public:
    using InterstitialOpen = std::function<void(const std::string&)>;
    using InterstitialClose = std::function<void(const std::string&)>;
    using InterstitialShown = std::function<void(const std::string&)>;
    using InterstitialShownFail = std::function<void(const std::string&, const IAdNetworkError&)>;

    std::string PlacementId = k_NonePlacement;
    AdCallbackList<const std::string&> OpenEvent;
    AdCallbackList<const std::string&> CloseEvent;
    AdCallbackList<const std::string&> ShownEvent;
    AdCallbackList<const std::string&, const IAdNetworkError&> ShownFailEvent;

    void OnOpened() const { OpenEvent.Raise(PlacementId); }
    void OnClosed() const { CloseEvent.Raise(PlacementId); }
    void OnShownSuccess() const { ShownEvent.Raise(PlacementId); }
    void OnShownFailed(const IAdNetworkError& error) const { ShownFailEvent.Raise(PlacementId, error); }

    void InjectCallBacks(const InterstitialEvents& source, bool i_Append);
    // Appended in the order open, close, shown, shown-fail.
    void ResetCallbacks(const InterstitialEvents& i_GlobalEvents, InterstitialOpen open, InterstitialClose close,
                        InterstitialShown shown, InterstitialShownFail shownFail, const std::string& i_PlacementId);
};

class RewardVideoEvents {
public:
    using RewardVideoSuccess = std::function<void(const std::string&)>;
    using RewardVideoOpen = std::function<void(const std::string&)>;
    // The flag: watched to the reward.
    using RewardVideoClose = std::function<void(const std::string&, bool)>;
    using RewardVideoFail = std::function<void(const std::string&, const IAdNetworkError&)>;

    std::string PlacementId = k_NonePlacement;
    AdCallbackList<const std::string&> SuccessEvent;
    AdCallbackList<const std::string&> OpenEvent;
    AdCallbackList<const std::string&, bool> CloseEvent;
    AdCallbackList<const std::string&, const IAdNetworkError&> FailEvent;

    void OnSuccess() const { SuccessEvent.Raise(PlacementId); }
    void OnOpened() const { OpenEvent.Raise(PlacementId); }
    void OnClosed(bool i_IsRVSuccess) const { CloseEvent.Raise(PlacementId, i_IsRVSuccess); }
    void OnFailed(const IAdNetworkError& error) const { FailEvent.Raise(PlacementId, error); }

    void InjectCallBacks(const RewardVideoEvents& source, bool i_Append);
    // Appended in the order success, open, close, fail.
    void ResetCallbacks(const RewardVideoEvents& i_GlobalEvents, RewardVideoSuccess success, RewardVideoOpen open,
                        RewardVideoClose close, RewardVideoFail fail, const std::string& i_PlacementId);
};

}  // namespace QuorvGamesSDKSlim::Ads
