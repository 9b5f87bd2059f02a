#pragma once
// ExtendedButton_FadeAnim: a button that fades itself in after a delay and becomes pressable
// at the moment the fade starts (the decline buttons of the result screens). Its delay and
// fade are tweens with ids made from the object's instance id (FadeDelayID, FadeAnimID), so
// a game reset's kill stops them and ResetState completes them. Both run on unscaled time, so
// the button never becomes pressable while still invisible under a slowed time scale.

#include <string>

#include "framework/config_types.h"
#include "ui/extended_button.h"

namespace QuorvGamesSDKSlim::UI {

class ExtendedButton_FadeAnim : public ExtendedButton {
public:
    using ExtendedButton::Setup;

    // Non-interactable and invisible at once; after i_Data.Delay seconds (unscaled time) it
    // becomes interactable, and its alpha rises to 1 over i_Data.Duration with i_Data.Ease.
    // Does nothing while already set up.
    virtual void Setup(const TweenData& i_Data, std::function<void()> i_OnClick = {},
                       PointerEventCallback i_OnDownEvent = {}, PointerEventCallback i_OnUpEvent = {},
                       PointerEventCallback i_OnBeginDragEvent = {}, PointerEventCallback i_OnDragEvent = {},
                       PointerEventCallback i_OnEndDragEvent = {},
                       InteractivityChangedCallback i_OnInteractivityChanged = {});
    // Completes the pending delay and the running fade, then the base reset.
    void ResetState() override;

    // Fades the canvas group to 1 (or 0) after i_Data.Delay over i_Data.Duration.
    virtual void FadeButton(bool i_Enable, const TweenData& i_Data, std::function<void()> i_OnComplete);

    std::string FadeDelayID() const;  // the instance id in decimal
    std::string FadeAnimID() const;   // that text twice
    // The int ids the two tweens carry (tween ids are ints). Both come from the object's
    // instance id, distinct per object and from each other, in [2^30, 2^31), clear of the
    // reserved and game ids (TweenIDs).
    int FadeDelayTweenID() const;
    int FadeAnimTweenID() const;

protected:
    virtual void OnFadeAnimDelayCallback();
    // Adds a canvas group when the object has none: the fade needs one.
    void firstTimeSetup() override;
};

}  // namespace QuorvGamesSDKSlim::UI
