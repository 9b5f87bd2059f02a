#pragma once
// The coin counters of the coin mode.
//
// CoinContainer: shows a coin amount on its label and pops its icon. With m_IsUseTextFormat
// the label's own text, read the first time an amount is shown, is the format, and the amount
// replaces every "{0}" in it ("{0} coins"); without it the label shows the plain integer.
//
// CoinUpdater: the counter that follows the stored coins. While enabled it listens to
// StorageManagerBase::OnCoinsAmountChanged (raised in either coin mode) and shows every new
// amount, popping the icon when AutoPopAnimation is on; on enable it shows CoinsAmount at
// once, without a pop. The HUD holds one; its move target is where flying coins land.
//
// Children found when the component wakes (unless set before): "CoinText" (label),
// "CoinIcon" and "CoinMoveTarget" (rectangles; the move target falls back to the icon, then
// to the counter's own rectangle). The Scalers are the ones on the label's and the icon's
// objects; the icon's is the pop. Every part is optional. Main thread only.

#include <string>

#include "economy/big_number.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace hex {
class RectTransform;
class Text;
}  // namespace hex

namespace QuorvGamesSDKSlim::Animation {
class Scaler;
}

namespace QuorvGamesSDKSlim::Collectable {

class CoinContainer : public hex::Behaviour {
public:
    static constexpr const char* k_CoinTextName = "CoinText";
    static constexpr const char* k_CoinIconName = "CoinIcon";
    static constexpr const char* k_CoinMoveTargetName = "CoinMoveTarget";

    bool m_IsUseTextFormat = false;

    hex::Ref<hex::Text> m_CoinText;
    hex::Ref<hex::RectTransform> m_CoinIcon;
    hex::Ref<hex::RectTransform> m_CoinMoveTarget;
    hex::Ref<Animation::Scaler> m_TextScaler;
    hex::Ref<Animation::Scaler> m_IconScaler;

    // Where coins flying to this counter land (nullptr when it has no rectangle at all).
    hex::RectTransform* CoinMoveTarget() const;

    // Shows `value`; with popAnim, pops the icon.
    virtual void SetCoins(int value, bool popAnim);
    // Stops the icon's Scaler and starts it again.
    void PopAnim();

protected:
    void Awake() override;
    // Finds the references left empty.
    virtual void SetRefs();

    CapturedTextFormat m_TextFormat;  // captured on first use
};

class CoinUpdater : public CoinContainer {
public:
    bool AutoPopAnimation = true;

    // SetCoins(value, AutoPopAnimation).
    virtual void CoinsChanged(int value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    hex::ScopedSubscription m_coinsChanged;
};

}  // namespace QuorvGamesSDKSlim::Collectable
