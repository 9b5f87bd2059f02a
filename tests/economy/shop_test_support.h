#pragma once
// Small catalogues written in the test, installed as the running runtime's shop asset, and a
// trace capture for the requests that are only traced.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "economy/shop_parameters_editor.h"
#include "support/trace_capture.h"

namespace shoptest {

using nlohmann::json;

inline json Item(const std::string& name, const std::string& rarity = "Common", int level = 0,
                 const std::string& method = "Random", int ads = 0) {
    json item = {{"Name", name}, {"ItemRarity", rarity}, {"UnlockMethod", method}, {"RequiredLevel", level}};
    if (method == "WatchAD") item["RequiredAdsToWatch"] = ads;
    return item;
}

// One shop with the items and a tab for every rarity.
inline json Shop(std::vector<json> items) {
    return {{"m_Items", items},
            {"m_ShopTabData",
             {{"Tabs",
               {{"keyData", {"Common", "Rare", "Epic"}},
                {"valueData", {{{"RandomSkinCost", 200}}, {{"RandomSkinCost", 400}}, {{"RandomSkinCost", 800}}}}}}}}};
}

inline json Catalogue(std::vector<json> items, const std::string& type = "Skin") {
    return {{"Shops", {{"ShopData", {{"keyData", {type}}, {"valueData", {Shop(std::move(items))}}}}}}};
}

inline QuorvGamesSDKSlim::Shop::ShopParametersEditor& Use(const json& catalogue) {
    using QuorvGamesSDKSlim::Shop::ShopParametersEditor;
    return *ShopParametersEditor::SetInstance(ShopParametersEditor::FromJson(catalogue));
}

using hex::testing::TraceCapture;

}  // namespace shoptest
