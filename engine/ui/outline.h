#pragma once
// Outline: an effect for the graphic on the same object (a text, usually). The graphic's
// geometry is drawn four more times underneath it, shifted by (+-x, +-y) of effectDistance
// (canvas units) and coloured effectColor; with useGraphicAlpha the copies also take the
// graphic's alpha at each vertex, so fading the text fades its outline.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace hex {

struct UIMesh;

class Outline final : public Behaviour {
public:
    Outline() = default;

    const glm::vec4& effectColor() const { return m_color; }
    void SetEffectColor(const glm::vec4& c) { m_color = c; }
    const glm::vec2& effectDistance() const { return m_distance; }
    void SetEffectDistance(const glm::vec2& d) { m_distance = d; }
    bool useGraphicAlpha() const { return m_useGraphicAlpha; }
    void SetUseGraphicAlpha(bool on) { m_useGraphicAlpha = on; }

    // Adds the four copies before the mesh's own triangles (the UI system calls it).
    void ModifyMesh(UIMesh& mesh) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec4 m_color{0, 0, 0, 0.5f};
    glm::vec2 m_distance{1, -1};
    bool m_useGraphicAlpha = true;
};

}  // namespace hex
