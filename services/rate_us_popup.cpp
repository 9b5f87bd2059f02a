/*
 * Offers the rating popup for a level, then turns button presses into a stored and logged answer.
 * An offer must pass the remote switch, the popup mode, the level list, the black list and the
 * stored permission before the canvas root is activated. Listeners follow the component's enable
 * and disable, in matching order. The star images themselves hold the rating: a star press swaps
 * their sprites, and the answer counts them back.
 */
#include "services/rate_us_popup.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/managers.h"
#include "services/analytics_manager.h"
#include "services/remote_settings_manager.h"
#include "services/store_links.h"

namespace {

// Entries keep their own pair of underscores when appended, so levels 3 and 16 shown in turn are
// stored as "_3__16_", which contains neither "_1_" nor "_6_".
std::string BlackListEntry(int i_LevelId) { return "_" + std::to_string(i_LevelId) + "_"; }

// The answer as analytics records it, when the scene has an analytics manager; stars < 0 means
// the answer carries no star count.
void LogRateUs(const char* i_Result, int i_NumberOfStars) {
    if (AnalyticsManager::IsInstanceNull()) return;
    if (i_NumberOfStars < 0) {
        AnalyticsManager::Instance().LogRateUsEvent(i_Result);
    } else {
        AnalyticsManager::Instance().LogRateUsEvent(i_Result, i_NumberOfStars);
    }
}

}  // namespace

// Offers ------------------------------------------------------------------------------------

bool RateUsPopUp::TryShowRateUsOnSpecificLevel(int i_LevelId, QuorvGamesSDKSlim::ePopupMode i_PopupMode) {
    // Cleared first so that each refusal below returns false even after an earlier offer
    // succeeded. No refusal writes to the prefs, so a level turned down now can still be offered
    // by a later call.
    m_IsShownRateUs = false;
    if (!IsRateUsEnabled() || i_PopupMode != RateUsPopupMode()) return m_IsShownRateUs;
    const std::vector<int>& levels = RateUsLevels();
    const std::string entry = BlackListEntry(i_LevelId);
    const std::string blackList = RateUsLevelsBlackList();
    if (std::find(levels.begin(), levels.end(), i_LevelId) == levels.end()) return m_IsShownRateUs;
    if (blackList.find(entry) != std::string::npos) return m_IsShownRateUs;
    if (!IsAllowedToShow()) return m_IsShownRateUs;

    // Appends to the copy read above, which keeps the earlier levels. From here on this level is
    // refused whatever the player answers, Later included.
    SetRateUsLevelsBlackList(blackList + entry);
    ShowRateUs();
    m_IsShownRateUs = true;
    if (hex::Trace::IsOn()) hex::Trace::Line("rateus.shown").Field("level", i_LevelId);
    return m_IsShownRateUs;
}

void RateUsPopUp::ShowRateUs() {
    if (hex::GameObject* root = CanvasRoot.Get()) root->SetActive(true);
}

void RateUsPopUp::CloseRateUs() {
    if (hex::GameObject* root = CanvasRoot.Get()) root->SetActive(false);
}

// An active root under an inactive parent counts as not shown.
bool RateUsPopUp::IsShown() const {
    const hex::GameObject* root = CanvasRoot.Get();
    return root != nullptr && root->activeInHierarchy();
}

// Buttons -----------------------------------------------------------------------------------

void RateUsPopUp::OnEnable() {
    m_ButtonTokens.clear();
    const auto attach = [this](const hex::Ref<hex::Button>& button, void (RateUsPopUp::*handler)()) {
        hex::Button* b = button.Get();
        // A missing button still takes a slot, so that position i means the same button here and
        // in OnDisable.
        m_ButtonTokens.push_back(b ? b->onClick().AddListener([this, handler] { (this->*handler)(); })
                                   : hex::kNoSubscription);
    };
    attach(ButtonLater, &RateUsPopUp::ButtonLaterOnClick);
    attach(ButtonNo, &RateUsPopUp::ButtonNoOnClick);
    attach(ButtonYes, &RateUsPopUp::ButtonYesOnClick);
    for (const hex::Ref<hex::Button>& star : StarsButtons) {
        // Each listener passes its own button along, because the handler works out the star from
        // that button's place among its siblings.
        if (hex::Button* b = star.Get()) b->onClick().AddListener([this, b] { StarButtonOnClick(*b); });
    }
    // StarButtonOnClick lifts this lock. With StarsOnByDefault true, neither Yes nor the star
    // sprites are touched here.
    if (!StarsOnByDefault) {
        if (hex::Button* yes = ButtonYes.Get()) yes->SetInteractable(false);
    }
}

// Without this, a second OnEnable would attach the handlers again and one press would answer
// twice.
void RateUsPopUp::OnDisable() {
    // Must list the buttons in the order OnEnable attached them, since tokens are matched by
    // position.
    const hex::Ref<hex::Button>* buttons[] = {&ButtonLater, &ButtonNo, &ButtonYes};
    for (std::size_t i = 0; i < m_ButtonTokens.size() && i < std::size(buttons); ++i) {
        if (hex::Button* b = buttons[i]->Get(); b && m_ButtonTokens[i] != hex::kNoSubscription) {
            b->onClick().RemoveListener(m_ButtonTokens[i]);
        }
    }
    m_ButtonTokens.clear();
    for (const hex::Ref<hex::Button>& star : StarsButtons) {
        // No tokens were kept for the star buttons, so their whole listener lists are emptied.
        if (hex::Button* b = star.Get()) b->onClick().RemoveAllListeners();
    }
}

