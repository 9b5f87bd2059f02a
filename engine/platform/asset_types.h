#pragma once
// Designer-data forms of engine types that AssetReader does not know by itself:
//   AnimationCurve   [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...]
//   LayerMask        ["Ground", "Default"] (layer names) or a whole-number bit mask
//   Prefab           "Stickman" (a name registered with Prefabs; "" for none)
//   colour           "#RRGGBB" or "#RRGGBBAA" (hex digits of 8-bit channels, either case),
//                    read as 0..1 floats the way the renderer takes colours

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/core/animation_curve.h"
#include "engine/core/layers.h"
#include "engine/core/prefab.h"
#include "engine/platform/asset_reader.h"

namespace hex {

void ReadAsset(AssetReader& reader, Keyframe& key);
void ReadCurve(AssetReader& reader, std::string_view field, AnimationCurve& out);
void ReadLayerMask(AssetReader& reader, std::string_view field, LayerMask& out);
void ReadPrefab(AssetReader& reader, std::string_view field, Prefab& out);

// The colour written as `text`, or nullopt when it is not in the form above.
std::optional<glm::vec4> ParseColor(std::string_view text);
// `text` (a colour read from `field`) as a colour; anything else fails in one line naming the
// field and the form expected.
glm::vec4 ColorOrFail(const AssetReader& reader, std::string_view field, const std::string& text);
// Reads the field as a colour. An absent field keeps `out`, unless `required`.
void ReadColor(AssetReader& reader, std::string_view field, glm::vec4& out, bool required = false);

}  // namespace hex
