// The shop manager: progress targets, selection and unlock events, the tap that closes the
// shop, lookups; and the reward panel's video request.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/shop_manager.h"
#include "economy/shop_reward_controller.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "framework/storage_manager.h"
#include "shop_test_support.h"
#include "support/game_fixture.h"
#include "ui/screen_fixture.h"

namespace {

using namespace QuorvGamesSDKSlim::Shop;
using shoptest::Catalogue;
using shoptest::Item;
using shoptest::json;
using ::testing::ElementsAre;

// Drives the ShopManager singleton with small catalogues and watches it from three sides: the shop
// events, written to a list of strings in the order they arrive, the trace of screens opening and
// closing, and the values left in Prefs. A test loads its catalogue first and calls Listen before
// the actions it wants recorded. The shop screen exists only where a test adds it, because the
// manager also has to work without one. The last test leaves the manager aside and runs the reward
// panel on its own.
class ShopManagerTest : public hex::testing::GameTest {
protected:
    ShopManager& Shop() { return ShopManager::Instance(); }
    // The index is not checked, so it must lie within the Skin shop of the loaded catalogue.
    const ItemData& SkinItem(int index) { return Shop().GetItems(eItemType::Skin)[static_cast<std::size_t>(index)]; }

    // Records every shop event as "<event> <identifier or type>".
    void Listen() {
        m_subscriptions.push_back(ShopManager::OnSelectItem.AddScoped(
            [this](const ItemData& i) { events.push_back("select " + i.Identifier()); }));
        m_subscriptions.push_back(ShopManager::OnUnlockItem.AddScoped([this](const ItemData& i) {
            // The item's state is read while the event is being raised, so "(stored)" proves that
            // the unlock was saved before listeners heard of it.
            events.push_back("unlock " + i.Identifier() + (i.IsUnlocked() ? " (stored)" : " (not stored)"));
        }));
        m_subscriptions.push_back(ShopManager::OnShopOpen.AddScoped(
            [this](eItemType t) { events.push_back("open " + std::string(ToString(t))); }));
        m_subscriptions.push_back(ShopManager::OnShopClose.AddScoped(
            [this](eItemType t) { events.push_back("close " + std::string(ToString(t))); }));
    }

    // A screen manager with "Screen_Shop" registered, as the game scene has them.
    screentest::TestScreen& AddShopScreen() {
        hex::GameObject::Create("MenuManager").AddComponent<MenuManager>();
        hex::GameObject& root = screentest::ScreensRoot();
        screentest::TestScreen& screen = screentest::AddScreen(root.transform(), "Screen_Shop");
        screentest::AddRegistry(root);
        return screen;
    }
    // Counts the closes of the shop screen since the capture began, so the tests compare running
    // totals and not the effect of the last call alone.
    static std::size_t Closes(const shoptest::TraceCapture& trace) {
        std::size_t n = 0;
        for (const auto& line : trace.Events("screen.close")) n += line["name"] == "Screen_Shop" ? 1 : 0;
        return n;
    }

