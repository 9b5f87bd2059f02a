// The shop catalogue: the shipped Shop.json, normalisation and the upkeep operations, the
// items' stored state and keys, and the one-line errors of broken files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "economy/shop_parameters_editor.h"
#include "engine/platform/asset_reader.h"
#include "engine/platform/prefs.h"
#include "framework/game_config.h"
#include "shop_test_support.h"
#include "support/command_support.h"
#include "support/game_fixture.h"

namespace {

using namespace QuorvGamesSDKSlim::Shop;
using shoptest::Catalogue;
using shoptest::Item;
using shoptest::json;
using ::testing::ElementsAre;

// Loads shop catalogues and checks what the items, tabs and settings report back. The tests either
// take the shipped catalogue or build a small JSON one, hand it to shoptest::Use, and then read it
// through the ShopParametersEditor singleton. An item's unlock flag, watched-ad count and
// selection live in Prefs under keys derived from the item, so const items can change state and a
// reload finds it again. The error tests skip the singleton: they spoil one part of a valid
// catalogue and compare the text of the AssetError that FromJson throws.
std::vector<std::string> Names(const std::vector<ItemData>& items) {
    std::vector<std::string> names;
    for (const ItemData& item : items) names.push_back(item.Name);
    return names;
}

class ShopCatalogueTest : public hex::testing::GameTest {
protected:
    // Dereferences the result of Find directly, so the loaded catalogue must contain a Skin shop.
    // Call it after shoptest::Use, not before, so that the reference belongs to the catalogue
    // under test.
    const ShopData& SkinShop() { return *ShopParametersEditor::Instance()->Shops.Find(eItemType::Skin); }
};

TEST_F(ShopCatalogueTest, TheShippedCatalogueHasTheFourteenSkinsInTwoPricedTabs) {
    const ShopData& shop = SkinShop();
    // ElementsAre fixes both order and count. Order matters because an item's position is its
    // Index, which is part of its stored keys: eight commons take 0 to 7 and Skin_Rare_0 starts at
    // 8.
    EXPECT_THAT(Names(shop.Items()),
                ElementsAre("Skin_Common_0", "Skin_Common_1", "Skin_Common_2", "Skin_Common_3", "Skin_Common_4",
                            "Skin_Common_5", "Skin_Common_6", "Skin_Common_7", "Skin_Rare_0", "Skin_Rare_1",
                            "Skin_Rare_2", "Skin_Rare_3", "Skin_Rare_4", "Skin_Rare_5"));
    EXPECT_THAT(shop.UsedRarity(), ElementsAre(eItemRarity::Common, eItemRarity::Rare));
    EXPECT_EQ(shop.GetItemsByRarity(eItemRarity::Rare).size(), 6u);
    EXPECT_EQ(shop.ShopTabData().Tabs.Find(eItemRarity::Common)->RandomSkinCost, 200);
    EXPECT_EQ(shop.ShopTabData().Tabs.Find(eItemRarity::Rare)->RandomSkinCost, 400);
    int videoItems = 0;
    for (const ItemData& item : shop.Items()) {
        // The rarity is cross-checked against the name, so an item moved to the other tab without
        // being renamed fails here.
        EXPECT_EQ(item.ItemRarity, item.Name.find("Rare") != std::string::npos ? eItemRarity::Rare : eItemRarity::Common);
        if (item.UnlockMethod == eItemUnlockMethod::WatchAD) {
            ++videoItems;
            // The shipped data is held to a narrower range than the loader, which accepts any
            // count from 1 upwards.
            EXPECT_THAT(item.RequiredAdsToWatch, ::testing::AllOf(::testing::Ge(2), ::testing::Le(3)));
        }
        // Levels never fall along the list; the first commons are all there from level 0, to be
        // bought in the shop (the level-complete progress only fills items ahead).
        if (item.Index > 0) {
            // The first item is left out because it has no predecessor: Index - 1 would be -1, and
            // the cast would turn that into a huge subscript.
            EXPECT_GE(item.RequiredLevel, shop.Items()[static_cast<std::size_t>(item.Index - 1)].RequiredLevel);
        }
    }
    // Counting outside the loop also proves that the range check on RequiredAdsToWatch ran, since
    // it would pass unnoticed if no item used WatchAD.
    EXPECT_EQ(videoItems, 2);
    EXPECT_GE(std::count_if(shop.Items().begin(), shop.Items().end(),
                            [](const ItemData& item) { return item.RequiredLevel == 0 && item.UnlockMethod == eItemUnlockMethod::Random; }),
              3)
        << "the owned first skin and at least two to buy from the start";
}

// Uses two shops, so that ownership of index 0 is shown to hold per shop and not just for the
// first item of the whole catalogue.
TEST_F(ShopCatalogueTest, AFreshInstallOwnsOnlyEachShopsFirstItemAndWritesItsFlagOnFirstRead) {
    shoptest::Use({{"Shops",
                    {{"ShopData",
                      {{"keyData", {"Skin", "Weapon"}},
                       {"valueData", {shoptest::Shop({Item("A"), Item("B")}), shoptest::Shop({Item("Sword"), Item("Axe")})}}}}}}});
    const auto& shops = ShopParametersEditor::Instance()->Shops;
    for (const auto& [type, shop] : shops.ShopData) {
        const ItemData& first = shop.Items()[0];
        // This must come before the IsUnlocked call, because reading the state of a first item is
        // what writes its flag.
        EXPECT_FALSE(hex::Prefs::HasKey(first.IsUnlockedKey()));
        EXPECT_TRUE(first.IsUnlocked());
        // The fallback of -1 differs from both stored values, so a key that was never written
        // cannot pass as locked or unlocked.
        EXPECT_EQ(hex::Prefs::GetInt(first.IsUnlockedKey(), -1), 1);
        EXPECT_FALSE(shop.Items()[1].IsUnlocked());
        EXPECT_FALSE(hex::Prefs::HasKey(shop.Items()[1].IsUnlockedKey()));  // only index 0 writes
    }
    // Locking the first item does not stick: it is owned by every player.
    shops.Find(eItemType::Weapon)->Items()[0].LockItem();
    EXPECT_TRUE(shops.Find(eItemType::Weapon)->Items()[0].IsUnlocked());
}

// A key is built from the item's type, name and index, so renaming or moving an item gives it new
// keys, and the state stored under the old ones is no longer found. "Skin" appears twice in the
// expected text because the type is followed by a name that itself starts with "Skin".
TEST_F(ShopCatalogueTest, IdentifiersAndStoreKeysFollowTypeNameAndIndex) {
    const ItemData& first = SkinShop().Items()[0];
    EXPECT_EQ(first.Identifier(), "Shop_Skin_Skin_Common_0_0");
    EXPECT_EQ(first.IsUnlockedKey(), "IsUnlockedShop_Skin_Skin_Common_0_0");
    EXPECT_EQ(first.WatchedAdsKey(), "WatchedAdsShop_Skin_Skin_Common_0_0");
    EXPECT_EQ(SkinShop().Items()[9].Identifier(), "Shop_Skin_Skin_Rare_1_9");
    // The selection has one key per shop type, holding the index of the chosen item, rather than a
    // flag on each item.
    EXPECT_EQ(ItemData::SelectionKey(eItemType::Skin), "Skin");
    EXPECT_EQ(ItemData::SelectionKey(eItemType::Weapon), "Weapon");

    const ItemData& rare = SkinShop().Items()[9];
    rare.UnlockItem();
    // The key is spelled out instead of calling IsUnlockedKey(), so a change to the key format
    // fails here even if writing and reading still agree with each other.
    EXPECT_EQ(hex::Prefs::GetInt("IsUnlockedShop_Skin_Skin_Rare_1_9"), 1);
    EXPECT_TRUE(rare.IsUnlocked());
    // Writing one integer moves the whole selection: the item at index 9 becomes selected and the
    // one at index 0 stops being so, without any call on either item.
    hex::Prefs::SetInt("Skin", 9);
    EXPECT_TRUE(rare.IsSelected());
    EXPECT_FALSE(first.IsSelected());
}

TEST_F(ShopCatalogueTest, OnAdWatchedCountsToTheRequiredNumberAndStoresEveryCount) {
    // The video item sits at index 1 because the item at index 0 is owned by everyone, which would
    // make the later check for a locked item fail.
    shoptest::Use(Catalogue({Item("Free"), Item("Video", "Common", 0, "WatchAD", 3)}));
    const ItemData& video = SkinShop().Items()[1];
    std::vector<bool> done;
    std::vector<int> stored;
    for (int i = 0; i < 3; ++i) {
        // The result is true once the count reaches the required number: with 3 required, counts 1
        // and 2 give false and 3 gives true. The stored value is read after each call, so progress
        // held back until the last video would be caught.
        done.push_back(video.OnAdWatched());
        stored.push_back(hex::Prefs::GetInt(video.WatchedAdsKey()));
    }
    EXPECT_THAT(done, ElementsAre(false, false, true));
    EXPECT_THAT(stored, ElementsAre(1, 2, 3));
    EXPECT_FALSE(video.IsUnlocked());  // counting is not unlocking

    Restart();
    shoptest::Use(Catalogue({Item("Free"), Item("Video", "Common", 0, "WatchAD", 3)}));
    // The item is looked up again from the newly loaded catalogue, so the 3 can only have come
    // from the stored count and not from the earlier object.
    EXPECT_EQ(SkinShop().Items()[1].WatchedAds(), 3);
}

TEST_F(ShopCatalogueTest, CashPerRVIsZeroWhileTheTabOffersARandomUnlock) {
    json catalogue = Catalogue({Item("A"), Item("B", "Rare")});
    auto& tabs = catalogue["Shops"]["ShopData"]["valueData"][0]["m_ShopTabData"]["Tabs"]["valueData"];
    // Both tabs get the same 150, so the flag alone explains the different results. Each
    // assignment replaces the whole tab, which leaves its other fields to their defaults.
    tabs[0] = {{"IsRvUnlockRandom", true}, {"m_CashPerRV", 150}};
    tabs[1] = {{"IsRvUnlockRandom", false}, {"m_CashPerRV", 150}};
    shoptest::Use(catalogue);
    EXPECT_EQ(SkinShop().ShopTabData().Tabs.Find(eItemRarity::Common)->CashPerRV(), 0);
    EXPECT_EQ(SkinShop().ShopTabData().Tabs.Find(eItemRarity::Rare)->CashPerRV(), 150);
}

TEST_F(ShopCatalogueTest, AutoFillNamesAndSortByRarityRenumberIndexesAndOrders) {
    json catalogue = Catalogue({Item("x", "Rare"), Item("y"), Item("z", "Rare"), Item("w"), Item("v", "Epic")});
    // The tab keys are put in an order other than Common, Rare, Epic, to show that a tab's Order
    // is its position in keyData: Rare gets 0 and Epic gets 2.
    catalogue["Shops"]["ShopData"]["valueData"][0]["m_ShopTabData"]["Tabs"]["keyData"] = {"Rare", "Common", "Epic"};
    shoptest::Use(catalogue);
    // Works on a copy, because the upkeep operations change the shop while the loaded catalogue is
    // only reachable as const.
    ShopData shop = SkinShop();
    EXPECT_EQ(shop.ShopTabData().Tabs.Find(eItemRarity::Rare)->Label, "Rare");
    EXPECT_EQ(shop.ShopTabData().Tabs.Find(eItemRarity::Rare)->Order, 0);
    EXPECT_EQ(shop.ShopTabData().Tabs.Find(eItemRarity::Epic)->Order, 2);

    // Each rarity has its own counter and the list order stays as it is: x and z, the first and
    // third items, become Skin_Rare_0 and Skin_Rare_1, while y and w become Skin_Common_0 and
    // Skin_Common_1.
    shop.AutoFillNames();
    EXPECT_THAT(Names(shop.Items()), ElementsAre("Skin_Rare_0", "Skin_Common_0", "Skin_Rare_1", "Skin_Common_1", "Skin_Epic_0"));
    EXPECT_THAT(shop.UsedRarity(), ElementsAre(eItemRarity::Rare, eItemRarity::Common, eItemRarity::Epic));
    std::vector<int> orders;
    for (const ItemData& item : shop.Items()) orders.push_back(item.Order);
    // Order is the item's place among those of its own rarity, whereas Index is its place in the
    // whole list.
    EXPECT_THAT(orders, ElementsAre(0, 0, 1, 1, 0));

    // Sorting goes by Common, Rare, Epic and not by the tab order set above. Items of one rarity
    // keep their relative order, so y stays ahead of w and x ahead of z.
    shop.SortByRarity();
    EXPECT_THAT(Names(shop.Items()), ElementsAre("Skin_Common_0", "Skin_Common_1", "Skin_Rare_0", "Skin_Rare_1", "Skin_Epic_0"));
    std::vector<int> indexes;
    orders.clear();
    for (const ItemData& item : shop.Items()) {
        indexes.push_back(item.Index);
        orders.push_back(item.Order);
    }
    EXPECT_THAT(indexes, ElementsAre(0, 1, 2, 3, 4));
    EXPECT_THAT(orders, ElementsAre(0, 1, 0, 1, 0));
    EXPECT_THAT(shop.UsedRarity(), ElementsAre(eItemRarity::Common, eItemRarity::Rare, eItemRarity::Epic));
    const auto& rares = shop.GetItemsByRarity(eItemRarity::Rare);
    ASSERT_EQ(rares.size(), 2u);
    // The per-rarity lists must follow the sort as well: z was at index 2 and is now at 3. Its
    // identifier changes with it, so sorting a catalogue also changes the keys its items' state is
    // stored under.
    EXPECT_EQ(rares[1].Index, 3);
    EXPECT_EQ(rares[1].Identifier(), "Shop_Skin_Skin_Rare_1_3");
}

TEST_F(ShopCatalogueTest, SettingsCurvesAndEditorColoursRead) {
    json catalogue = Catalogue({Item("A")});
    // Only some settings are given; those left out, such as IsShowLockedItemSilhouettes, must keep
    // their defaults.
    catalogue["ShopSettings"] = {
        {"General", {{"IsCloseShopOnClickingSelectedItem", false}}},
        {"RandomUnlock",
         {{"SequenceLength", 10}, {"Delay", {{"Mode", "TwoCurves"}, {"CurveMax", {{{"time", 0}, {"value", 1}}, {{"time", 10}, {"value", 3}}}}, {"Multiplier", 0.5}}}}},
        {"Appear", {{"AppearDelay", {{"Mode", "TwoConstants"}, {"ConstantMin", 0.1}, {"ConstantMax", 0.4}}}}},
        {"Tweens", {{"PunchOnUnlock", {{"Power", 0.3}, {"Vibration", 8}}}}}};
    catalogue["ShopEditorSettings"] = {{"RarityColors", {{"keyData", {"Rare"}}, {"valueData", {"#FF000080"}}}}};
    const ShopParametersEditor& asset = shoptest::Use(catalogue);
    EXPECT_FALSE(asset.ShopSettings.General.IsCloseShopOnClickingSelectedItem);
    EXPECT_TRUE(asset.ShopSettings.General.IsShowLockedItemSilhouettes);
    // The curve runs from 1 at time 0 to 3 at time 10, so it gives 2 at time 5, and the multiplier
    // of 0.5 makes that 1.
    EXPECT_FLOAT_EQ(asset.ShopSettings.RandomUnlock.Delay.Evaluate(5), 1.0f);  // the upper curve, halved
    // With two constants the upper one is returned, whatever time is passed in.
    EXPECT_FLOAT_EQ(asset.ShopSettings.Appear.AppearDelay.Evaluate(3), 0.4f);
    EXPECT_EQ(asset.ShopSettings.Tweens.PunchOnUnlock.Vibration, 8);
    // The last two hex digits are the alpha: 80 is 128.
    EXPECT_EQ(asset.ShopEditorSettings.GetRarityColor(eItemRarity::Rare), hex::Colors::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(SkinShop().Items()[0].EditorColorRarity(), hex::Colors::white);  // Common has no entry
}

TEST(ShopAssetErrorTest, BrokenFilesStopWithOneLineNamingFileFieldAndExpectation) {
    const std::string item0 = "Shop.json: Shops.ShopData.valueData[0].m_Items[0].";
    // One way to spoil the valid catalogue, with the text its error must begin with. The message
    // may stop early, as the one for UnlockMethodColors does, when the rest is not of interest.
    struct Case {
        std::function<void(json&)> breakIt;
        std::string message;
    } cases[] = {
        {[](json& j) { j["Shops"]["ShopData"]["valueData"][0]["m_Items"][1].erase("Name"); },
         "Shop.json: Shops.ShopData.valueData[0].m_Items[1].Name: missing required field"},
        {[](json& j) { j["Shops"]["ShopData"]["valueData"][0]["m_Items"][0]["RequiredLevel"] = "two"; },
         item0 + "RequiredLevel: expected integer, got \"two\""},
        {[](json& j) { j["Shops"]["ShopData"]["valueData"][0]["m_Items"][1]["Name"] = "A"; },
         "Shop.json: Shops.ShopData.valueData[0].m_Items[1].Name: expected a name no other item of this shop has, "
         "got \"A\" (as m_Items[0])"},
        {[](json& j) { j["Shops"]["ShopData"]["valueData"][0]["m_Items"][0]["ItemRarity"] = "Legendary"; },
         item0 + "ItemRarity: expected one of \"Common\", \"Rare\", \"Epic\", got \"Legendary\""},
        {[](json& j) { j["Shops"]["ShopData"]["valueData"][0]["m_Items"][0]["UnlockMethod"] = "Buy"; },
         item0 + "UnlockMethod: expected one of \"Random\", \"WatchAD\", got \"Buy\""},
        {[](json& j) { j["Shops"]["ShopData"]["keyData"][0] = "Hat"; },
         "Shop.json: Shops.ShopData.keyData[0]: expected one of \"Skin\", \"Weapon\", got \"Hat\""},
        {[](json& j) { j["Shops"]["ShopData"]["valueData"][0]["m_ItemType"] = "Weapon"; },
         "Shop.json: Shops.ShopData.valueData[0].m_ItemType: expected \"Skin\" (the shop's key), got \"Weapon\""},
        {[](json& j) { j["Shops"]["ShopData"]["valueData"][0]["m_Items"][0]["ItemType"] = "Weapon"; },
         item0 + "ItemType: expected \"Skin\" (the type of its shop), got \"Weapon\""},
        {[](json& j) {
             // The second tab is broken on purpose, so that the index in the reported path is
             // shown to be the real one and not a fixed 0.
             j["Shops"]["ShopData"]["valueData"][0]["m_ShopTabData"]["Tabs"]["valueData"][1]["Colors"] = {
                 {"PanelActiveColor", "blue"}};
         },
         "Shop.json: Shops.ShopData.valueData[0].m_ShopTabData.Tabs.valueData[1].Colors.PanelActiveColor: "
         "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"blue\""},
        {[](json& j) {
             // The text has the right length and a leading #, so only the G, which is no hex
             // digit, can be the reason for refusing it.
             j["ShopEditorSettings"] = {{"UnlockMethodColors", {{"keyData", {"Random"}}, {"valueData", {"#12345G"}}}}};
         },
         "Shop.json: ShopEditorSettings.UnlockMethodColors.valueData[0]: expected a colour"},
        {[](json& j) { j["Shops"]["ShopData"]["valueData"][0]["m_Items"][1] = Item("B", "Common", 3, "WatchAD", 0); },
         "Shop.json: Shops.ShopData.valueData[0].m_Items[1].RequiredAdsToWatch: expected 1 or more, got 0"},
        {[](json& j) {
             // The only tab left is Common, while item B of the base catalogue is Rare, so the
             // error concerns the pairing of items and tabs.
             j["Shops"]["ShopData"]["valueData"][0]["m_ShopTabData"]["Tabs"] = {{"keyData", {"Common"}},
                                                                                {"valueData", {json::object()}}};
         },
         "Shop.json: Shops.ShopData.valueData[0].m_ShopTabData.Tabs: expected a tab for every rarity the items use, "
         "missing \"Rare\""},
        {[](json& j) { j["Shops"]["ShopData"]["valueData"][0]["m_Items"] = json::array(); },
         "Shop.json: Shops.ShopData.valueData[0].m_Items: expected at least one item, got none"},
        {[](json& j) { j["Shops"]["ShopData"]["keyData"] = {"Skin", "Skin"}; },
         "Shop.json: Shops.ShopData.keyData[1]: expected each shop type once, got \"Skin\" again"},
        {[](json& j) { j.erase("Shops"); }, "Shop.json: Shops: missing required field"},
        {[](json& j) { j["Shops"]["ShopData"]["valueData"][0]["m_ShopTabData"]["Tabs"]["valueData"][0]["Prise"] = 5; },
         "Shop.json: Shops.ShopData.valueData[0].m_ShopTabData.Tabs.valueData[0].Prise: unknown field"},
        {[](json& j) { j["ShopSettings"] = {{"Appear", {{"AppearDelay", {{"Mode", "Curve"}}}}}}; },
         "Shop.json: ShopSettings.Appear.AppearDelay.Curve: missing required field for Mode \"Curve\""},
    };
    for (const Case& c : cases) {
        // The catalogue is built anew for each case, so edits do not pile up. It needs two items
        // of different rarities because some cases edit the second item or the second tab.
        json file = Catalogue({Item("A"), Item("B", "Rare", 2)});
        c.breakIt(file);
        // This text stays if nothing is thrown, so a file that is wrongly accepted fails the
        // comparison below with a readable message.
        std::string error = "no error";
        try {
            ShopParametersEditor::FromJson(file);
        } catch (const hex::AssetError& e) {
            error = e.what();
        }
        EXPECT_THAT(error, ::testing::StartsWith(c.message)) << file.dump();
        // The comparison above looks only at the beginning, so the whole text is searched for a
        // line break here.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(ShopAssetErrorTest, GameConfigStillReadsAnOldEmptyShopGroupAndRefusesOneWithContent) {
    EXPECT_NO_THROW(GameConfig::FromJson(json::parse(R"({"Shop": {}})")));
    try {
        GameConfig::FromJson(json::parse(R"({"Shop": {"Shops": {}}})"));
        // Reached only if the content was accepted; without it a missing exception would let the
        // test pass. The try block is used so that the full message can be compared afterwards.
        ADD_FAILURE() << "no error";
    } catch (const hex::AssetError& e) {
        EXPECT_STREQ(e.what(), "GameConfig.json: Shop: expected {} or no field: the shop catalogue is read from Shop.json");
    }
}

}  // namespace
