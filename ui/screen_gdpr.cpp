/*
 * Runs a consent page whose parts are found by name: SetRefs gathers them, OnEnable wires the
 * three buttons, and Open writes the configured texts. Each reference is tested before use, so a
 * part that was not found is passed over. Both link buttons share one address check before the
 * platform is asked to open anything.
 */
#include "ui/screen_gdpr.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/ui/text.h"
#include "framework/extension_methods.h"
#include "framework/game_config.h"
#include "framework/storage_manager.h"
#include "ui/extended_button.h"

using QuorvGamesSDKSlim::ExtensionMethods;
using QuorvGamesSDKSlim::UI::ExtendedButton;

// The names must match those BuildScreenGDPR gives its objects. The base call gathers the canvas
// group and the button lists that opening and closing work on.
void Screen_GDPR::SetRefs() {
    MenuScreenBase::SetRefs();
    hex::Transform* root = &transform();
    m_TermsOfServiceButton = ExtensionMethods::FindDeepChild<ExtendedButton>(root, "TermsOfServiceButton");
    m_PrivacyPolicyButton = ExtensionMethods::FindDeepChild<ExtendedButton>(root, "PrivacyPolicyButton");
    m_AcceptButton = ExtensionMethods::FindDeepChild<ExtendedButton>(root, "AcceptButton");
    m_TitleText = ExtensionMethods::FindDeepChild<hex::Text>(root, "Title");
    m_TermsOfServiceLinkText = ExtensionMethods::FindDeepChild<hex::Text>(root, "TermsOfService");
    m_PrivacyPolicyLinkText = ExtensionMethods::FindDeepChild<hex::Text>(root, "PrivacyPolicy");
    m_AgreeConditionText = ExtensionMethods::FindDeepChild<hex::Text>(root, "AgreeCondition");
    m_AcceptButtonText = ExtensionMethods::FindDeepChild<hex::Text>(root, "Accept");
}

// The handlers are set at each enabling, because a closing resets the extended buttons; OpenAnim
// takes an active screen through inactive so that this runs again.
void Screen_GDPR::OnEnable() {
    MenuScreenBase::OnEnable();
    // The addresses are read at each click: configuration is never cached.
    if (m_AcceptButton) m_AcceptButton->Setup([this] { Accept(); });
    if (m_TermsOfServiceButton) {
        m_TermsOfServiceButton->Setup([this] { OpenLink(m_MenuVars().GDPR.TermsOfServiceURL); });
    }
    if (m_PrivacyPolicyButton) {
        m_PrivacyPolicyButton->Setup([this] { OpenLink(m_MenuVars().GDPR.PrivacyPolicyURL); });
    }
}

void Screen_GDPR::Open() {
    // The base call only starts the fade, from alpha 0, so the texts below are in place before the
    // page becomes visible.
    MenuScreenBase::Open();
    const QuorvGamesSDKSlim::TextData& text = m_MenuVars().GDPR.Text;
    if (m_TitleText) m_TitleText->SetText(text.TitleText);
    if (m_PrivacyPolicyLinkText) m_PrivacyPolicyLinkText->SetText(text.PrivacyPolicyLinkText);
    if (m_TermsOfServiceLinkText) m_TermsOfServiceLinkText->SetText(text.TermsOfServiceLinkText);
    if (m_AgreeConditionText) m_AgreeConditionText->SetText(text.AgreeConditionText);
    if (m_AcceptButtonText) m_AcceptButtonText->SetText(text.AcceptButtonText);
}

bool Screen_GDPR::IsOpenableLink(const std::string& url) {
    const std::string_view view(url);
    const bool web = view.starts_with("http://") || view.starts_with("https://");
    // The platform's own check adds what a web link must not hold (spaces, control characters).
    return web && hex::Application::IsOpenableUrl(view);
}

void Screen_GDPR::Accept() {
    // Stored before the event is raised, so listeners already find the consent given. Close only
    // starts the closing, so they run while the screen is still active.
    StorageManager::Instance().SetIsGDPRConsentGiven(true);
    Close();
    OnAcceptButtonPressed.Raise();
}

// The addresses are designer data; a consent screen only ever sends the player to a web page,
// so store links and anything else the platform would open are refused here.
void Screen_GDPR::OpenLink(const std::string& url) {
    if (url.empty()) return;
    if (!IsOpenableLink(url)) {
        if (m_refusedLinks.insert(url).second) {
            hex::Log::Warning("Screen_GDPR: not opening '", url, "': only http:// and https:// links are opened");
        }
        return;
    }
    hex::Application::OpenURL(url);
}