    std::vector<std::string> events;

private:
    // The events are static and their handlers capture this fixture, so the subscriptions must end
    // with it. Being declared after the events list, they are destroyed before it.
    std::vector<hex::ScopedSubscription> m_subscriptions;
};

TEST_F(ShopManagerTest, ProgressTargetsAreTheNearestLevelsAheadAndBehindWithTheFirstFoundOnTies) {
    shoptest::Use({{"Shops",
                    {{"ShopData",
                      {{"keyData", {"Skin", "Weapon"}},
                       {"valueData",
                        {shoptest::Shop({Item("L0", "Common", 0), Item("L5", "Common", 5), Item("L10", "Rare", 10),
                                         Item("L5b", "Rare", 5)}),
                         shoptest::Shop({Item("W0", "Common", 0), Item("W5", "Common", 5)})}}}}}}});
    // Current level 6 is looked up as level 5, so the calls without an argument below answer for
    // 5.
    StorageManager::Instance().SetCurrentLevel(6);
    ASSERT_NE(Shop().GetCurrentItemToFill(), nullptr);
    EXPECT_EQ(Shop().GetCurrentItemToFill()->Name, "L5");  // difference 0 at level 5, before L5b and W5
    ASSERT_NE(Shop().GetPreviousItemToFill(), nullptr);
    // An item behind must have a strictly lower level, so L5 does not count at level 5 and the
    // nearest is at level 0.
    EXPECT_EQ(Shop().GetPreviousItemToFill()->Name, "L0");  // before W0
    // An item ahead may be at the level itself or above it. At 6 both items of level 5 have
    // dropped out, leaving L10 at a distance of 4.
    EXPECT_EQ(Shop().GetItemToFill(6)->Name, "L10");
    // L5 and L5b are both 5 levels behind, and the earlier one in the list wins.
    EXPECT_EQ(Shop().GetPreviousItemToFill(10)->Name, "L5");
    // Past the highest required level there is no target, and at level 0 nothing lies behind; both
    // answer null, which callers have to expect.
    EXPECT_EQ(Shop().GetItemToFill(11), nullptr);
    EXPECT_EQ(Shop().GetPreviousItemToFill(0), nullptr);
}

TEST_F(ShopManagerTest, UnlockingStoresTheItemRaisesUnlockThenSelectAndMakesItTheSelection) {
    shoptest::Use(Catalogue({Item("A"), Item("B"), Item("C", "Rare")}));
    Listen();
    Shop().UnlockItem(SkinItem(2));
    EXPECT_THAT(events, ElementsAre("unlock Shop_Skin_C_2 (stored)", "select Shop_Skin_C_2"));
    // The selection is stored as the item's index, here 2 for C.
    EXPECT_EQ(hex::Prefs::GetInt("Skin"), 2);
    EXPECT_EQ(Shop().GetSelectedItem(eItemType::Skin)->Name, "C");
    EXPECT_TRUE(SkinItem(2).IsSelected());
}

TEST_F(ShopManagerTest, TappingTheSelectedItemClosesTheShopUnlessAPossibleElementIsHighlighted) {
    shoptest::Use(Catalogue({Item("A"), Item("B"), Item("Video", "Common", 4, "WatchAD", 3)}));
    screentest::TestScreen& screen = AddShopScreen();
    shoptest::TraceCapture trace;
    Listen();
    // The screen opens first, so what is on it is enabled when the shop's events arrive.
    bool activeAtOpenEvent = false;
    // The handle has to be kept in a variable for as long as the test listens, since the
    // subscription is scoped to it.
    auto opened = ShopManager::OnShopOpen.AddScoped([&](eItemType) { activeAtOpenEvent = screen.Active(); });
    Shop().OpenShop(eItemType::Skin);
    // Opening also raises a select event for the current selection. Nothing is stored yet, so that
    // is the first item.
    EXPECT_THAT(events, ElementsAre("open Skin", "select Shop_Skin_A_0"));
    EXPECT_TRUE(activeAtOpenEvent);
    ASSERT_EQ(trace.Events("screen.open").size(), 1u);
    EXPECT_EQ(trace.Events("screen.open")[0]["name"], "Screen_Shop");

    Shop().SelectItem(SkinItem(2), true);  // highlights the locked video item
    EXPECT_TRUE(Shop().IsPossibleElementSelected());
    EXPECT_FALSE(hex::Prefs::HasKey("Skin"));  // a highlight is not stored
    // The same call has two outcomes: while another item is highlighted it only clears the
    // highlight, and the next identical call closes the shop.
    Shop().SelectItem(SkinItem(0), false);         // back to the selection: not a close
    EXPECT_EQ(Closes(trace), 0u);
    Shop().SelectItem(SkinItem(0), false);  // the selected item, nothing highlighted: closes
    EXPECT_EQ(Closes(trace), 1u);
    Shop().SelectItem(SkinItem(1), false);  // another item: selects, stays open
    EXPECT_EQ(Closes(trace), 1u);
    EXPECT_EQ(hex::Prefs::GetInt("Skin"), 1);

    events.clear();
    Shop().CloseShop(eItemType::Skin);
    EXPECT_THAT(events, ElementsAre("close Skin"));
    // The tap had already closed the screen once, yet CloseShop issues a close of its own, which
    // brings the total to 2.
    EXPECT_EQ(Closes(trace), 2u);
    // One frame runs before the screen's state is read, so the screen need not be inactive the
    // moment CloseShop returns.
    Frames(1);
    EXPECT_FALSE(screen.Active());
    EXPECT_FALSE(MenuManager::Instance().IsScreenOpened("Screen_Shop"));
}

TEST_F(ShopManagerTest, WithoutAScreenManagerTheShopStillRaisesItsEventsAndMakesNoManager) {
    shoptest::Use(Catalogue({Item("A"), Item("B")}));
    shoptest::TraceCapture trace;
    Listen();
    Shop().OpenShop(eItemType::Skin);
    Shop().SelectItem(SkinItem(0), false);  // the tap that closes
    Shop().CloseShop(eItemType::Skin);
    // The tap raises only a select event; the one "close Skin" comes from the explicit CloseShop
    // call. Closing the screen and raising OnShopClose are therefore separate things.
    EXPECT_THAT(events, ElementsAre("open Skin", "select Shop_Skin_A_0", "select Shop_Skin_A_0", "close Skin"));
    // Asks whether an instance exists instead of calling Instance(), so that the check itself does
    // not depend on obtaining a manager.
    EXPECT_TRUE(QuorvGamesSDKSlim::MenuManagerV1::MenuManagerBase::IsInstanceNull());
    for (const char* line : {"screen.open", "screen.close", "screen.unknown"}) EXPECT_TRUE(trace.Events(line).empty());
}

TEST_F(ShopManagerTest, TheSettingCanKeepTheShopOpenOnATapOfTheSelectedItem) {
    json catalogue = Catalogue({Item("A"), Item("B")});
    catalogue["ShopSettings"] = {{"General", {{"IsCloseShopOnClickingSelectedItem", false}}}};
    shoptest::Use(catalogue);
    // The screen has to exist here: without one no close would be traced in any case, and the
    // count of 0 would prove nothing.
    AddShopScreen();
    shoptest::TraceCapture trace;
    Shop().SelectItem(SkinItem(0), false);
    EXPECT_EQ(Closes(trace), 0u);
}

TEST_F(ShopManagerTest, ResetSelectionReturnsAHighlightToTheSelectionAndOtherwiseRaisesNothing) {
    shoptest::Use(Catalogue({Item("A"), Item("B"), Item("Video", "Common", 0, "WatchAD", 2)}));
    Listen();
    Shop().ResetSelection();
    EXPECT_TRUE(events.empty());

    // Stores B as the selection, so that the reset below is seen to return to the stored item and
    // not simply to the first one.
    Shop().SelectItem(SkinItem(1), false);
    Shop().SelectItem(SkinItem(2), true);
    events.clear();
    Shop().ResetSelection();
    EXPECT_THAT(events, ElementsAre("select Shop_Skin_B_1"));
    EXPECT_FALSE(Shop().IsPossibleElementSelected());
    // The highlight is already gone, so this second reset must add no event and the count stays at
    // 1.
    Shop().ResetSelection();
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(ShopManagerTest, LookupsAnswerForTheCatalogueAndStayEmptyForAMissingShop) {
    // The rarities alternate so that the two numberings differ: C1 is second among the commons,
    // giving Order 1, but fourth in the list, giving Index 3.
    shoptest::Use(Catalogue({Item("R0", "Rare"), Item("C0"), Item("R1", "Rare"), Item("C1")}));
    EXPECT_THAT(Shop().GetItemNames(eItemType::Skin), ElementsAre("R0", "C0", "R1", "C1"));
    EXPECT_THAT(Shop().GetCurrentUsedRarity(), ElementsAre(eItemRarity::Rare, eItemRarity::Common));
    const std::vector<ItemData> commons = Shop().GetCurrentItemsByRarity(eItemRarity::Common);
    ASSERT_EQ(commons.size(), 2u);
    EXPECT_EQ(commons[1].Name, "C1");
    EXPECT_EQ(commons[1].Order, 1);
    EXPECT_EQ(commons[1].Index, 3);

    EXPECT_TRUE(Shop().IsShopItemExist(eItemType::Skin));
    // A shop type that is absent from the catalogue is an ordinary answer: lookups give false,
    // null or an empty list.
    EXPECT_FALSE(Shop().IsShopItemExist(eItemType::Weapon));
    EXPECT_EQ(Shop().GetShopData(eItemType::Weapon), nullptr);
    EXPECT_EQ(Shop().GetSelectedItem(eItemType::Weapon), nullptr);
    EXPECT_TRUE(Shop().GetItems(eItemType::Weapon).empty());

    // A selection stored by a longer catalogue reads as the first item.
    hex::Prefs::SetInt("Skin", 9);
    // Index 9 is out of range for four items, so it falls back to index 0. IsSelected has to apply
    // the same fallback, or the shop would show no item as selected.
    EXPECT_EQ(Shop().GetSelectedItem(eItemType::Skin)->Name, "R0");
    EXPECT_TRUE(SkinItem(0).IsSelected());

    Shop().SetCoinsAmount(350);
    EXPECT_EQ(StorageManager::Instance().CoinsAmount(), 350);
    EXPECT_EQ(Shop().CoinsAmount(), 350);

    Shop().UnlockAllItems(eItemType::Skin);
    EXPECT_TRUE(SkinItem(3).IsUnlocked());
    Shop().LockAllItems(eItemType::Skin);
    EXPECT_FALSE(SkinItem(3).IsUnlocked());
    // Locking everything still leaves the first item owned, so a player is never without an item
    // to fall back on.
    EXPECT_TRUE(SkinItem(0).IsUnlocked());
}

TEST_F(ShopManagerTest, TheRewardPanelsVideoIsNotAvailableYetSoItFallsBackToTheSimpleGroup) {
    shoptest::TraceCapture trace;
    auto& simple = hex::GameObject::Create("Simple");
    auto& newSkin = hex::GameObject::Create("NewSkin");
    auto& get = hex::GameObject::CreateWith<hex::RectTransform>("Get").AddComponent<hex::Button>();
    auto& lose = hex::GameObject::CreateWith<hex::RectTransform>("Lose").AddComponent<hex::Button>();
    auto& panelObject = hex::GameObject::Create("Panel");
    // The panel is inactive while the component is added and its fields are filled, so it starts
    // up only at the later SetActive(true), when the groups and buttons are in place.
    panelObject.SetActive(false);
    auto& panel = panelObject.AddComponent<ShopRewardController>();
    panel.m_SimpleItems = {&simple};
    panel.m_NewSkinItems = {&newSkin};
    panel.m_GetNewSkinButton = &get;
    panel.m_LoseNewSkinButton = &lose;
    panelObject.SetActive(true);
    EXPECT_TRUE(simple.activeSelf());
    EXPECT_FALSE(newSkin.activeSelf());

    // The progress is set to full by hand and the completion called directly, so the switch to the
    // new-skin group is tested without playing the fill.
    panel.m_Progress = 1;
    panel.OnFillCompleted();
    EXPECT_FALSE(simple.activeSelf());
    EXPECT_TRUE(newSkin.activeSelf());
    // The click asks for a video and gets its refusal within the same call, so the groups have
    // already switched back on the next line.
    get.onClick().Invoke();
    EXPECT_TRUE(simple.activeSelf());
    EXPECT_FALSE(newSkin.activeSelf());
    const auto requests = trace.Events("ads.reward_video_requested");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["placement"], "LevelCompleted_ClaimItem");
    EXPECT_EQ(requests[0]["result"], "RewardVideoIsNotAvailable");

    panelObject.SetActive(false);
    // Deactivating the panel must take its handlers off both buttons; any left behind would still
    // respond to clicks while the panel is hidden.
    EXPECT_EQ(get.onClick().listenerCount(), 0u);
    EXPECT_EQ(lose.onClick().listenerCount(), 0u);
}

}  // namespace
