#pragma once
// The screens of a won level. The game loop opens "Screen_LevelCompleted" when a level is
// completed; "Screen_LevelCompletedReward" is the same screen under a second name. Each pays
// the level's coins as icons flying to the coin counter, offers to multiply them with a
// rewarded video (the claim block's swinging needle picks x2..x6), and fills the picture of
// the next skin won by progress; once its level is reached it offers that skin for a video
// instead. Closing the screen resets the game, which loads the next level.
//
// Economy of one opening (exactly one of):
//   No thanks                    90 coins (m_CoinSender, reason "level_complete")
//   claim after a watched video  90 x the multiplier under the needle (the claim block's
//                                sender, reason "level_complete_claim")
//   get the filled skin (video)  180 coins (m_RewardCoinSender, "level_complete_skin"); the
//                                skin is unlocked and selected
//   decline the filled skin      nothing; the screen closes at once
//
// Variants: progress (every enabling), then at the open's end either cash (no skin lies
// ahead), progress with the fill animating to its share, or complete (once a full fill has
// animated). While a full fill animates, the claim and No thanks buttons are already dead.
//
// The fill: l = the level just completed (the stored level - 1 at the open's end, the loop
// having raised it), the current skin the one with the smallest RequiredLevel >= l, the
// previous one the one with the largest RequiredLevel < l (ShopManager). Progress =
// 1 - (current - l) / (current - previous), shown as a radial fill and as the integer part of
// the percentage ("33%"). Without a previous skin (the first one lies above the completed
// level) progress is measured from level 0, so the first skin fills from the first level.
//
// One opening ends once. The handlers given to the buttons and senders carry the number of
// the opening that gave them and act only while that opening is still open, and the screen
// closes, and resets the game, at most once per opening: a video outcome or a flight that
// completes after the screen has closed (or opened again) changes nothing. The claim block
// relays its video's outcome to whoever is subscribed when it comes, so the screen takes a
// claim outcome only in an opening that started a video, and closes on a payout's completion
// only in an opening that started that payout. A close cut short
// while coins are still flying loses nothing: a sender that is disabled settles its send and
// pays the rest at once (economy/collectable_sender.h).
//
// Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_types.h"
#include "economy/item_data.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "framework/config_types.h"
#include "ui/menu_screen_base.h"

namespace QuorvGamesSDKSlim::UI {
class ExtendedButton_FadeAnim;
class ExtendedButton_RV;
class Button_ClaimMoney_RV_1;
}  // namespace QuorvGamesSDKSlim::UI
namespace QuorvGamesSDKSlim::Collectable {
class CollectableSender;
}
namespace QuorvGamesSDKSlim::Animation {
class Scaler;
}
namespace hex {
class GameObject;
class Image;
class Text;
}  // namespace hex
class UIConfetti;

enum class eLevelCompletedVariant { Progress = 0, Cash = 1, Complete = 2 };

// Children, found by name when the references are set up (SetRefs):
//   "Title Level" (text), "Title Complete", "Title New Skin", "Cash Root", "Skin Fill Progress
//   Root", "Skin Fill Complete Root", "Reward Skin Silhouette", "Reward Skin Fill" (a radial
//   fill), "Reward Skin Silhouette Complete" (with the Scaler that pops), "Reward Skin Fill
//   Complete", "Fill Progression Text", "Unlock Skin Particles", "Unlock Skin Particles Idle"
//   (UIConfetti), "Reward Coins" (CollectableSender), "Get Skin Button" (ExtendedButton_RV),
//   "Lose Skin Button" (ExtendedButton_FadeAnim), "No Thanks Button" (ExtendedButton_FadeAnim
//   and CollectableSender), "Claim RV Button" (Button_ClaimMoney_RV_1, whose first
//   ExtendedButton_RV is the claim button). m_Confetti is authored (the layout fills it).
class LevelCompletedScreenBase : public QuorvGamesSDKSlim::MenuManagerV1::MenuScreenBase {
public:
    static constexpr int k_BaseReward = 90;
    // Seconds of real time between the last coin's arrival and the close.
    static constexpr float k_CloseDelay = 0.5f;

