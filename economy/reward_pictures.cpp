/*
 * Paints reward pictures of a small figure from signed distance shapes and keeps them by sprite
 * name for the life of the runtime's cache. Of looks the name up and, on a miss, calls Draw, whose
 * painter samples FigureAt; that lays the parts over one another from back to front, turning each
 * distance into coverage. The name alone is the key, so the first look drawn under a name decides
 * its picture. Warmer walks the catalogue one item per update, which spreads the drawing out, and
 * then switches itself off.
 */
#include "economy/reward_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "economy/item_data.h"
#include "economy/shop_parameters_editor.h"
#include "engine/core/runtime.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/skin_looks.h"
#include "ui/sdf_picture.h"

namespace RewardPictures {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using SdfPicture::Capsule;
using SdfPicture::Circle;
using SdfPicture::Coverage;
using SdfPicture::Over;

// The figure's geometry in picture units: the picture spans [-1, 1] on both axes, y up.
constexpr vec2 k_head{0.0f, 0.36f};
constexpr float k_headRadius = 0.24f;
constexpr vec2 k_neck{0.0f, 0.10f};
constexpr vec2 k_hip{0.0f, -0.36f};
constexpr float k_torsoRadius = 0.15f;
constexpr float k_limbRadius = 0.075f;
// The joints are given for the side where x is positive; FigureAt multiplies them by (-1, 1) to
// mirror them.
constexpr vec2 k_shoulder{0.07f, 0.04f};
constexpr vec2 k_hand{0.56f, 0.40f};
constexpr vec2 k_hipJoint{0.07f, -0.40f};
constexpr vec2 k_foot{0.30f, -0.86f};
constexpr float k_outline = 0.035f;  // the dark band inside every part's edge
constexpr float k_pixelsPerUnit = 100.0f;

const vec3 k_ink = vec3(hex::Colors::FromBytes(28, 30, 48));
// The grey look drawn when Of is given none. Fields not named here keep SkinLook's defaults.
const SkinLook& NeutralLook() {
    static const SkinLook look{.Name = "",
                               .Body = hex::Colors::FromBytes(176, 182, 196),
                               .HeadColor = hex::Colors::FromBytes(214, 218, 228),
                               .Accent = hex::Colors::FromBytes(120, 126, 142)};
    return look;
}

vec3 Lighter(const vec3& c, float amount) { return glm::mix(c, vec3(1.0f), amount); }

// An axis-aligned ellipse of the given radii, distance approximately in picture units.
float Ellipse(const vec2& p, const vec2& centre, const vec2& radii) {
    // Scaling by the radii turns the ellipse into a unit circle. The edge is exact, but distances
    // along the longer axis come out short: with radii (0.46, 0.07), a point 0.10 beyond the edge
    // on x gives about 0.015.
    const vec2 q = (p - centre) / radii;
    return (glm::length(q) - 1.0f) * std::min(radii.x, radii.y);
}

// Distances are negative inside, so the larger of two is the overlap of the shapes, as the smaller
// is their union.
float Intersect(float a, float b) { return std::max(a, b); }

vec2 HeadRadii(eHeadShape shape) {
    switch (shape) {
        case eHeadShape::Tall: return {k_headRadius * 0.9f, k_headRadius * 1.12f};
        case eHeadShape::Wide: return {k_headRadius * 1.14f, k_headRadius * 0.92f};
        case eHeadShape::Round: break;
    }
    return vec2(k_headRadius);
}

// One part laid over the picture: its fill lit a little from above, with the dark outline.
vec4 Part(const vec4& below, float d, const vec3& fill, const vec2& p, float texel) {
    const float outer = Coverage(d, texel);
    if (outer <= 0.0f) return below;
    // The light follows the height in the whole picture, not in the part, so neighbouring parts
    // match: no lightening below y = -0.83, half at 0, the full 22 percent from 0.83 up.
    const vec3 lit = glm::mix(fill, Lighter(fill, 0.22f), std::clamp(0.5f + p.y * 0.6f, 0.0f, 1.0f));
    // Adding k_outline shrinks the shape by 0.035, so the fill starts that far inside and the rim
    // stays ink; outer then softens the part's edge.
    return Over(below, glm::mix(k_ink, lit, Coverage(d + k_outline, texel)), outer);
}

// The accessory's shape (distance), in the accent colour.
float AccessoryDistance(eSkinAccessory accessory, const vec2& p, const vec2& radii) {
    // Headwear placed from here follows the head's shape: about 0.60 for Round, 0.63 for Tall and
    // 0.58 for Wide.
    const float top = k_head.y + radii.y;
    switch (accessory) {
        case eSkinAccessory::None: return 1.0f;
        case eSkinAccessory::Cap: {
            // A slightly enlarged head, cut to what lies above a level line; for a round head that
            // line is at y = 0.427.
            const float dome = Intersect(Ellipse(p, k_head + vec2(0.0f, 0.02f), radii + vec2(0.03f)),
                                         k_head.y + radii.y * 0.28f - p.y);
            const float brim = Capsule(p, k_head + vec2(0.0f, radii.y * 0.32f), k_head + vec2(radii.x + 0.16f, radii.y * 0.26f), 0.04f);
            return std::min(dome, brim);
        }
        case eSkinAccessory::Crown: {
            const float base = top - 0.07f;
            // The corners run in order round the outline: along the base, then back over three
            // points with two notches between them. The 0.01 taken off the distance fattens the
            // shape.
            const std::array<vec2, 7> crown{vec2(-0.2f, base),         vec2(0.2f, base),          vec2(0.22f, base + 0.26f),
                                            vec2(0.1f, base + 0.13f),  vec2(0.0f, base + 0.29f),  vec2(-0.1f, base + 0.13f),
                                            vec2(-0.22f, base + 0.26f)};
            return SdfPicture::Polygon(crown, p) - 0.01f;
        }
        case eSkinAccessory::Horns: {
            float d = 1.0f;
            for (const float side : {-1.0f, 1.0f}) {
                const std::array<vec2, 3> horn{vec2(side * 0.08f, top - 0.08f), vec2(side * 0.21f, top - 0.12f),
                                               vec2(side * 0.22f, top + 0.16f)};
                d = std::min(d, SdfPicture::Polygon(horn, p) - 0.015f);
            }
            return d;
        }
        case eSkinAccessory::Halo: {
            const float ring = Ellipse(p, vec2(0.0f, top + 0.1f), vec2(0.24f, 0.07f));
            // The absolute value hollows the ellipse into a ring reaching 0.03 to either side of
            // its edge in this approximate distance.
            return std::abs(ring) - 0.03f;
        }
        case eSkinAccessory::Antenna: {
            const vec2 tip{0.09f, top + 0.22f};
            return std::min(Capsule(p, vec2(0.0f, top - 0.04f), tip, 0.022f), Circle(p, tip, 0.06f));
        }
        case eSkinAccessory::TopHat: {
            const float crown = SdfPicture::RoundedBox(p, vec2(0.0f, top + 0.12f), vec2(0.16f, 0.15f), 0.02f);
            const float brim = SdfPicture::RoundedBox(p, vec2(0.0f, top - 0.02f), vec2(0.29f, 0.04f), 0.03f);
            return std::min(crown, brim);
        }
        case eSkinAccessory::Headband: {
            const float band = std::abs(p.y - (k_head.y + radii.y * 0.38f)) - 0.045f;
            // The ellipse is 0.01 larger than the head, so the band also covers the head's rim.
            return Intersect(Ellipse(p, k_head, radii + vec2(0.01f)), band);
        }
        case eSkinAccessory::Bow: {
            const vec2 knot = k_head + vec2(radii.x * 0.62f, radii.y * 0.78f);
            const std::array<vec2, 3> left{knot, knot + vec2(-0.16f, 0.09f), knot + vec2(-0.13f, -0.1f)};
            const std::array<vec2, 3> right{knot, knot + vec2(0.16f, 0.09f), knot + vec2(0.13f, -0.1f)};
            return std::min({SdfPicture::Polygon(left, p) - 0.02f, SdfPicture::Polygon(right, p) - 0.02f, Circle(p, knot, 0.05f)});
        }
    }
    return 1.0f;
}

// The pattern's shape on the torso (distance), in the accent colour.
float PatternDistance(eSkinPattern pattern, const vec2& p, float torso) {
    switch (pattern) {
        case eSkinPattern::Plain: return 1.0f;
        case eSkinPattern::Stripes: {
            const float period = 0.13f;
            const float y = p.y - k_hip.y;
            // Measures to the middle of the stripe cell that holds y. At y = 0.20 the cell is 1
            // and its middle 0.195, so the distance is 0.005 - 0.0286, which is inside a stripe.
            const float band = std::abs(y - period * (std::floor(y / period) + 0.5f)) - period * 0.22f;
            // Adding k_outline keeps the stripes off the torso's dark rim.
            return Intersect(torso + k_outline, band);
        }
        case eSkinPattern::Belt: return Intersect(torso + k_outline, std::abs(p.y - (k_hip.y + 0.1f)) - 0.045f);
        case eSkinPattern::Scarf:
            // Not clipped to the torso: the wrap reaches 0.185 to each side, past the torso's
            // 0.15.
            return std::min(Capsule(p, k_neck + vec2(-0.13f, 0.0f), k_neck + vec2(0.13f, 0.0f), 0.055f),
                            Capsule(p, k_neck + vec2(0.07f, -0.02f), k_neck + vec2(0.15f, -0.2f), 0.045f));
    }
    return 1.0f;
}

// The order of the layers is the depth: the torso covers the inner ends of the legs and arms, and
// the head covers the top of the torso. Moving a step changes what hides what.
vec4 FigureAt(const SkinLook& look, const vec2& p, float texel) {
    const vec3 body(look.Body), head(look.HeadColor), accent(look.Accent);
    const vec2 radii = HeadRadii(look.HeadShape);
    vec4 c(0.0f);

    // A soft shadow on the ground under the feet.
    c = Over(c, k_ink, 0.18f * Coverage(Ellipse(p, vec2(0.0f, -0.9f), vec2(0.46f, 0.07f)), texel * 6.0f));
    for (const float side : {-1.0f, 1.0f}) {
        const vec2 s(side, 1.0f);
        c = Part(c, Capsule(p, k_hipJoint * s, k_foot * s, k_limbRadius), body, p, texel);
    }
    for (const float side : {-1.0f, 1.0f}) {
        const vec2 s(side, 1.0f);
        c = Part(c, Capsule(p, k_shoulder * s, k_hand * s, k_limbRadius), body, p, texel);
        c = Part(c, Circle(p, k_hand * s + vec2(side * 0.03f, 0.03f), 0.085f), head, p, texel);
    }
    const float torso = Capsule(p, k_neck, k_hip, k_torsoRadius);
    c = Part(c, torso, body, p, texel);
    c = Over(c, accent, Coverage(PatternDistance(look.Pattern, p, torso), texel));

    // A halo is painted before the head, so the head wins where they overlap; other accessories go
    // on last, over the face.
    const bool haloBehind = look.Accessory == eSkinAccessory::Halo;
    const float accessory = AccessoryDistance(look.Accessory, p, radii);
    if (haloBehind) c = Part(c, accessory, accent, p, texel);
    c = Part(c, Ellipse(p, k_head, radii), head, p, texel);
    // A cheerful face: two eyes and a smile, a little above the middle of the head.
    for (const float side : {-1.0f, 1.0f}) {
        c = Over(c, k_ink, Coverage(Ellipse(p, k_head + vec2(side * 0.085f, 0.03f), vec2(0.03f, 0.042f)), texel));
    }
    c = Over(c, k_ink, Coverage(SdfPicture::Arc(p, k_head + vec2(0.0f, 0.02f), 0.11f, 0.017f, vec2(0.0f, -1.0f), 0.85f), texel));
    if (!haloBehind) c = Part(c, accessory, accent, p, texel);
    return c;
}

std::shared_ptr<hex::Sprite> Draw(const std::string& name, const SkinLook& look) {
    constexpr int side = k_PictureTexels;
    const auto pixels = SdfPicture::Paint(side, side, vec2(-1.0f), vec2(1.0f), k_ink,
                                          [&look](const vec2& p, float texel) { return FigureAt(look, p, texel); });
    auto texture = SdfPicture::MakeTexture(side, side, pixels, "Reward." + name);
    return hex::Sprite::Create(std::move(texture), k_pixelsPerUnit, name);
}

// The pictures of one runtime, by RewardSprite name.
class Cache final : public hex::Service {
public:
    // Creates the cache on first use, one for each runtime.
    static Cache& Get() {
        hex::Runtime& runtime = hex::Runtime::Current();
        if (auto* cache = runtime.FindService<Cache>()) return *cache;
        return runtime.AddService<Cache>();
    }
    // Of returns references to these values. They stay valid as the map grows, but erasing an
    // entry would leave them dangling.
    std::unordered_map<std::string, std::shared_ptr<hex::Sprite>> sprites;
};

}  // namespace

