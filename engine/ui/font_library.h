#pragma once
// FontLibrary: the UI's fonts and the glyph atlas every text draws from.
//
// Fonts are the DejaVu Sans faces that Debian ships (fonts-dejavu-core), found at run time in
// a few standard folders (and first in $HEXDROP_FONT_DIR when set). Without them one error is
// logged and texts draw nothing. Faces are read once into memory and opened at each pixel size
// that is asked for; sizes are pixels of the em square (the font's point size at 72 dpi).
//
// Glyphs are rasterised on first use into one RGBA8 atlas: white with the coverage in alpha,
// straight alpha, so a vertex colour tints them. Atlas coordinates are pixels with rows from the
// bottom, and stay valid while the atlas grows (it doubles its height, keeping what it holds,
// up to k_maxAtlasHeight); only when that is full is it cleared, which bumps generation() so
// texts lay themselves out again. Flush() publishes new pixels to the texture (Apply).
//
// Owned by the UISystem; main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hex {

class Texture2D;

enum class FontStyle { Normal, Bold };

struct FontMetrics {
    float ascent = 0;    // pixels above the baseline
    float descent = 0;   // pixels below the baseline (positive)
    float lineSkip = 0;  // baseline to baseline
};

struct GlyphInfo {
    float advance = 0;   // pen movement, pixels
    float bearingX = 0;  // left edge of the bitmap from the pen
    float top = 0;       // top edge of the bitmap above the baseline
    int width = 0;       // bitmap size (0 for blank glyphs such as a space)
    int height = 0;
    int atlasX = 0;      // bottom-left pixel of the bitmap in the atlas
    int atlasY = 0;
};

class FontLibrary {
public:
    static constexpr int k_minPixelSize = 1;
    static constexpr int k_maxPixelSize = 512;
    static constexpr int k_atlasWidth = 1024;
    static constexpr int k_maxAtlasHeight = 4096;

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Folders searched for the faces, in order; replaces the defaults (before first use).
    void SetSearchDirectories(std::vector<std::string> directories);
    static std::vector<std::string> DefaultSearchDirectories();

    // Whether a face could be loaded (looks for the files on the first call).
    bool available();
    // The file a style is read from ("" when none); Bold falls back to the regular face.
    std::string facePath(FontStyle style);

    // Sizes are clamped to [k_minPixelSize, k_maxPixelSize]. False / nullptr without fonts.
    bool Metrics(FontStyle style, int pixelSize, FontMetrics& out);
    // Advance without rasterising (for measuring and best fit).
    float Advance(FontStyle style, int pixelSize, char32_t code);
    float Kerning(FontStyle style, int pixelSize, char32_t previous, char32_t code);
    // The glyph, rasterised into the atlas on first use. The pointer stays valid until the
    // atlas is cleared (generation() changes).
    const GlyphInfo* Glyph(FontStyle style, int pixelSize, char32_t code);

    const std::shared_ptr<Texture2D>& atlas() const { return m_atlas; }
    std::uint32_t generation() const { return m_generation; }
    // Glyphs rasterised since the library was made (a cached glyph is not counted again).
    int rasterizedGlyphs() const { return m_rasterized; }
    // Copies pixels written since the last flush into the atlas texture and applies them.
    void Flush();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::shared_ptr<Texture2D> m_atlas;
    std::uint32_t m_generation = 1;
    int m_rasterized = 0;
};

}  // namespace hex
