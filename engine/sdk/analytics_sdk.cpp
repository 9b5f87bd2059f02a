// The queries over all four analytics stand-ins; they read the running runtime's service and
// never make one.

#include "engine/sdk/analytics_sdk.h"

#include "engine/sdk/analytics_sdk_service.h"

namespace hex {

std::string_view AnalyticsSdk::ServiceName(AnalyticsService service) {
    switch (service) {
        case AnalyticsService::GameAnalytics: return "GameAnalytics";
        case AnalyticsService::Facebook: return "Facebook";
        case AnalyticsService::AppsFlyer: return "AppsFlyer";
        case AnalyticsService::AppMetrica: return "AppMetrica";
    }
    // Only a value cast from outside the enum gets here.
    return "Unknown";
}

std::string AnalyticsSdk::FileName(AnalyticsService service) {
    switch (service) {
        case AnalyticsService::GameAnalytics: return GameAnalyticsSdk::FileName();
        case AnalyticsService::Facebook: return FacebookSdk::FileName();
        case AnalyticsService::AppsFlyer: return AppsFlyerSdk::FileName();
        case AnalyticsService::AppMetrica: return AppMetricaSdk::FileName();
    }
    return "unknown.jsonl";
}

// An empty folder is returned as it is, because joining it with the file name would give a
// relative path that points into the working directory. An empty result therefore means there is
// no record file to look for.
std::filesystem::path AnalyticsSdk::FileOf(AnalyticsService service) {
    const std::filesystem::path folder = AnalyticsSdkService::Folder();
    return folder.empty() ? folder : folder / FileName(service);
}

// With no service the counts are zero, the same as for a service that has received no calls, so
// the two cases cannot be told apart here.
AnalyticsCallCounts AnalyticsSdk::Counts(AnalyticsService service) {
    const AnalyticsSdkService* s = AnalyticsSdkService::Find();
    return s ? s->counts(service) : AnalyticsCallCounts{};
}

std::size_t AnalyticsSdk::PendingCallbacks() {
    const AnalyticsSdkService* s = AnalyticsSdkService::Find();
    return s ? s->pendingCallbacks() : 0;
}

}  // namespace hex
