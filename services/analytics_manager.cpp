#include "services/analytics_manager.h"

namespace QuorvGamesSDKSlim::Analytics {

kv AnalyticsManagerBase::MakeKv(const std::string& key, const std::string& value) {
    kv result;
    result.key = key;
    result.SetValueString(value);
    return result;
}
kv AnalyticsManagerBase::MakeKv(const std::string& key, const char* value) { return MakeKv(key, std::string(value ? value : "")); }
kv AnalyticsManagerBase::MakeKv(const std::string& key, int value) { return MakeKv(key, static_cast<std::int64_t>(value)); }
kv AnalyticsManagerBase::MakeKv(const std::string& key, std::int64_t value) {
    kv result;
    result.key = key;
    result.SetValueLong(value);
    return result;
}
kv AnalyticsManagerBase::MakeKv(const std::string& key, float value) { return MakeKv(key, static_cast<double>(value)); }
kv AnalyticsManagerBase::MakeKv(const std::string& key, double value) {
    kv result;
    result.key = key;
    result.SetValueDouble(value);
    return result;
}
kv AnalyticsManagerBase::MakeKv(const std::string& key, bool value) { return MakeKv(key, std::string(value ? "True" : "False")); }

int AnalyticsManagerBase::CurrentLevel() const { return 0; }
int AnalyticsManagerBase::HighScoreLevel() const { return 0; }
std::string AnalyticsManagerBase::LevelIdText() const { return LevelIdText(CurrentLevel()); }
std::string AnalyticsManagerBase::LevelIdText(int level) { return std::to_string(level); }
std::string AnalyticsManagerBase::LaunchDetailsText() const { return {}; }
bool AnalyticsManagerBase::IsGoogleAnalyticsEnabled() const { return false; }
bool AnalyticsManagerBase::IsFirebaseAnalyticsEnabled() const { return false; }
bool AnalyticsManagerBase::IsGameAnalyticsEnabled() const { return false; }
bool AnalyticsManagerBase::IsFacebookAnalyticsEnabled() const { return false; }
bool AnalyticsManagerBase::IsAppsFlyerEnabled() const { return false; }
bool AnalyticsManagerBase::IsAdjustEnabled() const { return false; }
bool AnalyticsManagerBase::IsAppMetricaEnabled() const { return false; }
void AnalyticsManagerBase::LevelLoaded() {}
void AnalyticsManagerBase::LevelStarted() {}
void AnalyticsManagerBase::LevelCompleted() {}
void AnalyticsManagerBase::LevelFailed() {}
void AnalyticsManagerBase::LevelContinued() {}
void AnalyticsManagerBase::LogEvent(const std::string&, const std::string&, const std::string&, std::int64_t,
                                    const std::vector<kv>&) {}
void AnalyticsManagerBase::LogGameAnalyticsEvent(const std::string&, const std::string&, const std::string&, float,
                                                 const std::vector<kv>&) {}
void AnalyticsManagerBase::LogAppMetricaEvent(const std::string&, const AppMetricaPairs&) {}
void AnalyticsManagerBase::LogAppsFlyerEvent(const std::string&, const std::map<std::string, std::string>&) {}
void AnalyticsManagerBase::LogRateUsEvent(const std::string&, int) {}
void AnalyticsManagerBase::LogRateUsEvent(const std::string&) {}
void AnalyticsManagerBase::LogOpenUrlEvent() {}
void AnalyticsManagerBase::LogLevelProgress(const std::vector<kv>&) {}
void AnalyticsManagerBase::LogOpenFromNotification(const std::string&) {}
void AnalyticsManagerBase::LogGAException(const std::string&, const std::string&, const std::string&) {}
void AnalyticsManagerBase::LogAppLaunchEvent() {}
void AnalyticsManagerBase::LogBannerShownSuccess(const std::string&) {}
void AnalyticsManagerBase::LogBannerShownFailed(const std::string&, const Ads::IAdNetworkError&) {}
void AnalyticsManagerBase::LogInterstitialShownSuccess(const std::string&) {}
void AnalyticsManagerBase::LogInterstitialShownFailed(const std::string&, const Ads::IAdNetworkError&) {}
void AnalyticsManagerBase::LogRewardVideoShownSuccess(const std::string&) {}
void AnalyticsManagerBase::LogRewardVideoShownFailed(const std::string&, const Ads::IAdNetworkError&) {}
void AnalyticsManagerBase::OnFirebaseRemotConfigUpdated(bool) {}
void AnalyticsManagerBase::onConversionDataSuccess(const std::string&) {}
void AnalyticsManagerBase::onConversionDataFail(const std::string&) {}
void AnalyticsManagerBase::onAppOpenAttribution(const std::string&) {}
void AnalyticsManagerBase::onAppOpenAttributionFailure(const std::string&) {}
void AnalyticsManagerBase::OnAwakeEvent() { Singleton::OnAwakeEvent(); }
void AnalyticsManagerBase::Start() {}
void AnalyticsManagerBase::OnDestroy() {}
void AnalyticsManagerBase::OnApplicationPause(bool) {}
void AnalyticsManagerBase::InitAnalyticServices() {}
void AnalyticsManagerBase::InitAppsFlyer() {}
void AnalyticsManagerBase::OnAppLaunch() {}
std::vector<kv> AnalyticsManagerBase::LevelParams() const { return {}; }
void AnalyticsManagerBase::TryShowRateUs(int) const {}
void AnalyticsManagerBase::SubscribeAdListeners() {}
void AnalyticsManagerBase::SendGameAnalyticsDesign(const std::string&, float) {}
void AnalyticsManagerBase::LogAdShowAppsFlyer(const std::map<std::string, std::string>&) {}

}  // namespace QuorvGamesSDKSlim::Analytics
