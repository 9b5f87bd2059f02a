#pragma once
// Textures are shared assets made in code (std::shared_ptr), never scene objects.
//
// Texture2D keeps its RGBA8 pixels in memory, rows bottom to top (pixel (0, 0) is the bottom
// left). Pixel writes change only the CPU copy; Apply() publishes them by bumping version(),
// which a GPU backend compares with the version it uploaded. Sampler settings (wrap, filter)
// bump samplerVersion() instead, as they need no pixel upload.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/color.h"

namespace hex {

enum class TextureWrapMode { Repeat, Clamp, Mirror };
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture {
public:
    virtual ~Texture() = default;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int width() const { return m_width; }
    int height() const { return m_height; }

    TextureWrapMode wrapMode() const { return m_wrapMode; }
    void SetWrapMode(TextureWrapMode mode);
    FilterMode filterMode() const { return m_filterMode; }
    void SetFilterMode(FilterMode mode);

    // Bumped by Apply (pixels) and by size changes.
    std::uint32_t version() const { return m_version; }
    std::uint32_t samplerVersion() const { return m_samplerVersion; }

protected:
    Texture(std::string name, int width, int height) : m_name(std::move(name)), m_width(width), m_height(height) {}
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;

    void SetSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    void BumpVersion() { ++m_version; }

private:
    std::string m_name;
    int m_width = 0;
    int m_height = 0;
    TextureWrapMode m_wrapMode = TextureWrapMode::Repeat;
    FilterMode m_filterMode = FilterMode::Bilinear;
    std::uint32_t m_version = 1;
    std::uint32_t m_samplerVersion = 1;
};

class Texture2D final : public Texture {
public:
    // Sizes below 1 become 1. Pixels start transparent black.
    Texture2D(int width, int height, std::string name = "Texture2D");
    Texture2D(const Texture2D&) = default;
    Texture2D& operator=(const Texture2D&) = default;

    // Out-of-range coordinates are clamped for reads and ignored for writes.
    void SetPixel(int x, int y, const glm::vec4& color);
    glm::vec4 GetPixel(int x, int y) const;
    // Bilinear sample at normalized (u, v), honouring the wrap mode.
    glm::vec4 GetPixelBilinear(float u, float v) const;
    // Whole-texture writes: `pixels` holds width * height entries, row by row from the bottom;
    // a wrong count is refused (logged).
    void SetPixels(std::span<const glm::vec4> pixels);
    void SetPixels32(std::span<const Color32> pixels);
    void Fill(const glm::vec4& color);
    // Changes the size; pixels are cleared to transparent black.
    void Reinitialize(int width, int height);
    // Publishes pixel changes to the renderer.
    void Apply();

    std::span<const Color32> pixels() const { return m_pixels; }
    // True when pixels changed after the last Apply.
    bool hasPendingChanges() const { return m_dirty; }

private:
    std::vector<Color32> m_pixels;
    bool m_dirty = false;
};

}  // namespace hex
