#include "engine/render/bounds.h"

#include <cmath>

namespace hex {

Bounds Bounds::Transformed(const glm::mat4& m) const {
    // Arvo's method: the new half size is |M3x3| applied to the old one.
    const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::vec3 e(0.0f);
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) e[row] += std::abs(m[col][row]) * extents[col];
    }
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

}  // namespace hex
