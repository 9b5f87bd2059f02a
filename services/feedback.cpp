/*
 * Says yes or no from the stored level and remembers only the latest yes, so going from level 3 to
 * 7 and back opens again.
 */
#include "services/feedback.h"

#include <algorithm>

#include "engine/platform/prefs.h"
#include "framework/storage_manager.h"

namespace QuorvGamesSDKSlim {

bool FeedbackPopupOpenBasicLogic::ShouldOpen() {
    const int level = StorageManager::Instance().CurrentLevel();
    if (std::find(OpenOnLevels.begin(), OpenOnLevels.end(), level) == OpenOnLevels.end()) return false;
    if (level == hex::Prefs::GetInt(k_LastLevelShownKey, 0)) return false;
    // Recorded before the caller opens anything, so asking twice gives one yes.
    hex::Prefs::SetInt(k_LastLevelShownKey, level);
    return true;
}

}  // namespace QuorvGamesSDKSlim
