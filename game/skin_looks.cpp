/*
 * Reads skin looks from JSON and finds them by item name. FromJson has the reader fill the list,
 * where ReadAsset handles one entry, then rejects an empty list and repeated names. Find relies on
 * that uniqueness, since it returns the first match of a linear search, and RequireLooks calls
 * Find for each catalogue name.
 */
#include "game/skin_looks.h"

#include <nlohmann/json.hpp>

#include "engine/platform/assets.h"
#include "engine/platform/asset_types.h"

void ReadAsset(hex::AssetReader& reader, SkinLook& look) {
    reader.Required("Name", look.Name);
    if (look.Name.empty()) reader.Fail("Name", "expected a catalogue item name, got \"\"");
    hex::ReadColor(reader, "Body", look.Body, true);
    // The body colour becomes the head's default, so this must come after Body is read and before
    // HeadColor, which overrides it when given.
    look.HeadColor = look.Body;
    hex::ReadColor(reader, "HeadColor", look.HeadColor);
    hex::ReadColor(reader, "Accent", look.Accent, true);
    reader.Field("HeadShape", look.HeadShape).Field("Accessory", look.Accessory).Field("Pattern", look.Pattern);
}

// The pointer refers into Skins, so adding or removing looks can leave it dangling.
const SkinLook* SkinLooks::Find(std::string_view itemName) const {
    for (const SkinLook& look : Skins) {
        if (look.Name == itemName) return &look;
    }
    return nullptr;
}

void SkinLooks::RequireLooks(std::span<const std::string> itemNames) const {
    for (const std::string& name : itemNames) {
        if (!Find(name)) {
            throw hex::AssetError(std::string(k_FileName) + ": Skins: expected a look for the skin \"" + name +
                                  "\" of the shop catalogue, found none");
        }
    }
}

std::unique_ptr<SkinLooks> SkinLooks::FromJson(const nlohmann::json& json, const std::string& fileName) {
    auto looks = std::make_unique<SkinLooks>();
    hex::AssetReader reader(json, fileName);
    reader.Required("Skins", looks->Skins);
    if (looks->Skins.empty()) reader.Fail("Skins", "expected at least one skin, got an empty list");
    // Compares each name with the earlier ones, so the later entry is reported: if entries 0 and 2
    // match, the message names Skins[2].Name.
    for (std::size_t i = 0; i < looks->Skins.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (looks->Skins[j].Name == looks->Skins[i].Name) {
                reader.Fail("Skins[" + std::to_string(i) + "].Name",
                            "expected a name not used before, got \"" + looks->Skins[i].Name + "\" again");
            }
        }
    }
    reader.Finish();
    return looks;
}

std::unique_ptr<SkinLooks> SkinLooks::Load() { return FromJson(hex::Assets::LoadJson(k_FileName), k_FileName); }
