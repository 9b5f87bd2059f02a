/*
 * Builds the object tree of the level-complete screens in code: titles, three alternative centre
 * pieces, the multiplier gauge with its claim button, and the decline and skin buttons.
 * BuildScreen runs the part builders in drawing order for either screen type and hands back an
 * inactive screen. The parts take their ring, needle and ray pictures from a per-runtime service
 * that paints each on first use. Alternatives share the same area and none is hidden separately
 * here, so showing the right ones is left to the screen. ClaimMultiplierLabel then keeps the claim
 * button's text equal to the current multiplier.
 */
#include "economy/level_completed_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "economy/button_claim_money_rv.h"
#include "economy/coin_sender.h"
#include "economy/collectable_sender.h"
#include "economy/reward_pictures.h"
#include "economy/screen_level_completed.h"
#include "economy/ui_confetti.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "framework/tween_ids.h"
#include "presentation/transform_animators.h"
#include "ui/extended_button_fade_anim.h"
#include "ui/extended_button_rv.h"
#include "ui/fail_screen_layouts.h"
#include "ui/menu_manager.h"
#include "ui/sdf_picture.h"
#include "ui/screen_layouts.h"
#include "ui/ui_kit.h"

using QuorvGamesSDKSlim::Collectable::eCollectableSendAnimType;
using QuorvGamesSDKSlim::eCoinSenderType;
using QuorvGamesSDKSlim::Animation::Rotator;
using QuorvGamesSDKSlim::Animation::Scaler;
using QuorvGamesSDKSlim::Collectable::CoinSender;
using QuorvGamesSDKSlim::Collectable::CollectableSender;
using QuorvGamesSDKSlim::UI::Button_ClaimMoney_RV_1;
using QuorvGamesSDKSlim::UI::ExtendedButton_FadeAnim;
using QuorvGamesSDKSlim::UI::ExtendedButton_RV;
using UIKit::Icon;
using UIKit::Place;
using UIKit::Style;
namespace Palette = UIKit::Palette;
namespace Type = UIKit::Type;

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// --- Where things go (units from the top centre of the screen, y down is negative) ------------

constexpr float k_TitleLevelY = -290;
constexpr float k_TitleCompleteY = -415;
constexpr float k_TitleNewSkinY = -360;
constexpr float k_PanelY = -765;             // centre of the picture's panel (all three variants)
constexpr vec2 k_Card{640, 500};             // the progress card
constexpr float k_CardPicture = 300;         // the picture on the card
constexpr float k_CompletePicture = 500;     // the won picture
// The block is 520 high, so it ends at -1570. The decline button is 140 high around -1665 and
// starts at -1595, which leaves 25 units between them.
constexpr float k_ClaimTop = -1050;          // top of the claim block
constexpr float k_GaugeRadius = 300;         // outer radius of the multiplier gauge
// Used both for painting the ring and for placing the border lines and labels on it, so the drawn
// band and what lies on it stay aligned when this changes.
constexpr float k_GaugeInner = 0.52f;        // its inner radius, a share of the outer one
constexpr float k_GaugeCentreBelowTop = 290; // the needle's pivot below the block's top
constexpr vec2 k_ClaimButton{820, 180};
constexpr float k_ClaimButtonBelowTop = 430; // the claim button's centre below the block's top
constexpr float k_NoThanksY = -1665;
constexpr vec2 k_NoThanks{560, 140};
constexpr float k_RewardCoinsY = -1110;
// The skin buttons lie in the claim block's area: this one, 200 high, covers -1230 to -1430. The
// two sets are alternatives and would collide if shown together.
constexpr float k_GetSkinY = -1330;
constexpr float k_LoseSkinY = -1545;

// The sectors' colours, x2 to x6: cool to hot.
const std::array<vec4, 5> k_SectorColors{Palette::Header, Palette::Go, Palette::Accent,
                                         vec4(1.0f, 0.55f, 0.16f, 1.0f), vec4(0.92f, 0.26f, 0.52f, 1.0f)};
constexpr vec4 k_GaugeEdge{0.09f, 0.11f, 0.22f, 1.0f};

// --- Pictures of this screen, drawn once per runtime ---------------------------------------------

constexpr int k_RingTexels = 512;
constexpr vec2 k_NeedleTexels{96, 512};
constexpr int k_RaysTexels = 512;

// The sprite covers its whole texture. The pivot is a share of the size, so (0.5, 0) is the bottom
// centre.
std::shared_ptr<hex::Sprite> MakeSprite(int width, int height, const std::vector<hex::Color32>& pixels, const char* name,
                                        vec2 pivot = vec2(0.5f)) {
    auto texture = SdfPicture::MakeTexture(width, height, pixels, name);
    const hex::Rect whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
    return std::make_shared<hex::Sprite>(std::move(texture), whole, pivot, 100.0f, name);
}

