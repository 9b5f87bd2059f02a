#pragma once
// The pictures of the level-complete skin panel: one sprite per catalogue RewardSprite name,
// drawn in code (no image files) as the skin's stickman cheering with both arms up, in the
// skin's look (game/skin_looks.h: body colour on the torso and limbs, head colour, the
// accessory and the pattern in the accent colour), with a dark outline so it reads on the
// light panel. The silhouette of the panel is the same sprite tinted k_SilhouetteTint by
// its image (tinting multiplies, so the figure turns near black and keeps its shape).
//
// A sprite is drawn on first use and kept for the runtime (a runtime service), so every
// opening of the screen after the first shows it at once. An item whose name has no look
// (SkinLooks has none, or a test catalogue names its own skins) is drawn in a neutral grey
// rather than failing: the panel always shows a figure.
//
// Main thread only (the cache belongs to the running runtime). The game scene draws them
// ahead of need (Warmer), a picture a frame.

#include <cstddef>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace hex {
class Sprite;
}
namespace QuorvGamesSDKSlim::Shop {
class ItemData;
}
struct SkinLook;

namespace RewardPictures {

// Texels per side of every picture (square, the figure centred with a margin).
inline constexpr int k_PictureTexels = 384;
// The colour the silhouette image multiplies the picture by.
inline constexpr glm::vec4 k_SilhouetteTint{0.13f, 0.15f, 0.26f, 1.0f};

// The sprite of the item's RewardSprite name, its look taken from the item's Name.
const std::shared_ptr<hex::Sprite>& Of(const QuorvGamesSDKSlim::Shop::ItemData& item);

// The same, for a RewardSprite name and a look (nullptr: the neutral grey figure). The first
// call for a name decides its picture for the runtime.
const std::shared_ptr<hex::Sprite>& Of(const std::string& rewardSpriteName, const SkinLook* look);

// How many pictures the running runtime has drawn (tests: the cache draws each name once).
int DrawnCount();

// Draws the pictures of every catalogue item ahead of need, one a frame, then disables
// itself: the shop screen shows them all at its first opening, and drawing them then would
// stall that frame for tens of milliseconds.
class Warmer final : public hex::Behaviour {
protected:
    void Update() override;

private:
    std::size_t m_next = 0;  // over every shop's items, in catalogue order
};

}  // namespace RewardPictures
