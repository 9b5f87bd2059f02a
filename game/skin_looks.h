#pragma once
// SkinLooks: how each skin of the catalogue looks on a stickman, as designer data
// (assets/SkinLooks.json), keyed by the catalogue's item name:
//
//   {"Skins": [{"Name": "Skin_Common_0", "Body": "#E84855", "Accent": "#FFFFFF",
//               "HeadColor": "#FFD9B8", "HeadShape": "Round", "Accessory": "Cap",
//               "Pattern": "Belt"}, ...]}
//
// Body colours the torso and the limbs; HeadColor (default: Body) the head; Accent the
// accessory and the pattern. The head is always round: HeadShape only stretches it a little.
// A missing field, a wrong type, a colour that does not parse, an unknown name in an
// enumeration or a skin named twice stops the start with one line naming the file and the
// field. The file is loaded before the game scene is built.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/platform/asset_reader.h"
#include "framework/singleton.h"

enum class eHeadShape { Round = 0, Tall = 1, Wide = 2 };
enum class eSkinAccessory { None = 0, Cap = 1, Crown = 2, Horns = 3, Halo = 4, Antenna = 5, TopHat = 6, Headband = 7, Bow = 8 };
enum class eSkinPattern { Plain = 0, Stripes = 1, Belt = 2, Scarf = 3 };

inline constexpr std::array<hex::AssetEnumName<eHeadShape>, 3> k_headShapeNames{
    {{"Round", eHeadShape::Round}, {"Tall", eHeadShape::Tall}, {"Wide", eHeadShape::Wide}}};
inline std::span<const hex::AssetEnumName<eHeadShape>> AssetEnumNames(eHeadShape) { return k_headShapeNames; }

inline constexpr std::array<hex::AssetEnumName<eSkinAccessory>, 9> k_accessoryNames{
    {{"None", eSkinAccessory::None},
     {"Cap", eSkinAccessory::Cap},
     {"Crown", eSkinAccessory::Crown},
     {"Horns", eSkinAccessory::Horns},
     {"Halo", eSkinAccessory::Halo},
     {"Antenna", eSkinAccessory::Antenna},
     {"TopHat", eSkinAccessory::TopHat},
     {"Headband", eSkinAccessory::Headband},
     {"Bow", eSkinAccessory::Bow}}};
inline std::span<const hex::AssetEnumName<eSkinAccessory>> AssetEnumNames(eSkinAccessory) { return k_accessoryNames; }

inline constexpr std::array<hex::AssetEnumName<eSkinPattern>, 4> k_patternNames{
    {{"Plain", eSkinPattern::Plain},
     {"Stripes", eSkinPattern::Stripes},
     {"Belt", eSkinPattern::Belt},
     {"Scarf", eSkinPattern::Scarf}}};
inline std::span<const hex::AssetEnumName<eSkinPattern>> AssetEnumNames(eSkinPattern) { return k_patternNames; }

struct SkinLook {
    std::string Name;
    glm::vec4 Body{1.0f};
    glm::vec4 HeadColor{1.0f};
    glm::vec4 Accent{1.0f};
    eHeadShape HeadShape = eHeadShape::Round;
    eSkinAccessory Accessory = eSkinAccessory::None;
    eSkinPattern Pattern = eSkinPattern::Plain;
};
void ReadAsset(hex::AssetReader& reader, SkinLook& look);

class SkinLooks final : public QuorvGamesSDKSlim::SingletonConfigAsset<SkinLooks> {
public:
    static constexpr const char* k_FileName = "SkinLooks.json";

    std::vector<SkinLook> Skins;

    // The look of that item name, or nullptr.
    const SkinLook* Find(std::string_view itemName) const;
    // Throws hex::AssetError naming the first of `itemNames` that has no look, so a catalogue
    // skin without a look stops the start instead of showing nothing.
    void RequireLooks(std::span<const std::string> itemNames) const;

    static std::unique_ptr<SkinLooks> Load();
    static std::unique_ptr<SkinLooks> FromJson(const nlohmann::json& json, const std::string& fileName = k_FileName);
};
