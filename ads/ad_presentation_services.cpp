/*
 * Two thin forwards to the analytics manager and the store-link helper, so the ads code calls them
 * without including either service's header.
 */
#include "ads/ad_presentation_services.h"

#include "services/analytics_manager.h"
#include "services/store_links.h"

namespace QuorvGamesSDKSlim::Ads {

void LogPresentationEvent(const std::string& i_Category, const std::string& i_Action) {
    // The null check comes first, so in a scene without the manager the event is dropped and
    // Instance() is never reached.
    if (!AnalyticsManager::IsInstanceNull()) AnalyticsManager::Instance().LogEvent(i_Category, i_Action);
}

bool OpenCrossPromoStore(const std::string& i_AndroidAppId, const std::string& i_IOSAppId) {
    return OpenCrossPromoUrlStore(i_AndroidAppId, i_IOSAppId);
}

}  // namespace QuorvGamesSDKSlim::Ads
