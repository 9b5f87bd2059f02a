/*
 * Builds tweens that animate one property of a UI component by handing To the component as target,
 * a getter, a setter, the end value and the duration. The accessors hold a raw pointer and go
 * through the component's own getters and setters, so a step changes the property the way other
 * code would.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace hex::Tweens {

// Every accessor captures one pointer, so it is stored inline in the tween (no allocation).

Tween AnchorPos(RectTransform& rect, const glm::vec2& end, float duration) {
    RectTransform* r = &rect;
    return To(r, [r] { return r->anchoredPosition(); }, [r](const glm::vec2& v) { r->SetAnchoredPosition(v); }, end,
              duration);
}

Tween AnchorPosX(RectTransform& rect, float end, float duration) {
    RectTransform* r = &rect;
    // A step replaces x alone and reads y at that moment: with y at 20, a step to x = 30 writes
    // (30, 20). An x tween and a y tween can therefore run on the same rect without undoing each
    // other.
    return To(
        r, [r] { return r->anchoredPosition().x; },
        [r](float x) { r->SetAnchoredPosition({x, r->anchoredPosition().y}); }, end, duration);
}

Tween AnchorPosY(RectTransform& rect, float end, float duration) {
    RectTransform* r = &rect;
    return To(
        r, [r] { return r->anchoredPosition().y; },
        [r](float y) { r->SetAnchoredPosition({r->anchoredPosition().x, y}); }, end, duration);
}

Tween AnchorPos3D(RectTransform& rect, const glm::vec3& end, float duration) {
    RectTransform* r = &rect;
    return To(r, [r] { return r->anchoredPosition3D(); }, [r](const glm::vec3& v) { r->SetAnchoredPosition3D(v); },
              end, duration);
}

Tween SizeDelta(RectTransform& rect, const glm::vec2& end, float duration) {
    RectTransform* r = &rect;
    return To(r, [r] { return r->sizeDelta(); }, [r](const glm::vec2& v) { r->SetSizeDelta(v); }, end, duration);
}

Tween FillAmount(Image& image, float end, float duration) {
    Image* i = &image;
    return To(i, [i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, end, duration);
}

Tween Color(Graphic& graphic, const glm::vec4& end, float duration) {
    Graphic* g = &graphic;
    // Animates all four channels, alpha included, so a Fade running on the same graphic writes the
    // same alpha.
    return To(g, [g] { return g->color(); }, [g](const glm::vec4& c) { g->SetColor(c); }, end, duration);
}

Tween Fade(Graphic& graphic, float endAlpha, float duration) {
    Graphic* g = &graphic;
    return To(g, [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, endAlpha, duration);
}

Tween GradientColor(Graphic& graphic, const Gradient& gradient, float duration) {
    Graphic* g = &graphic;
    // The tweened value is the position in the gradient, not a color. The getter's constant 0
    // fixes the start, so the graphic's current color has no influence; at t = 0.25 the setter
    // writes gradient.Evaluate(0.25).
    return To(
        g, [] { return 0.0f; }, [g, gradient](float t) { g->SetColor(gradient.Evaluate(t)); }, 1.0f, duration);
}

Tween Fade(CanvasGroup& group, float endAlpha, float duration) {
    CanvasGroup* c = &group;
    return To(c, [c] { return c->alpha(); }, [c](float a) { c->SetAlpha(a); }, endAlpha, duration);
}

}  // namespace hex::Tweens
