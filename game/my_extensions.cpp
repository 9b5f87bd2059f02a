/*
 * Measures the polyline, then walks it a second time to find the segment holding the target length
 * and picks a point on it.
 */
#include "game/my_extensions.h"

#include <cmath>

#include <glm/geometric.hpp>

glm::vec3 MyExtensions::LerpOverDistance(std::span<const glm::vec3> points, float t) {
    if (points.empty()) return glm::vec3(0.0f);
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) length += glm::distance(points[i - 1], points[i]);
    const float target = length * t;

    glm::vec3 previous = points[0];
    float run = 0.0f;
    for (const glm::vec3& point : points) {
        // On the first pass previous equals point, so reach is 0 and only a target of 0 or less
        // stops there.
        const float reach = run + glm::distance(previous, point);
        if (target <= reach) {
            // The search starts from an error of 1000 (a target that far from every
            // candidate finds none and gives the origin).
            float bestError = 1000.0f;
            glm::vec3 best(0.0f);
            // For points at x = 0, 4 and 10 with t = 0.5, the target is 5: the candidates 4, 4.6
            // and 5.2 miss by 1, 0.4 and 0.2, and 5.2 wins.
            for (int j = 0; j < 10; ++j) {
                const glm::vec3 candidate = previous + (point - previous) * (static_cast<float>(j) / 10.0f);
                const float error = std::abs(run + glm::distance(previous, candidate) - target);
                if (error < bestError) {
                    bestError = error;
                    best = candidate;
                }
            }
            return best;
        }
        previous = point;
        run = reach;
    }
    // Reached when no running length gets to the target, as with t above 1 on a line of non-zero
    // length.
    return points[0];
}
