/*
 * Loads a regular and a bold face from disk, opens them at requested pixel sizes and packs
 * rendered glyphs into one atlas held in memory. Requests for metrics and glyphs go through
 * Impl::Font, which runs the one-time Search. Glyph renders what is not cached, gets room from
 * Place and stores the result. Flush then copies the atlas to the texture, so it has to run after
 * glyphs are requested and before they are drawn. When a full atlas is cleared, m_generation goes
 * up and earlier atlas positions no longer hold.
 */
#include "engine/ui/font_library.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace hex {
namespace {

// Indexed by the FontStyle value, as are `faces` and `paths`; the three must keep the same order
// and size.
constexpr const char* k_faceFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
constexpr int k_padding = 1;  // between glyphs, so bilinear sampling never bleeds
constexpr int k_initialAtlasHeight = 256;

// The size takes the low 16 bits and the style the bits above: style 1 at 32 px gives 65536 + 32 =
// 65568. Sizes must stay below 65536 to keep keys distinct.
std::uint32_t FontKey(FontStyle style, int px) { return static_cast<std::uint32_t>(style) << 16 | static_cast<std::uint32_t>(px); }
std::uint64_t GlyphKey(FontStyle style, int px, char32_t code) {
    return static_cast<std::uint64_t>(FontKey(style, px)) << 32 | static_cast<std::uint64_t>(code);
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as not found, so the search moves on to the next folder.
    return !out.empty();
}

}  // namespace

struct FontLibrary::Impl {
    std::vector<std::string> directories = DefaultSearchDirectories();
    bool searched = false;
    bool ttfStarted = false;
    // These bytes must stay unchanged while fonts are open: SDL_RWFromConstMem does not copy them,
    // and SDL_ttf reads from them as it renders.
    std::vector<unsigned char> faces[2];
    std::string paths[2];
    std::unordered_map<std::uint32_t, TTF_Font*> fonts;
    std::unordered_map<std::uint64_t, GlyphInfo> glyphs;

    std::vector<Color32> pixels;
    int height = 0;
    // The next free spot in the current row; rowHeight is the tallest bitmap in that row so far.
    int penX = k_padding;
    int penY = k_padding;
    int rowHeight = 0;
    bool dirty = false;

    ~Impl() {
        // Fonts have to be closed before TTF_Quit, and while the face bytes they read still exist.
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
        fonts.clear();
        if (ttfStarted) TTF_Quit();
    }

    void Search() {
        if (searched) return;
        // Set before the work, so a failed search is neither repeated nor logged again.
        searched = true;
        for (int style = 0; style < 2; ++style) {
            // Each style takes the first folder that has its file, so the two faces may come from
            // different folders.
            for (const std::string& dir : directories) {
                const std::string path = dir + "/" + k_faceFiles[style];
                if (ReadFile(path, faces[style])) {
                    paths[style] = path;
                    break;
                }
            }
        }
        if (faces[0].empty()) {
            std::string where;
            for (const std::string& dir : directories) where += (where.empty() ? "" : ", ") + dir;
            Log::Error("ui: font ", k_faceFiles[0], " not found (looked in ", where,
                       "); texts draw nothing. Install fonts-dejavu-core or set HEXDROP_FONT_DIR.");
            return;
        }
        if (TTF_Init() != 0) {
            Log::Error("ui: the font rasteriser failed to start (", TTF_GetError(), "); texts draw nothing");
            // An empty first face is how available() and Font() recognise that no text can be
            // drawn.
            faces[0].clear();
            return;
        }
        ttfStarted = true;
    }

    TTF_Font* Font(FontStyle style, int px) {
        Search();
        if (faces[0].empty()) return nullptr;
        px = std::clamp(px, k_minPixelSize, k_maxPixelSize);
        const std::uint32_t key = FontKey(style, px);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        // A missing bold file falls back to the regular face, opened again under the bold key.
        const auto& face = faces[static_cast<int>(style)].empty() ? faces[0] : faces[static_cast<int>(style)];
        SDL_RWops* rw = SDL_RWFromConstMem(face.data(), static_cast<int>(face.size()));
        // The argument 1 hands the stream to SDL_ttf, which closes it with the font.
        TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
        if (!font) Log::Error("ui: could not open the font at ", px, " px: ", TTF_GetError());
        // A failed open is stored as null too, so it is logged once per style and size.
        fonts.emplace(key, font);
        return font;
    }

