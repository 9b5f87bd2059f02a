#pragma once
// The shop screen's layout and the welcome screen's shop button, built in code with the UI
// kit in the conventions of ui/screen_layouts.h (a stretched "Screen_Shop" under the
// "Screens" root with its "Canvas Group", built closed and registered).
//
//   "Scrim", "Panel" (the shop's body, below the HUD's coin counter):
//     "Title" ("SHOP"), "CloseButton" (round, the cross icon, over the panel's top right),
//     "Preview" (a card showing the highlighted skin as a stickman, PreviewSelector-like: it
//       follows OnSelectItem, highlights included) with "Preview Name",
//     "Tabs" (ShopTabController) with two "Tab" objects (ShopTab: a pill panel, its caption,
//       "Notification" badge),
//     "Grid": 3 x 3 "Shop Item" cells (ShopItem) with every child the cell looks up,
//     "Lose Focus Button" (an invisible press area behind the grid),
//     "Buttons" (ShopButtonsController): "Unlock Cash Random Button" ("UNLOCK RANDOM" and a
//       coin with "Random Skin Cost Text"), "RV Unlock Random Button" ("WATCH TO UNLOCK"),
//       "RV Cash Button" ("WATCH" with "Collectable Text" and a coin), "RV Unlock Button"
//       ("WATCH AD"), the coin sender of the RV cash button, and "Nothing To Unlock Text"
//       for a tab with nothing left to win.
//
// The welcome screen's shop button: "ShopButton" (OpenShopButton of the Skin shop, an
// ExtendedButton) holding "ButtonImage" (a round gold face with "SHOP" and its Scaler) and
// "Notification" (a small red badge "!"), right below the settings button's corner.
//
// Reference units of the 1080 x 1920 canvas; texts at least UIKit::Type::Caption, touch
// targets at least UIKit::k_MinTouch, the top 200 units left to the HUD's coin counter.

namespace hex {
class Transform;
}
class Screen_Shop;
class Screen_Welcome;
namespace QuorvGamesSDKSlim::Shop {
class OpenShopButton;
}

// The shop screen, closed, as the last child of `screens` (the "Screens" root).
Screen_Shop& BuildScreenShop(hex::Transform& screens);

// The shop button, as the last child of the welcome screen's "Canvas Group".
QuorvGamesSDKSlim::Shop::OpenShopButton& AddOpenShopButton(Screen_Welcome& welcome);
