#pragma once
// Seedable random numbers (xoshiro256**). Integer ranges are [min, max) with equal bounds
// giving min (and min > max giving a value in (max, min]); float ranges are [min, max]
// with both ends reachable.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace hex {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint64_t NextU64();
    std::uint32_t NextU32() { return static_cast<std::uint32_t>(NextU64() >> 32); }
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    float value();  // [0, 1], both ends included
    glm::vec3 insideUnitSphere();
    glm::vec2 insideUnitCircle();
    glm::vec3 onUnitSphere();
    glm::quat rotation();  // uniformly distributed

private:
    std::uint64_t m_s[4];
};

// The running runtime's generator (seeded by --seed).
class Random {
public:
    static void InitState(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();
    static glm::vec3 insideUnitSphere();
    static glm::vec2 insideUnitCircle();
    static glm::vec3 onUnitSphere();
    static glm::quat rotation();
    static RandomGenerator& Generator();
};

}  // namespace hex
