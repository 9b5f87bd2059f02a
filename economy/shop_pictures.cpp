/*
 * Chooses the shop's sprites: a cell shows the item's reward picture, and Badge returns the kit's
 * pill whatever its argument.
 */
#include "economy/shop_pictures.h"

#include "economy/item_data.h"
#include "economy/reward_pictures.h"
#include "ui/ui_kit.h"

namespace ShopPictures {

const std::shared_ptr<hex::Sprite>& Cell(const QuorvGamesSDKSlim::Shop::ItemData& item) {
    return RewardPictures::Of(item);
}

const std::shared_ptr<hex::Sprite>& Badge(const std::string&) { return UIKit::Pill(); }

}  // namespace ShopPictures
