/*
 * Fits one curve per axis over the point index and samples all three at the same times, so that
 * the added points lie on one smooth path.
 */
#include "game/line_smoother.h"

#include <array>

#include <glm/geometric.hpp>

#include "engine/core/animation_curve.h"

std::vector<glm::vec3> LineSmoother::SmoothLine(std::span<const glm::vec3> inputPoints, float segmentSize) {
    std::vector<glm::vec3> output;
    if (inputPoints.empty()) return output;
    std::array<hex::AnimationCurve, 3> curves;
    for (std::size_t i = 0; i < inputPoints.size(); ++i) {
        for (int axis = 0; axis < 3; ++axis) curves[axis].AddKey(static_cast<float>(i), inputPoints[i][axis]);
    }
    // Tangents wait until all keys exist, because each one depends on the neighbouring keys.
    for (hex::AnimationCurve& curve : curves) {
        for (int k = 0; k < curve.length(); ++k) curve.SmoothTangents(k, 0.0f);
    }
    output.reserve(inputPoints.size());
    for (std::size_t i = 0; i < inputPoints.size(); ++i) {
        output.push_back(inputPoints[i]);
        // The last point has no segment after it, and the negated test rejects NaN as well as zero
        // and negative sizes before the division.
        if (i + 1 >= inputPoints.size() || !(segmentSize > 0.0f)) continue;
        const float d = glm::distance(inputPoints[i], inputPoints[i + 1]);
        const int m = static_cast<int>(d / segmentSize);
        // For d = 1 and segmentSize = 0.3, m is 3 and points go in at i + 1/3 and i + 2/3; s = m
        // would duplicate the next input point.
        for (int s = 1; s < m; ++s) {
            const float t = static_cast<float>(i) + static_cast<float>(s) / static_cast<float>(m);
            output.emplace_back(curves[0].Evaluate(t), curves[1].Evaluate(t), curves[2].Evaluate(t));
        }
    }
    return output;
}