// Keeps the painted pictures for the life of the runtime's service, so both screens share one
// texture of each. Each getter paints only while its pointer is empty; later calls return the same
// sprite.
class LevelCompleteArt final : public hex::Service {
public:
    static LevelCompleteArt& Get() {
        hex::Runtime& runtime = hex::Runtime::Current();
        // Looked up before it is added, so a second screen finds the pictures that the first one
        // painted.
        if (auto* art = runtime.FindService<LevelCompleteArt>()) return *art;
        return runtime.AddService<LevelCompleteArt>();
    }

    // A white band between k_GaugeInner and the edge of the square: filled radially, one
    // piece of it is a sector of the gauge.
    const std::shared_ptr<hex::Sprite>& Ring() {
        if (!m_ring) {
            // The picture is 2 units wide over 512 texels, so this is exactly one texel. It keeps
            // the soft outer edge inside the texture instead of cutting it off at the border.
            const float margin = 2.0f / static_cast<float>(k_RingTexels);
            const auto pixels = SdfPicture::Paint(k_RingTexels, k_RingTexels, vec2(-1.0f), vec2(1.0f), vec3(1.0f),
                                                  [margin](const vec2& p, float texel) {
                                                      const float r = glm::length(p);
                                                      // Signed distance, negative inside the band. The
                                                      // larger of the two distances is the intersection:
                                                      // within the outer circle and outside the inner one.
                                                      // At r = 0.75 both terms are negative, so the point
                                                      // is painted.
                                                      const float d = std::max(r - (1.0f - margin), k_GaugeInner - r);
                                                      return SdfPicture::Over(vec4(0.0f), vec3(1.0f), SdfPicture::Coverage(d, texel));
                                                  });
            m_ring = MakeSprite(k_RingTexels, k_RingTexels, pixels, "LevelComplete.Ring");
        }
        return m_ring;
    }

    // The needle, pointing up from its round foot at the bottom: dark with a light rim.
    const std::shared_ptr<hex::Sprite>& Needle() {
        if (!m_needle) {
            const int w = static_cast<int>(k_NeedleTexels.x), h = static_cast<int>(k_NeedleTexels.y);
            // Picture units: x in [-1, 1] across, y in [0, h / w * 2] up.
            const float top = 2.0f * static_cast<float>(h) / static_cast<float>(w);
            const auto pixels = SdfPicture::Paint(w, h, vec2(-1.0f, 0.0f), vec2(1.0f, top), vec3(1.0f),
                                                  [top](const vec2& p, float texel) {
                                                      // A tapering shaft, 1.24 units wide near the foot
                                                      // and 0.2 at the tip. With 96 by 512 texels the
                                                      // picture is about 10.67 units high.
                                                      const std::array<vec2, 4> shaft{vec2(-0.62f, 0.7f), vec2(0.62f, 0.7f),
                                                                                      vec2(0.1f, top - 0.12f), vec2(-0.1f, top - 0.12f)};
                                                      // Subtracting 0.14 grows the polygon and rounds its
                                                      // corners; the smaller distance joins it with the
                                                      // foot. The foot's circle has radius 0.8 around y =
                                                      // 0.8, so it just touches the bottom edge.
                                                      const float needle = std::min(SdfPicture::Polygon(shaft, p) - 0.14f,
                                                                                    SdfPicture::Circle(p, vec2(0.0f, 0.8f), 0.8f));
                                                      vec4 c = SdfPicture::Over(vec4(0.0f), vec3(1.0f), SdfPicture::Coverage(needle, texel));
                                                      // The dark layer covers only what lies at least 0.16
                                                      // units inside the white shape. The white left
                                                      // around it is the rim, about 8 texels wide.
                                                      return SdfPicture::Over(c, vec3(k_GaugeEdge), SdfPicture::Coverage(needle + 0.16f, texel));
                                                  });
            // The pivot is at the foot, matching the rect pivot that AddClaimBlock gives the
            // needle.
            m_needle = MakeSprite(w, h, pixels, "LevelComplete.Needle", vec2(0.5f, 0.0f));
        }
        return m_needle;
    }

