// The level-complete screen as the player meets it, over the real level loop, screen manager
// and shop: the fill towards the next skin (the worked example, the integer percentage, the
// cash variant past the last skin, the first skin measured from level 0), a full fill that
// takes the plain reward and the claim away at once, declining and getting the won skin, and
// one end per opening (a late video or a close from outside never ends it twice).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "ads/reward_video_facade.h"
#include "app/ui_probe.h"
#include "economy/reward_pictures.h"
#include "economy/ui_confetti.h"
#include "economy/button_claim_money_rv.h"
#include "economy/collectable_container.h"
#include "economy/collectable_manager.h"
#include "economy/collectable_prefabs.h"
#include "economy/level_completed_layout.h"
#include "economy/screen_level_completed.h"
#include "economy/shop_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "framework/pool_manager.h"
#include "framework/storage_manager.h"
#include "shop_test_support.h"
#include "coin_flight_support.h"
#include "support/game_fixture.h"
#include "support/tap.h"
#include "ui/extended_button_rv.h"
#include "ui/fail_screen_layouts.h"
#include "ui/menu_manager.h"
#include "ui/screen_layouts.h"
#include "ui/ui_kit.h"

namespace {

using QuorvGamesSDKSlim::Collectable::CollectableManager;
using QuorvGamesSDKSlim::Collectable::CollectableUpdater;
using QuorvGamesSDKSlim::Collectable::eCollectableType;
using QuorvGamesSDKSlim::GameManagerV1::eGameState;
using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;
using QuorvGamesSDKSlim::MenuManagerV1::MenuManagerBase;
using QuorvGamesSDKSlim::Shop::eItemType;
using QuorvGamesSDKSlim::Shop::ShopManager;
namespace Video = QuorvGamesSDKSlim::RewardVideoFacade;

constexpr const char* kScreen = "Screen_LevelCompleted";
const std::string kRoot = "Screens/Screen_LevelCompleted/";

// The screen over the managers it talks to, a catalogue of skins at the given levels.
class LevelCompletedScreenTest : public hex::testing::GameTest {
protected:
    void Load(const std::vector<int>& skinLevels = {0, 5, 10}) {
        std::vector<shoptest::json> items;
        for (std::size_t i = 0; i < skinLevels.size(); ++i) {
            shoptest::json item = shoptest::Item("Skin_" + std::to_string(i), "Common", skinLevels[i]);
            item["RewardSprite"] = "Reward_" + std::to_string(i);
            items.push_back(item);
        }
        shoptest::Use(shoptest::Catalogue(items));
        hex::SceneManager::RegisterScene("LevelCompleted", [](hex::Scene&) {
            QuorvGamesSDKSlim::MenuVariablesEditor& menus = GameConfig::Instance()->Menus;
            menus.ExtendedButtonCanDoScaleAnim = false;
            menus.ExtendedButtonCanDoHaptics = false;
            menus.TimeToShowNoThanks = 2;
            menus.ShowNoThanksDuration = 1;
            menus.RV_ButtonBlockDuration = 3;
            menus.LevelCompleteFillDuration = 1;

            hex::GameObject& registry = hex::GameObject::Create("Managers");
            Managers& managers = registry.AddComponent<Managers>();
            managers.Storage = &hex::GameObject::Create("StorageManager", &registry.transform()).AddComponent<StorageManager>();
            managers.GameManager = &hex::GameObject::Create("GameManager", &registry.transform()).AddComponent<GameManager>();
            hex::GameObject::Create("MenuManager").AddComponent<MenuManager>();
            hex::GameObject::Create("ShopManager").AddComponent<ShopManager>();
            economytest::BuildCoinFlights();
            hex::RectTransform& screens = BuildMenuScreens();
            BuildScreenLevelCompleted(screens);
            BuildScreenLevelCompletedReward(screens);
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("LevelCompleted"));
        Seconds(0.5);
        resets = 0;
        m_resets = GameManagerBase::OnGameReset.AddScoped([this] { ++resets; });
    }

    // Level `level` is won, as the round loop ends it: the loop opens the screen and raises the
    // stored level; the screen has faded in and the fill has run when it returns.
    void Win(int level, double wait = 1.5) {
        Storage().SetCurrentLevel(level);
        Game().StartGame();
        Game().LevelCompleted();
        Seconds(wait);
    }

    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    ::testing::AssertionResult Tap(const std::string& child) {
        return hex::testing::Tap(kRoot + child, [this] { Frames(1); });
    }

    static GameManager& Game() { return GameManager::Instance(); }
    static StorageManager& Storage() { return StorageManager::Instance(); }
    static MenuManagerBase& Menus() { return MenuManagerBase::Instance(); }
    static QuorvGamesSDKSlim::UI::Button_ClaimMoney_RV_1& Claim() { return *Screen().m_ClaimRV; }
    static int Coins() { return Storage().CoinsAmount(); }
    static Screen_LevelCompleted& Screen() { return *Menus().GetMenuScreen<Screen_LevelCompleted>(); }
    static bool Shown() { return Screen().gameObject().activeSelf(); }
    static std::string Percent() { return Screen().m_FillProgressionText->text(); }
    static bool Interactable(const std::string& child) {
        hex::GameObject* go = hex::testing::FindUiElement(kRoot + child);
        return go && go->GetComponent<hex::Selectable>()->IsInteractable();
    }

    int resets = 0;

private:
    hex::ScopedSubscription m_resets;
};

// Skins at 0, 5 and 10: 20% after level 1, 80% after level 4, the level-5 skin won after
// level 5, 20% towards the level-10 skin after level 6. The title is the level just won; the
// picture is the current skin's, the silhouette under the radial fill.
TEST_F(LevelCompletedScreenTest, TheFillFollowsTheWorkedExample) {
    Load();
    struct Case {
        int level;
        const char* percent;
        const char* skin;
        eLevelCompletedVariant variant;
    };
    for (const Case& c : {Case{1, "20%", "Skin_1", eLevelCompletedVariant::Progress},
                          Case{4, "80%", "Skin_1", eLevelCompletedVariant::Progress},
                          Case{5, "100%", "Skin_1", eLevelCompletedVariant::Complete},
                          Case{6, "20%", "Skin_2", eLevelCompletedVariant::Progress}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Win(c.level);
        ASSERT_TRUE(Shown());
        EXPECT_EQ(Screen().m_LevelNumber->text(), "LEVEL " + std::to_string(c.level));
        EXPECT_EQ(Storage().CurrentLevel(), c.level + 1);
        EXPECT_EQ(Percent(), c.percent);
        ASSERT_TRUE(Screen().m_CurrentItemToFill().has_value());
        EXPECT_EQ(Screen().m_CurrentItemToFill()->Name, c.skin);
        EXPECT_EQ(Screen().Variant(), c.variant);
        EXPECT_FLOAT_EQ(Screen().m_RewardSkinFill->fillAmount(), Screen().m_FillProgression());
        EXPECT_EQ(Screen().m_RewardSkinFill->sprite(), Screen().m_RewardSkinSilhouette->sprite());
        EXPECT_NE(Screen().m_RewardSkinFill->sprite(), nullptr);
        Menus().CloseAll();
        Seconds(0.5);
    }
}

// The text is the integer part of the share: a third is 33%, two thirds 66%, and a share that
// float arithmetic leaves a hair below a whole percent is still that percent.
TEST_F(LevelCompletedScreenTest, ThePercentageIsTheIntegerPartOfTheShare) {
    using Base = LevelCompletedScreenBase;
    EXPECT_EQ(Base::PercentText(1.0f / 3.0f), "33%");
    EXPECT_EQ(Base::PercentText(2.0f / 3.0f), "66%");
    EXPECT_EQ(Base::PercentText(0.7f), "70%");
    EXPECT_EQ(Base::PercentText(0.999f), "99%");
    EXPECT_EQ(Base::PercentText(1.0f), "100%");

    Load({0, 3});
    Win(1);
    EXPECT_EQ(Percent(), "33%");
}

// Past the last skin's level the cash variant shows; with no skin below the completed level,
// the first one is measured from level 0.
TEST_F(LevelCompletedScreenTest, NoSkinAheadShowsTheCashVariantAndTheFirstSkinFillsFromLevelZero) {
    Load({4, 10});
    Win(12);
    EXPECT_EQ(Screen().Variant(), eLevelCompletedVariant::Cash);
    EXPECT_FALSE(Screen().m_CurrentItemToFill().has_value());
    EXPECT_TRUE(Screen().m_CashRoot->activeSelf());
    EXPECT_FALSE(Screen().m_SkinFillProgressRoot->activeSelf());
    EXPECT_TRUE(Screen().m_ClaimButtonParent->activeSelf());
    EXPECT_TRUE(Screen().m_NoThanksParent->activeSelf());
    Menus().CloseAll();
    Seconds(0.5);

    Win(1);
    EXPECT_FALSE(Screen().m_PreviousItemToFill().has_value());
    EXPECT_EQ(Percent(), "25%");
}

// A skin filled at the open's end: before the fill has finished, the claim and No thanks are
// dead (and No thanks stays dead though its fade-in comes during a long fill); when it
// finishes, the complete variant replaces them with GET IT and its No thanks.
TEST_F(LevelCompletedScreenTest, AFullFillTakesThePlainRewardAwayBeforeItEnds) {
    Load();
    Video::TestHook::SetLoaded(true);
    GameConfig::Instance()->Menus.LevelCompleteFillDuration = 4;
    Win(5, 0.5);
    ASSERT_TRUE(Screen().IsFilling());
    EXPECT_EQ(Screen().Variant(), eLevelCompletedVariant::Progress);
    EXPECT_FALSE(Interactable("Claim Button"));
    Seconds(3);  // No thanks has faded in by now
    ASSERT_TRUE(Screen().IsFilling());
    EXPECT_FALSE(Interactable("No Thanks Button"));
    EXPECT_FALSE(Interactable("Claim Button"));
    EXPECT_FALSE(Tap("No Thanks Button"));

    Seconds(1.5);
    EXPECT_EQ(Screen().Variant(), eLevelCompletedVariant::Complete);
    EXPECT_FALSE(Screen().m_ClaimButtonParent->activeSelf());
    EXPECT_FALSE(Screen().m_NoThanksParent->activeSelf());
    EXPECT_TRUE(Screen().m_TitleNewSkin->activeSelf());
    EXPECT_FALSE(Screen().m_TitleLevel->activeSelf());
    EXPECT_TRUE(Interactable("Get Skin Button"));
    EXPECT_TRUE(Interactable("Lose Skin Button"));
}

// Declining the won skin pays nothing and starts the next level right after the close; the
// skin stays locked.
TEST_F(LevelCompletedScreenTest, DecliningTheSkinPaysNothingAndStartsTheNextLevel) {
    Load();
    const int coins = Storage().CoinsAmount();
    Win(5, 2.5);
    ASSERT_EQ(Screen().Variant(), eLevelCompletedVariant::Complete);
    ASSERT_TRUE(Tap("Lose Skin Button"));
    Seconds(0.4);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Game().GameState(), eGameState::Idle);
    EXPECT_EQ(Storage().CurrentLevel(), 6);
    Seconds(3);
    EXPECT_EQ(Storage().CoinsAmount(), coins);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(ShopManager::Instance().GetItems(eItemType::Skin)[1].IsUnlocked());
}

// The rows of the economy that pay, each traced with its reason and each closing the screen
// once its coins have landed (0.5 s later) and starting the next level:
// - No thanks pays 90;
// - a claim after a watched video pays 90 x the multiplier of the sector under the needle
//   when the player tapped (the needle swings on while the video plays);
// - getting the won skin pays 180 and unlocks and selects it.
TEST_F(LevelCompletedScreenTest, EachChoiceOfTheEconomyPaysItsCoinsOnceAndStartsTheNextLevel) {
    Load();
    Video::TestHook::SetLoaded(true);
    struct Case {
        const char* what;
        int level;
        const char* reason;
    };
    for (const Case& c : {Case{"No thanks", 2, "level_complete"}, Case{"claim", 3, "level_complete_claim"},
                          Case{"get the skin", 5, "level_complete_skin"}}) {
        SCOPED_TRACE(c.what);
        shoptest::TraceCapture trace;
        const int before = Coins();
        const int resetsBefore = resets;
        Win(c.level, 2.5);
        int expected = 0;
        if (std::string(c.what) == "No thanks") {
            ASSERT_TRUE(Tap("No Thanks Button"));
            expected = 90;
        } else if (std::string(c.what) == "claim") {
            Seconds(0.3);  // the needle has swung into another sector
            ASSERT_TRUE(Tap("Claim Button"));
            const auto& needle = *Claim().m_RewardArrowTransform;
            const int sector = Claim().SectorOfAngle(needle.localEulerAngles().z);
            ASSERT_GE(sector, 0);
            expected = 90 * (sector + 2);
            Seconds(0.5);  // a video plays
            Video::TestHook::Finish(/*watched=*/true);
        } else {
            ASSERT_EQ(Screen().Variant(), eLevelCompletedVariant::Complete);
            ASSERT_TRUE(Tap("Get Skin Button"));
            Video::TestHook::Finish(/*watched=*/true);
            expected = 180;
        }
        Seconds(0.3);
        EXPECT_TRUE(Shown()) << "the coins are still flying";
        EXPECT_LT(Coins(), before + expected);
        Seconds(3);
        EXPECT_EQ(Coins(), before + expected);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(resets, resetsBefore + 1);
        EXPECT_EQ(Game().GameState(), eGameState::Idle);
        const auto earned = trace.Events("coins.earned");
        ASSERT_EQ(earned.size(), 1u);
        EXPECT_EQ(earned[0]["reason"], c.reason);
        EXPECT_EQ(earned[0]["amount"], expected);
    }
    const auto& won = ShopManager::Instance().GetItems(eItemType::Skin)[1];
    EXPECT_TRUE(won.IsUnlocked());
    EXPECT_TRUE(won.IsSelected());
}

// No thanks tapped, then the screen closed from outside while the coins fly: the 90 are paid
// at once, never twice, and the game is reset once.
TEST_F(LevelCompletedScreenTest, AClosedMidFlightStillPaysTheCoins) {
    Load();
    const int before = Coins();
    Win(2, 2.5);
    ASSERT_TRUE(Tap("No Thanks Button"));
    Seconds(0.15);
    ASSERT_LT(Coins(), before + 90) << "icons in the air";
    Menus().CloseAll();
    Seconds(0.3);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Coins(), before + 90);
    Seconds(3);
    EXPECT_EQ(Coins(), before + 90);
    EXPECT_EQ(resets, 1);
}

// A claim video still showing when the player takes No thanks (the buttons come back after
// RV_ButtonBlockDuration): the screen closes and resets the game once, and the video's late
// outcome neither closes it again nor touches the next opening.
TEST_F(LevelCompletedScreenTest, ALateVideoOutcomeNeverEndsTheScreenTwice) {
    Load();
    Video::TestHook::SetLoaded(true);
    Win(2, 2.5);
    ASSERT_TRUE(Tap("Claim Button"));
    EXPECT_FALSE(Interactable("No Thanks Button")) << "blocked while the video starts";
    Seconds(3.1);
    ASSERT_TRUE(Tap("No Thanks Button"));
    Seconds(3);
    ASSERT_FALSE(Shown());
    ASSERT_EQ(resets, 1);

    Win(3, 2.5);
    ASSERT_TRUE(Shown());
    const int coins = Coins();
    Video::TestHook::Finish(/*watched=*/true);
    Seconds(3);
    EXPECT_TRUE(Shown()) << "the late outcome does not close the new opening";
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Coins(), coins) << "nor does it pay the old opening's claim into the new one";
}

