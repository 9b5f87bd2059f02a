#pragma once
// OpenShopButton: the shop button of another screen (the welcome screen's "SHOP"). Its tap
// opens the shop of m_ShopType. Its child "Notification" (a small red "!") shows while a
// random unlock is affordable: computed on its first frame over the shop's rarities (some
// item eligible and the stored coins at least that tab's RandomSkinCost), then following
// ShopTabController::OnUpdateNotification. The tab controller only speaks while the shop
// screen is up, so the button also computes it anew whenever the coins change, an item is
// unlocked or a level is loaded (which may bring items within reach); otherwise coins earned
// on the result screens would never light it. While shown, the Scaler of the child "ButtonImage"
// pulses; hidden, the image rests at scale 1.
//
// m_Button is the first ExtendedButton below it (its own included); it is set up when the
// button is enabled, as its screen's other buttons are.

#include "economy/shop_types.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace hex {
class GameObject;
}
namespace QuorvGamesSDKSlim::UI {
class ExtendedButton;
}
namespace QuorvGamesSDKSlim::Animation {
class Scaler;
}

namespace QuorvGamesSDKSlim::Shop {

class OpenShopButton final : public hex::Behaviour {
public:
    eItemType m_ShopType = eItemType::Skin;

    // Whether a random unlock is affordable in some tab of the shop now.
    bool ComputeNotification() const;
    void ShowNotification();
    void HideNotification();
    bool IsNotificationShown() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void GatherRefs();

    hex::Ref<UI::ExtendedButton> m_Button;
    hex::Ref<Animation::Scaler> m_Scaler;
    hex::Ref<hex::GameObject> m_Notification;
    void Refresh();

    bool m_gathered = false;
    hex::ScopedSubscription m_update;
    hex::ScopedSubscription m_coins, m_collectables, m_unlocked, m_levelLoaded;
};

}  // namespace QuorvGamesSDKSlim::Shop