    void Reset(int newHeight) {
        height = newHeight;
        pixels.assign(static_cast<std::size_t>(k_atlasWidth) * static_cast<std::size_t>(height), Color32{});
        // The cached positions refer to the wiped pixels, so they go as well; open fonts are kept.
        glyphs.clear();
        penX = penY = k_padding;
        rowHeight = 0;
        dirty = true;
    }

    // Finds room for a w x h bitmap; false when the atlas had to be cleared (the caller's
    // earlier glyphs are gone) or the bitmap can never fit.
    bool Place(int w, int h, int& x, int& y, bool& cleared) {
        cleared = false;
        // Refuses what would not fit even an empty atlas of full height, before anything is
        // cleared for it.
        if (w + 2 * k_padding > k_atlasWidth || h + 2 * k_padding > k_maxAtlasHeight) return false;
        if (penX + w + k_padding > k_atlasWidth) {
            penX = k_padding;
            penY += rowHeight + k_padding;
            rowHeight = 0;
        }
        while (penY + h + k_padding > height) {
            if (height >= k_maxAtlasHeight) {
                // At full height the atlas starts over. The bitmap is still placed and the result
                // is true, with `cleared` telling the caller.
                Reset(height);
                cleared = true;
                break;
            }
            const int grown = std::min(height * 2, k_maxAtlasHeight);
            // The width is fixed, so growing only appends rows and every glyph already placed
            // keeps its position.
            pixels.resize(static_cast<std::size_t>(k_atlasWidth) * static_cast<std::size_t>(grown), Color32{});
            height = grown;
        }
        x = penX;
        y = penY;
        // A 10 x 12 bitmap placed at (1, 1) moves the pen to x 12; if no taller one joins the row,
        // the next row starts at y 14.
        penX += w + k_padding;
        rowHeight = std::max(rowHeight, h);
        dirty = true;
        return true;
    }
};

FontLibrary::FontLibrary() : m_impl(std::make_unique<Impl>()) {
    m_atlas = std::make_shared<Texture2D>(k_atlasWidth, k_initialAtlasHeight, "UI Glyph Atlas");
    m_atlas->SetWrapMode(TextureWrapMode::Clamp);
    // Also marks the atlas dirty, so the first Flush uploads it even without glyphs.
    m_impl->Reset(k_initialAtlasHeight);
}

FontLibrary::~FontLibrary() = default;

std::vector<std::string> FontLibrary::DefaultSearchDirectories() {
    std::vector<std::string> dirs;
    // Comes first in the list, so it wins over the system folders; an unset or empty variable is
    // skipped.
    if (const char* env = std::getenv("HEXDROP_FONT_DIR"); env && *env) dirs.emplace_back(env);
    for (const char* d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                          "/usr/local/share/fonts", "/usr/share/fonts/truetype"}) {
        dirs.emplace_back(d);
    }
    return dirs;
}

void FontLibrary::SetSearchDirectories(std::vector<std::string> directories) {
    if (m_impl->searched) {
        Log::Warning("ui: font folders set after the fonts were loaded; ignored");
        return;
    }
    m_impl->directories = std::move(directories);
}

bool FontLibrary::available() {
    m_impl->Search();
    return !m_impl->faces[0].empty();
}

std::string FontLibrary::facePath(FontStyle style) {
    m_impl->Search();
    const std::string& own = m_impl->paths[static_cast<int>(style)];
    return own.empty() ? m_impl->paths[0] : own;
}

bool FontLibrary::Metrics(FontStyle style, int pixelSize, FontMetrics& out) {
    TTF_Font* font = m_impl->Font(style, pixelSize);
    if (!font) return false;
    out.ascent = static_cast<float>(TTF_FontAscent(font));
    // SDL_ttf gives the descent as a negative number below the baseline; here -5 becomes 5.
    out.descent = static_cast<float>(-TTF_FontDescent(font));
    out.lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    return true;
}

float FontLibrary::Advance(FontStyle style, int pixelSize, char32_t code) {
    const int px = std::clamp(pixelSize, k_minPixelSize, k_maxPixelSize);
    // Measuring never renders, so text can be laid out without using atlas space. A cached glyph
    // answers without opening the font.
    if (auto it = m_impl->glyphs.find(GlyphKey(style, px, code)); it != m_impl->glyphs.end()) return it->second.advance;
    TTF_Font* font = m_impl->Font(style, px);
    int minx, maxx, miny, maxy, advance = 0;
    if (!font || TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
    return static_cast<float>(advance);
}

float FontLibrary::Kerning(FontStyle style, int pixelSize, char32_t previous, char32_t code) {
    TTF_Font* font = m_impl->Font(style, pixelSize);
    // A previous code of 0 means there is no glyph before this one.
    if (!font || previous == 0) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, previous, code));
}

