/*
 * Builds tweens from a getter that supplies the current value and a setter that writes each step,
 * both handed to To(). Material tweens first resolve the property name to an index, creating the
 * property if needed, and then read and write through that index. Sprite tweens work on the
 * renderer's colour and pass the renderer itself as the owner.
 */
#include "engine/render/material_tweens.h"

#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"

namespace hex::Tweens {
namespace {

// `type` matters only when the property is absent. An existing one keeps its kind, and
// SetPropertyValue later writes according to that kind. Creating through the public setters
// appends the entry, so the second lookup finds it.
int PropertyIndex(Material& m, std::string_view property, MaterialPropertyType type) {
    int index = m.FindProperty(property);
    if (index < 0) {
        if (type == MaterialPropertyType::Float) {
            m.SetFloat(property, 0.0f);
        } else if (type == MaterialPropertyType::Vector) {
            m.SetVector(property, glm::vec4(0.0f));
        } else {
            m.SetColor(property, glm::vec4(0.0f));
        }
        index = m.FindProperty(property);
    }
    return index;
}

// Captures stay two words, so the accessors are stored inline (no allocation).
struct PropertyRef {
    Material* material;
    int index;
    // The list is fetched anew on each call because adding a property may reallocate it; a stored
    // pointer to the entry could dangle, while the index still fits.
    glm::vec4 get() const { return material->properties()[static_cast<std::size_t>(index)].value; }
};

}  // namespace

Tween Color(Material& material, const glm::vec4& end, float duration, Object* owner) {
    return Color(material, Material::k_color, end, duration, owner);
}

Tween Color(Material& material, std::string_view property, const glm::vec4& end, float duration, Object* owner) {
    // Resolving the name here means the lambdas need not hold the string_view, whose text may be
    // gone by the time the tween runs.
    const PropertyRef p{&material, PropertyIndex(material, property, MaterialPropertyType::Color)};
    return To(owner, [p] { return p.get(); }, [p](const glm::vec4& c) { p.material->SetPropertyValue(p.index, c); },
              end, duration);
}

Tween Fade(Material& material, float endAlpha, float duration, Object* owner) {
    return Fade(material, Material::k_color, endAlpha, duration, owner);
}

Tween Fade(Material& material, std::string_view property, float endAlpha, float duration, Object* owner) {
    const PropertyRef p{&material, PropertyIndex(material, property, MaterialPropertyType::Color)};
    return To(
        owner, [p] { return p.get().a; },
        [p](float a) {
            // The colour is read again at each step, so rgb changes made meanwhile by other code
            // are kept: a step to 0.5 on (1, 0, 0, 1) writes (1, 0, 0, 0.5).
            glm::vec4 c = p.get();
            c.a = a;
            p.material->SetPropertyValue(p.index, c);
        },
        endAlpha, duration);
}

Tween Float(Material& material, std::string_view property, float end, float duration, Object* owner) {
    const PropertyRef p{&material, PropertyIndex(material, property, MaterialPropertyType::Float)};
    return To(
        owner, [p] { return p.get().x; },
        [p](float v) { p.material->SetPropertyValue(p.index, glm::vec4(v, 0, 0, 0)); }, end, duration);
}

Tween Vector(Material& material, std::string_view property, const glm::vec4& end, float duration, Object* owner) {
    const PropertyRef p{&material, PropertyIndex(material, property, MaterialPropertyType::Vector)};
    return To(owner, [p] { return p.get(); }, [p](const glm::vec4& v) { p.material->SetPropertyValue(p.index, v); },
              end, duration);
}

Tween Color(SpriteRenderer& renderer, const glm::vec4& end, float duration) {
    SpriteRenderer* r = &renderer;
    return To(&renderer, [r] { return r->color(); }, [r](const glm::vec4& c) { r->SetColor(c); }, end, duration);
}

Tween Fade(SpriteRenderer& renderer, float endAlpha, float duration) {
    SpriteRenderer* r = &renderer;
    return To(
        &renderer, [r] { return r->color().a; },
        [r](float a) {
            // Read afresh here too, so that a fade replaces only alpha in the tint current at that
            // step.
            glm::vec4 c = r->color();
            c.a = a;
            r->SetColor(c);
        },
        endAlpha, duration);
}

Tween GradientColor(SpriteRenderer& renderer, const Gradient& gradient, float duration) {
    SpriteRenderer* r = &renderer;
    // The tween runs over t itself, from a constant 0, so the sprite's present tint has no
    // influence on the start. The gradient is captured by value because the caller's may be
    // destroyed before the tween ends. Each step replaces the whole tint, alpha included.
    return To(
        &renderer, [] { return 0.0f; }, [r, gradient](float t) { r->SetColor(gradient.Evaluate(t)); }, 1.0f, duration);
}

}  // namespace hex::Tweens