    // Twelve soft rays from the centre, fading outwards (tinted and turned behind a prize).
    const std::shared_ptr<hex::Sprite>& Rays() {
        if (!m_rays) {
            constexpr float k_pi = hex::Mathf::PI;
            const auto pixels = SdfPicture::Paint(k_RaysTexels, k_RaysTexels, vec2(-1.0f), vec2(1.0f), vec3(1.0f),
                                                  [](const vec2& p, float texel) {
                                                      const float r = glm::length(p);
                                                      // Leaves the corners of the square empty; otherwise
                                                      // the fade, being a square, would grow again beyond
                                                      // radius 1.
                                                      if (r >= 1.0f) return vec4(0.0f);
                                                      const float sector = 2.0f * k_pi / 12.0f;
                                                      float a = std::atan2(p.y, p.x);
                                                      // Folds the full circle onto one 30 degree sector,
                                                      // so a single wedge test draws all twelve rays. A
                                                      // point at 40 degrees becomes 10, which is outside
                                                      // the ray because a ray reaches only 5 degrees to
                                                      // each side.
                                                      a -= std::floor(a / sector + 0.5f) * sector;  // -half..half
                                                      // Distance to the ray's edge across it (a wedge a third of the sector wide).
                                                      const float d = r * (std::abs(a) - sector / 6.0f);
                                                      // Squared, so the rays weaken quickly: at half the
                                                      // radius a quarter of the strength is left.
                                                      const float fade = (1.0f - r) * (1.0f - r);
                                                      return SdfPicture::Over(vec4(0.0f), vec3(1.0f), fade * SdfPicture::Coverage(d, texel));
                                                  });
            m_rays = MakeSprite(k_RaysTexels, k_RaysTexels, pixels, "LevelComplete.Rays");
        }
        return m_rays;
    }

private:
    std::shared_ptr<hex::Sprite> m_ring;
    std::shared_ptr<hex::Sprite> m_needle;
    std::shared_ptr<hex::Sprite> m_rays;
};

// --- Small builders --------------------------------------------------------------------------------


// Pinned by its top edge, `y` below the parent's top centre.
Place Top(float y, vec2 size) { return Place::At({0.5f, 1.0f}, {0, y}, size); }
// Centred on the point `y` below the parent's top centre.
Place Row(float y, vec2 size) {
    Place place = Place::At({0.5f, 1.0f}, {0, y}, size);
    // Only the pivot moves; the anchor stays at the parent's top centre. A y of -765 therefore
    // places the middle of the rect there, whatever its height.
    place.pivot = vec2(0.5f);
    return place;
}

hex::Image& Decor(const char* name, hex::Transform& parent, const Place& place, std::shared_ptr<hex::Sprite> sprite,
                  const vec4& color) {
    hex::Image& image = UIKit::AddImage(name, parent, place, std::move(sprite), color);
    // Decoration must not take presses meant for the buttons it lies on or near. The sprite may be
    // null, either for a plain coloured area or for a picture that has none yet.
    image.SetRaycastTarget(false);
    return image;
}

// A pop: up to `scale` and back, once.
Scaler& AddPop(hex::GameObject& go, float scale, float seconds) {
    auto& pop = go.AddComponent<Scaler>();
    pop.FinalScale = vec3(scale);
    pop.Duration = seconds;
    pop.Ease = hex::Ease::OutQuad;
    // The first loop grows and the second returns. An odd count would leave the object enlarged.
    pop.LoopCount = 2;
    pop.LoopType = hex::LoopType::Yoyo;
    return pop;
}

// An endless gentle pulse while shown.
void AddPulse(hex::GameObject& go, float scale, float seconds) {
    auto& pulse = go.AddComponent<Scaler>();
    pulse.FinalScale = vec3(scale);
    pulse.Duration = seconds;
    // This ease slows to a stop at both ends, so the change of direction does not jerk.
    pulse.Ease = hex::Ease::InOutSine;
    pulse.LoopCount = -1;
    pulse.LoopType = hex::LoopType::Yoyo;
    pulse.PlayOnEnable = true;
}

// Rays behind a prize, turning slowly while shown.
void AddRays(hex::Transform& parent, float size, const vec4& color) {
    hex::Image& rays = Decor("Rays", parent, Place::Centre({size, size}), LevelCompleteArt::Get().Rays(), color);
    auto& turn = rays.gameObject().AddComponent<Rotator>();
    turn.FinalLocalRotation = vec3(0.0f, 0.0f, -360.0f);
    turn.IsRelative = true;
    turn.Duration = 14.0f;
    // Constant speed, so no pause shows where one full turn meets the next. Any ease that slows at
    // its ends would make the rays hesitate every 14 seconds.
    turn.Ease = hex::Ease::Linear;
    turn.LoopCount = -1;
    turn.LoopType = hex::LoopType::Incremental;
    turn.PlayOnEnable = true;
    // Added after the rays and so drawn over them, hiding the point where they meet.
    Decor("Glow", parent, Place::Centre({size * 0.6f, size * 0.6f}), UIKit::Circle(), vec4(vec3(color), color.a * 0.4f));
}

