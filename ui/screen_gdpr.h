#pragma once
// "Screen_GDPR": the consent screen. Its texts come from GameConfig.Menus.GDPR; the two link
// buttons open their addresses through Application::OpenURL, and only http and https
// addresses are opened (an empty one does nothing, anything else is logged once per address
// and ignored). Accepting stores IsGDPRConsentGiven, closes the screen and raises
// OnAcceptButtonPressed.

#include <set>
#include <string>

#include "engine/core/object.h"
#include "engine/core/static_state.h"
#include "ui/menu_screen_base.h"

namespace QuorvGamesSDKSlim::UI {
class ExtendedButton;
}
namespace hex {
class Text;
}

class Screen_GDPR final : public QuorvGamesSDKSlim::MenuManagerV1::MenuScreenBase {
public:
    static constexpr const char* k_ScreenName = "Screen_GDPR";
    static constexpr float k_ShowDuration = 0.3f;  // not read
    std::string ScreenName() const override { return k_ScreenName; }

    static inline hex::StaticEvent<> OnAcceptButtonPressed{"OnAcceptButtonPressed"};

    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton> m_TermsOfServiceButton;  // "TermsOfServiceButton"
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton> m_PrivacyPolicyButton;   // "PrivacyPolicyButton"
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton> m_AcceptButton;          // "AcceptButton"
    hex::Ref<hex::Text> m_TitleText;               // "Title"
    hex::Ref<hex::Text> m_TermsOfServiceLinkText;  // "TermsOfService"
    hex::Ref<hex::Text> m_PrivacyPolicyLinkText;   // "PrivacyPolicy"
    hex::Ref<hex::Text> m_AgreeConditionText;      // "AgreeCondition"
    hex::Ref<hex::Text> m_AcceptButtonText;        // "Accept"

    void SetRefs() override;
    using MenuScreenBase::Open;
    // The base's opening, then the five texts from Menus.GDPR.Text. Open(bool) is the base's alone.
    void Open() override;

    // Whether OpenURL may be given this address: http:// or https:// only.
    static bool IsOpenableLink(const std::string& url);

protected:
    void OnEnable() override;

private:
    void Accept();
    void OpenLink(const std::string& url);

    std::set<std::string> m_refusedLinks;  // each refused address is reported once
};
