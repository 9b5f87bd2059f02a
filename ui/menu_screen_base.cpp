#include "ui/menu_screen_base.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"
#include "framework/extension_methods.h"
#include "framework/game_config.h"
#include "ui/extended_button.h"
#include "ui/menu_manager.h"

namespace QuorvGamesSDKSlim::MenuManagerV1 {
namespace {

constexpr const char* k_CanvasGroupName = "Canvas Group";

// The registered manager, or nullptr: a screen tells the manager when one exists and never
// makes one.
MenuManagerBase* Manager() { return MenuManagerBase::IsInstanceNull() ? nullptr : &MenuManagerBase::Instance(); }

}  // namespace

const MenuVariablesEditor& MenuScreenBase::m_MenuVars() { return GameConfig::Instance()->Menus; }

void MenuScreenBase::SetRefs() {
    m_CanvasGroup = ExtensionMethods::FindDeepChild<hex::CanvasGroup>(&transform(), k_CanvasGroupName);

    std::vector<hex::Ref<hex::Button>> plain;
    std::vector<bool> authored;
    std::vector<hex::Ref<UI::ExtendedButton>> extended;
    for (hex::Button* button : GetComponentsInChildren<hex::Button>(true)) {
        if (auto* ext = dynamic_cast<UI::ExtendedButton*>(button)) {
            extended.emplace_back(ext);
            continue;
        }
        bool interactable = button->interactable();
        for (std::size_t i = 0; i < m_AllPlainButtons.size(); ++i) {
            if (m_AllPlainButtons[i] == button) interactable = m_AllPlainButtonsOriginalInteractivity[i];
        }
        plain.emplace_back(button);
        authored.push_back(interactable);
    }
    m_AllPlainButtons = std::move(plain);
    m_AllPlainButtonsOriginalInteractivity = std::move(authored);
    m_AllExtendedButtons = std::move(extended);
}

TweenData MenuScreenBase::m_NoThanksTween() {
    const auto& menus = m_MenuVars();
    return TweenData{.Delay = menus.TimeToShowNoThanks,
                     .Duration = menus.ShowNoThanksDuration,
                     .Ease = menus.ShowNoThanksEase,
                     .LoopCount = 0};
}

void MenuScreenBase::Reset() {
    m_fade.Kill();
    CancelInvoke(k_UnblockInvoke);
    // Shown by a reset while still active (mid-closing, or open): through inactive first, so
    // its buttons are set up afresh like at any other showing (see OpenAnim).
    if (!m_HideOnReset) DeactivateIfActive();
    gameObject().SetActive(!m_HideOnReset);
    if (m_CanvasGroup) m_CanvasGroup->SetAlpha(m_HideOnReset ? 0.0f : 1.0f);
}

void MenuScreenBase::Open() { Open(DefaultAnimateOnOpen); }

void MenuScreenBase::Open(bool i_Animate) {
    m_animateOnOpen = i_Animate;
    m_fade.Kill();
    if (MenuManagerBase* manager = Manager()) manager->OnMenu_ScreenOpenStart(*this);
    OpenAnim();
    ResetPlainButtonsToOriginalInteractivity();
}

void MenuScreenBase::OpenAnim() {
    // Opened again while its object is still active (during its closing fade, or while open):
    // the closing has already reset every button, and without passing through inactive no
    // enabling step would set them up again, leaving a screen whose buttons are dead. Taking
    // it through inactive makes every such opening like the first: every component below runs
    // its disabling and enabling steps. A closed screen is inactive and skips this.
    DeactivateIfActive();
    gameObject().SetActive(true);
    if (m_CanvasGroup) m_CanvasGroup->SetAlpha(0);
    StartFade(1, m_animateOnOpen ? m_MenuVars().ScreenFadeInDuration : 0.0f, &MenuScreenBase::OnScreenOpenEnd);
}

void MenuScreenBase::DeactivateIfActive() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void MenuScreenBase::OnScreenOpenEnd() {
    if (MenuManagerBase* manager = Manager()) manager->OnMenu_ScreenOpenEnd(*this);
}

void MenuScreenBase::Close() { Close(DefaultAnimateOnClose); }

void MenuScreenBase::Close(bool i_Animate) {
    m_animateOnClose = i_Animate;
    m_fade.Kill();
    if (MenuManagerBase* manager = Manager()) manager->OnMenu_ScreenCloseStart(*this);
    ResetButtonsState();
    CloseAnim();
}

void MenuScreenBase::CloseAnim() {
    StartFade(0, m_animateOnClose ? m_MenuVars().ScreenFadeOutDuration : 0.0f, &MenuScreenBase::OnScreenCloseEnd);
}

void MenuScreenBase::OnScreenCloseEnd() {
    if (MenuManagerBase* manager = Manager()) manager->OnMenu_ScreenCloseEnd(*this);
    gameObject().SetActive(false);
}

void MenuScreenBase::StartFade(float alpha, float seconds, void (MenuScreenBase::*onEnd)()) {
    m_fade.Kill();
    // The tween's target is the canvas group (or the screen itself without one), a part of
    // the screen's tree: destroying the screen kills the fade before its end could run.
    if (m_CanvasGroup) {
        m_fade = hex::Tweens::Fade(*m_CanvasGroup, alpha, seconds);
    } else {
        m_fade = hex::Tweens::To(this, [] { return 0.0f; }, [](float) {}, 1.0f, seconds);
    }
    m_fade.OnComplete([this, onEnd] { (this->*onEnd)(); });
}

void MenuScreenBase::ResetButtonsState() {
    CancelInvoke(k_UnblockInvoke);
    for (const auto& button : m_AllExtendedButtons) {
        if (button) button->ResetState();
    }
    for (const auto& button : m_AllPlainButtons) {
        if (button) button->SetInteractable(false);
    }
}

void MenuScreenBase::ResetPlainButtonsToOriginalInteractivity() {
    for (std::size_t i = 0; i < m_AllPlainButtons.size(); ++i) {
        if (m_AllPlainButtons[i]) m_AllPlainButtons[i]->SetInteractable(m_AllPlainButtonsOriginalInteractivity[i]);
    }
}

void MenuScreenBase::SetAllButtonsInteractable(bool v) {
    for (const auto& button : m_AllExtendedButtons) {
        if (button) button->SetInteractable(v);
    }
    for (const auto& button : m_AllPlainButtons) {
        if (button) button->SetInteractable(v);
    }
}

void MenuScreenBase::SetButtonsInteractivityOn() { SetAllButtonsInteractable(true); }

void MenuScreenBase::SetButtonsInteractivityOff(bool i_TurnOnWithTimer) {
    SetAllButtonsInteractable(false);
    CancelInvoke(k_UnblockInvoke);
    if (i_TurnOnWithTimer) {
        Invoke(k_UnblockInvoke, m_MenuVars().RV_ButtonBlockDuration, [this] { SetButtonsInteractivityOn(); });
    }
}

void MenuScreenBase::OpenDebug() { Open(); }

void MenuScreenBase::CloseDebug() { Close(); }

}  // namespace QuorvGamesSDKSlim::MenuManagerV1
