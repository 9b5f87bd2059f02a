#pragma once
// AdConfiguration: one promoted game of the cross-promotion window: its store ids per
// platform and its video. The game's configurations are made in code (CrossPromoConfigurations)
// rather than read from an asset: the only video there is the clip made in code.

#include <memory>
#include <string>
#include <vector>

namespace hex {
class VideoClip;
}

namespace QuorvGamesSDKSlim::Ads {

struct AdConfiguration {
    bool IOS = true;
    std::string IOSAppID;
    bool Android = true;
    std::string AndroidAppID;
    std::shared_ptr<const hex::VideoClip> VideoClip;
};

// The promoted games the window picks from.
std::vector<AdConfiguration> CrossPromoConfigurations();

// The promotional video: a few seconds of a hexagon board over water whose tiles sink around a
// gold target, and a stickman running to it. Made once per process (immutable, shared).
std::shared_ptr<const hex::VideoClip> CrossPromoClip();

}  // namespace QuorvGamesSDKSlim::Ads
