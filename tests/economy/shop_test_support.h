#pragma once
// Small catalogues written in the test, installed as the running runtime's shop asset, and a
// trace capture for the requests that are only traced.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "economy/shop_parameters_editor.h"
#include "engine/core/trace.h"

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

// Captures the trace while alive; Events() stops and returns the lines with that event name.
class TraceCapture {
public:
    TraceCapture() {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("hexdrop-shop-trace-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::string error;
        EXPECT_TRUE(hex::Trace::Open(m_path.string(), &error)) << error;
    }
    ~TraceCapture() {
        hex::Trace::Close();
        std::filesystem::remove(m_path);
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<json> Events(const std::string& name) {
        hex::Trace::Flush();
        std::vector<json> found;
        std::ifstream in(m_path);
        for (std::string line; std::getline(in, line);) {
            json parsed = json::parse(line);
            if (parsed["event"] == name) found.push_back(std::move(parsed));
        }
        return found;
    }

private:
    std::filesystem::path m_path;
};

}  // namespace shoptest