// A coin icon and an amount side by side, the pair centred in `row`: the sender's "Coin Icon"
// and "Coin Text".
void AddCoinAmount(hex::Transform& row, float height, int textSize, const std::string& amount, const vec4& color) {
    const float icon = height * 0.9f;
    // An estimate of the width from the character count, with room for at least three characters.
    // At text size 50, "180" gets 50 * 0.66 * 3 = 99 units, and "90" gets the same.
    const float textWidth = static_cast<float>(textSize) * 0.66f * static_cast<float>(std::max<std::size_t>(3, amount.size()));
    // Icon, a gap of 10 and the text are centred as one piece. With height 84 and text width 99
    // the total is 184.6, which puts the icon's centre at -54.5 and the text's at 42.8. The amount
    // given here fixes these positions; a later text does not move them.
    const float total = icon + 10.0f + textWidth;
    UIKit::AddIcon("Coin Icon", row, Place::Centre({icon, icon}, {-total * 0.5f + icon * 0.5f, 0}), Icon::Coin);
    UIKit::LabelStyle style = Style(textSize, color, true);
    style.alignment = hex::TextAnchor::MiddleLeft;
    // Never wrapped: a longer amount reaches further right instead of breaking.
    UIKit::AddLabel("Coin Text", row, Place::Centre({textWidth, height}, {-total * 0.5f + icon + 10.0f + textWidth * 0.5f, 0}),
                    amount, style)
        .SetHorizontalOverflow(hex::HorizontalWrapMode::Overflow);
}

UIConfetti& AddConfetti(const char* name, hex::Transform& parent, const Place& place, eConfettiMode mode) {
    hex::RectTransform& rect = UIKit::AddRect(name, parent, place);
    auto& confetti = rect.gameObject().AddComponent<UIConfetti>();
    confetti.Mode = mode;
    return confetti;
}

// --- The parts ---------------------------------------------------------------------------------------

void AddTitles(hex::Transform& content) {
    // The titles overlap on purpose: "NEW SKIN!" spans -275 to -445 and crosses both "LEVEL 1" and
    // "COMPLETE!". It replaces that pair rather than joining it.
    UIKit::AddLabel("Title Level", content, Row(k_TitleLevelY, {900, 120}), "LEVEL 1", Style(Type::Title, Palette::Paper, true, true));
    UIKit::AddLabel("Title Complete", content, Row(k_TitleCompleteY, {1000, 160}), "COMPLETE!",
                    Style(Type::Display, Palette::Accent, true, true));
    UIKit::AddLabel("Title New Skin", content, Row(k_TitleNewSkinY, {1000, 170}), "NEW SKIN!",
                    Style(Type::Display, Palette::Accent, true, true));
}

// The card: what is being unlocked, its picture filling up over its silhouette, the share.
void AddProgressRoot(hex::Transform& content) {
    hex::RectTransform& root = UIKit::AddRect("Skin Fill Progress Root", content, Row(k_PanelY, k_Card));
    hex::Image& card = UIKit::AddPanel("Card", root, Place::Stretch(), Palette::Panel);
    card.SetRaycastTarget(false);
    UIKit::AddLabel("Caption", card.transform(), Top(-30, {560, 64}), "NEW SKIN", Style(Type::Body, Palette::InkSoft, false, true));

    // One place for both pictures, so the fill lies exactly over the silhouette. The picture ends
    // 386 below the card's top and the pill begins at 388, so a larger picture needs a taller card
    // or a lower pill.
    const Place picture = Top(-86, {k_CardPicture, k_CardPicture});
    hex::Image& silhouette = Decor("Reward Skin Silhouette", card.transform(), picture, nullptr, RewardPictures::k_SilhouetteTint);
    silhouette.SetPreserveAspect(true);
    hex::Image& fill = Decor("Reward Skin Fill", card.transform(), picture, nullptr, Palette::Paper);
    fill.SetPreserveAspect(true);
    // The radial settings take effect only in this image type. The fill opens clockwise from the
    // top: an amount of 0.25 shows the upper right quarter.
    fill.SetType(hex::Image::Type::Filled);
    fill.SetFillMethod(hex::Image::FillMethod::Radial360);
    fill.SetFillOrigin(hex::Image::Radial360Top);
    fill.SetFillClockwise(true);
    // Starts empty, so only the silhouette can show until progress is set.
    fill.SetFillAmount(0);

    hex::Image& pill = Decor("Fill Pill", card.transform(), Place::At({0.5f, 0.0f}, {0, 20}, {230, 92}), UIKit::Pill(),
                             Palette::Accent);
    UIKit::AddLabel("Fill Progression Text", pill.transform(), Place::Insets(16, 6, 16, 6), "0%",
                    Style(Type::Button, Palette::Paper, true, true));
}

