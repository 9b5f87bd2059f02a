#pragma once
// CrossPromoVid: a small window that promotes another game of the studio with a looping video,
// a line of text, a play button (and the video itself, which is a button too) that opens the
// game's store page, and a close button.
//
// - Wake: finds the game loop; binds the close button to closeWindow; with a game loop,
//   subscribes to level started, level loaded, level failed for good and level completed.
// - Start: with ShowOnFirstLaunch false it is hidden on the first launch (launch count 1) and
//   shown from the second on; with it true it is shown.
// - Each activation: a random configuration and a random promo text; the configuration's clip
//   goes into the video player, which plays it; the play button and the video call onPlay.
// - Level completed: m_GameWonCounter + 1; failed for good: m_GameOverCounter + 1; started:
//   hidden. Level loaded: shown when (m_StartCounters is false and this is not the first
//   launch) or either counter reached its countdown (ShowGameOverCountdown,
//   ShowGameWonCountdown). So after closeWindow, or on a first launch, it comes back after 3
//   failed or 3 completed levels.
// - Show: both counters to 0, m_StartCounters false, activated, and (unless its tween runs)
//   slid in from the mirrored x over 0.25 s of unscaled time, the tween's id the window's
//   instance id. closeWindow: counters to 0, m_StartCounters true, hidden.
// - onPlay: the current configuration's store page (OpenCrossPromoStore).
//
// The component sits on the window's holder and the window is m_Parent, which it shows and
// hides; it listens from its wake to its destruction, so the levels played while its screen
// is closed still count. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_configuration.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/random.h"

namespace hex {
class Button;
class RectTransform;
class Text;
class VideoPlayer;
}  // namespace hex

namespace QuorvGamesSDKSlim::Ads {

class CrossPromoVid final : public hex::Behaviour {
public:
    hex::Ref<hex::Button> m_PlayBtn;
    hex::Ref<hex::Button> m_CloseBtn;
    hex::Ref<hex::RectTransform> m_Parent;
    hex::Ref<hex::Text> m_Promotext;
    hex::Ref<hex::VideoPlayer> m_VideoPlayer;
    hex::Ref<hex::Button> m_VideoButton;  // the button the video carries
    std::vector<std::string> m_PromoTexts;
    std::vector<AdConfiguration> m_AdConfigs;
    int ShowGameOverCountdown = 3;
    int ShowGameWonCountdown = 3;
    bool ShowOnFirstLaunch = false;

    void Show();
    void closeWindow();
    void onPlay();

    bool IsShown() const;
    int m_GameOverCounter() const { return m_gameOverCounter; }
    int m_GameWonCounter() const { return m_gameWonCounter; }
    bool m_StartCounters() const { return m_startCounters; }
    const AdConfiguration* m_CurrentAd() const;
    int TweenId() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Hide();
    void OnActivated();
    void OnLevelLoaded();
    static bool IsFirstLaunch();

    int m_gameOverCounter = 0;
    int m_gameWonCounter = 0;
    bool m_startCounters = false;
    int m_currentAd = -1;
    // The picks draw from a generator of their own (seeded from the launch count), so showing
    // the window never changes the game's draws: a seeded run builds the same boards.
    hex::RandomGenerator m_picks;
    float m_shownX = 0;
    bool m_haveShownX = false;
    std::vector<hex::ScopedSubscription> m_levelEvents;
    hex::SubscriptionToken m_closeToken = 0;
    hex::SubscriptionToken m_playToken = 0;
    hex::SubscriptionToken m_videoToken = 0;
};

}  // namespace QuorvGamesSDKSlim::Ads
