// The shop screen as the player meets it, over the real storage, level loop, screen manager
// and shop: the random unlock's roulette (only eligible cells, never the same cell twice in a
// row, nothing spent when nothing can be won, the payment and the prize stored in one commit
// that survives a kill mid-roulette), the coin and video offers of a tab, a video item's
// count, the toggling focus, cells above the player's level, and the welcome screen's shop
// button with its notification.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ads/reward_video_facade.h"
#include "economy/collectable_container.h"
#include "economy/collectable_manager.h"
#include "economy/collectable_prefabs.h"
#include "economy/open_shop_button.h"
#include "economy/screen_shop.h"
#include "economy/shop_buttons_controller.h"
#include "economy/shop_item.h"
#include "economy/shop_layout.h"
#include "economy/shop_manager.h"
#include "economy/shop_tab.h"
#include "economy/skin.h"
#include "economy/skin_selector.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "framework/pool_manager.h"
#include "framework/storage_manager.h"
#include "presentation/transform_animators.h"
#include "shop_test_support.h"
#include "coin_flight_support.h"
#include "support/game_fixture.h"
#include "support/store_support.h"
#include "support/tap.h"
#include "support/trace_capture.h"
#include "ui/extended_button.h"
#include "ui/menu_manager.h"
#include "ui/screen_layouts.h"
#include "ui/screen_welcome.h"
#include "ui/ui_kit.h"

