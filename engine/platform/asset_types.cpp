/*
 * Turns designer data into engine values, with an AssetReader supplying the raw fields. An absent
 * field leaves a curve, mask or optional colour at its old value, so a caller can set defaults
 * first. Bad content goes to reader.Fail, and the code relies on that call not returning:
 * otherwise an unknown layer would become a negative shift count and an empty colour would be
 * dereferenced.
 */
#include "engine/platform/asset_types.h"

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/color.h"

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
    // A value that is not a list of names throws here, and the handler tries the number form. If
    // that read throws too, its error is the one that leaves the function.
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
        // Names on layers 0 and 3 give binary 1001, which is 9. A repeated name sets the same bit
        // again, and an empty list gives mask 0.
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

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
constexpr std::string_view k_colorExpected = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got ";
}  // namespace

std::optional<glm::vec4> ParseColor(std::string_view text) {
    // Checking the length first keeps empty text from being indexed and limits the loop below to
    // four channels.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    int channels[4] = {0, 0, 0, 255};
    // Seven characters give c = 0, 1, 2, so alpha keeps its 255; nine add c = 3. "#FF8000" becomes
    // 255, 128, 0, 255.
    for (std::size_t c = 0; 2 * c + 1 < text.size(); ++c) {
        const int hi = HexDigit(text[1 + 2 * c]), lo = HexDigit(text[2 + 2 * c]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[c] = hi * 16 + lo;
    }
    return Colors::FromBytes(channels[0], channels[1], channels[2], channels[3]);
}

glm::vec4 ColorOrFail(const AssetReader& reader, std::string_view field, const std::string& text) {
    const std::optional<glm::vec4> color = ParseColor(text);
    if (!color) reader.Fail(field, std::string(k_colorExpected) + "\"" + text + "\"");
    return *color;
}

void ReadColor(AssetReader& reader, std::string_view field, glm::vec4& out, bool required) {
    if (!reader.Has(field)) {
        if (required) reader.Fail(field, "missing required field");
        return;
    }
    std::string text;
    try {
        reader.Field(field, text);
    } catch (const AssetError&) {
        // Say what a colour looks like rather than only "expected string".
        reader.Fail(field, std::string(k_colorExpected) + "a value that is not a string");
    }
    out = ColorOrFail(reader, field, text);
}

}  // namespace hex
