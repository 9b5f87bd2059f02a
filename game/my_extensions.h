#pragma once
// MyExtensions: small routines the round game shares.
//
// Shuffle: Fisher-Yates from the front: for i = 0 .. count-2 an index j is drawn from
// [i, count) with the runtime's random numbers and elements i and j swap. The container
// itself is reordered (a shuffled designer list keeps its new order).
//
// LerpOverDistance(points, t): the point at the fraction t of the polyline's length, to a
// tenth of the segment it falls on: the walk finds the first point k whose running length
// reaches t * length, then of the ten points prev + (k - prev) * j / 10 (j = 0..9) takes the
// one whose running length is closest to the target (the earlier one on a tie). So t = 0
// gives point 0, t = 1 the point nine tenths along the last segment of non-zero length, and
// a polyline of one point gives that point. No point at all gives the origin.

#include <span>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/random.h"

struct MyExtensions {
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(std::span<T>(list));
    }
    template <class T>
    static std::span<T> Shuffle(std::span<T> array) {
        const int count = static_cast<int>(array.size());
        for (int i = 0; i < count - 1; ++i) {
            const int j = hex::Random::Range(i, count);
            std::swap(array[static_cast<std::size_t>(i)], array[static_cast<std::size_t>(j)]);
        }
        return array;
    }

    static glm::vec3 LerpOverDistance(std::span<const glm::vec3> points, float t);
};
