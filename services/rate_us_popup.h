#pragma once
// RateUsPopUp: the popup that asks the player to rate the game with one to five stars and
// three buttons (Yes, No, Later). It lives on a canvas of its own (CanvasRoot, shown and
// hidden by activating that object); the interaction manager holds it and the analytics
// manager asks it to show at level load and at level completion.
//
// Whether an offer shows (TryShowRateUsOnSpecificLevel):
// - the remote switch "IsRateUsEnabled" (through the remote settings' handle) is on, and the
//   moment is the configured GameSettings::RateUs.RateUsPopupMode;
// - the level (analytics numbering) is in GameSettings::RateUs.RateUsLevels and not yet in the
//   persisted black list "RateUsLevelsBlackList" ("_<level>_" per level shown, in showing
//   order; the underscores make "_16_" not match level 6);
// - the persisted "IsAllowedToShow" (int, 1 = true, default 1) still holds: Yes and No clear
//   it for good, Later only closes the popup.
// A successful offer black-lists its level first, so each listed level offers at most once
// per install.
//
// Buttons: a star button lights its star and every one before it (its index among its
// siblings); with StarsOnByDefault false, Yes is not interactable until a star is chosen. Yes
// with five stars opens the game's store page (QuorvGamesSDKSlim::OpenUrlStore with the
// general settings' ids). Each answer is logged to analytics when the scene has an analytics
// manager. Missing buttons, canvas or star images are skipped.
//
// Trace: `rateus.shown {level}` for a successful offer, `rateus.answer {result, stars}` for
// every answer.
//
// Main thread only. The popup owns none of the objects it refers to.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "framework/game_settings.h"
#include "services/firebase_remote_config.h"

namespace hex {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace hex

// A look of the popup. Only StarOn and StarOff are read at run time; the other members are a
// designer's choice of art and are not copied onto the popup.
class RateUsPopupSchema {
public:
    std::shared_ptr<hex::Sprite> PanelBg;
    std::shared_ptr<hex::Sprite> TitleBg;
    glm::vec4 TitleTextColor{1.0f};
    std::shared_ptr<hex::Sprite> StarOn;
    std::shared_ptr<hex::Sprite> StarOff;
    std::shared_ptr<hex::Sprite> YesButtonBg;
    glm::vec4 YesButtonTextColor{1.0f};
};

class RateUsPopUp : public hex::Behaviour {
public:
    static constexpr const char* k_IsAllowedToShowKey = "IsAllowedToShow";
    static constexpr const char* k_RateUsLevelsBlackListKey = "RateUsLevelsBlackList";

    // Scene references ------------------------------------------------------------------------
    hex::Ref<hex::Button> ButtonLater;
    hex::Ref<hex::Button> ButtonNo;
    hex::Ref<hex::Button> ButtonYes;
    hex::Ref<hex::GameObject> CanvasRoot;
    std::vector<std::shared_ptr<RateUsPopupSchema>> Schemas;
    std::shared_ptr<RateUsPopupSchema> SelectedSchema;
    bool StarsOnByDefault = false;
    hex::Ref<hex::Image> PanelBg;
    hex::Ref<hex::Image> TitleBg;
    hex::Ref<hex::Text> TitleText;
    // The star images, in star order, and one button per star; the buttons are siblings of
    // one another in the same order (a button's index among its siblings is its star).
    std::vector<hex::Ref<hex::Image>> Stars;
    std::vector<hex::Ref<hex::Button>> StarsButtons;
    hex::Ref<hex::Image> YesButtonBg;
    hex::Ref<hex::Text> YesButtonTextColor;
    std::string Message = "This field is missing a reference.";

    // Offers the popup for `i_LevelId` (analytics numbering) at `i_PopupMode`; true when it
    // was shown.
    bool TryShowRateUsOnSpecificLevel(int i_LevelId, QuorvGamesSDKSlim::ePopupMode i_PopupMode);
    // Activate / deactivate the canvas root (nothing without one).
    void ShowRateUs();
    void CloseRateUs();
    // The canvas root is active in the hierarchy.
    bool IsShown() const;

    // Button handlers.
    void StarButtonOnClick(hex::Button& i_Button);
    void ButtonLaterOnClick();
    void ButtonNoOnClick();
    void ButtonYesOnClick();

    // The star images showing StarOn; whether none shows StarOff.
    int NumberOfStars() const;
    bool IsFiveStars() const;
    // Persisted state.
    bool IsAllowedToShow() const;
    void SetIsAllowedToShow(bool v);
    std::string RateUsLevelsBlackList() const;
    void SetRateUsLevelsBlackList(const std::string& v);

    // Designer settings, read from GameSettings at each use.
    const std::vector<int>& RateUsLevels() const;
    QuorvGamesSDKSlim::ePopupMode RateUsPopupMode() const;
    // The remote master switch; writing it sets the remote key's default and stored value.
    bool IsRateUsEnabled() const;
    void SetIsRateUsEnabled(bool v);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    QuorvGamesSDKSlim::RemoteSettings::FirebaseRemoteConfigBase::FirebaseBoolValue& IsRateUsEnabledValue() const;
    void ShowStars(int i_LastLit);
    void Answer(const char* i_Result, bool i_WithStars);

    bool m_IsShownRateUs = false;
    // The same stored key as the remote settings' handle, for a scene without remote settings.
    mutable QuorvGamesSDKSlim::RemoteSettings::FirebaseRemoteConfigBase::FirebaseBoolValue m_IsRateUsEnabledFallback{
        "IsRateUsEnabled", true};
    std::vector<hex::SubscriptionToken> m_ButtonTokens;  // Later, No, Yes (0 when absent)
};
