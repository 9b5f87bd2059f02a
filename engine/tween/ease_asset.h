#pragma once
// Eases in designer data: written by name ("InOutQuad"), as AssetReader reads enums.

#include <span>

#include "engine/platform/asset_reader.h"
#include "engine/tween/ease.h"

namespace hex {

std::span<const AssetEnumName<Ease>> AssetEnumNames(Ease);

}  // namespace hex
