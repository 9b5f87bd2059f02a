#pragma once
// Texture scrolling, two ways.
//
// UVPanner edits texture coordinates: on its first frame it gives its mesh filter a mesh of
// its own (a copy, so the shared source mesh is untouched), multiplies every coordinate by
// UVScale, and then every frame adds UVPanDirection x AnimationSpeed x frame time to each
// and writes them back. It costs a mesh upload per frame but works with any material.
//
// UVPannerPerformance moves the tiling offset of one texture property of a material instead
// (no mesh change). The offset it shows lags one frame behind the sum: each frame it first
// applies the offset, then advances it.
//
// Texture coordinates and offsets are in texture units (1 = the texture's width or height);
// speeds per second of game time.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hex {
class Material;
class Mesh;
class MeshFilter;
}  // namespace hex

namespace QuorvGamesSDKSlim::Animation {

class UVPanner : public hex::Behaviour {
public:
    float AnimationSpeed = 1;
    glm::vec2 UVPanDirection{0.0f};
    glm::vec2 UVScale{1.0f, 1.0f};
    // The filter whose mesh is panned; without one the panner does nothing.
    hex::Ref<hex::MeshFilter> MeshFilter;

protected:
    void Start() override;
    void Update() override;

    std::shared_ptr<hex::Mesh> m_Mesh;
    std::vector<glm::vec2> m_UVs;
};

class UVPannerPerformance : public hex::Behaviour {
public:
    // The material whose offset moves (a renderer's own instance, usually); none: nothing.
    std::shared_ptr<hex::Material> Material;
    // The texture property, "_MainTex" for the main texture.
    std::string TextureName = "_MainTex";
    float AnimationSpeed = 1;
    glm::vec2 AnimationDir{0.0f};

protected:
    void Update() override;

    glm::vec2 m_TextureOffset{0.0f};
};

}  // namespace QuorvGamesSDKSlim::Animation