// The won skin: turning rays, the picture popping in, a burst and a glitter, and its coins.
void AddCompleteRoot(hex::Transform& content) {
    hex::RectTransform& root =
        UIKit::AddRect("Skin Fill Complete Root", content, Row(k_PanelY, {k_CompletePicture, k_CompletePicture}));
    AddRays(root, 980, vec4(1.0f, 0.86f, 0.35f, 0.7f));
    hex::Image& silhouette = Decor("Reward Skin Silhouette Complete", root, Place::Stretch(), nullptr,
                                   RewardPictures::k_SilhouetteTint);
    silhouette.SetPreserveAspect(true);
    // The filled picture is a child of the silhouette, so one pop scales both together.
    AddPop(silhouette.gameObject(), 1.15f, 0.16f);
    Decor("Reward Skin Fill Complete", silhouette.transform(), Place::Stretch(), nullptr, Palette::Paper).SetPreserveAspect(true);

    UIConfetti& burst = AddConfetti("Unlock Skin Particles", root, Place::Centre({260, 260}), eConfettiMode::Burst);
    burst.Count = 40;
    burst.EmitDuration = 0.05f;
    burst.Speed = {600.0f, 1200.0f};
    burst.Gravity = 900.0f;
    burst.Drag = 1.6f;
    burst.Lifetime = {0.9f, 1.6f};
    burst.Colors = {Palette::Accent, Palette::Paper, vec4(1.0f, 0.62f, 0.2f, 1.0f)};
    UIConfetti& idle = AddConfetti("Unlock Skin Particles Idle", root, Place::Centre({640, 600}), eConfettiMode::Sparkle);
    idle.Count = 12;
    idle.Loop = true;
    idle.EmitDuration = 1.4f;
    idle.Lifetime = {0.8f, 1.5f};
    idle.PieceSize = {44.0f, 76.0f};
    idle.MaxSpin = 60.0f;

    // The coins that come with the skin, on a dark pill under the picture.
    hex::Image& pill = UIKit::AddImage("Reward Coins", content, Row(k_RewardCoinsY, {320, 110}), UIKit::Pill(),
                                       vec4(0.0f, 0.0f, 0.0f, 0.4f));
    pill.SetRaycastTarget(false);
    // The pill is first placed in screen units under the content, then moved under the root with
    // its world placement kept. Its centre ends up 345 below the root's (-1110 against -765), and
    // it now shows and hides with the won skin.
    pill.transform().SetParent(&root.transform(), true);
    AddCoinAmount(pill.transform(), 84, Type::Button, "180", Palette::Paper);
    CollectableSender& sender = pill.gameObject().AddComponent<CollectableSender>();
    sender.m_AnimType = eCollectableSendAnimType::Level_Complete_Claim;
    // Shares the claim button's animation type but has its own reason, so the two payouts remain
    // distinguishable.
    sender.m_PayoutReason = "level_complete_skin";
}

void AddCashRoot(hex::Transform& content) {
    hex::RectTransform& root = UIKit::AddRect("Cash Root", content, Row(k_PanelY, {560, 560}));
    AddRays(root, 820, vec4(1.0f, 0.86f, 0.35f, 0.65f));
    hex::Image& coin = UIKit::AddIcon("Coin", root, Place::Centre({300, 300}), Icon::Coin);
    AddPulse(coin.gameObject(), 1.06f, 0.8f);
}

