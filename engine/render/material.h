#pragma once
// Material: a named set of shader properties, a shared asset made in code and held by
// std::shared_ptr. Every renderer that shares a material sees its changes at once (colour
// schemes rely on it); Renderer::material() gives a renderer its own copy instead.
//
// Properties are named values of four kinds: colours, floats (ints are stored as floats),
// vectors and textures. Every material starts with "_Color" (white), "_MainTex" (no texture)
// and "_MainTex_ST"; other properties exist once they are first set. A texture property
// "X" has its tiling and offset in the vector "X_ST" = (scale x, scale y, offset x, offset y),
// made with the texture property. Property order is creation order and never changes, so an
// index from FindProperty stays valid for the material's life.
//
// version() is bumped whenever anything a renderer reads changes (a property value, the
// shader name, the render mode), so a backend uploads uniforms only for changed materials.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/texture.h"

namespace hex {

enum class MaterialPropertyType { Float, Color, Vector, Texture };

struct MaterialProperty {
    std::string name{};
    MaterialPropertyType type = MaterialPropertyType::Float;
    glm::vec4 value{0.0f};  // a float is value.x
    std::shared_ptr<Texture> texture{};
};

// Opaque and Cutout write depth; Fade and Transparent blend (Fade fades lighting as well).
enum class RenderMode { Opaque, Cutout, Fade, Transparent };

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Material {
public:
    static constexpr std::string_view k_color = "_Color";
    static constexpr std::string_view k_mainTex = "_MainTex";

    // `shader` names the program a backend draws the material with ("Standard",
    // "Unlit/Color", "Unlit/Texture", "Sprites/Default", "Particles/Unlit", "Line").
    explicit Material(std::string name = "Material", std::string shader = "Standard");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
    static std::shared_ptr<Material> Create(std::string name, std::string shader = "Standard") {
        return std::make_shared<Material>(std::move(name), std::move(shader));
    }

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& shader() const { return m_shader; }
    void SetShader(std::string shader);

    RenderMode renderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode);
    // The explicit queue, or the render mode's (Geometry, AlphaTest, Transparent).
    int renderQueue() const;
    void SetRenderQueue(int queue);  // -1 goes back to the render mode's queue
    bool isTransparent() const { return renderQueue() >= RenderQueue::Transparent; }

    // "_Color" and "_MainTex".
    glm::vec4 color() const { return GetColor(k_color); }
    void SetColor(const glm::vec4& c) { SetColor(k_color, c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(k_mainTex); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(k_mainTex, std::move(texture)); }
    glm::vec2 mainTextureOffset() const { return GetTextureOffset(k_mainTex); }
    void SetMainTextureOffset(const glm::vec2& offset) { SetTextureOffset(k_mainTex, offset); }
    glm::vec2 mainTextureScale() const { return GetTextureScale(k_mainTex); }
    void SetMainTextureScale(const glm::vec2& scale) { SetTextureScale(k_mainTex, scale); }

    bool HasProperty(std::string_view name) const { return FindProperty(name) >= 0; }

    // Setting a property that does not exist creates it; setting one of another kind changes
    // its kind. Getting one that does not exist gives zero (transparent black, no texture).
    void SetColor(std::string_view name, const glm::vec4& c);
    glm::vec4 GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetVector(std::string_view name, const glm::vec4& v);
    glm::vec4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    // Tiling and offset of texture property `name`, stored in "<name>_ST".
    void SetTextureOffset(std::string_view name, const glm::vec2& offset);
    glm::vec2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const glm::vec2& scale);
    glm::vec2 GetTextureScale(std::string_view name) const;

    // Takes every property value of `other` (adding those this material lacks); the name,
    // shader and render mode stay.
    void CopyPropertiesFromMaterial(const Material& other);

    // For backends and tweens: the properties in creation order, an index by name (-1 when
    // absent), and a value write by index that keeps the property's kind.
    std::span<const MaterialProperty> properties() const { return m_properties; }
    int FindProperty(std::string_view name) const;
    void SetPropertyValue(int index, const glm::vec4& value);

    std::uint32_t version() const { return m_version; }

private:
    int FindOrAdd(std::string_view name, MaterialPropertyType type);
    void SetValue(std::string_view name, MaterialPropertyType type, const glm::vec4& v);
    void EnsureTilingOffset(std::string_view textureName);

    std::string m_name;
    std::string m_shader;
    std::vector<MaterialProperty> m_properties;
    RenderMode m_renderMode = RenderMode::Opaque;
    int m_renderQueue = -1;
    std::uint32_t m_version = 1;
};

}  // namespace hex
