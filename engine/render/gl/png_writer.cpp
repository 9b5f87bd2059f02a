/*
 * Checks the image size, creates the parent folder if the path has one, then lets stb write the
 * pixels. Each failure returns false with a reason in the optional error string.
 */
#include "engine/render/gl/png_writer.h"

#include <stb/stb_image_write.h>

#include <filesystem>
#include <system_error>

namespace hex {

bool WritePng(const std::string& path, int width, int height, std::span<const Color32> pixels, std::string* error) {
    const auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    // The factors are widened before multiplying so that a large image cannot overflow int.
    if (width < 1 || height < 1 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return fail("image size does not match its pixels");
    }
    const std::filesystem::path file(path);
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return fail("cannot create folder '" + file.parent_path().string() + "': " + ec.message());
    }
    // A negative stride from the last row writes the image top row first without a copy.
    const int stride = width * 4;
    // For a 2 by 3 image the stride is 8 and this points at byte 16; stb then reads rows at 16, 8
    // and 0.
    const auto* last = reinterpret_cast<const unsigned char*>(pixels.data()) +
                       static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(stride);
    static_assert(sizeof(Color32) == 4);
    if (!stbi_write_png(path.c_str(), width, height, 4, last, -stride)) return fail("cannot write '" + path + "'");
    return true;
}

}  // namespace hex
