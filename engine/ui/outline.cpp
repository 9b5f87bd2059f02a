/*
 * Claims the outline slot of the object's RectTransform while enabled, and in ModifyMesh grows a
 * mesh to five times its geometry. The mesh must already hold the graphic's triangles, since the
 * copies are made from them.
 */
#include "engine/ui/outline.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace hex {

void Outline::OnEnable() {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (!rect) {
        Log::Error("ui: outline on '", name(), "' needs a RectTransform; it has no effect");
        return;
    }
    // The outline enabled first keeps the slot; a second one is passed over without a message.
    if (!rect->m_outline) rect->m_outline = this;
}

void Outline::OnDisable() {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (rect && rect->m_outline == this) rect->m_outline = nullptr;
}

void Outline::ModifyMesh(UIMesh& mesh) const {
    const std::size_t n = mesh.vertices.size();
    const std::size_t m = mesh.indices.size();
    if (n == 0) return;
    // Copies first, the graphic itself last, so it draws on top.
    mesh.vertices.resize(n * 5);
    // The original moves to the last block before the loop below overwrites the first one. With 4
    // vertices it goes to 16..19 and the copies fill 0..15.
    std::copy(mesh.vertices.begin(), mesh.vertices.begin() + static_cast<std::ptrdiff_t>(n),
              mesh.vertices.begin() + static_cast<std::ptrdiff_t>(4 * n));
    mesh.indices.resize(m * 5);
    for (std::size_t i = 0; i < m; ++i) mesh.indices[4 * m + i] = mesh.indices[i] + static_cast<std::uint32_t>(4 * n);
    const glm::vec2 offsets[4] = {{m_distance.x, m_distance.y},
                                  {m_distance.x, -m_distance.y},
                                  {-m_distance.x, m_distance.y},
                                  {-m_distance.x, -m_distance.y}};
    for (std::size_t k = 0; k < 4; ++k) {
        for (std::size_t v = 0; v < n; ++v) {
            const UIVertex& source = mesh.vertices[4 * n + v];
            UIVertex& copy = mesh.vertices[k * n + v];
            copy.position = source.position + offsets[k];
            copy.uv = source.uv;
            copy.color = m_color;
            if (m_useGraphicAlpha) copy.color.a *= source.color.a;
        }
        for (std::size_t i = 0; i < m; ++i) {
            // Steps back from the last block to block k: with n = 4 and k = 1, index 16 becomes 4.
            mesh.indices[k * m + i] = mesh.indices[4 * m + i] - static_cast<std::uint32_t>((4 - k) * n);
        }
    }
}

}  // namespace hex
