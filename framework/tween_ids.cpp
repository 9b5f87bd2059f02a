/*
 * Joins the base ids and the game's ids into one array on the first call, here {-100, -90, 1}.
 */
#include "framework/tween_ids.h"

namespace QuorvGamesSDKSlim {

std::span<const int> TweenIDsBase::IdsToExcludeFromGameReset() {
    // Static storage keeps the returned span valid.
    static const std::array<int, IdsBase.size() + TweenIDs::Ids.size()> ids = [] {
        std::array<int, IdsBase.size() + TweenIDs::Ids.size()> all{};
        std::size_t i = 0;
        for (int id : IdsBase) all[i++] = id;
        for (int id : TweenIDs::Ids) all[i++] = id;
        return all;
    }();
    return ids;
}

}  // namespace QuorvGamesSDKSlim
