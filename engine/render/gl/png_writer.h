#pragma once
// PNG files of RGBA8 images, as the renderer reads them back: rows bottom to top.

#include <span>
#include <string>

#include "engine/render/color.h"

namespace hex {

// Writes `pixels` (width * height entries, the first row the bottom one) as an RGBA PNG,
// top row first as image viewers expect. Creates missing parent folders. False, with a
// one-line reason in `error`, when the size is wrong or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, std::span<const Color32> pixels,
              std::string* error = nullptr);

}  // namespace hex
