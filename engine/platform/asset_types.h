#pragma once
// Designer-data forms of engine types that AssetReader does not know by itself:
//   AnimationCurve   [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...]
//   LayerMask        ["Ground", "Default"] (layer names) or a whole-number bit mask
//   Prefab           "Stickman" (a name registered with Prefabs; "" for none)

#include <string_view>

#include "engine/core/animation_curve.h"
#include "engine/core/layers.h"
#include "engine/core/prefab.h"
#include "engine/platform/asset_reader.h"

namespace hex {

void ReadAsset(AssetReader& reader, Keyframe& key);
void ReadCurve(AssetReader& reader, std::string_view field, AnimationCurve& out);
void ReadLayerMask(AssetReader& reader, std::string_view field, LayerMask& out);
void ReadPrefab(AssetReader& reader, std::string_view field, Prefab& out);

}  // namespace hex
