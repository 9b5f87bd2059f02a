#pragma once
// The UI kit's pictures as texels (the kit's own business; screens use ui/ui_kit.h).
//
// Every picture is drawn once per process, on first use, and kept: the texels never change,
// so every runtime (every test, an in-process restart) makes its textures from the same
// copy instead of painting them again. Main thread or not, drawing is guarded by a lock.
//
// Geometry of the 9-slice pictures, in texels. They are drawn at 2 texels per canvas unit
// (sprites of 200 pixels per unit), so a 1080-wide screen shows them at half size, mipmapped:
// crisp on every phone. Every shape keeps k_MarginTexels of transparent texels to the
// texture's edge, so its anti-aliased edge is in the picture and not cut by the quad.

#include <cstdint>
#include <vector>

#include "engine/render/color.h"

namespace UIKit::Art {

inline constexpr float k_PixelsPerUnit = 200.0f;  // sprite density: 2 texels per canvas unit
inline constexpr int k_MarginTexels = 2;
inline constexpr int k_CornerTexels = 72;         // k_Corner x 2
inline constexpr int k_MiddleTexels = 16;         // the stretched middle of 9-slice pictures
inline constexpr int k_FrameTexels = 12;          // line width of the rounded frame
inline constexpr int k_ShadowReachTexels = 48;    // how far a panel's shadow spreads
inline constexpr int k_ShadowDropTexels = 16;     // how far it falls below the panel
inline constexpr int k_LipTexels = 24;            // depth of a rounded button's lip
inline constexpr int k_RoundTexels = 256;         // circle, ring, pill
inline constexpr int k_RoundLipTexels = 20;       // depth of a round button's lip, of k_RoundTexels
inline constexpr int k_IconTexels = 256;

// The rounded rectangle's 9-slice border: margin and corner.
inline constexpr int k_CornerBorder = k_MarginTexels + k_CornerTexels;

enum class Picture : std::uint8_t {
    RoundedRect,
    RoundedFrame,
    Circle,
    Ring,
    PanelShadow,  // the rounded rectangle's shadow, hollow where the panel lies
    ButtonLip,    // the rounded rectangle's lip, hollow where the button lies
    RoundLip,     // a round (or pill) button's lip, hollow where the button lies
    // Icons, in UIKit::Icon order.
    Coin,
    Star,
    ArrowLeft,
    ArrowRight,
    Hand,
    Gear,
    Vibration,
    Lock,
    Play,
    Close,
    Check,
    Music,
    Sound,
};
inline constexpr int k_PictureCount = static_cast<int>(Picture::Sound) + 1;
inline constexpr Picture k_FirstIcon = Picture::Coin;

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<hex::Color32> texels;  // rows from the bottom, straight alpha
};

// The picture's texels (drawn on first use, kept for the process).
const Pixels& PixelsOf(Picture picture);

}  // namespace UIKit::Art