const std::shared_ptr<hex::Sprite>& Of(const std::string& rewardSpriteName, const SkinLook* look) {
    auto& sprites = Cache::Get().sprites;
    auto found = sprites.find(rewardSpriteName);
    if (found != sprites.end()) return found->second;
    // A picture drawn in the neutral look is kept too, so a later call for the same name with a
    // real look still gets the neutral one.
    return sprites.emplace(rewardSpriteName, Draw(rewardSpriteName, look ? *look : NeutralLook())).first->second;
}

const std::shared_ptr<hex::Sprite>& Of(const QuorvGamesSDKSlim::Shop::ItemData& item) {
    auto& sprites = Cache::Get().sprites;
    // Checked here first so that the look is searched for only when the picture has yet to be
    // drawn.
    if (auto found = sprites.find(item.RewardSprite); found != sprites.end()) return found->second;
    return Of(item.RewardSprite, SkinLooks::Instance()->Find(item.Name));
}

// Finds the cache without creating it, so counting has no side effect; no cache counts as 0.
int DrawnCount() {
    hex::Runtime& runtime = hex::Runtime::Current();
    const Cache* cache = runtime.FindService<Cache>();
    return cache ? static_cast<int>(cache->sprites.size()) : 0;
}

void Warmer::Update() {
    const auto* catalogue = QuorvGamesSDKSlim::Shop::ShopParametersEditor::Instance();
    std::size_t index = 0;
    if (catalogue) {
        for (const auto& [type, shop] : catalogue->Shops.ShopData) {
            (void)type;
            for (const QuorvGamesSDKSlim::Shop::ItemData& item : shop.Items()) {
                // The items of all shops count as one sequence. With shops of 4 and 3 items and
                // m_next at 5, indices 0 to 4 are passed over and the second shop's second item is
                // drawn.
                if (index++ != m_next) continue;
                // Moves on even if the picture was already cached, so such an item still takes up
                // one update.
                ++m_next;
                Of(item);
                return;
            }
        }
    }
    // Also reached at once when there is no catalogue. m_next is not reset, so enabling this again
    // resumes after the items already counted.
    SetEnabled(false);  // every picture is drawn
}

}  // namespace RewardPictures
