/*
 * Runs a promotional video window that slides in, plays a randomly picked ad and opens its store
 * page on a press. Awake hides the window and hooks the buttons and level events, Start makes the
 * first decision, and each loaded level decides again from the win and loss counters. Showing or
 * closing the window resets those counters, while a level start hides it and leaves them alone.
 */
#include "ads/cross_promo_vid.h"

#include <cstdint>

#include "ads/ad_presentation_services.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/trace.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/video_player.h"
#include "framework/game_manager.h"
#include "framework/storage_manager.h"

namespace QuorvGamesSDKSlim::Ads {
namespace {

constexpr float k_SlideSeconds = 0.25f;

constexpr std::uint64_t k_PickSalt = 0xC9055E0D1DULL;

}  // namespace

bool CrossPromoVid::IsFirstLaunch() { return StorageManager::Instance().GameLaunchCount() <= 1; }

// The instance id marks this window's slide, so Show can detect it and Hide can kill it without
// touching other tweens.
int CrossPromoVid::TweenId() const { return static_cast<int>(GetInstanceID()); }

bool CrossPromoVid::IsShown() const { return m_Parent && m_Parent->gameObject().activeSelf(); }

// Null when the index lies outside m_AdConfigs, which covers an empty list; callers must test it.
const AdConfiguration* CrossPromoVid::m_CurrentAd() const {
    if (m_currentAd < 0 || m_currentAd >= static_cast<int>(m_AdConfigs.size())) return nullptr;
    return &m_AdConfigs[static_cast<std::size_t>(m_currentAd)];
}

void CrossPromoVid::Awake() {
    // The seed depends only on the salt and the launch count, so the same launch number repeats
    // the same sequence of picks.
    m_picks.Seed(k_PickSalt ^ static_cast<std::uint64_t>(StorageManager::Instance().GameLaunchCount()));
    if (m_CloseBtn) m_closeToken = m_CloseBtn->onClick().AddListener([this] { closeWindow(); });
    if (m_PlayBtn) m_playToken = m_PlayBtn->onClick().AddListener([this] { onPlay(); });
    if (m_VideoButton) m_videoToken = m_VideoButton->onClick().AddListener([this] { onPlay(); });
    if (hex::FindObjectOfType<GameManager>()) {
        using Loop = GameManagerV1::GameManagerBase;
        m_levelEvents.push_back(Loop::OnLevelStarted.AddScoped([this] { Hide(); }));
        m_levelEvents.push_back(Loop::OnLevelLoaded.AddScoped([this] { OnLevelLoaded(); }));
        // Counting shows nothing by itself; the totals are compared when the next level loads.
        // With ShowGameOverCountdown at 3, the third final failure brings the window up on the
        // following load.
        m_levelEvents.push_back(Loop::OnLevelFailedNoContinue.AddScoped([this] { ++m_gameOverCounter; }));
        m_levelEvents.push_back(Loop::OnLevelCompleted.AddScoped([this] { ++m_gameWonCounter; }));
    }
    // Hidden until Start decides (a window that would show on the first frame must not flash).
    if (m_Parent) m_Parent->gameObject().SetActive(false);
}

void CrossPromoVid::Start() {
    if (!ShowOnFirstLaunch && IsFirstLaunch()) {
        Hide();
        return;
    }
    if (!IsShown()) Show();
}

void CrossPromoVid::OnDestroy() {
    // These handlers capture a bare this, so they must be gone before the object is.
    m_levelEvents.clear();
    if (m_CloseBtn) m_CloseBtn->onClick().RemoveListener(m_closeToken);
    if (m_PlayBtn) m_PlayBtn->onClick().RemoveListener(m_playToken);
    if (m_VideoButton) m_VideoButton->onClick().RemoveListener(m_videoToken);
}

void CrossPromoVid::OnLevelLoaded() {
    // Until the player closes the window, each load shows it again, except on the first launch.
    // After a close, or on the first launch, one of the counters has to reach its limit.
    if ((!m_startCounters && !IsFirstLaunch()) || m_gameOverCounter >= ShowGameOverCountdown ||
        m_gameWonCounter >= ShowGameWonCountdown) {
        Show();
    }
}

void CrossPromoVid::Show() {
    m_gameOverCounter = 0;
    m_gameWonCounter = 0;
    m_startCounters = false;
    if (!m_Parent) return;
    // The resting position is measured once, before any slide moves the window; a later reading
    // could catch it partway.
    if (!m_haveShownX) {
        m_shownX = m_Parent->anchoredPosition().x;
        m_haveShownX = true;
    }
    // Read before activation, which would make it true in every case. A new ad and text are picked
    // only when the window was hidden.
    const bool wasShown = IsShown();
    m_Parent->gameObject().SetActive(true);
    if (!wasShown) OnActivated();
    // A slide in progress is left to finish. Otherwise the window starts at the mirrored position:
    // a resting x of 200 slides from -200 to 200.
    if (!hex::Tweens::IsTweening(TweenId())) {
        hex::RectTransform& window = *m_Parent;
        window.SetAnchoredPosition({-m_shownX, window.anchoredPosition().y});
        hex::Tweens::AnchorPosX(window, m_shownX, k_SlideSeconds).SetUpdate(true).SetId(TweenId());
    }
    if (hex::Trace::IsOn()) hex::Trace::Line("ad.cross_promo").Field("shown", true);
}

void CrossPromoVid::Hide() {
    if (!m_Parent || !IsShown()) return;
    hex::Tweens::Kill(TweenId());
    // A killed slide leaves the window partway, so its resting x is put back.
    m_Parent->SetAnchoredPosition({m_shownX, m_Parent->anchoredPosition().y});
    m_Parent->gameObject().SetActive(false);
    if (hex::Trace::IsOn()) hex::Trace::Line("ad.cross_promo").Field("shown", false);
}

void CrossPromoVid::closeWindow() {
    m_gameOverCounter = 0;
    m_gameWonCounter = 0;
    // From here the counters decide when the window returns; Hide alone does not switch to that
    // mode.
    m_startCounters = true;
    Hide();
}

void CrossPromoVid::OnActivated() {
    // The ad is drawn before the text from the same generator, so swapping the two would change
    // the picks for a given launch.
    if (!m_AdConfigs.empty()) m_currentAd = m_picks.Range(0, static_cast<int>(m_AdConfigs.size()));
    if (m_Promotext && !m_PromoTexts.empty()) {
        m_Promotext->SetText(m_PromoTexts[static_cast<std::size_t>(m_picks.Range(0, static_cast<int>(m_PromoTexts.size())))]);
    }
    if (m_VideoPlayer) {
        if (const AdConfiguration* ad = m_CurrentAd()) m_VideoPlayer->SetClip(ad->VideoClip);
        m_VideoPlayer->Play();
    }
}

void CrossPromoVid::onPlay() {
    const AdConfiguration* ad = m_CurrentAd();
    if (!ad) return;
    if (hex::Trace::IsOn()) hex::Trace::Line("ad.cross_promo_play").Field("android", ad->AndroidAppID).Field("ios", ad->IOSAppID);
    OpenCrossPromoStore(ad->AndroidAppID, ad->IOSAppID);
}

}  // namespace QuorvGamesSDKSlim::Ads
