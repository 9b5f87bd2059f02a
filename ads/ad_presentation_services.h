#pragma once
// The two services the ad presentation reaches outside the ads code: an analytics event (only
// when the scene has an analytics manager) and the cross-promotion store page.

#include <string>

namespace QuorvGamesSDKSlim::Ads {

// The analytics manager's LogEvent(category, action) when the scene has one; nothing else.
void LogPresentationEvent(const std::string& i_Category, const std::string& i_Action);

// Opens the store page of a promoted game (the Android id on Android, the iOS id elsewhere);
// false when nothing could be opened.
bool OpenCrossPromoStore(const std::string& i_AndroidAppId, const std::string& i_IOSAppId);

}  // namespace QuorvGamesSDKSlim::Ads
