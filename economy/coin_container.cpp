/*
 * Shows coin amounts on a label, either plain or through a text format, and pops an icon when
 * asked. The updating counter adds a subscription that lasts from enable to disable and feeds
 * stored-coin changes into the same display method.
 */
#include "economy/coin_container.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/extension_methods.h"
#include "framework/storage_manager.h"
#include "presentation/transform_animators.h"

namespace QuorvGamesSDKSlim::Collectable {

// CoinContainer ---------------------------------------------------------------------------------

void CoinContainer::Awake() { SetRefs(); }

// The label and icon are looked up before their scalers, which are read from those objects.
void CoinContainer::SetRefs() {
    hex::Transform* self = &transform();
    if (!m_CoinText) m_CoinText = ExtensionMethods::FindDeepChild<hex::Text>(self, k_CoinTextName);
    if (!m_CoinIcon) m_CoinIcon = ExtensionMethods::FindDeepChild<hex::RectTransform>(self, k_CoinIconName);
    if (!m_CoinMoveTarget) {
        m_CoinMoveTarget = ExtensionMethods::FindDeepChild<hex::RectTransform>(self, k_CoinMoveTargetName);
    }
    if (!m_TextScaler && m_CoinText) m_TextScaler = m_CoinText->GetComponent<Animation::Scaler>();
    if (!m_IconScaler && m_CoinIcon) m_IconScaler = m_CoinIcon->GetComponent<Animation::Scaler>();
}

hex::RectTransform* CoinContainer::CoinMoveTarget() const {
    if (hex::RectTransform* target = m_CoinMoveTarget.Get()) return target;
    if (hex::RectTransform* icon = m_CoinIcon.Get()) return icon;
    // The cast gives nullptr when the counter has a plain transform, so callers must check the
    // result.
    return dynamic_cast<hex::RectTransform*>(&transform());
}

void CoinContainer::SetCoins(int value, bool popAnim) {
    if (hex::Text* label = m_CoinText.Get()) {
        if (m_IsUseTextFormat) {
            m_TextFormat.Show(*label, std::to_string(value));
        } else {
            label->SetText(std::to_string(value));
        }
    }
    if (popAnim) PopAnim();
}

void CoinContainer::PopAnim() {
    Animation::Scaler* scaler = m_IconScaler.Get();
    if (!scaler) return;
    // Stopping first lets a pop that is still running begin again when amounts change quickly.
    scaler->StopAnimation();
    scaler->StartAnimation();
}

// CoinUpdater -----------------------------------------------------------------------------------

void CoinUpdater::CoinsChanged(int value) { SetCoins(value, AutoPopAnimation); }

void CoinUpdater::OnEnable() {
    // The handler captures this, so the subscription must not outlive the enabled period;
    // OnDisable ends it.
    m_coinsChanged = StorageManagerBase::OnCoinsAmountChanged.AddScoped([this](int amount) { CoinsChanged(amount); });
    // Changes made while disabled were not heard, so the stored amount is read afresh here.
    SetCoins(StorageManager::Instance().CoinsAmount(), false);
}

void CoinUpdater::OnDisable() { m_coinsChanged.Reset(); }

}  // namespace QuorvGamesSDKSlim::Collectable
