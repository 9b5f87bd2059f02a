#pragma once
// OpenShopButton: the shop button of another screen (the welcome screen's "SHOP"). Its tap
// opens the shop of m_ShopType. Its child "Notification" (a small red "!") shows while a
// random unlock is affordable: computed on its first frame over the shop's rarities (some
// item eligible and the stored coins at least that tab's RandomSkinCost), then following
// ShopTabController::OnUpdateNotification. While shown, the Scaler of the child "ButtonImage"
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
    bool m_gathered = false;
    hex::ScopedSubscription m_update;
};

}  // namespace QuorvGamesSDKSlim::Shop
