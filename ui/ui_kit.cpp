#include "ui/ui_kit.h"

#include <algorithm>
#include <array>

#include <glm/common.hpp>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/sdf_picture.h"
#include "ui/ui_kit_art.h"

namespace UIKit {
namespace {

using Art::Picture;

constexpr float k_referencePixelsPerUnit = 100.0f;  // texture pixels per canvas unit at 1 pixel per unit
constexpr glm::vec4 k_shadowColor{0.05f, 0.08f, 0.2f, 0.34f};
constexpr float k_lipShade = 0.3f;
constexpr float k_labelOutlineShade = 0.5f;

// The sprites of one runtime, made on first use from the process's texels.
class KitSprites final : public hex::Service {
public:
    static KitSprites& Get() {
        hex::Runtime& runtime = hex::Runtime::Current();
        if (auto* sprites = runtime.FindService<KitSprites>()) return *sprites;
        return runtime.AddService<KitSprites>();
    }

    const std::shared_ptr<hex::Sprite>& Of(Picture picture) {
        auto& sprite = m_sprites[static_cast<std::size_t>(picture)];
        if (!sprite) sprite = Make(picture, Border(picture));
        return sprite;
    }
    // The circle's texture sliced through its middle: a rect with fully round ends.
    const std::shared_ptr<hex::Sprite>& Pill() {
        if (!m_pill) {
            const float half = static_cast<float>(Art::k_RoundTexels) * 0.5f;
            m_pill = Make(Picture::Circle, glm::vec4(half), "UIKit.Pill");
        }
        return m_pill;
    }

private:
    static glm::vec4 Border(Picture picture) {
        constexpr auto corner = static_cast<float>(Art::k_CornerBorder);
        constexpr auto round = static_cast<float>(Art::k_RoundTexels) * 0.5f;
        switch (picture) {
            case Picture::RoundedRect:
            case Picture::RoundedFrame: return glm::vec4(corner);
            case Picture::PanelShadow: {
                constexpr auto reach = static_cast<float>(Art::k_ShadowReachTexels);
                constexpr auto drop = static_cast<float>(Art::k_ShadowDropTexels);
                return {reach + corner, reach + drop + corner, reach + corner, reach + corner};
            }
            case Picture::ButtonLip: {
                constexpr auto lip = static_cast<float>(Art::k_LipTexels);
                return {corner, lip + corner, corner, lip + corner};
            }
            case Picture::RoundLip: return {round, round + static_cast<float>(Art::k_RoundLipTexels), round, round};
            default: return glm::vec4(0.0f);
        }
    }

    static const char* Name(Picture picture) {
        static constexpr const char* names[Art::k_PictureCount] = {
            "UIKit.RoundedRect", "UIKit.RoundedFrame", "UIKit.Circle",    "UIKit.Ring",     "UIKit.PanelShadow",
            "UIKit.ButtonLip",   "UIKit.RoundLip",     "UIKit.Coin",      "UIKit.Star",     "UIKit.ArrowLeft",
            "UIKit.ArrowRight",  "UIKit.Hand",         "UIKit.Gear",      "UIKit.Vibration", "UIKit.Lock",
            "UIKit.Play",        "UIKit.Close",        "UIKit.Check",     "UIKit.Music",    "UIKit.Sound",
        };
        return names[static_cast<std::size_t>(picture)];
    }

    const std::shared_ptr<hex::Texture2D>& TextureOf(Picture picture) {
        auto& texture = m_textures[static_cast<std::size_t>(picture)];
        if (!texture) {
            const Art::Pixels& pixels = Art::PixelsOf(picture);
            texture = SdfPicture::MakeTexture(pixels.width, pixels.height, pixels.texels, Name(picture));
        }
        return texture;
    }

    std::shared_ptr<hex::Sprite> Make(Picture picture, const glm::vec4& border, const char* name = nullptr) {
        const std::shared_ptr<hex::Texture2D>& texture = TextureOf(picture);
        const hex::Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        return std::make_shared<hex::Sprite>(texture, whole, glm::vec2(0.5f), Art::k_PixelsPerUnit,
                                             name ? name : Name(picture), border);
    }

