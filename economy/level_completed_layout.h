#pragma once
// The layouts of the level-complete screens, built in code with the UI kit, in the
// conventions of ui/screen_layouts.h: each is a stretched "Screen_X" under the "Screens" root
// carrying its component, with a stretched "Canvas Group" (alpha 0) holding the content, built
// closed (object inactive), and registered in the screen registry's list. Both screens have
// the same layout.
//
//   "Scrim", "Confetti Burst" (behind the titles), "Title Level" ("LEVEL n"), "Title Complete"
//   ("COMPLETE!"), "Title New Skin" ("NEW SKIN!");
//   "Skin Fill Progress Root": a card with "Caption", "Reward Skin Silhouette" (the picture
//     tinted dark) under "Reward Skin Fill" (the picture, filled radially from the top,
//     clockwise) and "Fill Progression Text" ("45%") on a gold pill;
//   "Skin Fill Complete Root": "Rays" (turning), "Reward Skin Silhouette Complete" (with the
//     Scaler that pops) holding "Reward Skin Fill Complete", "Unlock Skin Particles" (a burst),
//     "Unlock Skin Particles Idle" (glitter), "Reward Coins" (CollectableSender: "Coin Icon",
//     "Coin Text" = 180);
//   "Cash Root": "Rays" and a big coin;
//   "Claim RV Button" (Button_ClaimMoney_RV_1): "Multiplier Bar" (a half-ring gauge of five
//     sectors x2..x6 laid out from Menus.ClaimMultiplierAngles, sector i between borders i + 1
//     and i, x2 on the left), "Reward Arrow" (the needle, pivoting at the bar's bottom centre
//     with its Rotator, pointing at the sector that pays), "Hub", and "Claim Button"
//     (ExtendedButton_RV, green: a video badge, "CLAIM x2" following the multiplier, and
//     "Coin Group Reward" with its Scaler holding "Coin Icon" and "Coin Text" = the payable
//     amount; the object carries the CollectableSender and the CoinSender of the claim);
//   "No Thanks Button" (ExtendedButton_FadeAnim and CollectableSender: "No thanks" over
//     "Coin Icon" and "Coin Text" = 90, on an invisible press area, alpha 0 until it fades in);
//   "Get Skin Button" (ExtendedButton_RV, green: video icon and "GET IT"), "Lose Skin Button"
//     (ExtendedButton_FadeAnim, "No thanks");
//   "Confetti" (rain over everything).
// The UIConfetti emitters stand for the particle emitters of the screen (economy/ui_confetti.h
// says why); "Confetti" and "Confetti Burst" are the screen's m_Confetti.
//
// Sizes are reference units of the 1080 x 1920 canvas: no text below UIKit::Type::Caption,
// every touch target at least UIKit::k_MinTouch, no button in the bottom
// FailScreenLayout::k_BannerClearance units (a banner ad may cover them), and the top 220
// units left to the HUD (leaderboard, coin counter). Both screens fade in and out.
//
// Call them while a scene is being built (or inside a hex::ConstructionScope): each builder
// opens its own scope, so the components wake once their children exist.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hex {
class Text;
class Transform;
}  // namespace hex
namespace QuorvGamesSDKSlim::UI {
class Button_ClaimMoney_RV_1;
}

class Screen_LevelCompleted;
class Screen_LevelCompletedReward;

// One screen, closed, as the last child of `screens` (the "Screens" root).
Screen_LevelCompleted& BuildScreenLevelCompleted(hex::Transform& screens);
Screen_LevelCompletedReward& BuildScreenLevelCompletedReward(hex::Transform& screens);

// The claim button's label: "CLAIM x<multiplier>", following the claim block's multiplier
// (checked once per frame, written only when it changes).
class ClaimMultiplierLabel final : public hex::Behaviour {
public:
    hex::Ref<QuorvGamesSDKSlim::UI::Button_ClaimMoney_RV_1> m_Claim;
    hex::Ref<hex::Text> m_Label;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Show();
    int m_shown = -1;
};
