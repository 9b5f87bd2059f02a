#pragma once
// MenuScreenBase: a full-screen UI page that fades the canvas group of its child
// "Canvas Group" in and out, opened and closed by name through the screen manager
// (ui/menu_manager.h). States: closed (object inactive), opening (fading in, not yet recorded
// as open), open (recorded), closing (fading out, still recorded until the fade ends).
//
// - Open(animate): record the choice, tell the manager the opening starts, OpenAnim
//   (activate, alpha 0, tween to 1 over Menus.ScreenFadeInDuration, or 0 s), then restore the
//   plain buttons' authored interactivity; when the fade ends, OnScreenOpenEnd records it.
// - Close(animate): tell the manager, ResetButtonsState (nothing on a closing screen can be
//   pressed), CloseAnim (tween to 0 over Menus.ScreenFadeOutDuration, or 0 s); when it ends,
//   OnScreenCloseEnd drops the record and deactivates the object.
// - Reset (a game reset): active at alpha 1 when m_HideOnReset is false, inactive at alpha 0
//   otherwise; no fade, no manager hooks. A fade still running is killed, so it cannot end
//   over the resting state (a game reset has killed it already; a Reset on its own has not).
// Fades are ordinary tweens (no id), so a game reset kills them.
//
// SetRefs gathers the canvas group and the buttons (inactive ones included); subclasses extend
// it to find their own children by name. It runs when the screen is made (the screen registry
// calls it as it registers the screens), the equivalent of gathering them when authoring. A
// second call keeps the authored interactivity recorded for the plain buttons it knew already,
// so gathering again after the screen has blocked them does not record them as blocked.
//
// A fade is a tween of the canvas group's alpha (of nothing when the screen has no "Canvas
// Group"). A fade of 0 s still ends through the tween library: at its first pass after the
// call (the normal update loop, after Update and the routines), which is later in the same
// frame when the call came from the input phase, a Start or an Update, and in the next frame
// when it came from LateUpdate or from a tween callback; a time scale of 0 does not hold it.
// Until then the screen is opening or closing like one that fades. Starting a fade (opening or
// closing) kills the screen's fade still running without ending it, so every opening or
// closing ends at most once and the one asked for last decides where the screen rests.
//
// The manager's hooks are called only when a screen manager is registered
// (MenuManagerBase::IsInstanceNull); a screen never creates one.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "framework/config_types.h"

namespace hex {
class Button;
class CanvasGroup;
}  // namespace hex

class GameConfig;
namespace QuorvGamesSDKSlim {
class MenuVariablesEditor;
}

namespace QuorvGamesSDKSlim::UI {
class ExtendedButton;
}

namespace QuorvGamesSDKSlim::MenuManagerV1 {

class MenuScreenBase : public hex::Behaviour {
public:
    // Designer settings.
    bool DefaultAnimateOnOpen = false;
    bool DefaultAnimateOnClose = false;
    bool m_HideOnReset = true;

    // The class name the screen is registered under ("Screen_Welcome").
    virtual std::string ScreenName() const = 0;

    virtual void SetRefs();
    virtual void Reset();
    virtual void Open();
    virtual void Open(bool i_Animate);
    virtual void OpenAnim();
    virtual void OnScreenOpenEnd();
    virtual void Close();
    virtual void Close(bool i_Animate);
    virtual void CloseAnim();
    virtual void OnScreenCloseEnd();
    virtual void ResetButtonsState();
    virtual void ResetPlainButtonsToOriginalInteractivity();
    virtual void OpenDebug();
    virtual void CloseDebug();

    void SetButtonsInteractivityOn();
    // Blocks every button; with i_TurnOnWithTimer, unblocks them Menus.RV_ButtonBlockDuration
    // seconds of game time later (a later request starts the wait again; one without the
    // timer cancels a pending unblock). ResetButtonsState,
    // and so the start of a closing, and Reset cancel a pending unblock: the buttons of a
    // closing or resting screen stay blocked.
    void SetButtonsInteractivityOff(bool i_TurnOnWithTimer);

    static const MenuVariablesEditor& m_MenuVars();
    // How a result screen's decline button (No thanks) appears: after Menus.TimeToShowNoThanks,
    // over ShowNoThanksDuration with ShowNoThanksEase, no loop (read at each use).
    static QuorvGamesSDKSlim::TweenData m_NoThanksTween();

    hex::CanvasGroup* CanvasGroup() const { return m_CanvasGroup.Get(); }
    bool m_AnimateOnOpen() const { return m_animateOnOpen; }
    bool m_AnimateOnClose() const { return m_animateOnClose; }

protected:
    // Takes the screen's object through inactive when it is active (see OpenAnim).
    void DeactivateIfActive();
    // Every extended and plain button's SetInteractable(v).
    void SetAllButtonsInteractable(bool v);

    hex::Ref<hex::CanvasGroup> m_CanvasGroup;
    std::vector<hex::Ref<hex::Button>> m_AllPlainButtons;
    std::vector<bool> m_AllPlainButtonsOriginalInteractivity;
    std::vector<hex::Ref<UI::ExtendedButton>> m_AllExtendedButtons;

private:
    static constexpr const char* k_UnblockInvoke = "SetButtonsInteractivityOn";

    // Kills the running fade, then tweens the canvas-group alpha to `alpha` and calls `onEnd`
    // when it gets there.
    void StartFade(float alpha, float seconds, void (MenuScreenBase::*onEnd)());

    bool m_animateOnOpen = false;
    bool m_animateOnClose = false;
    hex::Tween m_fade;
};

}  // namespace QuorvGamesSDKSlim::MenuManagerV1
