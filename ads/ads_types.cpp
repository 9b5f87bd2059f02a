/*
 * Gives each rewarded-video result code the fixed text that spells its enumerator, as used in
 * trace lines.
 */
#include "ads/ads_types.h"

namespace QuorvGamesSDKSlim {

const char* ToString(eRewardVideoCallResult result) {
    switch (result) {
        case eRewardVideoCallResult::Success: return "Success";
        case eRewardVideoCallResult::AdsMediationNotInitialized: return "AdsMediationNotInitialized";
        case eRewardVideoCallResult::AdsMediationIsDisabledByRemoteSettings:
            return "AdsMediationIsDisabledByRemoteSettings";
        case eRewardVideoCallResult::RewardVideoIsDisabledByRemoteSettings:
            return "RewardVideoIsDisabledByRemoteSettings";
        case eRewardVideoCallResult::RewardVideoIsNotAvailable: return "RewardVideoIsNotAvailable";
    }
    // Reached only by a value outside the enumerators, such as 5 cast to the type.
    return "Unknown";
}

}  // namespace QuorvGamesSDKSlim