const GlyphInfo* FontLibrary::Glyph(FontStyle style, int pixelSize, char32_t code) {
    const int px = std::clamp(pixelSize, k_minPixelSize, k_maxPixelSize);
    const std::uint64_t key = GlyphKey(style, px, code);
    Impl& im = *m_impl;
    // The pointer survives later insertions, as unordered_map does not move its elements, but not
    // a later call that clears the atlas.
    if (auto it = im.glyphs.find(key); it != im.glyphs.end()) return &it->second;
    TTF_Font* font = im.Font(style, px);
    if (!font) return nullptr;

    GlyphInfo info;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance);
    info.advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255});
    // The pixel reads below assume 32-bit ARGB. If conversion fails, the glyph is stored with its
    // advance alone.
    SDL_Surface* surface = rendered && rendered->format->format != SDL_PIXELFORMAT_ARGB8888
                               ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0)
                               : rendered;
    if (surface && SDL_LockSurface(surface) == 0) {
        // The surface is the glyph's cell: row 0 on the ascent line, column 0 on the pen or,
        // for glyphs reaching left of it, on their left edge. Only the inked box is kept.
        auto at = [&](int x, int y) {
            // The pitch is in bytes and may include padding, so rows are stepped in bytes before
            // the cast.
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(surface->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * surface->pitch);
            return row[x];
        };
        // The box starts inside out. A glyph without ink, such as a space, leaves x1 at -1, fails
        // the test below and takes no atlas room.
        int x0 = surface->w, x1 = -1, y0 = surface->h, y1 = -1;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                if ((at(x, y) >> 24) == 0) continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
        bool cleared = false;
        int ax = 0, ay = 0;
        if (x1 >= x0 && im.Place(x1 - x0 + 1, y1 - y0 + 1, ax, ay, cleared)) {
            if (cleared) ++m_generation;
            info.width = x1 - x0 + 1;
            info.height = y1 - y0 + 1;
            info.atlasX = ax;
            info.atlasY = ay;
            // Turns the box's left column into an offset from the pen: minx -2 with x0 0 gives -2,
            // while minx 3 with x0 3 gives 3.
            info.bearingX = static_cast<float>(std::min(0, minx) + x0);
            // Height of the top inked row above the baseline: ascent 30 and y0 8 give 22.
            info.top = static_cast<float>(TTF_FontAscent(font) - y0);
            // With ay 10 and height 5, surface row 0 lands in atlas row 14 and row 4 in row 10.
            for (int r = 0; r < info.height; ++r) {
                // Surface rows run top down, atlas rows bottom up.
                const int dstRow = ay + info.height - 1 - r;
                Color32* dst = &im.pixels[static_cast<std::size_t>(dstRow) * k_atlasWidth + static_cast<std::size_t>(ax)];
                for (int c = 0; c < info.width; ++c) {
                    const std::uint32_t p = at(x0 + c, y0 + r);  // ARGB8888
                    dst[c] = Color32{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                     static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)};
                }
            }
        }
        SDL_UnlockSurface(surface);
    }
    // The two pointers are equal when no conversion was needed; the test avoids freeing one
    // surface twice.
    if (surface && surface != rendered) SDL_FreeSurface(surface);
    if (rendered) SDL_FreeSurface(rendered);
    ++m_rasterized;
    // Stored only now because Place may have emptied the map. Blank or failed glyphs are cached
    // too, so they are not rendered on each request.
    return &im.glyphs.emplace(key, info).first->second;
}

void FontLibrary::Flush() {
    Impl& im = *m_impl;
    if (!im.dirty) return;
    im.dirty = false;
    // The texture must match the grown atlas before the pixels are set. The whole atlas goes up in
    // one upload, however many glyphs were added.
    if (m_atlas->height() != im.height) m_atlas->Reinitialize(k_atlasWidth, im.height);
    m_atlas->SetPixels32(im.pixels);
    m_atlas->Apply();
}

}  // namespace hex
