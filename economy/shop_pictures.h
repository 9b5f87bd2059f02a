#pragma once
// The pictures of the shop grid, drawn in code like the rest of the UI. Catalogue sprite
// names stand for these until the game has image files:
// - a cell (ShopSprite) shows the skin's stickman, the same picture the level-complete panel
//   draws for the item (economy/reward_pictures.h), so each skin is drawn once per runtime;
//   the closed silhouette is that picture tinted by its image;
// - the video badge (a tab's RVButtonSprite) is the kit's pill, tinted by its image.
// Main thread only; the sprites live as long as the running runtime.

#include <memory>
#include <string>

namespace hex {
class Sprite;
}
namespace QuorvGamesSDKSlim::Shop {
class ItemData;
}

namespace ShopPictures {

const std::shared_ptr<hex::Sprite>& Cell(const QuorvGamesSDKSlim::Shop::ItemData& item);
const std::shared_ptr<hex::Sprite>& Badge(const std::string& rvButtonSpriteName);

}  // namespace ShopPictures
