/*
 * Turns the catalogue JSON into a checked ShopParametersEditor. FromJson hands the shops to
 * ShopsLoader, which goes down from the table of shops to each shop, its items and its tabs, while
 * the plain settings structs are read by the ReadAsset overloads. Each level passes the shop's key
 * down, so shops and items take their type from the table and not from their own optional fields.
 * Checks run next to the reads they concern and report through the reader's Fail. Normalize comes
 * last, because it works on the complete lists.
 */
#include "economy/shop_parameters_editor.h"

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/assets.h"
#include "engine/tween/ease_asset.h"
#include "engine/platform/asset_types.h"

namespace QuorvGamesSDKSlim::Shop {
namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Builds the path of a list entry for messages: "m_Items" and 2 give m_Items[2].
std::string Element(std::string_view list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// A keyed colour table in the two-list form, values written as colour strings.
template <class K>
void ReadColorTable(hex::AssetReader& parent, std::string_view field, SerializedDictionary<K, glm::vec4>& table) {
    parent.Object(field, [&](hex::AssetReader& r) {
        std::vector<std::string> texts;
        r.Field("keyData", table.keyData).Field("valueData", texts);
        // Keys and values are paired by position, so unequal lengths would leave a key without a
        // colour or a colour without a key.
        if (texts.size() != table.keyData.size()) {
            r.Fail("valueData", "expected as many values as keyData has keys (" + std::to_string(table.keyData.size()) +
                                    "), got " + std::to_string(texts.size()));
        }
        // The values are rebuilt from the texts, so anything the table held before is dropped.
        // OnAfterDeserialize follows once both lists are complete.
        table.valueData.clear();
        for (std::size_t i = 0; i < texts.size(); ++i) table.valueData.push_back(hex::ColorOrFail(r, Element("valueData", i), texts[i]));
        table.OnAfterDeserialize();
    });
}

void RequirePresent(hex::AssetReader& reader, std::string_view field) {
    if (!reader.Has(field)) reader.Fail(field, "missing required field");
}

void RequireAtLeast(hex::AssetReader& reader, std::string_view field, int value, int minimum) {
    // The minimum itself is accepted. The caller reads the value first; this only judges the
    // result.
    if (value < minimum) {
        reader.Fail(field, "expected " + std::to_string(minimum) + " or more, got " + std::to_string(value));
    }
}

// A key that occurs twice would silently drop the earlier entry: refused.
// `prefix` leads from the reader's object to the table ("" or "Tabs.").
template <class K>
void RequireUniqueKeys(hex::AssetReader& reader, std::string_view prefix, const std::vector<K>& keys,
                       std::string_view what) {
    // Compares each key with those before it, so the message names the later entry and points back
    // to the earlier one: for keys A, B, A it reports keyData[2] as a repeat of keyData[0]. The
    // quadratic cost is fine for short hand-written tables.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (keys[j] == keys[i]) {
                reader.Fail(std::string(prefix) + Element("keyData", i), "expected each " + std::string(what) + " once, got " +
                                                       Quoted(ToString(keys[i])) + " again (as keyData[" +
                                                       std::to_string(j) + "])");
            }
        }
    }
}

}  // namespace

// Declared ahead because ShopsLoader reads tab data before these are defined, while the overload
// for UniqueTabData itself calls back into ShopsLoader::ReadTab.
void ReadAsset(hex::AssetReader& r, ColorsData& c);
void ReadAsset(hex::AssetReader& r, UniqueTabData& tab);
void ReadAsset(hex::AssetReader& r, TweenParameters& p);
void ReadAsset(hex::AssetReader& r, AnimateTabParameters& a);

// Reads the parts of the catalogue whose fields only the catalogue may set.
class ShopsLoader {
public:
    static void ReadShops(hex::AssetReader& reader, ShopsData& shops) {
        RequirePresent(reader, "ShopData");
        reader.Object("ShopData", [&](hex::AssetReader& table) {
            std::vector<eItemType> keys;
            // The keys are read before the values because each shop needs its key while it is
            // being read.
            table.Required("keyData", keys);
            if (keys.empty()) table.Fail("keyData", "expected at least one shop, got none");
            RequireUniqueKeys(table, "", keys, "shop type");
            RequirePresent(table, "valueData");
            std::vector<ShopData> values;
            table.Array("valueData", [&](hex::AssetReader& shopReader) {
                // Checked before the shop is added, as keys is indexed by the new shop's position
                // below. With one key, the second value arrives when values already holds one and
                // is refused here, before keys[1] would be read past the end.
                if (values.size() >= keys.size()) {
                    table.Fail("valueData", "expected as many values as keyData has keys (" +
                                                std::to_string(keys.size()) + "), got more");
                }
                // Added first, so size() - 1 is this shop's own index. The reference holds only
                // until the next shop is added, since the vector may then move its elements.
                ShopData& shop = values.emplace_back();
                ReadShop(shopReader, shop, keys[values.size() - 1]);
            });
            // Too many values were refused inside the loop, so only too few can be caught here.
            if (values.size() != keys.size()) {
                table.Fail("valueData", "expected as many values as keyData has keys (" + std::to_string(keys.size()) +
                                            "), got " + std::to_string(values.size()));
            }
            // The catalogue's table is filled only after both lists have passed their checks, and
            // OnAfterDeserialize needs both in place.
            shops.ShopData.keyData = std::move(keys);
            shops.ShopData.valueData = std::move(values);
            shops.ShopData.OnAfterDeserialize();
        });
    }