// The gauge: five coloured sectors of a half ring between the configured borders (degrees
// counter-clockwise from straight up, so x2 lies left), dark rims between them, the
// multipliers written in them.
void AddGauge(hex::RectTransform& block, float centreBelowTop) {
    // Degrees in falling order, from left to right. They are read once while building, so a later
    // change of the configuration does not move the drawn sectors.
    const std::vector<float>& borders = GameConfig::Instance()->Menus.ClaimMultiplierAngles;
    const float outer = k_GaugeRadius, inner = k_GaugeRadius * k_GaugeInner;
    hex::RectTransform& bar =
        UIKit::AddRect("Multiplier Bar", block, Place::At({0.5f, 1.0f}, {0, -centreBelowTop + outer}, {2 * outer, outer}));
    // With the pivot at the bottom centre, the anchored position is the gauge's centre. At 290
    // below the block's top and a radius of 300, the ring rises 10 units above the block.
    bar.SetPivot({0.5f, 0.0f});
    bar.SetAnchoredPosition({0, -centreBelowTop});
    const Place disc = Place::At({0.5f, 0.0f}, {0, 0}, {2 * outer, 2 * outer});
    // Takes the right border as `from` and the left one as `to`, so `to` must be the larger or the
    // fill amount turns negative. Borders 54 and 18 give a fill of 36 / 360 = 0.1, turned 54
    // degrees to the left, which covers 54 down to 18.
    auto sector = [&](const char* name, float from, float to, const vec4& color, float scale) {
        Place place = disc;
        // Grows around the centre, because the pivot is set to the middle below. The rim's 1.035
        // gives a radius of 310.5 and so shows about 10 units outside the sectors.
        place.size *= scale;
        hex::Image& image = Decor(name, bar, place, LevelCompleteArt::Get().Ring(), color);
        // Turned about the gauge's centre: the disc's own centre sits on the bar's bottom centre.
        auto& rect = static_cast<hex::RectTransform&>(image.transform());
        rect.SetPivot(vec2(0.5f));
        rect.SetAnchoredPosition(vec2(0.0f));
        image.SetType(hex::Image::Type::Filled);
        image.SetFillMethod(hex::Image::FillMethod::Radial360);
        image.SetFillOrigin(hex::Image::Radial360Top);
        image.SetFillClockwise(true);
        // Clockwise from the top covers 0 down to -(span); turned by `to` it covers to .. from.
        image.SetFillAmount((to - from) / 360.0f);
        image.transform().SetLocalRotation(glm::angleAxis(glm::radians(to), vec3(0, 0, 1)));
        return &image;
    };
    // Fewer than two borders enclose no sector, so the bar stays empty. This has to come before
    // back() and front(), which need an element, and before size() - 1, which would wrap around at
    // zero.
    if (borders.size() < 2) return;
    // A dark rim: the whole band, a little bigger, behind the sectors.
    sector("Rim", borders.back() - 2.0f, borders.front() + 2.0f, k_GaugeEdge, 1.035f);
    // No more sectors than there are colours: six borders give the full five.
    const std::size_t count = std::min<std::size_t>(borders.size() - 1, k_SectorColors.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "Sector x" + std::to_string(i + 2);
        sector(name.c_str(), borders[i + 1], borders[i], k_SectorColors[i], 1.0f);
    }
    // Inner borders only, since the rim closes both ends. Six borders give four lines.
    for (std::size_t i = 1; i + 1 < borders.size(); ++i) {
        // The arm turns around its bottom centre, the gauge's centre, and carries its line along.
        // The line can then be placed as if it pointed straight up.
        hex::RectTransform& arm = UIKit::AddRect("Border", bar, Place::At({0.5f, 0.0f}, {0, 0}, {8, outer}));
        arm.SetLocalRotation(glm::angleAxis(glm::radians(borders[i]), vec3(0, 0, 1)));
        // Runs from 152 to 302, slightly past the band's 156 to 300, so no coloured gap is left at
        // either end.
        Decor("Line", arm, Place::At({0.5f, 0.0f}, {0, inner - 4}, {8, outer - inner + 6}), nullptr, k_GaugeEdge);
    }
    const float middle = (inner + outer) * 0.5f;
    for (std::size_t i = 0; i < count; ++i) {
        const float angle = glm::radians((borders[i] + borders[i + 1]) * 0.5f);
        // Angles count counter-clockwise from straight up, hence -sin for x and cos for y. A
        // sector centred on 36 degrees gets its label at about (-134, 184), left of the middle, at
        // radius 228.
        const vec2 at = vec2(-std::sin(angle), std::cos(angle)) * middle;
        const std::string label = "x" + std::to_string(i + 2);
        UIKit::AddLabel(("Label " + label).c_str(), bar, Place::At({0.5f, 0.0f}, at, {120, 80}), label,
                        Style(Type::Label, Palette::Paper, true));
    }
}

