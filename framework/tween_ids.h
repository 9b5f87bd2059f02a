#pragma once
// Reserved tween ids. Tweens carrying an id of IdsToExcludeFromGameReset survive the kill of
// every tween that a game reset performs.

#include <array>
#include <span>
#include <vector>

namespace QuorvGamesSDKSlim {

struct TweenIDsBase {
    static constexpr int RateUsRays = -100;
    static constexpr int NoKillOnReset = -90;
    static constexpr int Default = -80;
    static constexpr std::array<int, 2> IdsBase{RateUsRays, NoKillOnReset};

    // IdsBase followed by the game's TweenIDs::Ids.
    static std::span<const int> IdsToExcludeFromGameReset();
};

}  // namespace QuorvGamesSDKSlim

// The game's ids.
struct TweenIDs : QuorvGamesSDKSlim::TweenIDsBase {
    static constexpr int Example = 1;
    static constexpr std::array<int, 1> Ids{Example};
};
