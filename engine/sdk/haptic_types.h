/*
 * Ties each haptic pattern to its text name through one table, which HapticTypeName searches.
 */
#pragma once
// The patterns the haptics device plays.

#include <array>
#include <span>

#include "engine/platform/asset_reader.h"

namespace hex {

enum class HapticTypes {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

// A new enumerator needs an entry here and a larger array size; without the entry HapticTypeName
// answers Unknown for it.
inline constexpr std::array<AssetEnumName<HapticTypes>, 9> k_hapticTypeNames{{
    {"Selection", HapticTypes::Selection},
    {"Success", HapticTypes::Success},
    {"Warning", HapticTypes::Warning},
    {"Failure", HapticTypes::Failure},
    {"LightImpact", HapticTypes::LightImpact},
    {"MediumImpact", HapticTypes::MediumImpact},
    {"HeavyImpact", HapticTypes::HeavyImpact},
    {"RigidImpact", HapticTypes::RigidImpact},
    {"SoftImpact", HapticTypes::SoftImpact},
}};
// The argument only selects the overload by its type; its value is unused.
inline std::span<const AssetEnumName<HapticTypes>> AssetEnumNames(HapticTypes) { return k_hapticTypeNames; }

}  // namespace hex
