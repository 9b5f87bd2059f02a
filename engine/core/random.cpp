/*
 * Expands a seed into 256 bits of state and derives integers, floats, points and rotations from
 * it. Every draw ends in NextU64, so a seed fixes the raw number sequence, but the rejection loops
 * consume a varying number of draws per call. The static Random functions forward to the current
 * runtime's generator and abort when there is no runtime.
 */
#include "engine/core/random.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"

namespace hex {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomGenerator::Seed(std::uint64_t seed) {
    // SplitMix advances the seed by reference, so the four words come from four different inputs.
    // Its mixing is one-to-one, so the words differ and cannot all be zero, a state xoshiro would
    // never leave.
    for (auto& s : m_s) s = SplitMix(seed);
}

std::uint64_t RandomGenerator::NextU64() {
    const std::uint64_t result = Rotl(m_s[1] * 5, 7) * 9;
    const std::uint64_t t = m_s[1] << 17;
    // The order matters: the later lines use words already updated here, while the result and t
    // were taken from the old state.
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = Rotl(m_s[3], 45);
    return result;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    // Reversed bounds draw from (max, min], mirroring the usual engine behaviour.
    const bool reversed = maxExclusive < minInclusive;
    // 64-bit arithmetic keeps extreme bounds from overflowing; the span is at most 2^32 - 1.
    // Reversed example: Range(5, 2) gives low 3 and span 3, so 3, 4 or 5.
    const std::int64_t low = reversed ? std::int64_t{maxExclusive} + 1 : minInclusive;
    const std::uint64_t span = reversed ? std::uint64_t(std::int64_t{minInclusive} - maxExclusive)
                                        : std::uint64_t(std::int64_t{maxExclusive} - minInclusive);
    // Lemire's nearly divisionless bounded draw: unbiased.
    std::uint64_t x = NextU32();
    // The high half of the product is the offset: with span 10, a draw of 0x80000000 gives
    // 0x500000000, so 5.
    std::uint64_t m = x * span;
    std::uint32_t l = static_cast<std::uint32_t>(m);
    if (l < span) {
        // This is 2^32 mod span, the number of low words to reject. For span 10 it is 6, so low
        // words 0 to 5 are redrawn. It is always below span, so the division can wait until l <
        // span.
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (l < threshold) {
            x = NextU32();
            m = x * span;
            l = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(low + static_cast<std::int64_t>(m >> 32));
}

float RandomGenerator::value() {
    // 24 random bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    return static_cast<float>(NextU64() >> 40) * (1.0f / 16777215.0f);
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    const float v = minInclusive + (maxInclusive - minInclusive) * value();
    // Rounding in the line above can land just outside the bounds.
    return std::clamp(v, minInclusive, maxInclusive);
}

glm::vec3 RandomGenerator::insideUnitSphere() {
    while (true) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points in the cube's corners are redrawn, which keeps the density even; about 52% of the
        // draws pass.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 RandomGenerator::insideUnitCircle() {
    while (true) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 RandomGenerator::onUnitSphere() {
    while (true) {
        const glm::vec3 p = insideUnitSphere();
        const float len2 = glm::dot(p, p);
        // Points very near the centre are redrawn, as dividing by a tiny length would lose the
        // direction or divide by zero.
        if (len2 > 1e-6f) return p / std::sqrt(len2);
    }
}

glm::quat RandomGenerator::rotation() {
    // Shoemake's uniform quaternion.
    const float u1 = value(), u2 = value() * 6.2831853f, u3 = value() * 6.2831853f;
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return glm::normalize(glm::quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

RandomGenerator& Random::Generator() { return Runtime::Current().random(); }
void Random::InitState(std::uint64_t seed) { Generator().Seed(seed); }
int Random::Range(int minInclusive, int maxExclusive) { return Generator().Range(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) { return Generator().Range(minInclusive, maxInclusive); }
float Random::value() { return Generator().value(); }
glm::vec3 Random::insideUnitSphere() { return Generator().insideUnitSphere(); }
glm::vec2 Random::insideUnitCircle() { return Generator().insideUnitCircle(); }
glm::vec3 Random::onUnitSphere() { return Generator().onUnitSphere(); }
glm::quat Random::rotation() { return Generator().rotation(); }

}  // namespace hex
