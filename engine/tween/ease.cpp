/*
 * Maps a progress t to an eased value that is 0 at the start and 1 at the end, and converts eases
 * to and from their names. Evaluate settles both ends first and then picks one formula; the bounce
 * and elastic cases share helpers. In between, the back and elastic curves can leave the range 0
 * to 1. The name table is indexed by the enum value, so its order and the enum must agree.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>

namespace hex {
namespace {

constexpr float k_pi = 3.14159265358979f;
constexpr float k_halfPi = k_pi * 0.5f;
constexpr float k_twoPi = k_pi * 2.0f;

// Four parabolas of one steepness, each reaching 1 where the next begins. n is d squared, so the
// first gives 1 at t = 1/d; the second has its low point of 0.75 at 1.5/d and is back at 1 at 2/d,
// since n times the square of 0.5/d is 0.25.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic phase shift: with an amplitude above 1 the wave starts where it crosses the end
// value; an amplitude below 1 could not reach it, so it is raised to 1.
struct ElasticShape {
    float amplitude;
    float period;
    float shift;
};
ElasticShape Elastic(const EaseParams& p, float defaultPeriod) {
    ElasticShape e{p.overshootOrAmplitude, p.period > 0 ? p.period : defaultPeriod, 0};
    if (e.amplitude < 1.0f) {
        e.amplitude = 1.0f;
        e.shift = e.period / 4.0f;
    } else {
        // Makes the sine equal -1/amplitude at zero, which cancels the amplitude and lets the
        // curve meet its end value. Amplitude 2 gives asin(0.5), a twelfth of the period;
        // amplitude 1 gives the same quarter as the branch above.
        e.shift = e.period / k_twoPi * std::asin(1.0f / e.amplitude);
    }
    return e;
}

float Pow2(float x) { return std::exp2(x); }

}  // namespace

float Evaluate(Ease ease, float t) { return Evaluate(ease, t, EaseParams{}); }

float Evaluate(Ease ease, float t, const EaseParams& params) {
    // Exact ends for every ease: trigonometric and exponential forms miss them by an ulp.
    if (t <= 0.0f) return 0.0f;
    // Past this line t lies strictly between 0 and 1, which keeps the square roots of the Circ
    // cases from getting negative input.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * k_halfPi);
        case Ease::OutSine: return std::sin(t * k_halfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(k_pi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::Unset:
        case Ease::OutQuad: return t * (2.0f - t);
        // The two halves meet at 0.5: 2 * 0.25 on the left, and u = 1 gives 1 - 0.5 on the right.
        // The cubic, quartic and quintic forms do the same with factors 4, 8 and 16.
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * 0.5f;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * 0.5f;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * u * 0.5f;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * u * u * 0.5f;
        }
        // Just above t = 0 this is about 0.001 (2 to the power -10), not 0, so the early return
        // supplies the exact start.
        case Ease::InExpo: return Pow2(10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - Pow2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? Pow2(20.0f * t - 10.0f) * 0.5f : (2.0f - Pow2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return (1.0f - std::sqrt(1.0f - u * u)) * 0.5f;
            }
            const float u = -2.0f * t + 2.0f;
            return (std::sqrt(1.0f - u * u) + 1.0f) * 0.5f;
        }
        // Negative while t is below s / (s + 1): with s = 1, t = 0.25 gives 0.0625 * (0.5 - 1) =
        // -0.03125. An overshoot of 0 selects the default, so it cannot be used to ask for none.
        case Ease::InBack: {
            const float s = params.overshootOrAmplitude != 0 ? params.overshootOrAmplitude : k_defaultBackOvershoot;
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            const float s = params.overshootOrAmplitude != 0 ? params.overshootOrAmplitude : k_defaultBackOvershoot;
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            const float s = (params.overshootOrAmplitude != 0 ? params.overshootOrAmplitude : k_defaultBackOvershoot) * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((s + 1.0f) * u - s) * 0.5f;
            }
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((s + 1.0f) * u + s) + 2.0f) * 0.5f;
        }
        case Ease::InElastic: {
            const ElasticShape e = Elastic(params, k_defaultElasticPeriod);
            const float u = t - 1.0f;
            return -(e.amplitude * Pow2(10.0f * u) * std::sin((u - e.shift) * k_twoPi / e.period));
        }
        case Ease::OutElastic: {
            const ElasticShape e = Elastic(params, k_defaultElasticPeriod);
            return e.amplitude * Pow2(-10.0f * t) * std::sin((t - e.shift) * k_twoPi / e.period) + 1.0f;
        }
        case Ease::InOutElastic: {
            // Only the default period is stretched by 1.5; a positive caller period is used as
            // given. At u = 0 the wave is -1/amplitude, so both branches give 0.5 there.
            const ElasticShape e = Elastic(params, k_defaultElasticPeriod * 1.5f);
            const float u = 2.0f * t - 1.0f;
            const float wave = std::sin((u - e.shift) * k_twoPi / e.period);
            if (u < 0.0f) return -0.5f * e.amplitude * Pow2(10.0f * u) * wave;
            return 0.5f * e.amplitude * Pow2(-10.0f * u) * wave + 1.0f;
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        // Each half is a bounce at half size: t = 0.25 uses OutBounce(0.5) = 0.765625 and gives
        // about 0.117.
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value with no case above, which then acts as linear.
    return t;
}

namespace {
constexpr std::array<std::string_view, 32> k_names = {
    "Unset",     "Linear",     "InSine",       "OutSine",    "InOutSine",  "InQuad",     "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",     "InOutCubic", "InQuart",    "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",     "OutExpo",    "InOutExpo",  "InCirc",
    "OutCirc",   "InOutCirc",  "InBack",       "OutBack",    "InOutBack",  "InElastic",  "OutElastic",
    "InOutElastic", "InBounce", "OutBounce",   "InOutBounce",
};
// Checks the count only; names in the wrong order would still compile.
static_assert(static_cast<std::size_t>(Ease::InOutBounce) + 1 == k_names.size(), "a name for every ease");
}  // namespace

std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < k_names.size(); ++i) {
        if (k_names[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    return i < k_names.size() ? k_names[i] : std::string_view("?");
}

}  // namespace hex
