/*
 * Stores texture pixels on the CPU and tracks what has changed. Pixel writes set m_dirty, and
 * Apply() clears it and raises the version; sampler setters raise a separate counter at once.
 * Pixels sit in one row-major array indexed y * width + x, so its length must stay equal to width
 * times height.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace hex {

void Texture::SetWrapMode(TextureWrapMode mode) {
    if (mode == m_wrapMode) return;
    m_wrapMode = mode;
    ++m_samplerVersion;
}

void Texture::SetFilterMode(FilterMode mode) {
    if (mode == m_filterMode) return;
    m_filterMode = mode;
    ++m_samplerVersion;
}

// The pixel count uses this->width() and this->height() because the parameters hide the accessors
// and may still be below 1, while the base already holds the clamped sizes.
Texture2D::Texture2D(int width, int height, std::string name)
    : Texture(std::move(name), std::max(1, width), std::max(1, height)),
      m_pixels(static_cast<std::size_t>(this->width()) * static_cast<std::size_t>(this->height())) {}

void Texture2D::SetPixel(int x, int y, const glm::vec4& color) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)] =
        ToColor32(color);
    m_dirty = true;
}

glm::vec4 Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    return ToColor(m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)]);
}

glm::vec4 Texture2D::GetPixelBilinear(float u, float v) const {
    // Maps a texel index outside the texture back into it. C++ remainders keep the sign of the
    // dividend, hence the added size or period before the second modulo: with Repeat and size 4,
    // -1 becomes 3.
    auto wrap = [this](int i, int size) {
        switch (wrapMode()) {
            case TextureWrapMode::Clamp:
                return std::clamp(i, 0, size - 1);
            case TextureWrapMode::Mirror: {
                const int period = 2 * size;
                int m = ((i % period) + period) % period;
                // The second half of the period runs backwards. For size 4, index 4 gives 3, and
                // -1 becomes 7 and then 0, so edge texels are repeated once.
                return m < size ? m : period - 1 - m;
            }
            case TextureWrapMode::Repeat:
            default:
                return ((i % size) + size) % size;
        }
    };
    // Texel centres sit at (i + 0.5) / size.
    const float fx = u * static_cast<float>(width()) - 0.5f;
    const float fy = v * static_cast<float>(height()) - 0.5f;
    // floor is needed rather than a plain cast, which rounds towards zero: at u = 0, fx is -0.5,
    // so x0 must be -1 for tx to be 0.5 and not negative.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto at = [&](int x, int y) { return GetPixel(wrap(x, width()), wrap(y, height())); };
    // Blends along x in both rows, then along y. At width 4 and u = 0.5, fx is 1.5, so texels 1
    // and 2 weigh half each.
    const glm::vec4 bottom = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
    const glm::vec4 top = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
    return bottom * (1 - ty) + top * ty;
}

void Texture2D::SetPixels(std::span<const glm::vec4> pixels) {
    // The count must match exactly, as the copy below writes one entry per input pixel. A refused
    // call changes neither the pixels nor the dirty flag.
    if (pixels.size() != m_pixels.size()) {
        Log::Error("texture '", name(), "': SetPixels got ", pixels.size(), " pixels for ", width(), "x", height());
        return;
    }
    std::transform(pixels.begin(), pixels.end(), m_pixels.begin(), [](const glm::vec4& c) { return ToColor32(c); });
    m_dirty = true;
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    if (pixels.size() != m_pixels.size()) {
        Log::Error("texture '", name(), "': SetPixels32 got ", pixels.size(), " pixels for ", width(), "x", height());
        return;
    }
    std::copy(pixels.begin(), pixels.end(), m_pixels.begin());
    m_dirty = true;
}

void Texture2D::Fill(const glm::vec4& color) {
    std::fill(m_pixels.begin(), m_pixels.end(), ToColor32(color));
    m_dirty = true;
}

void Texture2D::Reinitialize(int width, int height) {
    // The size is set first because the new array length is read back from it.
    SetSize(std::max(1, width), std::max(1, height));
    m_pixels.assign(static_cast<std::size_t>(this->width()) * static_cast<std::size_t>(this->height()), Color32{});
    // The cleared pixels are published at once by the version bump, so no Apply() is needed and
    // unpublished writes are dropped.
    m_dirty = false;
    BumpVersion();
}

void Texture2D::Apply() {
    m_dirty = false;
    BumpVersion();
}

}  // namespace hex
