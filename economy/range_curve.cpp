/*
 * Reads a setting that is a constant or a curve, and evaluates it. ReadAsset takes the mode first,
 * since the mode decides which field must be present, and then reads the fields of all modes;
 * Evaluate later switches on the same mode.
 */
#include "economy/range_curve.h"

#include "engine/platform/asset_types.h"

namespace QuorvGamesSDKSlim::Shop {
namespace {

// Rows must stay in enumerator order, 0 to 3: RequireField indexes this table by the mode's value,
// so a moved row would put the wrong name in its message.
constexpr hex::AssetEnumName<eRangeCurveMode> k_modeNames[] = {{"Constant", eRangeCurveMode::Constant},
                                                               {"TwoConstants", eRangeCurveMode::TwoConstants},
                                                               {"Curve", eRangeCurveMode::Curve},
                                                               {"TwoCurves", eRangeCurveMode::TwoCurves}};

void RequireField(hex::AssetReader& reader, std::string_view field, eRangeCurveMode mode) {
    if (!reader.Has(field)) {
        reader.Fail(field, std::string("missing required field for Mode \"") +
                               std::string(k_modeNames[static_cast<int>(mode)].name) + "\"");
    }
}

}  // namespace

std::span<const hex::AssetEnumName<eRangeCurveMode>> AssetEnumNames(eRangeCurveMode) { return k_modeNames; }

float RangeCurve::Evaluate(float t) const {
    switch (Mode) {
        case eRangeCurveMode::Constant: return Constant;
        case eRangeCurveMode::TwoConstants: return ConstantMax;
        case eRangeCurveMode::Curve: return Curve.Evaluate(t) * Multiplier;
        // Multiplier scales the curve's result, not t: a curve value of 3 with a Multiplier of 0.1
        // gives 0.3.
        case eRangeCurveMode::TwoCurves: return CurveMax.Evaluate(t) * Multiplier;
    }
    // Reached only if Mode holds a value outside the enumerators.
    return Constant;
}

void ReadAsset(hex::AssetReader& reader, RangeCurve& curve) {
    reader.Field("Mode", curve.Mode);
    switch (curve.Mode) {
        case eRangeCurveMode::Constant: break;
        case eRangeCurveMode::TwoConstants: RequireField(reader, "ConstantMax", curve.Mode); break;
        case eRangeCurveMode::Curve: RequireField(reader, "Curve", curve.Mode); break;
        case eRangeCurveMode::TwoCurves: RequireField(reader, "CurveMax", curve.Mode); break;
    }
    reader.Field("Constant", curve.Constant).Field("ConstantMin", curve.ConstantMin);
    reader.Field("ConstantMax", curve.ConstantMax).Field("Multiplier", curve.Multiplier);
    hex::ReadCurve(reader, "Curve", curve.Curve);
    hex::ReadCurve(reader, "CurveMin", curve.CurveMin);
    hex::ReadCurve(reader, "CurveMax", curve.CurveMax);
}

}  // namespace QuorvGamesSDKSlim::Shop