    static void ReadTab(hex::AssetReader& r, UniqueTabData& tab) {
        r.Field("IsRvUnlockRandom", tab.IsRvUnlockRandom).Field("m_CashPerRV", tab.m_CashPerRV);
        r.Field("RandomSkinCost", tab.RandomSkinCost).Field("Colors", tab.Colors);
        // Zero is a valid amount for both fields; only negative numbers are refused.
        RequireAtLeast(r, "m_CashPerRV", tab.m_CashPerRV, 0);
        RequireAtLeast(r, "RandomSkinCost", tab.RandomSkinCost, 0);
    }

private:
    static void ReadShop(hex::AssetReader& r, ShopData& shop, eItemType key) {
        RequireType(r, "m_ItemType", key, "the shop's key");
        shop.m_ItemType = key;
        RequirePresent(r, "m_Items");
        r.Array("m_Items", [&](hex::AssetReader& itemReader) { ReadItem(itemReader, shop.m_Items.emplace_back(), key); });
        if (shop.m_Items.empty()) r.Fail("m_Items", "expected at least one item, got none");
        // Names must be unique because ShopManager::SelectItem recognises the selected item by its
        // name. Two items sharing one would make a tap on either count as a tap on the selected
        // one.
        for (std::size_t i = 0; i < shop.m_Items.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (shop.m_Items[j].Name == shop.m_Items[i].Name) {
                    r.Fail(Element("m_Items", i) + ".Name",
                           "expected a name no other item of this shop has, got " + Quoted(shop.m_Items[i].Name) +
                               " (as m_Items[" + std::to_string(j) + "])");
                }
            }
        }

        RequirePresent(r, "m_ShopTabData");
        r.Object("m_ShopTabData", [&](hex::AssetReader& t) {
            t.Field("Tabs", shop.m_ShopTabData.Tabs).Field("TabAnimationData", shop.m_ShopTabData.TabAnimationData);
            RequireUniqueKeys(t, "Tabs.", shop.m_ShopTabData.Tabs.keyData, "rarity");
            // The items have to be read by now, since their rarities decide which tabs are
            // required. The check runs one way: an item whose rarity has no tab is an error, but a
            // tab whose rarity no item uses is accepted.
            for (const ItemData& item : shop.m_Items) {
                if (!shop.m_ShopTabData.Tabs.ContainsKey(item.ItemRarity)) {
                    t.Fail("Tabs", "expected a tab for every rarity the items use, missing " +
                                       Quoted(ToString(item.ItemRarity)));
                }
            }
        });
    }

    static void ReadItem(hex::AssetReader& r, ItemData& item, eItemType key) {
        RequireType(r, "ItemType", key, "the type of its shop");
        // Set from the key even when the file leaves the field out; ShopManager builds the item's
        // selection key from it.
        item.ItemType = key;
        r.Required("Name", item.Name);
        if (item.Name.empty()) r.Fail("Name", "expected a non-empty name, got \"\"");
        r.Required("ItemRarity", item.ItemRarity).Required("UnlockMethod", item.UnlockMethod);
        r.Required("RequiredLevel", item.RequiredLevel);
        RequireAtLeast(r, "RequiredLevel", item.RequiredLevel, 0);
        // An item won by watching ads needs an explicit count of at least 1. For other methods the
        // count may be left out or be 0, but a negative one is still refused.
        if (item.UnlockMethod == eItemUnlockMethod::WatchAD) {
            if (!r.Has("RequiredAdsToWatch")) r.Fail("RequiredAdsToWatch", "missing required field for a WatchAD item");
            r.Field("RequiredAdsToWatch", item.RequiredAdsToWatch);
            RequireAtLeast(r, "RequiredAdsToWatch", item.RequiredAdsToWatch, 1);
        } else {
            r.Field("RequiredAdsToWatch", item.RequiredAdsToWatch);
            RequireAtLeast(r, "RequiredAdsToWatch", item.RequiredAdsToWatch, 0);
        }
        r.Field("ShopSprite", item.ShopSprite).Field("RewardSprite", item.RewardSprite);
    }

    // An optional type field that must agree with the shop's key.
    static void RequireType(hex::AssetReader& r, std::string_view field, eItemType key, std::string_view what) {
        // Leaving the field out is allowed. When given, it can only confirm the key: an item that
        // declares another type inside the "Skin" shop is refused, not moved to that other shop.
        if (!r.Has(field)) return;
        eItemType declared = key;
        r.Field(field, declared);
        if (declared != key) {
            r.Fail(field, "expected " + Quoted(ToString(key)) + " (" + std::string(what) + "), got " +
                              Quoted(ToString(declared)));
        }
    }
};

