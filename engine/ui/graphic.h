#pragma once
// Graphic: the base of everything the UI draws (images, texts). A graphic lives on an object
// whose transform is a RectTransform (one graphic per object) and is drawn, while it is active
// and enabled, by the root canvas above it, in hierarchy order: later siblings and children
// draw over earlier ones, and the last drawn is the topmost for pointer presses.
//
// The drawn colour is color() x tint(): color() is the graphic's own (game code and colour
// tweens set it), tint() is what a Selectable's colour transition lays over it. Canvas groups
// above multiply the alpha. A graphic whose final alpha is 0 is not drawn but is still hit by
// the pointer when raycastTarget() is on (an invisible full-screen button is a usual trick);
// only CanvasGroup::blocksRaycasts(false) or raycastTarget(false) let presses through.
//
// blocksWorldPress() (on by default) decides what a press whose topmost hit is this graphic
// means for the 3D world: on, the UI takes the press and physics' press cast does not see it;
// off, the UI still routes the press (down, up, click, drag go to the graphic's handlers and
// EventSystem::IsPointerOverGameObject() is true) but physics casts it into the world as if no
// UI were there. A full-screen press catcher that must not hide the world uses it off.

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/render/rect.h"

namespace hex {

class Canvas;
class FontLibrary;
class Material;
class RectTransform;
class Texture2D;
struct UIMesh;

// What a graphic may need to build its geometry (texts: the fonts and the canvas's pixel
// scale, so glyphs are rasterised at the size they show on screen).
struct UIRebuildContext {
    FontLibrary* fonts = nullptr;
    float pixelScale = 1;  // screen pixels per canvas unit
};

class Graphic : public Behaviour {
public:
    const glm::vec4& color() const { return m_color; }
    void SetColor(const glm::vec4& c) { m_color = c; }
    float alpha() const { return m_color.a; }
    void SetAlpha(float a) { m_color.a = a; }

    const glm::vec4& tint() const { return m_tint; }
    void SetTint(const glm::vec4& t) { m_tint = t; }

    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

    // Whether a press taken by this graphic is kept from the world's colliders (see above).
    bool blocksWorldPress() const { return m_blocksWorldPress; }
    void SetBlocksWorldPress(bool on) { m_blocksWorldPress = on; }

    // A material for effects game code drives (a desaturation amount, say). The UI draw lists
    // carry textures and colours only, so the material does not change how the graphic draws.
    const std::shared_ptr<Material>& material() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }

    // The object's RectTransform, or nullptr when the object was made with a plain Transform
    // (such a graphic never draws; enabling it logs an error).
    RectTransform* rectTransform() const;
    // The root canvas that draws this graphic, or nullptr.
    Canvas* canvas() const;

    // Whether a press at this rect-local point (relative to the pivot) counts, once it is
    // inside the rect. The default takes the whole rect.
    virtual bool IsRaycastLocationValid(const glm::vec2& localPoint) const {
        (void)localPoint;
        return true;
    }

    // The UI system's calls, once per drawn frame: bring cached geometry up to date (may
    // rasterise glyphs), then fill `mesh` for `rect` with `color` (color() x tint()) baked in.
    virtual void Rebuild(const UIRebuildContext& context, const Rect& rect) {
        (void)context;
        (void)rect;
    }
    virtual void PopulateMesh(UIMesh& mesh, const UIRebuildContext& context, const Rect& rect,
                              const glm::vec4& color) = 0;

protected:
    Graphic() = default;

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec4 m_color{1.0f};
    glm::vec4 m_tint{1.0f};
    std::shared_ptr<Material> m_material;
    bool m_raycastTarget = true;
    bool m_blocksWorldPress = true;
    bool m_registered = false;
};

}  // namespace hex
