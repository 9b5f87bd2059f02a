#pragma once
// LineSmoother: turns the raw points of a drawn line into a smooth one.
//
// Each axis is a curve with one key per input point (key i at time i), every key's tangents
// smoothed with weight 0 (a centred difference of its neighbours, one-sided at the ends), and
// cubic Hermite segments between keys, so the curve passes through every input point. The
// output keeps every input point in order and, between points i and i+1 that lie d apart,
// adds the curve at t = i + s / m for s = 1 .. m-1, with m = d / segmentSize truncated.
// So two points closer than twice segmentSize get nothing between them. segmentSize is in
// world units [> 0].

#include <span>
#include <vector>

#include <glm/vec3.hpp>

struct LineSmoother {
    static std::vector<glm::vec3> SmoothLine(std::span<const glm::vec3> inputPoints, float segmentSize);
};