    std::array<std::shared_ptr<hex::Texture2D>, Art::k_PictureCount> m_textures;
    std::array<std::shared_ptr<hex::Sprite>, Art::k_PictureCount> m_sprites;
    std::shared_ptr<hex::Sprite> m_pill;
};

// The art lists the icons after k_FirstIcon in UIKit::Icon order, ending with the last one.
static_assert(static_cast<int>(Art::k_FirstIcon) + static_cast<int>(Icon::Sound) + 1 == Art::k_PictureCount,
              "the art's icons must mirror UIKit::Icon");

Picture IconPicture(Icon icon) {
    return static_cast<Picture>(static_cast<int>(Art::k_FirstIcon) + static_cast<int>(icon));
}

hex::RectTransform& Placed(hex::GameObject& go, const Place& place) {
    auto& rect = static_cast<hex::RectTransform&>(go.transform());
    rect.SetAnchors(place.anchorMin, place.anchorMax);
    rect.SetPivot(place.pivot);
    rect.SetSizeDelta(place.size);
    rect.SetAnchoredPosition(place.position);
    return rect;
}

// Canvas units per texel of a kit sprite drawn with `multiplier`.
float UnitsPerTexel(float multiplier) { return k_referencePixelsPerUnit / (Art::k_PixelsPerUnit * multiplier); }

// The size a rect will have on screen, per axis, as far as it is known now: an axis with
// equal anchors has its size delta; a stretched one is known once the rects above it are (up
// to an enabled canvas, which lays its own rect out as it is enabled). A layout built before
// its canvas is enabled (inside a scene build) does not know its stretched axes yet: they are
// below zero here, and the kit leaves them to the layout.
glm::vec2 KnownSize(const hex::RectTransform& rect) {
    glm::vec2 size(-1.0f);
    const auto* parent = dynamic_cast<const hex::RectTransform*>(rect.parent());
    // A root without an enabled canvas is not yet the rect it will be.
    if (!parent && !rect.canvas()) return size;
    const glm::vec2 outer = rect.canvas() ? glm::vec2(-1.0f) : KnownSize(*parent);
    for (int axis = 0; axis < 2; ++axis) {
        const float span = rect.anchorMax()[axis] - rect.anchorMin()[axis];
        if (rect.canvas()) {
            size[axis] = rect.rect().size()[axis];
        } else if (span == 0.0f) {
            size[axis] = rect.sizeDelta()[axis];
        } else if (outer[axis] >= 0.0f) {
            size[axis] = std::max(0.0f, outer[axis] * span + rect.sizeDelta()[axis]);
        }
    }
    return size;
}

// The pixels-per-unit multiplier that keeps a kit shape's corners round on a rect of `size`
// (an axis below zero is unknown and does not count): a pill's ends are half its smaller side;
// a rounded rectangle keeps its corner unless the rect is too small for two of them.
float RoundingMultiplier(const hex::Sprite& sprite, const glm::vec2& size) {
    float side = -1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        if (size[axis] > 0.0f) side = side > 0.0f ? std::min(side, size[axis]) : size[axis];
    }
    if (side <= 0.0f) return 1.0f;
    if (&sprite == KitSprites::Get().Pill().get()) {
        return static_cast<float>(Art::k_RoundTexels) * UnitsPerTexel(1.0f) / side;
    }
    const bool rounded = &sprite == RoundedRect().get() || &sprite == RoundedFrame().get();
    if (!rounded) return 1.0f;
    const float corners = 2.0f * static_cast<float>(Art::k_CornerBorder) * UnitsPerTexel(1.0f);
    return std::max(1.0f, corners / side);
}

// A stretched child of `parent` reaching past its edges by (left, bottom, right, top) units.
hex::RectTransform& AddAround(const char* name, hex::Transform& parent, const glm::vec4& reach) {
    return AddRect(name, parent, Place::Insets(-reach.x, -reach.y, -reach.z, -reach.w));
}

hex::Image& AddDecor(const char* name, hex::Transform& parent, const glm::vec4& reach,
                     const std::shared_ptr<hex::Sprite>& sprite, float multiplier, const glm::vec4& color) {
    hex::RectTransform& rect = AddAround(name, parent, reach);
    hex::Image& image = rect.gameObject().AddComponent<hex::Image>();
    image.SetSprite(sprite);
    image.SetType(hex::Image::Type::Sliced);
    image.SetPixelsPerUnitMultiplier(multiplier);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

}  // namespace

const std::shared_ptr<hex::Sprite>& RoundedRect() { return KitSprites::Get().Of(Picture::RoundedRect); }
const std::shared_ptr<hex::Sprite>& RoundedFrame() { return KitSprites::Get().Of(Picture::RoundedFrame); }
const std::shared_ptr<hex::Sprite>& Pill() { return KitSprites::Get().Pill(); }
const std::shared_ptr<hex::Sprite>& Circle() { return KitSprites::Get().Of(Picture::Circle); }
const std::shared_ptr<hex::Sprite>& Ring() { return KitSprites::Get().Of(Picture::Ring); }
const std::shared_ptr<hex::Sprite>& IconSprite(Icon icon) { return KitSprites::Get().Of(IconPicture(icon)); }

Place Place::Stretch(float inset) { return Insets(inset, inset, inset, inset); }

Place Place::Insets(float left, float bottom, float right, float top) {
    Place p;
    p.anchorMin = glm::vec2(0.0f);
    p.anchorMax = glm::vec2(1.0f);
    p.pivot = glm::vec2(0.5f);
    p.size = {-(left + right), -(bottom + top)};
    p.position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return p;
}

Place Place::At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    Place p;
    p.anchorMin = p.anchorMax = p.pivot = anchor;
    p.position = position;
    p.size = size;
    return p;
}