    int m_MoneyToReceive = k_BaseReward;
    hex::Ref<hex::Text> m_LevelNumber;
    std::vector<hex::Ref<UIConfetti>> m_Confetti;
    hex::Ref<QuorvGamesSDKSlim::UI::Button_ClaimMoney_RV_1> m_ClaimRV;
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton_RV> m_ClaimRVExtendedButton;
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton_FadeAnim> m_NoThanks;
    hex::Ref<QuorvGamesSDKSlim::Collectable::CollectableSender> m_CoinSender;
    hex::Ref<hex::Image> m_RewardSkinSilhouette;
    hex::Ref<hex::Image> m_RewardSkinFill;
    hex::Ref<hex::Image> m_RewardSkinSilhouetteComplete;
    hex::Ref<hex::Image> m_RewardSkinFillComplete;
    hex::Ref<QuorvGamesSDKSlim::Collectable::CollectableSender> m_RewardCoinSender;
    hex::Ref<hex::GameObject> m_TitleLevel;
    hex::Ref<hex::GameObject> m_TitleComplete;
    hex::Ref<hex::GameObject> m_TitleNewSkin;
    hex::Ref<hex::GameObject> m_CashRoot;
    hex::Ref<hex::GameObject> m_SkinFillProgressRoot;
    hex::Ref<hex::GameObject> m_SkinFillCompleteRoot;
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton_RV> m_GetSkinButton;
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton_FadeAnim> m_LoseSkinButton;
    hex::Ref<hex::GameObject> m_ClaimButtonParent;
    hex::Ref<hex::GameObject> m_NoThanksParent;
    hex::Ref<hex::Text> m_FillProgressionText;
    hex::Ref<QuorvGamesSDKSlim::Animation::Scaler> m_FillSkinScaler;
    hex::Ref<UIConfetti> m_UnlockSkinParticles;
    hex::Ref<UIConfetti> m_UnlockSkinParticlesIdle;
    hex::Ease m_FillEase = hex::Ease::OutQuad;  // kept with the layout; the fill uses the default ease
    int m_LastMultiplierPick = 0;               // kept with the layout; not read

    // Seconds of the fill animation: Menus.LevelCompleteFillDuration (read at each use).
    static float m_FillDuration();

    float m_FillProgression() const { return m_fillProgression; }
    bool m_IsSkinFilled() const { return m_fillProgression >= 1.0f; }
    const std::optional<QuorvGamesSDKSlim::Shop::ItemData>& m_CurrentItemToFill() const { return m_currentItem; }
    const std::optional<QuorvGamesSDKSlim::Shop::ItemData>& m_PreviousItemToFill() const { return m_previousItem; }
    eLevelCompletedVariant Variant() const { return m_variant; }
    // The fill animation is running.
    bool IsFilling() const { return m_fillTween.IsPlaying(); }

    // The fill after level `i_Level` towards `current` from `previous` (none: from level 0);
    // 1 when the two levels coincide.
    static float FillProgression(int i_Level, const QuorvGamesSDKSlim::Shop::ItemData& i_Current,
                                 const QuorvGamesSDKSlim::Shop::ItemData* i_Previous);
    // "NN%": the integer part of value x 100 (a float a hair below a whole percent, such as
    // 0.7f x 100 = 69.99999, counts as that percent).
    static std::string PercentText(float i_Value);

    void SetRefs() override;
    void OnScreenOpenEnd() override;
    using MenuScreenBase::Close;
    // Every close (the screen's own or one from outside) ends the current opening.
    void Close(bool i_Animate) override;
    void OnScreenCloseEnd() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void onRVButtonCallback(QuorvGamesSDKSlim::eRewardVideoCallResult i_Result);
    void onRVClaimSuccess();
    void onRVClaimFailed();
    void OnNoThanksButtonClick();
    void getSkinSuccessCallback();
    void loseSkinPressed();
    void onClaimFinished();

    void ShowProgressVariant();
    void ShowCashVariant();
    void ShowCompleteVariant();
    // Titles, roots and buttons of a variant; unlock emitters played or stopped.
    void ShowParts(bool i_LevelTitles, bool i_Progress, bool i_Complete, bool i_Cash);
    void ShowFill(float i_Value);
    void PlayConfetti();
    // Closes the screen for the current opening unless it is already closing.
    void CloseOnce();
    // A handler of this opening: runs `call` only while the opening numbered `offer` is open.
    template <class... Args>
    std::function<void(Args...)> ForOpening(void (LevelCompletedScreenBase::*i_Call)(Args...));
    bool Offering(unsigned i_Opening) const { return m_open && !m_closing && i_Opening == m_opening; }

    float m_fillProgression = 0;
    std::optional<QuorvGamesSDKSlim::Shop::ItemData> m_currentItem;
    std::optional<QuorvGamesSDKSlim::Shop::ItemData> m_previousItem;
    eLevelCompletedVariant m_variant = eLevelCompletedVariant::Progress;
    hex::Tween m_fillTween;
    hex::Tween m_closeDelay;
    unsigned m_opening = 0;   // counts enablings
    bool m_open = false;      // the current opening is live (enabled, no close asked yet)
    bool m_closing = false;   // the current opening has asked for its close
    bool m_videoRequested = false;  // the current opening has started a video
    bool m_payoutStarted = false;   // the current opening has started paying its reward
    unsigned m_resetFor = 0;  // the opening whose close has reset the game
};

class Screen_LevelCompleted final : public LevelCompletedScreenBase {
public:
    static constexpr const char* k_ScreenName = "Screen_LevelCompleted";
    std::string ScreenName() const override { return k_ScreenName; }
};

class Screen_LevelCompletedReward final : public LevelCompletedScreenBase {
public:
    static constexpr const char* k_ScreenName = "Screen_LevelCompletedReward";
    std::string ScreenName() const override { return k_ScreenName; }
};
