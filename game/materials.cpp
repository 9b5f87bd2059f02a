/*
 * Builds materials in code, either from a colour and highlight settings or by copying an existing
 * material and making the copy blended.
 */
#include "game/materials.h"

#include <glm/vec3.hpp>

#include "engine/render/material.h"

std::shared_ptr<hex::Material> LitMaterial(const char* name, const glm::vec4& color, float gloss, float specular) {
    auto m = hex::Material::Create(name, "Standard");
    m->SetColor(color);
    m->SetColor("_SpecColor", glm::vec4(glm::vec3(specular), 1.0f));
    m->SetFloat("_Glossiness", gloss);
    return m;
}

std::shared_ptr<hex::Material> TransparentCopy(const std::shared_ptr<hex::Material>& opaque, float alpha) {
    // The pointer is dereferenced, so opaque must not be null. The changes below go to the new
    // object, not to the one passed in.
    auto m = std::make_shared<hex::Material>(*opaque);
    m->SetName(opaque->name() + " (Sunk)");
    m->SetRenderMode(hex::RenderMode::Transparent);
    glm::vec4 c = m->color();
    c.a = alpha;
    m->SetColor(c);
    return m;
}