std::string Upper(std::string s) {
    std::ranges::transform(s, s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// In each variant the screen keeps the size rules on the reference canvas (texts at least a
// caption, buttons at least a fingertip, all inside the screen, no button over the banner
// strip), and a bot finds the buttons by their words.
TEST_F(LevelCompletedScreenTest, TheLayoutKeepsTheSizeRulesAndShowsTheWordsTheBotsLookFor) {
    Load();
    Video::TestHook::SetLoaded(true);
    for (const int level : {2, 5}) {
        SCOPED_TRACE(level == 2 ? "progress" : "complete");
        Win(level, 3.5);
        hex::GameObject& screen = Screen().gameObject();
        const float scale = hex::GameObject::Find("Screens")->GetComponent<hex::Canvas>()->scaleFactor();
        for (hex::Text* text : screen.GetComponentsInChildren<hex::Text>()) {
            EXPECT_GE(text->fontSize(), UIKit::Type::Caption) << text->gameObject().name();
            if (text->resizeTextForBestFit()) {
                EXPECT_GE(text->resizeTextMinSize(), UIKit::Type::Caption);
            }
        }
        for (hex::Graphic* graphic : screen.GetComponentsInChildren<hex::Graphic>()) {
            // Soft edges, turning rays and the falling confetti may reach past the edge.
            const std::string& name = graphic->gameObject().name();
            if (name == "Shadow" || name == "Rays" || name.starts_with("Piece ")) continue;
            const auto c = graphic->rectTransform()->GetWorldCorners();
            EXPECT_GE(c[0].x, -0.5f) << name;
            EXPECT_GE(c[0].y, -0.5f) << name;
            EXPECT_LE(c[2].x / scale, 1080.5f) << name;
            EXPECT_LE(c[2].y / scale, 1920.5f) << name;
        }
        for (auto* button : screen.GetComponentsInChildren<QuorvGamesSDKSlim::UI::ExtendedButton>()) {
            const auto c = static_cast<hex::RectTransform&>(button->transform()).GetWorldCorners();
            const glm::vec2 size = (glm::vec2(c[2]) - glm::vec2(c[0])) / scale;
            EXPECT_GE(std::min(size.x, size.y), UIKit::k_MinTouch - 0.5f) << button->gameObject().name();
            EXPECT_GE(c[0].y / scale, FailScreenLayout::k_BannerClearance - 0.5f) << button->gameObject().name();
        }
        std::vector<std::string> labels;
        for (const hexdrop::SeenButton& seen : hexdrop::SeenButtons()) labels.push_back(Upper(seen.label));
        auto has = [&](const std::string& word) {
            return std::ranges::any_of(labels, [&](const std::string& l) { return l.find(word) != std::string::npos; });
        };
        EXPECT_TRUE(has("NO THANKS"));
        EXPECT_TRUE(has(level == 2 ? "CLAIM" : "GET IT"));
        Menus().CloseAll();
        Seconds(0.5);
    }
}

// The confetti: a play shows its pieces and they move on real time (a stopped game clock does
// not hold them), they are gone once their lives end, a looping emitter keeps going until
// Stop, and an emission of each kind reuses the same pieces.
TEST_F(LevelCompletedScreenTest, ConfettiPlaysOnRealTimeEndsAndLoopsUntilStopped) {
    Load();
    Win(2, 0.1);
    UIConfetti& rain = *Screen().m_Confetti.front();
    ASSERT_TRUE(rain.IsPlaying());
    const int pieces = rain.Count;
    hex::Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_GT(rain.VisibleCount(), pieces / 2) << "moving while the game is stopped";
    hex::Time::SetTimeScale(1);
    Seconds(rain.Lifetime.y + rain.EmitDuration + 0.2);
    EXPECT_FALSE(rain.IsPlaying());
    EXPECT_EQ(rain.VisibleCount(), 0);

    rain.Loop = true;
    rain.Play();
    Seconds(rain.Lifetime.y * 2 + 1);
    EXPECT_TRUE(rain.IsPlaying());
    EXPECT_GT(rain.VisibleCount(), 0);
    rain.Stop();
    EXPECT_EQ(rain.VisibleCount(), 0);
    EXPECT_EQ(static_cast<int>(rain.transform().childCount()), pieces) << "the pieces are reused";
}

// A picture per reward sprite name, drawn once per runtime, in the skin's colours: the shipped
// look of Skin_Common_1 has a red body.
TEST_F(LevelCompletedScreenTest, RewardPicturesAreDrawnOncePerNameInTheSkinsColours) {
    Load();
    QuorvGamesSDKSlim::Shop::ItemData item;
    item.Name = "Skin_Common_1";
    item.RewardSprite = "Reward_Test";
    const auto& first = RewardPictures::Of(item);
    const int drawn = RewardPictures::DrawnCount();
    EXPECT_EQ(RewardPictures::Of(item), first);
    EXPECT_EQ(RewardPictures::DrawnCount(), drawn);
    const auto& pixels = first->texture()->pixels();
    const auto red = std::ranges::count_if(pixels, [](const hex::Color32& c) { return c.a == 255 && c.r > 180 && c.g < 110; });
    EXPECT_GT(red, static_cast<long>(pixels.size() / 50)) << "the red body";
    item.Name = "No_Such_Skin";
    item.RewardSprite = "Reward_Other";
    EXPECT_NE(RewardPictures::Of(item), nullptr) << "a skin without a look still gets a figure";
    EXPECT_EQ(RewardPictures::DrawnCount(), drawn + 1);
}

}  // namespace
