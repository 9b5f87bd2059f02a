#pragma once
// Image: draws a sprite (or plain colour without one) over its rect.
// - Simple: the sprite stretched over the rect, or, with preserveAspect, the largest rect of
//   the sprite's aspect that fits, placed by the pivot (centred for the default pivot).
// - Filled: only fillAmount (0..1) of it, cut on the CPU:
//     Horizontal from fillOrigin Left (0) or Right (1);
//     Vertical from Bottom (0) or Top (1);
//     Radial360 around the centre, starting at Bottom (0), Right (1), Top (2) or Left (3),
//     clockwise or not. The sweep is uniform in the rect's normalized square, so a quarter
//     always ends on the middle of a side whatever the rect's aspect; it is cut into a fan
//     from the centre with one triangle per stretch of the border between corners (a quarter
//     is two triangles, a half three). A fill of 1 draws the plain quad, 0 draws nothing.
// UVs follow the cut, so the visible part of the sprite does not stretch.
// - Sliced (9-slice): the sprite's border strips (Sprite::border) keep their size, the
//   centre and the edges stretch. A border of b texture pixels is b x 100 / (pixelsPerUnit x
//   pixelsPerUnitMultiplier) canvas units wide (100 texture pixels per unit is the canvas's
//   reference), so a multiplier of 2 halves the borders. A rect narrower (or lower) than its
//   two borders shrinks them in proportion on that axis. fillCenter false leaves the middle
//   out (frames). A sprite without a border is drawn as Simple (without preserveAspect).
//
// RawImage: draws a texture (or a part of it, uvRect) without a sprite.

#include <memory>

#include "engine/render/rect.h"
#include "engine/ui/graphic.h"

namespace hex {

class Sprite;
class Texture2D;

class Image final : public Graphic {
public:
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Radial360Bottom = 0, Radial360Right = 1, Radial360Top = 2, Radial360Left = 3 };

    Image() = default;

    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    Type type() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1
    int fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin) { m_fillOrigin = origin; }
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool on) { m_preserveAspect = on; }
    bool fillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool on) { m_fillCenter = on; }
    float pixelsPerUnitMultiplier() const { return m_pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float multiplier);  // [Limit: >= 0.01, smaller is raised]

    // Sizes the rect to the sprite's size in texture pixels.
    void SetNativeSize();

    void PopulateMesh(UIMesh& mesh, const UIRebuildContext& context, const Rect& rect, const glm::vec4& color) override;

private:
    std::shared_ptr<Sprite> m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
    bool m_fillCenter = true;
    float m_pixelsPerUnitMultiplier = 1;
};

class RawImage final : public Graphic {
public:
    RawImage() = default;

    const std::shared_ptr<Texture2D>& texture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture2D> texture) { m_texture = std::move(texture); }
    // Normalized texture coordinates shown over the rect.
    const Rect& uvRect() const { return m_uvRect; }
    void SetUvRect(const Rect& uv) { m_uvRect = uv; }

    void PopulateMesh(UIMesh& mesh, const UIRebuildContext& context, const Rect& rect, const glm::vec4& color) override;

private:
    std::shared_ptr<Texture2D> m_texture;
    Rect m_uvRect{0, 0, 1, 1};
};

}  // namespace hex