Place Place::Centre(glm::vec2 size, glm::vec2 position) { return At(glm::vec2(0.5f), position, size); }

hex::RectTransform& AddPortraitCanvas(const char* name, int sortingOrder) {
    hex::GameObject& go = hex::GameObject::CreateWith<hex::RectTransform>(name);
    go.AddComponent<hex::Canvas>().SetSortingOrder(sortingOrder);
    auto& scaler = go.AddComponent<hex::CanvasScaler>();
    scaler.SetUiScaleMode(hex::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(k_ReferenceResolution);
    scaler.SetScreenMatchMode(hex::CanvasScaler::ScreenMatchMode::Expand);
    return static_cast<hex::RectTransform&>(go.transform());
}

hex::RectTransform& AddRect(const char* name, hex::Transform& parent, const Place& place) {
    return Placed(hex::GameObject::CreateWith<hex::RectTransform>(name, &parent), place);
}

hex::Image& AddImage(const char* name, hex::Transform& parent, const Place& place, std::shared_ptr<hex::Sprite> sprite,
                     const glm::vec4& color) {
    hex::RectTransform& rect = AddRect(name, parent, place);
    hex::Image& image = rect.gameObject().AddComponent<hex::Image>();
    if (sprite && sprite->hasBorder()) {
        image.SetType(hex::Image::Type::Sliced);
        image.SetPixelsPerUnitMultiplier(RoundingMultiplier(*sprite, KnownSize(rect)));
        if (sprite == RoundedFrame()) image.SetFillCenter(false);
    }
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    return image;
}

hex::Image& AddPanel(const char* name, hex::Transform& parent, const Place& place, const glm::vec4& color) {
    hex::Image& body = AddImage(name, parent, place, RoundedRect(), color);
    const float units = UnitsPerTexel(body.pixelsPerUnitMultiplier());
    const auto reach = static_cast<float>(Art::k_ShadowReachTexels) * units;
    const auto drop = static_cast<float>(Art::k_ShadowDropTexels) * units;
    AddDecor("Shadow", body.transform(), {reach, reach + drop, reach, reach - drop}, KitSprites::Get().Of(Picture::PanelShadow),
             body.pixelsPerUnitMultiplier(), k_shadowColor);
    return body;
}

hex::Image& AddScrim(const char* name, hex::Transform& parent) {
    hex::Image& scrim = AddImage(name, parent, Place::Stretch(), nullptr, Palette::Scrim);
    scrim.SetRaycastTarget(true);
    return scrim;
}

hex::Image& AddIcon(const char* name, hex::Transform& parent, const Place& place, Icon icon, const glm::vec4& color) {
    hex::Image& image = AddImage(name, parent, place, IconSprite(icon), color);
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image;
}

LabelStyle Style(int size, glm::vec4 color, bool outline, bool bestFit) {
    LabelStyle style;
    style.size = size;
    style.color = color;
    style.outline = outline;
    style.bestFit = bestFit;
    return style;
}

hex::Text& AddLabel(const char* name, hex::Transform& parent, const Place& place, std::string text, const LabelStyle& style) {
    hex::RectTransform& rect = AddRect(name, parent, place);
    hex::Text& label = rect.gameObject().AddComponent<hex::Text>();
    const int size = std::max(style.size, k_MinFontSize);
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetFontStyle(style.bold ? hex::FontStyle::Bold : hex::FontStyle::Normal);
    label.SetAlignment(style.alignment);
    label.SetColor(style.color);
    label.SetRaycastTarget(false);
    if (style.bestFit) {
        label.SetResizeTextForBestFit(true);
        label.SetResizeTextMinSize(k_MinFontSize);
        label.SetResizeTextMaxSize(size);
    }
    if (style.outline) {
        auto& outline = rect.gameObject().AddComponent<hex::Outline>();
        outline.SetEffectColor(Palette::TextOutline);
        const float distance = std::max(2.0f, static_cast<float>(size) * 0.05f);
        outline.SetEffectDistance({distance, -distance});
    }
    return label;
}

hex::GameObject& AddButtonFace(const char* name, hex::Transform& parent, const Place& place, const ButtonLook& look) {
    hex::RectTransform& rect = AddRect(name, parent, place);
    // Raised where the size is known now; a stretched axis of a layout not placed yet keeps
    // what the layout gives it.
    glm::vec2 known = KnownSize(rect);
    glm::vec2 delta = rect.sizeDelta();
    for (int axis = 0; axis < 2; ++axis) {
        if (known[axis] >= 0.0f && known[axis] < k_MinTouch) {
            delta[axis] += k_MinTouch - known[axis];
            known[axis] = k_MinTouch;
        }
    }
    if (delta != rect.sizeDelta()) rect.SetSizeDelta(delta);
    // For laying the content out: unknown axes as they are now, never below a touch target.
    const glm::vec2 size = glm::max(glm::mix(rect.rect().size(), known, glm::step(glm::vec2(0.0f), known)),
                                    glm::vec2(k_MinTouch));

    const std::shared_ptr<hex::Sprite>& sprite = look.round ? Pill() : RoundedRect();
    const float multiplier = RoundingMultiplier(*sprite, known);
    hex::Image& body = rect.gameObject().AddComponent<hex::Image>();
    body.SetSprite(sprite);
    body.SetType(hex::Image::Type::Sliced);
    body.SetPixelsPerUnitMultiplier(multiplier);
    body.SetColor(look.color);

    const float lipTexels = static_cast<float>(look.round ? Art::k_RoundLipTexels : Art::k_LipTexels);
    const Picture lip = look.round ? Picture::RoundLip : Picture::ButtonLip;
    AddDecor("Lip", rect, {0.0f, lipTexels * UnitsPerTexel(multiplier), 0.0f, 0.0f}, KitSprites::Get().Of(lip), multiplier,
             Shade(look.color, k_lipShade));

    // The icon and the label share one dark edge of the button's colour.
    const glm::vec4 edge = Shade(look.color, k_labelOutlineShade);
    const auto addIcon = [&](const Place& where) {
        hex::Image& icon = AddIcon("Icon", rect, where, look.icon);
        auto& outline = icon.gameObject().AddComponent<hex::Outline>();
        outline.SetEffectColor(edge);
        const float distance = std::max(2.0f, where.size.y * 0.025f);
        outline.SetEffectDistance({distance, -distance});
    };
    const bool hasLabel = !look.label.empty();
    const float side = std::min(size.x, size.y);
    if (look.hasIcon && !hasLabel) addIcon(Place::Centre(glm::vec2(side * 0.6f)));
    if (hasLabel) {
        const float pad = std::max(24.0f, size.y * 0.2f);
        const float icon = size.y * 0.56f, gap = size.y * 0.08f;
        LabelStyle style;
        style.size = look.labelSize;
        style.color = Palette::Paper;
        style.outline = true;
        style.bestFit = true;
        hex::Text& label = AddLabel("Label", rect, Place::Insets(look.hasIcon ? pad + icon + gap : pad, 10.0f, pad, 10.0f),
                                    look.label, style);
        if (auto* outline = label.gameObject().GetComponent<hex::Outline>()) {
            outline->SetEffectColor(edge);
        }
        if (look.hasIcon) {
            // The icon and the text centred together when the text can be measured now (it
            // fits at its full size); otherwise the icon at the left, the text centred in the
            // rest. A text changed later keeps the icon where it is.
            float left = pad;
            const float room = size.x - 2.0f * pad - icon - gap;
            const float text = label.preferredWidth();
            if (known.x >= 0.0f && text > 0.0f && text <= room) {
                left = (size.x - (icon + gap + text)) * 0.5f;
                Placed(label.gameObject(), Place::Insets(left + icon + gap, 10.0f, pad, 10.0f));
                label.SetAlignment(hex::TextAnchor::MiddleLeft);
            }
            addIcon(Place::At({0.0f, 0.5f}, {left, 0.0f}, glm::vec2(icon)));
        }
    }
    return rect.gameObject();
}

glm::vec4 Shade(const glm::vec4& color, float amount) {
    return {glm::vec3(color) * (1.0f - std::clamp(amount, 0.0f, 1.0f)), color.a};
}

}  // namespace UIKit