void RateUsPopUp::StarButtonOnClick(hex::Button& i_Button) {
    if (hex::Button* yes = ButtonYes.Get()) yes->SetInteractable(true);
    // The index counts from 0: the third star passes 2, which lights Stars[0] to Stars[2].
    ShowStars(i_Button.transform().GetSiblingIndex());
}

// Sets the whole row each time, so a lower choice dims the stars above it: index 1 after index 3
// leaves two lit.
void RateUsPopUp::ShowStars(int i_LastLit) {
    if (!SelectedSchema) return;
    for (std::size_t i = 0; i < Stars.size(); ++i) {
        if (hex::Image* star = Stars[i].Get()) {
            star->SetSprite(static_cast<int>(i) <= i_LastLit ? SelectedSchema->StarOn : SelectedSchema->StarOff);
        }
    }
}

// The stored permission is left alone, so another listed level can still make an offer.
void RateUsPopUp::ButtonLaterOnClick() {
    Answer("Later", false);
    CloseRateUs();
}

void RateUsPopUp::ButtonNoOnClick() {
    SetIsAllowedToShow(false);
    Answer("No", false);
    CloseRateUs();
}

// Any star count ends further offers: with three of five lit, the answer is logged with 3 and the
// store is skipped. The popup closes whether or not the store page opened.
void RateUsPopUp::ButtonYesOnClick() {
    SetIsAllowedToShow(false);
    Answer("Yes", true);
    if (IsFiveStars()) {
        const GameSettings* settings = GameSettings::Instance();
        QuorvGamesSDKSlim::OpenUrlStore(settings->General.GooglePlayId, settings->General.AppStoreId);
    }
    CloseRateUs();
}

void RateUsPopUp::Answer(const char* i_Result, bool i_WithStars) {
    const int stars = NumberOfStars();
    if (hex::Trace::IsOn()) hex::Trace::Line("rateus.answer").Field("result", i_Result).Field("stars", stars);
    // -1 picks the analytics call without a count; it cannot clash with a real count, which is
    // never below 0. The trace line above gets the count for every answer.
    LogRateUs(i_Result, i_WithStars ? stars : -1);
}

int RateUsPopUp::NumberOfStars() const {
    // Without the StarOn check, an image that has no sprite would equal a null StarOn and count as
    // lit.
    if (!SelectedSchema || !SelectedSchema->StarOn) return 0;
    return static_cast<int>(std::count_if(Stars.begin(), Stars.end(), [this](const hex::Ref<hex::Image>& star) {
        return star.Get() != nullptr && star->sprite() == SelectedSchema->StarOn;
    }));
}

// Five stars needs a look to tell lit from dim and at least one star: a popup without either
// must not send the player to the store.
bool RateUsPopUp::IsFiveStars() const {
    if (!SelectedSchema || NumberOfStars() == 0) return false;
    // Looks for a dim star instead of counting to five, so the length of the row does not matter:
    // four lit and one StarOff fails, all lit passes.
    return std::none_of(Stars.begin(), Stars.end(), [this](const hex::Ref<hex::Image>& star) {
        return star.Get() != nullptr && star->sprite() == SelectedSchema->StarOff;
    });
}

// State -------------------------------------------------------------------------------------

bool RateUsPopUp::IsAllowedToShow() const { return hex::Prefs::GetInt(k_IsAllowedToShowKey, 1) == 1; }
void RateUsPopUp::SetIsAllowedToShow(bool v) { hex::Prefs::SetInt(k_IsAllowedToShowKey, v ? 1 : 0); }

std::string RateUsPopUp::RateUsLevelsBlackList() const { return hex::Prefs::GetString(k_RateUsLevelsBlackListKey, ""); }
void RateUsPopUp::SetRateUsLevelsBlackList(const std::string& v) { hex::Prefs::SetString(k_RateUsLevelsBlackListKey, v); }

// Hands out a reference into the settings object, so it must not be kept beyond that object's
// life.
const std::vector<int>& RateUsPopUp::RateUsLevels() const { return GameSettings::Instance()->RateUs.RateUsLevels; }
QuorvGamesSDKSlim::ePopupMode RateUsPopUp::RateUsPopupMode() const {
    return GameSettings::Instance()->RateUs.RateUsPopupMode;
}

// Picks the switch's handle in order: the one the Managers object refers to, then the remote
// settings singleton, then this popup's own fallback. The fallback is mutable because this const
// method returns a writable reference.
QuorvGamesSDKSlim::RemoteSettings::FirebaseRemoteConfigBase::FirebaseBoolValue& RateUsPopUp::IsRateUsEnabledValue() const {
    if (!Managers::IsInstanceNull()) {
        if (RemoteSettingsManager* remote = Managers::Instance().RemoteSettings.Get()) {
            return remote->FirebaseRemoteConfig().IsRateUsEnabled;
        }
    }
    if (!RemoteSettingsManager::IsInstanceNull()) return RemoteSettingsManager::Instance().FirebaseRemoteConfig().IsRateUsEnabled;
    return m_IsRateUsEnabledFallback;
}

bool RateUsPopUp::IsRateUsEnabled() const { return IsRateUsEnabledValue().Value(); }
// Goes through the same lookup as the read, so a write lands in the handle that IsRateUsEnabled
// consults.
void RateUsPopUp::SetIsRateUsEnabled(bool v) { IsRateUsEnabledValue().SetToDefaultValue(v, true); }
