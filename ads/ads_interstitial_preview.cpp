#include "ads/ads_interstitial_preview.h"

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"

namespace QuorvGamesSDKSlim::Ads {
namespace {

// Runs an action at most once: it is taken out before it runs, so an action that shows the
// preview again cannot run itself twice.
void RunOnce(std::function<void()>& action) {
    if (!action) return;
    std::function<void()> run = std::exchange(action, {});
    run();
}

hex::Text* FindText(hex::Transform& parent, const std::string& name) {
    for (hex::Transform* child : parent.children()) {
        if (child->name() == name) {
            if (auto* text = child->gameObject().GetComponent<hex::Text>()) return text;
        }
        if (hex::Text* found = FindText(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void AdsInterstitialPreview::Awake() {
    FindRefs();
    if (Root && !m_counting) Root->SetActive(false);
}

void AdsInterstitialPreview::FindRefs() {
    if (!Root) {
        if (hex::Transform* root = transform().Find("Root")) Root = &root->gameObject();
    }
    if (!CountText && Root) CountText = FindText(Root->transform(), "Count");
}

void AdsInterstitialPreview::Show(std::function<void()> i_ShowAdCallback, std::function<void()> i_CloseCallback) {
    if (!IsEnabled) {
        if (i_ShowAdCallback) i_ShowAdCallback();
        if (i_CloseCallback) i_CloseCallback();
        return;
    }
    FindRefs();
    m_showAd = std::move(i_ShowAdCallback);
    m_close = std::move(i_CloseCallback);
    m_asked = false;
    m_step = StepCount;
    m_delayNow = DelayPerStep;
    m_counting = true;
    ShowStep();
    if (Root) Root->SetActive(true);
}

void AdsInterstitialPreview::Show() { Show({}, {}); }

void AdsInterstitialPreview::Close() {
    const bool wasCounting = m_counting;
    m_counting = false;
    // A close during the count-down drops the ad: it is never asked for.
    m_showAd = {};
    RunOnce(m_close);
    if (Root) Root->SetActive(false);
    if (wasCounting && hex::Trace::IsOn()) hex::Trace::Line("ad.preview_closed").Field("asked", m_asked);
}

void AdsInterstitialPreview::Update() {
    if (!m_counting) return;
    m_delayNow -= hex::Time::unscaledDeltaTime();
    if (m_delayNow > 0) return;
    if (m_step == 1) {
        m_asked = true;
        RunOnce(m_showAd);
        // The ad's own callbacks may have closed or restarted the preview.
        if (!m_counting || m_step != 1) return;
    }
    --m_step;
    if (m_step < 0) {
        Close();
        return;
    }
    // The next step's wait counts from when this one was due, so frames do not add up to
    // drift; a long frame still ends one step only.
    m_delayNow += DelayPerStep;
    if (m_delayNow < 0) m_delayNow = 0;
    ShowStep();
}

void AdsInterstitialPreview::ShowStep() {
    if (CountText) CountText->SetText(std::to_string(m_step));
    if (hex::Trace::IsOn()) hex::Trace::Line("ad.preview").Field("step", m_step);
}

}  // namespace QuorvGamesSDKSlim::Ads