void ReadAsset(hex::AssetReader& r, ColorsData& c) {
    // Colours are written as strings and go through hex::ReadColor, while the sprite is read as an
    // ordinary field.
    hex::ReadColor(r, "PanelInactiveColor", c.PanelInactiveColor);
    hex::ReadColor(r, "PanelActiveColor", c.PanelActiveColor);
    hex::ReadColor(r, "TextInactiveColor", c.TextInactiveColor);
    hex::ReadColor(r, "TextActiveColor", c.TextActiveColor);
    hex::ReadColor(r, "ItemPanelColor", c.ItemPanelColor);
    hex::ReadColor(r, "ItemFrameColor", c.ItemFrameColor);
    hex::ReadColor(r, "SilhoetteColor", c.SilhoetteColor);
    r.Field("RVButtonSprite", c.RVButtonSprite);
}

void ReadAsset(hex::AssetReader& r, UniqueTabData& tab) { ShopsLoader::ReadTab(r, tab); }

void ReadAsset(hex::AssetReader& r, TweenParameters& p) { r.Field("Duration", p.Duration).Field("Ease", p.Ease); }

void ReadAsset(hex::AssetReader& r, AnimateTabParameters& a) {
    r.Field("ActivateColor", a.ActivateColor).Field("DeactivateColor", a.DeactivateColor);
}

void ReadAsset(hex::AssetReader& r, PunchTweenParameters& p) {
    r.Field("Power", p.Power).Field("Duration", p.Duration).Field("Vibration", p.Vibration).Field("Elasticity", p.Elasticity);
}

void ReadAsset(hex::AssetReader& r, ShopGeneralSettings& g) {
    r.Field("IsShowLockedItemSilhouettes", g.IsShowLockedItemSilhouettes);
    r.Field("IsCloseShopOnClickingSelectedItem", g.IsCloseShopOnClickingSelectedItem);
}

void ReadAsset(hex::AssetReader& r, ShopAppearSettings& a) {
    r.Field("AppearDuration", a.AppearDuration).Field("AppearEase", a.AppearEase).Field("AppearDelay", a.AppearDelay);
}

void ReadAsset(hex::AssetReader& r, ShopRandomUnlockSettings& u) {
    r.Field("SequenceLength", u.SequenceLength).Field("Delay", u.Delay);
    // A length of 0 is allowed; a negative one is refused.
    RequireAtLeast(r, "SequenceLength", u.SequenceLength, 0);
}

void ReadAsset(hex::AssetReader& r, ShopTweenSettings& t) {
    r.Field("PunchOnSelect", t.PunchOnSelect).Field("PunchOnUnlockSelect", t.PunchOnUnlockSelect);
    r.Field("PunchOnUnlock", t.PunchOnUnlock);
}

void ReadAsset(hex::AssetReader& r, ShopSettings& s) {
    r.Field("General", s.General).Field("Appear", s.Appear).Field("RandomUnlock", s.RandomUnlock).Field("Tweens", s.Tweens);
}

std::unique_ptr<ShopParametersEditor> ShopParametersEditor::FromJson(const nlohmann::json& json,
                                                                     const std::string& fileName) {
    // Held by a unique_ptr from the start, so a half-filled asset is released if a read throws and
    // the caller never receives it.
    auto asset = std::make_unique<ShopParametersEditor>();
    hex::AssetReader r(json, fileName);
    RequirePresent(r, "Shops");
    r.Object("Shops", [&](hex::AssetReader& shops) { ShopsLoader::ReadShops(shops, asset->Shops); });
    r.Field("ShopSettings", asset->ShopSettings);
    r.Object("ShopEditorSettings", [&](hex::AssetReader& e) {
        ReadColorTable(e, "RarityColors", asset->ShopEditorSettings.RarityColors);
        ReadColorTable(e, "UnlockMethodColors", asset->ShopEditorSettings.UnlockMethodColors);
    });
    // Has to follow the last read, as it ends the work of the reader for the whole file.
    r.Finish();
    // Runs after every check, so derived data is computed from lists that are complete and will
    // not change again during loading.
    asset->Shops.Normalize();
    return asset;
}

std::unique_ptr<ShopParametersEditor> ShopParametersEditor::Load() {
    // The same name serves twice: to find the file and to name it in error messages.
    return FromJson(hex::Assets::LoadJson(k_FileName), k_FileName);
}

}  // namespace QuorvGamesSDKSlim::Shop