// The claim block: the gauge with its needle, and the green button that claims what the
// needle points at after a video.
void AddClaimBlock(hex::Transform& content) {
    // The button's centre depth plus half its height, so the block ends exactly at the button's
    // lower edge: 430 + 90 = 520.
    const float height = k_ClaimButtonBelowTop + k_ClaimButton.y * 0.5f;
    hex::RectTransform& block = UIKit::AddRect("Claim RV Button", content, Top(k_ClaimTop, {900, height}));
    AddGauge(block, k_GaugeCentreBelowTop);

    // 288 units long, so the tip stays just inside the band. The width factor 0.19 is close to the
    // texture's 96 / 512, which keeps the needle from looking stretched.
    const float needle = k_GaugeRadius * 0.96f;
    hex::Image& arrow = Decor("Reward Arrow", block, Place::At({0.5f, 1.0f}, {0, -k_GaugeCentreBelowTop}, {needle * 0.19f, needle}),
                              LevelCompleteArt::Get().Needle(), Palette::Paper);
    auto& rect = static_cast<hex::RectTransform&>(arrow.transform());
    // The needle must turn around its foot, at the same point as the bar's pivot. If only one of
    // them is moved, the needle no longer points at the right sectors.
    rect.SetPivot({0.5f, 0.0f});
    rect.SetAnchoredPosition({0, -k_GaugeCentreBelowTop});
    arrow.gameObject().AddComponent<Rotator>();
    // Added after the needle to cover its foot: the hub reaches 48 units above the pivot and the
    // round foot about 43.
    hex::Image& hub = Decor("Hub", block, Row(-k_GaugeCentreBelowTop, {96, 96}), UIKit::Circle(), k_GaugeEdge);
    Decor("Cap", hub.transform(), Place::Centre({52, 52}), UIKit::Circle(), Palette::Accent);

    UIKit::ButtonLook look;
    look.color = Palette::Go;
    hex::GameObject& button =
        UIKit::AddButtonFace("Claim Button", block, Row(-k_ClaimButtonBelowTop, k_ClaimButton), look);
    hex::Transform& face = button.transform();
    const vec4 edge = UIKit::Shade(Palette::Go, 0.5f);
    hex::Image& badge = Decor("Video Badge", face, Place::At({0.0f, 0.5f}, {26, 4}, {100, 100}), UIKit::RoundedRect(),
                              UIKit::Shade(Palette::Go, 0.3f));
    badge.SetType(hex::Image::Type::Sliced);
    badge.SetPixelsPerUnitMultiplier(2.0f);
    UIKit::AddIcon("Video Icon", badge.transform(), Place::Centre({64, 64}, {4, 0}), Icon::Play);
    UIKit::LabelStyle labelStyle = Style(Type::Button, Palette::Paper, true, true);
    // The side insets keep the text between its neighbours: the badge ends 126 from the left and
    // the coin pill begins 274 from the right. Changing the size of either means changing these
    // too.
    hex::Text& label = UIKit::AddLabel("Label", face, Place::Insets(136, 14, 288, 14), "CLAIM x2", labelStyle);
    label.SetHorizontalOverflow(hex::HorizontalWrapMode::Overflow);
    // Whether the label has an outline is up to AddLabel, so a missing one is simply skipped.
    if (auto* outline = label.gameObject().GetComponent<hex::Outline>()) outline->SetEffectColor(edge);
    hex::Image& group = Decor("Coin Group Reward", face, Place::At({1.0f, 0.5f}, {-24, 4}, {250, 116}), UIKit::Pill(),
                              UIKit::Shade(Palette::Go, 0.3f));
    auto& groupRect = static_cast<hex::RectTransform&>(group.transform());
    groupRect.SetPivot({1.0f, 0.5f});
    groupRect.SetAnchoredPosition({-24, 4});
    AddCoinAmount(group.transform(), 80, Type::Button, "180", Palette::Paper);
    // Scaling works around the pivot, here the middle of the right edge. The pill therefore keeps
    // its margin to the button's edge and grows to the left, by up to 45 units.
    AddPop(group.gameObject(), 1.18f, 0.1f);

    button.AddComponent<ExtendedButton_RV>();
    CollectableSender& sender = button.AddComponent<CollectableSender>();
    sender.m_AnimType = eCollectableSendAnimType::Level_Complete_Claim;
    sender.m_PayoutReason = "level_complete_claim";
    CoinSender& legacy = button.AddComponent<CoinSender>();
    legacy.m_CoinSenderType = eCoinSenderType::LevelComplete_Claim;
    // The same reason as on the other sender, so both name this payout alike.
    legacy.m_PayoutReason = "level_complete_claim";

    Button_ClaimMoney_RV_1& claim = block.gameObject().AddComponent<Button_ClaimMoney_RV_1>();
    ClaimMultiplierLabel& follower = label.gameObject().AddComponent<ClaimMultiplierLabel>();
    // Set after the component has been added; until both references are present the label just
    // leaves its text alone.
    follower.m_Claim = &claim;
    follower.m_Label = &label;
}

// An invisible press area with its own canvas group (alpha 0 until its fade-in).
hex::RectTransform& AddQuietButton(const char* name, hex::Transform& content, float y, vec2 size) {
    hex::RectTransform& area = UIKit::AddRect(name, content, Row(y, size));
    auto& hit = area.gameObject().AddComponent<hex::Image>();
    // Fully transparent but, unlike Decor's images, still a raycast target: this image is what
    // gives the area its press surface.
    hit.SetColor(vec4(1.0f, 1.0f, 1.0f, 0.0f));
    // The group's alpha also hides the labels that callers add below, so they fade in together
    // with the area.
    area.gameObject().AddComponent<hex::CanvasGroup>().SetAlpha(0.0f);
    area.gameObject().AddComponent<ExtendedButton_FadeAnim>();
    return area;
}

// "No thanks" with the plain reward under it: the decline still pays 90.
void AddNoThanksButton(hex::Transform& content) {
    hex::RectTransform& area = AddQuietButton("No Thanks Button", content, k_NoThanksY, k_NoThanks);
    UIKit::AddLabel("Label", area, Top(-4, {k_NoThanks.x, 72}), "No thanks", Style(Type::Label, vec4(1.0f, 1.0f, 1.0f, 0.92f), true));
    // The heights fill the 140 units exactly: 4 above the label, 72 for the label, 56 for this row
    // and 8 below it.
    hex::RectTransform& row = UIKit::AddRect("Coin Row", area, Place::At({0.5f, 0.0f}, {0, 8}, {k_NoThanks.x, 56}));
    AddCoinAmount(row, 56, Type::Body, "90", Palette::Accent);
    CollectableSender& sender = area.gameObject().AddComponent<CollectableSender>();
    sender.m_AnimType = eCollectableSendAnimType::Level_Complete_No_Thanks;
    sender.m_PayoutReason = "level_complete";
}

