#pragma once
// Easing functions: maps of normalised time t in [0, 1] to progress, 0 at t = 0 and exactly
// 1 at t = 1 for every ease. Back and Elastic leave [0, 1] on the way (overshoot), Bounce
// stays inside it. The equations are the classic Penner set.
//
// Parameters (EaseParams):
// - Back: `overshoot`, default 1.70158 (about a 10 % overshoot); InOutBack scales it by
//   1.525 for each half, as the classic equation does.
// - Elastic: `amplitude`, default 1 (a value below 1 is treated as 1: the curve must still
//   reach its end), and `period` in units of t, default 0.3 for In and Out, and 0.45
//   (0.3 x 1.5) for InOut. A period of 0 selects the default.
// Other eases ignore the parameters.

#include <cstdint>
#include <optional>
#include <string_view>

namespace hex {

enum class Ease : std::uint8_t {
    Unset = 0,  // the default ease, OutQuad
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease k_defaultEase = Ease::OutQuad;
inline constexpr float k_defaultBackOvershoot = 1.70158f;
inline constexpr float k_defaultElasticAmplitude = 1.0f;
inline constexpr float k_defaultElasticPeriod = 0.3f;

struct EaseParams {
    // Back: overshoot; Elastic: amplitude.
    float overshootOrAmplitude = 0;  // 0 selects the ease's default
    float period = 0;                // Elastic only; 0 selects the default
};

// t is clamped to [0, 1]. Ease::Unset evaluates as OutQuad.
float Evaluate(Ease ease, float t);
float Evaluate(Ease ease, float t, const EaseParams& params);

namespace detail {
// The eases most tweens use, inline for the tween loop; t must be in [0, 1].
inline float EvaluateInline(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::Unset:
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InQuad: return t * t;
        default: return Evaluate(ease, t);
    }
}
}  // namespace detail

// "Linear", "OutQuad", "InOutBounce"... exactly as the enumerators are spelled ("Unset"
// included); nullopt for anything else, so assets can report the bad name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace hex
