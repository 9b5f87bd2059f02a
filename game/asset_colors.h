#pragma once
// Colours in designer data: "#RRGGBB" or "#RRGGBBAA" (hex digits, either case), read into
// linear 0..1 floats as the renderer's colours are.

#include <string_view>

#include <glm/vec4.hpp>

#include "engine/platform/asset_reader.h"

// Parses the text form; false (and `out` untouched) for anything else.
bool ParseHtmlColor(std::string_view text, glm::vec4& out);

// Reads the field as a colour. An absent field keeps `out`, unless `required`; a field that
// is not such a string fails in one line naming the file and the field.
void ReadColor(hex::AssetReader& reader, std::string_view field, glm::vec4& out, bool required = false);
