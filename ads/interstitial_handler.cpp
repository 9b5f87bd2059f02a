#include "ads/interstitial_handler.h"

#include "ads/ads_manager.h"
#include "engine/core/trace.h"
#include "framework/storage_manager.h"
#include "services/analytics_manager.h"
#include "services/remote_settings_manager.h"

namespace QuorvGamesSDKSlim::Ads {
namespace {

using Type = InterstitialHandler::InterstitialType;

RemoteSettings::FirebaseRemoteConfigBase& Remote() { return RemoteSettingsManager::Instance().FirebaseRemoteConfig(); }

// The level number the minimum-level rule compares: the analytics manager's count (the stored
// level, plus 1 when it counts from zero). A scene without that manager compares the stored
// level itself.
int LevelForPacing() {
    if (!AnalyticsManager::IsInstanceNull()) return AnalyticsManager::Instance().CurrentLevel();
    return StorageManager::Instance().CurrentLevel();
}

bool IsCoolDownOver() { return StorageManager::Instance().InterstitialCoolDownCounter <= 0; }

const char* TypeName(Type type) {
    switch (type) {
        case Type::LevelFailed: return "LevelFailed";
        case Type::LevelCompleted: return "LevelCompleted";
        case Type::TimeBased: return "TimeBased";
    }
    return "Unknown";
}

}  // namespace

int InterstitialHandler::InterstitialLevelFailedCounter() {
    if (m_InterstitialLevelFailedCounter < 0) {
        m_InterstitialLevelFailedCounter = Remote().InterstitialLevelFailedCounter.Value();
    }
    return m_InterstitialLevelFailedCounter;
}

int InterstitialHandler::InterstitialLevelCompleteCounter() {
    if (m_InterstitialLevelCompleteCounter < 0) {
        m_InterstitialLevelCompleteCounter = Remote().InterstitialLevelCompleteCounter.Value();
    }
    return m_InterstitialLevelCompleteCounter;
}

void InterstitialHandler::TryShowInterstitial(InterstitialType type) {
    auto& remote = Remote();
    // The remote switch itself: the editor switch of the manager's gates does not open this.
    if (!remote.IsInterstitialEnabled.Value()) return;
    if (LevelForPacing() < remote.InterstitialMinLevel.Value()) return;

    if (type == Type::TimeBased) {
        // An ad that is not loaded yet is the request's business: it starts a load.
        if (IsCoolDownOver()) m_manager.ShowInterstitial();
        return;
    }

    // An owed interstitial is served first, and that trigger counts towards nothing.
    if (m_IsInterstitialPendingToShow) {
        if (IsCoolDownOver() && m_manager.IsInterstitialLoaded()) {
            m_IsInterstitialPendingToShow = false;
            m_manager.ShowInterstitial();
        }
        return;
    }

    const bool completed = type == Type::LevelCompleted;
    const int every =
        completed ? remote.InterstitialLevelCompleteCounter.Value() : remote.InterstitialLevelFailedCounter.Value();
    if (every <= 0) return;
    auto counter = [this, completed] {
        return completed ? InterstitialLevelCompleteCounter() : InterstitialLevelFailedCounter();
    };
    auto setCounter = [this, completed](int value) {
        if (completed) {
            SetInterstitialLevelCompleteCounter(value);
        } else {
            SetInterstitialLevelFailedCounter(value);
        }
    };
    setCounter(counter() - 1);
    // Read through the accessor: a counter that went below 0 here (the end after a pending
    // interstitial was served) reloads the remote value and so does not count.
    if (counter() != 0) return;

    const char* pendingReason = nullptr;
    if (!IsCoolDownOver()) {
        setCounter(-1);
        pendingReason = "cool_down";
    } else if (m_manager.IsInterstitialLoaded()) {
        m_manager.ShowInterstitial();
        setCounter(-1);
    } else {
        pendingReason = "not_loaded";
    }
    if (pendingReason) {
        m_IsInterstitialPendingToShow = true;
        if (hex::Trace::IsOn()) {
            hex::Trace::Line("ad.interstitial_pending").Field("type", TypeName(type)).Field("reason", pendingReason);
        }
    }
}

}  // namespace QuorvGamesSDKSlim::Ads