void AddSkinButtons(hex::Transform& content) {
    UIKit::ButtonLook look;
    look.color = Palette::Go;
    look.label = "GET IT";
    look.hasIcon = true;
    look.icon = Icon::Play;
    look.labelSize = 84;
    hex::GameObject& get = UIKit::AddButtonFace("Get Skin Button", content, Row(k_GetSkinY, {700, 200}), look);
    // Neither skin button gets a sender; the one for the skin's coins sits on the "Reward Coins"
    // pill.
    get.AddComponent<ExtendedButton_RV>();
    AddPulse(get, 1.04f, 0.6f);

    hex::RectTransform& lose = AddQuietButton("Lose Skin Button", content, k_LoseSkinY, {560, 140});
    UIKit::AddLabel("Label", lose, Place::Stretch(), "No thanks", Style(Type::Label, vec4(1.0f, 1.0f, 1.0f, 0.92f), true));
}

template <class T>
T& BuildScreen(hex::Transform& screens) {
    // A local object, so it covers the entire build, including the deactivation at the end.
    hex::ConstructionScope scope;
    hex::RectTransform* content = nullptr;
    // Fills in `content`, which is null before this call, so no part can be added earlier. T also
    // needs an m_Confetti member that accepts the two effects below.
    T& screen = ScreenLayout::AddScreen<T>(screens, content, true);

    UIKit::AddScrim("Scrim", *content);
    // A deeper dim than the popups': the board behind is busy and the screen is all reward.
    Decor("Backdrop", *content, Place::Stretch(), nullptr, vec4(0.02f, 0.04f, 0.12f, 0.4f));
    // Created before the titles, so its pieces fly out behind the text. The rain is created last
    // and falls in front of everything.
    UIConfetti& burst = AddConfetti("Confetti Burst", *content, Row(k_TitleCompleteY, {500, 160}), eConfettiMode::Burst);
    burst.Count = 44;
    burst.EmitDuration = 0.08f;
    burst.Speed = {700.0f, 1400.0f};
    burst.Gravity = 1500.0f;
    burst.Drag = 1.2f;
    burst.Lifetime = {1.2f, 2.0f};
    AddTitles(*content);
    AddProgressRoot(*content);
    AddCompleteRoot(*content);
    AddCashRoot(*content);
    AddClaimBlock(*content);
    AddNoThanksButton(*content);
    AddSkinButtons(*content);
    UIConfetti& rain = AddConfetti("Confetti", *content, Place::Insets(0, 0, 0, 0), eConfettiMode::Rain);
    rain.Count = 70;
    rain.EmitDuration = 0.9f;
    rain.Speed = {260.0f, 520.0f};
    rain.Gravity = 260.0f;
    rain.Drag = 0.3f;
    rain.Lifetime = {2.6f, 3.8f};
    // Only these two effects are handed to the screen; the two on the won skin are not among them.
    screen.m_Confetti = {&rain, &burst};

    // Comes last, once the tree is complete and the references are set. The caller receives a
    // hidden screen and has to activate it.
    screen.gameObject().SetActive(false);
    return screen;
}

}  // namespace

Screen_LevelCompleted& BuildScreenLevelCompleted(hex::Transform& screens) { return BuildScreen<Screen_LevelCompleted>(screens); }

Screen_LevelCompletedReward& BuildScreenLevelCompletedReward(hex::Transform& screens) {
    return BuildScreen<Screen_LevelCompletedReward>(screens);
}

// --- ClaimMultiplierLabel ------------------------------------------------------------------------

void ClaimMultiplierLabel::OnEnable() {
    // No multiplier is expected to be -1, so the comparison in Show fails and the text is written
    // afresh after every enable.
    m_shown = -1;
    Show();
}

void ClaimMultiplierLabel::LateUpdate() { Show(); }

void ClaimMultiplierLabel::Show() {
    const Button_ClaimMoney_RV_1* claim = m_Claim.Get();
    hex::Text* label = m_Label.Get();
    // The text is set only when the number changes: while the needle stays on x3 nothing is
    // written, and moving to x4 causes one write. A missing claim or label leaves m_shown
    // untouched, so the text follows as soon as both exist.
    if (!claim || !label || claim->MoneyMultiplier() == m_shown) return;
    m_shown = claim->MoneyMultiplier();
    label->SetText("CLAIM x" + std::to_string(m_shown));
}
