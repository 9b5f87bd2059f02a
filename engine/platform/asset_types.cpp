#include "engine/platform/asset_types.h"

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hex {

void ReadAsset(AssetReader& reader, Keyframe& key) {
    reader.Field("time", key.time).Field("value", key.value).Field("inTangent", key.inTangent).Field("outTangent", key.outTangent);
}

void ReadCurve(AssetReader& reader, std::string_view field, AnimationCurve& out) {
    if (!reader.Has(field)) return;
    std::vector<Keyframe> keys;
    reader.Field(field, keys);
    out = AnimationCurve(std::move(keys));
}

void ReadLayerMask(AssetReader& reader, std::string_view field, LayerMask& out) {
    if (!reader.Has(field)) return;
    // Either form is accepted; try the names first, as designers write those.
    std::vector<std::string> names;
    try {
        reader.Field(field, names);
    } catch (const AssetError&) {
        std::uint32_t bits = 0;
        AssetReader copy = reader;
        copy.Field(field, bits);
        out = LayerMask(bits);
        return;
    }
    std::uint32_t bits = 0;
    for (const std::string& name : names) {
        const int layer = Layers::NameToLayer(name);
        if (layer < 0) reader.Fail(field, "unknown layer '" + name + "'");
        bits |= 1u << layer;
    }
    out = LayerMask(bits);
}

void ReadPrefab(AssetReader& reader, std::string_view field, Prefab& out) {
    std::string name;
    reader.Field(field, name);
    if (!reader.Has(field)) return;
    if (name.empty()) {
        out = Prefab();
        return;
    }
    Prefab found = Prefabs::Find(name);
    if (!found) reader.Fail(field, "unknown prefab '" + name + "'");
    out = std::move(found);
}

}  // namespace hex
