#include "ads/ad_presentation_services.h"

namespace QuorvGamesSDKSlim::Ads {

void LogPresentationEvent(const std::string& i_Category, const std::string& i_Action) {
    (void)i_Category;
    (void)i_Action;
}

bool OpenCrossPromoStore(const std::string& i_AndroidAppId, const std::string& i_IOSAppId) {
    (void)i_AndroidAppId;
    (void)i_IOSAppId;
    return false;
}

}  // namespace QuorvGamesSDKSlim::Ads
