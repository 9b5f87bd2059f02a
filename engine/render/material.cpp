/*
 * Stores shader properties in a flat list searched by name, and counts changes so readers can tell
 * when to refresh. The typed setters go through FindOrAdd, which finds, creates or retypes an
 * entry, and then write only a value that differs. Colours, floats and vectors share one
 * four-component field, so the getters read it without checking the kind. Texture tiling and
 * offset live in a companion vector entry whose name TilingName builds, and the setters for either
 * half preserve the other.
 */
#include "engine/render/material.h"

#include "engine/core/log.h"

namespace hex {
namespace {
// Scale 1 and offset 0, which leaves texture coordinates unchanged.
constexpr glm::vec4 k_identityST{1, 1, 0, 0};

std::string TilingName(std::string_view textureName) {
    std::string st(textureName);
    st += "_ST";
    return st;
}
}  // namespace

// The entries are pushed directly, so a new material still has version 1. They take indices 0, 1
// and 2 in this order.
Material::Material(std::string name, std::string shader) : m_name(std::move(name)), m_shader(std::move(shader)) {
    m_properties.push_back({std::string(k_color), MaterialPropertyType::Color, glm::vec4(1.0f), nullptr});
    m_properties.push_back({std::string(k_mainTex), MaterialPropertyType::Texture, glm::vec4(0.0f), nullptr});
    m_properties.push_back({TilingName(k_mainTex), MaterialPropertyType::Vector, k_identityST, nullptr});
}

void Material::SetShader(std::string shader) {
    if (shader == m_shader) return;
    m_shader = std::move(shader);
    ++m_version;
}

void Material::SetRenderMode(RenderMode mode) {
    if (mode == m_renderMode) return;
    m_renderMode = mode;
    ++m_version;
}

// An explicit queue wins, and 0 counts as explicit because only negative values mean unset.
// Otherwise a Cutout material gives 2450, and Fade and Transparent both give 3000.
int Material::renderQueue() const {
    if (m_renderQueue >= 0) return m_renderQueue;
    switch (m_renderMode) {
        case RenderMode::Cutout:
            return RenderQueue::AlphaTest;
        case RenderMode::Fade:
        case RenderMode::Transparent:
            return RenderQueue::Transparent;
        case RenderMode::Opaque:
        default:
            return RenderQueue::Geometry;
    }
}

void Material::SetRenderQueue(int queue) {
    // All negative values collapse to -1, so going from -1 to -5 is seen as no change and does not
    // bump the version.
    const int q = queue < 0 ? -1 : queue;
    if (q == m_renderQueue) return;
    m_renderQueue = q;
    ++m_version;
}

int Material::FindProperty(std::string_view name) const {
    for (std::size_t i = 0; i < m_properties.size(); ++i) {
        if (m_properties[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Returns an index rather than a reference because a later push_back may move the entries. New
// entries go at the end, which keeps earlier indices valid. An existing entry of another kind is
// converted in place and keeps its old value until the caller writes a new one.
int Material::FindOrAdd(std::string_view name, MaterialPropertyType type) {
    int i = FindProperty(name);
    if (i < 0) {
        m_properties.push_back({std::string(name), type, glm::vec4(0.0f), nullptr});
        ++m_version;
        return static_cast<int>(m_properties.size() - 1);
    }
    MaterialProperty& p = m_properties[static_cast<std::size_t>(i)];
    if (p.type != type) {
        p.type = type;
        // An entry that stops being a texture gives up its share of the texture, so it does not
        // keep it alive unseen.
        if (type != MaterialPropertyType::Texture) p.texture.reset();
        ++m_version;
    }
    return i;
}

// The version can rise twice in one call, once for the new or retyped entry and once for the
// value, so readers should test it for a difference, not for a step of one.
void Material::SetValue(std::string_view name, MaterialPropertyType type, const glm::vec4& v) {
    MaterialProperty& p = m_properties[static_cast<std::size_t>(FindOrAdd(name, type))];
    if (p.value == v) return;
    p.value = v;
    ++m_version;
}

void Material::SetPropertyValue(int index, const glm::vec4& value) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_properties.size()) {
        Log::Error("material '", m_name, "': no property at index ", index);
        return;
    }
    MaterialProperty& p = m_properties[static_cast<std::size_t>(index)];
    // A float keeps its unused components at zero, as SetFloat does: (0.5, 9, 9, 9) is stored as
    // (0.5, 0, 0, 0). Without this, the comparison below could report a change in components that
    // do not matter.
    const glm::vec4 v = p.type == MaterialPropertyType::Float ? glm::vec4(value.x, 0, 0, 0) : value;
    if (p.value == v) return;
    p.value = v;
    ++m_version;
}

void Material::SetColor(std::string_view name, const glm::vec4& c) { SetValue(name, MaterialPropertyType::Color, c); }

glm::vec4 Material::GetColor(std::string_view name) const {
    const int i = FindProperty(name);
    return i < 0 ? glm::vec4(0.0f) : m_properties[static_cast<std::size_t>(i)].value;
}

void Material::SetFloat(std::string_view name, float v) { SetValue(name, MaterialPropertyType::Float, {v, 0, 0, 0}); }

float Material::GetFloat(std::string_view name) const {
    const int i = FindProperty(name);
    return i < 0 ? 0.0f : m_properties[static_cast<std::size_t>(i)].value.x;
}

void Material::SetVector(std::string_view name, const glm::vec4& v) { SetValue(name, MaterialPropertyType::Vector, v); }

// Colours and vectors are stored alike, so the same lookup serves both.
glm::vec4 Material::GetVector(std::string_view name) const { return GetColor(name); }

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    MaterialProperty& p = m_properties[static_cast<std::size_t>(FindOrAdd(name, MaterialPropertyType::Texture))];
    if (p.texture != texture) {
        p.texture = std::move(texture);
        ++m_version;
    }
    // This must come last: it may add an entry and reallocate the list, which would leave `p`
    // dangling.
    EnsureTilingOffset(name);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const int i = FindProperty(name);
    return i < 0 ? nullptr : m_properties[static_cast<std::size_t>(i)].texture;
}

void Material::EnsureTilingOffset(std::string_view textureName) {
    const std::string st = TilingName(textureName);
    // Only a missing entry is filled in, so tiling set before the texture, or kept from a previous
    // texture, survives.
    if (FindProperty(st) < 0) SetValue(st, MaterialPropertyType::Vector, k_identityST);
}

void Material::SetTextureOffset(std::string_view name, const glm::vec2& offset) {
    const std::string st = TilingName(name);
    const int i = FindProperty(st);
    // A missing entry starts from the identity, not zero, so setting only the offset (0.5, 0)
    // stores (1, 1, 0.5, 0) and the texture keeps its normal scale.
    const glm::vec4 cur = i < 0 ? k_identityST : m_properties[static_cast<std::size_t>(i)].value;
    SetValue(st, MaterialPropertyType::Vector, {cur.x, cur.y, offset.x, offset.y});
}

glm::vec2 Material::GetTextureOffset(std::string_view name) const {
    const int i = FindProperty(TilingName(name));
    if (i < 0) return glm::vec2(0.0f);
    const glm::vec4& v = m_properties[static_cast<std::size_t>(i)].value;
    return {v.z, v.w};
}

void Material::SetTextureScale(std::string_view name, const glm::vec2& scale) {
    const std::string st = TilingName(name);
    const int i = FindProperty(st);
    const glm::vec4 cur = i < 0 ? k_identityST : m_properties[static_cast<std::size_t>(i)].value;
    SetValue(st, MaterialPropertyType::Vector, {scale.x, scale.y, cur.z, cur.w});
}

glm::vec2 Material::GetTextureScale(std::string_view name) const {
    const int i = FindProperty(TilingName(name));
    // The default matches the identity scale, unlike the zero that GetVector gives for a missing
    // entry.
    if (i < 0) return glm::vec2(1.0f);
    const glm::vec4& v = m_properties[static_cast<std::size_t>(i)].value;
    return {v.x, v.y};
}

// Entries that only this material has are kept, and its explicit render queue is not changed
// either. Tiling vectors are ordinary entries in the other list, so they are copied by the same
// loop.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    for (const MaterialProperty& p : other.m_properties) {
        if (p.type == MaterialPropertyType::Texture) {
            MaterialProperty& mine = m_properties[static_cast<std::size_t>(FindOrAdd(p.name, p.type))];
            // Textures are compared and shared by pointer; the image itself is not duplicated.
            if (mine.texture != p.texture) {
                mine.texture = p.texture;
                ++m_version;
            }
        } else {
            SetValue(p.name, p.type, p.value);
        }
    }
}

}  // namespace hex
