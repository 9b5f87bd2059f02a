#pragma once
// RangeCurve: a designer value that is a constant, two constants, a curve or two curves.
// Evaluated at t it gives the constant, the upper of the two constants, or the (upper) curve
// at t times Multiplier. The shop reads its pop-in delays and random-unlock pauses from these,
// with t the cell's position in the grid or the step's number.
//
// Designer form: {"Mode": "Curve", "Curve": [keys...], "Multiplier": 0.1}; "Constant" mode
// reads "Constant", "TwoConstants" reads "ConstantMin"/"ConstantMax", "TwoCurves" reads
// "CurveMin"/"CurveMax". The curve a mode evaluates is required.

#include <span>

#include "engine/core/animation_curve.h"
#include "engine/platform/asset_reader.h"

namespace QuorvGamesSDKSlim::Shop {

enum class eRangeCurveMode { Constant = 0, TwoConstants = 1, Curve = 2, TwoCurves = 3 };
std::span<const hex::AssetEnumName<eRangeCurveMode>> AssetEnumNames(eRangeCurveMode);

struct RangeCurve {
    eRangeCurveMode Mode = eRangeCurveMode::Constant;
    float Constant = 0;
    float ConstantMin = 0;
    float ConstantMax = 0;
    hex::AnimationCurve Curve;
    hex::AnimationCurve CurveMin;
    hex::AnimationCurve CurveMax;
    float Multiplier = 1;  // scales the curve modes only

    float Evaluate(float t) const;
};

void ReadAsset(hex::AssetReader& reader, RangeCurve& curve);

}  // namespace QuorvGamesSDKSlim::Shop