namespace {

using QuorvGamesSDKSlim::Collectable::CollectableManager;
using QuorvGamesSDKSlim::Collectable::CollectableUpdater;
using QuorvGamesSDKSlim::Collectable::eCollectableType;
using QuorvGamesSDKSlim::MenuManagerV1::MenuManagerBase;
using namespace QuorvGamesSDKSlim::Shop;
using shoptest::Item;
using shoptest::json;
namespace Video = QuorvGamesSDKSlim::RewardVideoFacade;

const std::string kRoot = "Screens/Screen_Shop/";

// A skin shop with its tabs (Common: random unlock for a video at 200; Rare: 50 coins per
// video, random unlock at 400 unless told otherwise) and a roulette of `sequence` steps of
// 0.1 s.
json Catalogue(std::vector<json> items, int sequence = 10, json common = {{"RandomSkinCost", 200}},
               json rare = {{"RandomSkinCost", 400}, {"IsRvUnlockRandom", false}, {"m_CashPerRV", 50}}) {
    json catalogue = shoptest::Catalogue(std::move(items));
    catalogue["Shops"]["ShopData"]["valueData"][0]["m_ShopTabData"]["Tabs"] = {
        {"keyData", {"Common", "Rare"}}, {"valueData", {common, rare}}};
    catalogue["ShopSettings"] = {
        {"RandomUnlock", {{"SequenceLength", sequence}, {"Delay", {{"Mode", "Constant"}, {"Constant", 0.1}}}}},
        {"Appear", {{"AppearDuration", 0.1}}},
        {"Tweens", {{"PunchOnSelect", {{"Power", 0.1}, {"Duration", 0.2}, {"Vibration", 4}, {"Elasticity", 0.5}}}}}};
    return catalogue;
}

class ShopScreenTest : public hex::testing::GameTest {
protected:
    void Load(const json& catalogue, int coins, int level = 1) {
        shoptest::Use(catalogue);
        hex::SceneManager::RegisterScene("Shop", [](hex::Scene&) {
            QuorvGamesSDKSlim::MenuVariablesEditor& menus = GameConfig::Instance()->Menus;
            menus.ExtendedButtonCanDoScaleAnim = false;
            menus.ExtendedButtonCanDoHaptics = false;
            hex::GameObject& registry = hex::GameObject::Create("Managers");
            Managers& managers = registry.AddComponent<Managers>();
            managers.Storage = &hex::GameObject::Create("StorageManager", &registry.transform()).AddComponent<StorageManager>();
            managers.GameManager = &hex::GameObject::Create("GameManager", &registry.transform()).AddComponent<GameManager>();
            hex::GameObject::Create("MenuManager").AddComponent<MenuManager>();
            hex::GameObject::Create("ShopManager").AddComponent<ShopManager>();
            economytest::BuildCoinFlights();
            hex::RectTransform& screens = BuildMenuScreens();
            BuildScreenShop(screens);
            AddOpenShopButton(*screens.gameObject().GetComponentInChildren<Screen_Welcome>(true));
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("Shop"));
        Frames(2);
        if (coins >= 0) Storage().SetCoinsAmount(coins);
        Storage().SetCurrentLevel(level);
    }
    // Ends the run and its store (so that a child process can own the store alone).
    void Stop() {
        m_engine->runtime().scenes().UnloadAll();
        m_engine.reset();
    }
    void Open() {
        Shop().OpenShop(eItemType::Skin);
        Seconds(0.6);
    }

    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    ::testing::AssertionResult Tap(const std::string& child) {
        return hex::testing::Tap(kRoot + child, [this] { Frames(1); });
    }

    static StorageManager& Storage() { return StorageManager::Instance(); }
    static ShopManager& Shop() { return ShopManager::Instance(); }
    static int Coins() { return Storage().CoinsAmount(); }
    static Screen_Shop& Screen() { return *MenuManagerBase::Instance().GetMenuScreen<Screen_Shop>(); }
    static ShopButtonsController& Buttons() { return *Screen().GetComponentInChildren<ShopButtonsController>(true); }
    static ShopTabController& Tabs() { return *Screen().GetComponentInChildren<ShopTabController>(true); }
    static const ItemData& SkinItem(int index) { return Shop().GetItems(eItemType::Skin)[static_cast<std::size_t>(index)]; }
    static ShopItem& Cell(int index) { return *Screen().ShopItems()[static_cast<std::size_t>(index)]; }
    static hex::GameObject& Child(ShopItem& cell, const char* name) {
        return *QuorvGamesSDKSlim::ExtensionMethods::FindDeepChild<hex::GameObject>(&cell.transform(), name);
    }
    static hex::GameObject& Element(const std::string& child) { return *hex::testing::FindUiElement(kRoot + child); }
    static bool Shown(const std::string& child) { return Element(child).activeInHierarchy(); }
    static bool Interactable(const std::string& child) {
        return Shown(child) && Element(child).GetComponent<hex::Selectable>()->IsInteractable();
    }
    static std::string Text(hex::GameObject& root, const char* name) {
        return QuorvGamesSDKSlim::ExtensionMethods::FindDeepChild<hex::Text>(&root.transform(), name)->text();
    }
    static std::vector<int> SequenceIndexes() {
        std::vector<int> indexes;
        for (const auto& cell : Screen().UnlockSequence()) indexes.push_back(cell->Item()->Index);
        return indexes;
    }
    static void SelectTab(eItemRarity rarity) { ShopTab::OnSelect.Raise(*Tabs().Tab(rarity)); }
};

// Six common items: 0 owned from the start, 1 bought earlier, 2 and 3 eligible, 4 above the
// level, 5 a video item.
std::vector<json> MixedCommons() {
    return {Item("S0"), Item("S1"), Item("S2"), Item("S3"), Item("S4", "Common", 9), Item("S5", "Common", 0, "WatchAD", 2)};
}

// Paid with coins: the roulette visits only eligible cells, never one twice in a row; the coins
// and the winner's flag are stored as soon as it starts, the winner is unlocked and selected
// (and worn) when it ends, and nothing can be tapped or closed in between.
TEST_F(ShopScreenTest, ARandomUnlockPaysOnceForAnEligibleWinnerAndSelectsItAtTheEnd) {
    Load(Catalogue(MixedCommons()), 500);
    SkinItem(1).UnlockItem();
    SkinSelector* wearer = nullptr;
    hex::Prefab("Stickman", [&](hex::GameObject& root) {
        wearer = &root.AddComponent<SkinSelector>();
        for (const char* name : {"S0", "S1", "S2", "S3"}) {
            hex::GameObject::Create(name, &root.transform()).AddComponent<Skin>().SetItemName(name);
        }
    }).Instantiate();
    Open();
    hex::testing::TraceCapture trace;
    std::vector<std::string> events;
    auto unlocked = ShopManager::OnUnlockItem.AddScoped([&](const ItemData& i) { events.push_back("unlock " + i.Name); });
    auto selected = ShopManager::OnSelectItem.AddScoped([&](const ItemData& i) { events.push_back("select " + i.Name); });

    ASSERT_TRUE(Interactable("Unlock Cash Random Button"));
    ASSERT_TRUE(Tap("Unlock Cash Random Button"));
    ASSERT_TRUE(Screen().IsUnlocking());
    const std::vector<int> steps = SequenceIndexes();
    ASSERT_EQ(steps.size(), 10u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_THAT(steps[i], ::testing::AnyOf(2, 3));
        if (i > 0) {
            EXPECT_NE(steps[i], steps[i - 1]) << "step " << i;
        }
    }
    const ItemData& winner = SkinItem(steps.back());
    const ItemData& loser = SkinItem(steps.back() == 2 ? 3 : 2);
    EXPECT_EQ(Coins(), 300);
    EXPECT_TRUE(winner.IsUnlocked());
    EXPECT_FALSE(loser.IsUnlocked());
    const auto spent = trace.Events("coins.spent");
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_EQ(spent[0]["amount"], 200);
    EXPECT_EQ(spent[0]["reason"], "shop_random_unlock");
    EXPECT_FALSE(Interactable("CloseButton"));
    EXPECT_FALSE(Interactable("Unlock Cash Random Button"));
    EXPECT_FALSE(Tabs().Tab(eItemRarity::Common)->Button()->IsInteractable());
    EXPECT_TRUE(Cell(0).IsClickDisabled());
    EXPECT_TRUE(events.empty());  // presentation first: the shop raises nothing yet
    EXPECT_EQ(Shop().SelectedItem()->Index, 0);

    Seconds(1.5);
    EXPECT_FALSE(Screen().IsUnlocking());
    EXPECT_THAT(events, ::testing::ElementsAre("unlock " + winner.Name, "select " + winner.Name));
    EXPECT_EQ(Shop().SelectedItem()->Index, winner.Index);
    EXPECT_EQ(wearer->SelectedSkin()->Name(), winner.Name);
    EXPECT_EQ(Cell(winner.Index).State(), ShopItem::eState::Unlocked);
    EXPECT_TRUE(Interactable("CloseButton"));
    EXPECT_FALSE(Cell(0).IsClickDisabled());
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(trace.Events("coins.spent").size(), 1u);
}

// Nothing left to win: the offers are hidden, the handler refuses, and a request that still
// arrives spends nothing and gives everything back; one eligible cell makes a one-step
// roulette; a purchase the player cannot afford changes nothing.
TEST_F(ShopScreenTest, AnUnlockWithNothingToWinOrNotEnoughCoinsChangesNothing) {
    Load(Catalogue({Item("S0"), Item("S1"), Item("S2", "Common", 9)}), 500);
    SkinItem(1).UnlockItem();
    Open();
    hex::testing::TraceCapture trace;
    EXPECT_FALSE(Shown("Unlock Cash Random Button"));
    EXPECT_FALSE(Shown("RV Unlock Random Button"));
    Buttons().onUnlockRandomCashClick();
    ShopButtonsController::OnUnlockRandomItem.Raise(200);
    Frames(2);
    EXPECT_EQ(Coins(), 500);
    EXPECT_FALSE(Screen().IsUnlocking());
    EXPECT_TRUE(Screen().UnlockSequence().empty());
    EXPECT_TRUE(Interactable("CloseButton"));
    EXPECT_TRUE(Tabs().Tab(eItemRarity::Common)->Button()->IsInteractable());
    EXPECT_FALSE(Cell(0).IsClickDisabled());
    EXPECT_TRUE(trace.Events("coins.spent").empty());
    EXPECT_FALSE(SkinItem(2).IsUnlocked());

    // One eligible item (the level reached) and a roulette of 10: one step, as the only cell
    // cannot follow itself.
    Storage().SetCurrentLevel(9);
    Shop().CloseShop(eItemType::Skin);
    Seconds(0.6);
    Open();
    Storage().SetCoinsAmount(150);
    Buttons().Refresh();
    EXPECT_TRUE(Shown("Unlock Cash Random Button"));
    EXPECT_FALSE(Interactable("Unlock Cash Random Button"));
    Buttons().onUnlockRandomCashClick();
    Frames(1);
    EXPECT_EQ(Coins(), 150);
    EXPECT_FALSE(Screen().IsUnlocking());
    EXPECT_FALSE(SkinItem(2).IsUnlocked());

    Storage().SetCoinsAmount(200);
    Buttons().Refresh();
    ASSERT_TRUE(Tap("Unlock Cash Random Button"));
    EXPECT_THAT(SequenceIndexes(), ::testing::ElementsAre(2));
    EXPECT_EQ(Coins(), 0);
    Seconds(0.5);
    EXPECT_EQ(Shop().SelectedItem()->Index, 2);
}

// A process killed while the roulette plays: at the next start the coins are spent and the
// winner is owned, together. (The store is opened by one process at a time: the killed child
// runs the game alone, the parent reads what it left.)
TEST_F(ShopScreenTest, AKillDuringTheRouletteKeepsThePaymentAndThePrizeTogether) {
    Stop();
    const std::string report = hex::testing::RunAndKill([this] {
        Start();
        Load(Catalogue(MixedCommons()), 500);
        Open();
        Buttons().onUnlockRandomCashClick();
        Frames(3);
        if (!Screen().IsUnlocking() || Screen().UnlockSequence().empty()) hex::testing::ReportAndWaitForKill("no roulette");
        hex::testing::ReportAndWaitForKill("winner " + std::to_string(Screen().UnlockSequence().back()->Item()->Index) +
                                           " coins " + std::to_string(Coins()));
    });
    int winner = -1, coins = -1;
    ASSERT_EQ(std::sscanf(report.c_str(), "winner %d coins %d", &winner, &coins), 2) << report;
    EXPECT_EQ(coins, 300);
    Start();
    Load(Catalogue(MixedCommons()), -1);
    EXPECT_EQ(Coins(), 300);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(SkinItem(i).IsUnlocked(), i == winner) << "item " << i;
}

}  // namespace

namespace {

// A tab paying 50 coins a video, random unlock at 200, the player holding 150: only the
// video is offered; its 50 coins fly to the counter, and at 200 the offers swap. A tab that
// unlocks for a video shows that button and never the coins one.
TEST_F(ShopScreenTest, CoinsForAVideoAreOfferedOnlyUntilTheRandomUnlockIsAffordable) {
    Load(Catalogue({Item("S0"), Item("S1"), Item("R0", "Rare"), Item("R1", "Rare")}, 10, {{"RandomSkinCost", 200}},
                   {{"RandomSkinCost", 200}, {"IsRvUnlockRandom", false}, {"m_CashPerRV", 50}}),
         150);
    Video::TestHook::SetLoaded(true);
    Open();
    EXPECT_TRUE(Shown("RV Unlock Random Button"));
    EXPECT_FALSE(Shown("RV Cash Button"));

    SelectTab(eItemRarity::Rare);
    Frames(1);
    EXPECT_FALSE(Shown("RV Unlock Random Button"));
    ASSERT_TRUE(Shown("RV Cash Button"));
    EXPECT_EQ(Text(Element("RV Cash Button"), "Collectable Text"), "50");
    EXPECT_EQ(Text(Element("Buttons"), "Random Skin Cost Text"), "200");
    EXPECT_TRUE(Interactable("RV Cash Button"));
    EXPECT_FALSE(Interactable("Unlock Cash Random Button"));

    ASSERT_TRUE(Tap("RV Cash Button"));
    EXPECT_EQ(Video::TestHook::PendingPlacement(), k_ShopVideoPlacement);
    Video::TestHook::Finish(true);
    Seconds(3);
    EXPECT_EQ(Coins(), 200);
    EXPECT_TRUE(Interactable("Unlock Cash Random Button"));
    EXPECT_FALSE(Interactable("RV Cash Button"));
}

// A video item needing 3 videos: a tap highlights it and offers only its video; each video
// counts (1/3, 2/3) and keeps it highlighted; the third unlocks and selects it. A second tap
// on the item gives the random-unlock offers back.
TEST_F(ShopScreenTest, AVideoItemCountsItsVideosAndASecondTapTogglesTheOffers) {
    Load(Catalogue({Item("S0"), Item("S1"), Item("V", "Common", 0, "WatchAD", 3)}), 0);
    Video::TestHook::SetLoaded(true);
    Open();
    ShopItem& cell = Cell(2);
    EXPECT_EQ(cell.State(), ShopItem::eState::Ads);
    EXPECT_TRUE(Child(cell, "RV Button Image").activeSelf());
    EXPECT_EQ(Text(cell.gameObject(), "Watched Ads Text"), "0/3");

    cell.OnClick();
    EXPECT_TRUE(Shop().IsPossibleElementSelected());
    EXPECT_EQ(Buttons().State(), ShopButtonsController::eState::RV);
    EXPECT_TRUE(Shown("RV Unlock Button"));
    EXPECT_FALSE(Shown("Unlock Cash Random Button"));
    EXPECT_TRUE(Child(cell, "Frame Possible Selected Image").activeSelf());
    cell.OnClick();  // the same item again: back to the offers, the highlight back on the selection
    EXPECT_EQ(Buttons().State(), ShopButtonsController::eState::Idle);
    EXPECT_FALSE(Shown("RV Unlock Button"));
    EXPECT_TRUE(Shown("Unlock Cash Random Button"));
    EXPECT_FALSE(Shop().IsPossibleElementSelected());
    EXPECT_TRUE(Screen().isActiveAndEnabled());  // the toggle never closes the shop

    cell.OnClick();
    for (const char* watched : {"1/3", "2/3"}) {
        SCOPED_TRACE(watched);
        ASSERT_TRUE(Tap("RV Unlock Button"));
        Video::TestHook::Finish(true);
        Frames(1);
        EXPECT_EQ(Text(cell.gameObject(), "Watched Ads Text"), watched);
        EXPECT_FALSE(SkinItem(2).IsUnlocked());
        EXPECT_EQ(Screen().SelectedItem(), &cell);
        EXPECT_TRUE(Child(cell, "Frame Possible Selected Image").activeSelf());
    }
    ASSERT_TRUE(Tap("RV Unlock Button"));
    Video::TestHook::Finish(true);
    Frames(1);
    EXPECT_TRUE(SkinItem(2).IsUnlocked());
    EXPECT_EQ(Shop().SelectedItem()->Index, 2);
    EXPECT_EQ(cell.State(), ShopItem::eState::Unlocked);
    EXPECT_TRUE(Child(cell, "Frame Selected Image").activeSelf());
    EXPECT_EQ(SkinItem(2).WatchedAds(), 3);
}

// Cells above the player's level show the closed picture and "Lv N", and a tap only punches:
// no highlight, no selection, the offers stay.
TEST_F(ShopScreenTest, ACellAboveThePlayersLevelShowsItsLevelAndIgnoresTaps) {
    Load(Catalogue({Item("S0"), Item("S1"), Item("Hi", "Common", 7), Item("HiV", "Common", 7, "WatchAD", 2)}), 0, 3);
    Open();
    std::vector<std::string> selections;
    auto heard = ShopManager::OnSelectItem.AddScoped([&](const ItemData& i) { selections.push_back(i.Name); });
    for (int index : {2, 3}) {
        SCOPED_TRACE(index);
        ShopItem& cell = Cell(index);
        EXPECT_TRUE(Child(cell, "Required Level Root").activeSelf());
        EXPECT_EQ(Text(cell.gameObject(), "Required Level Text"), "Lv 7");
        EXPECT_TRUE(Child(cell, "Closed Image Silhouette").activeSelf());
        EXPECT_FALSE(Child(cell, "Opened Image").activeSelf());
        EXPECT_FALSE(Child(cell, "RV Button Image").activeSelf());
        cell.OnClick();
        EXPECT_TRUE(hex::Tweens::IsTweening(cell.transform()));  // the punch
        EXPECT_FALSE(Child(cell, "Frame Possible Selected Image").activeSelf());
    }
    EXPECT_TRUE(selections.empty());
    EXPECT_EQ(Buttons().State(), ShopButtonsController::eState::Idle);
    EXPECT_EQ(Shop().SelectedItem()->Index, 0);
    // An owned cell at a reached level shows its picture and no level.
    EXPECT_TRUE(Child(Cell(0), "Opened Image").activeSelf());
    EXPECT_FALSE(Child(Cell(0), "Required Level Root").activeSelf());
}

// The welcome screen's button: "SHOP", its "!" shown on its first frame when a random unlock
// is affordable, then following the tabs (an unlock that spends the coins hides it) and the
// coins earned while the shop is closed.
TEST_F(ShopScreenTest, TheShopButtonShowsItsNotificationWhileARandomUnlockIsAffordable) {
    Load(Catalogue({Item("S0"), Item("S1"), Item("S2")}, 3), 200);
    OpenShopButton& button = *hex::GameObject::Find("Screens")->GetComponentInChildren<OpenShopButton>(true);
    EXPECT_THAT(Text(button.gameObject(), "Label"), ::testing::HasSubstr("SHOP"));
    EXPECT_EQ(Text(button.gameObject(), "Text"), "!");
    EXPECT_TRUE(button.IsNotificationShown()) << "the coins came after its first frame, with the shop closed";
    EXPECT_TRUE(button.ComputeNotification());
    Storage().SetCoinsAmount(150);
    EXPECT_FALSE(button.IsNotificationShown());
    Storage().SetCoinsAmount(200);
    EXPECT_TRUE(button.IsNotificationShown());

    Stop();
    Start();
    Load(Catalogue({Item("S0"), Item("S1"), Item("S2")}, 3), -1);
    OpenShopButton& again = *hex::GameObject::Find("Screens")->GetComponentInChildren<OpenShopButton>(true);
    EXPECT_TRUE(again.IsNotificationShown());
    auto* pulse = QuorvGamesSDKSlim::ExtensionMethods::FindDeepChild<QuorvGamesSDKSlim::Animation::Scaler>(
        &again.transform(), "ButtonImage");
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->IsPlaying());

    ASSERT_TRUE(hex::testing::Tap("Screens/ShopButton", [this] { Frames(1); }));
    Seconds(0.6);
    ASSERT_TRUE(Screen().gameObject().activeSelf());
    EXPECT_TRUE(Tabs().Tab(eItemRarity::Common)->IsShowNotification());
    ASSERT_TRUE(Tap("Unlock Cash Random Button"));
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(Tabs().Tab(eItemRarity::Common)->IsShowNotification());
    EXPECT_FALSE(again.IsNotificationShown());
    EXPECT_FALSE(pulse->IsPlaying());
    EXPECT_EQ(pulse->transform().localScale(), glm::vec3(1.0f));
}

}  // namespace
