/*
 * Turns the collectable animation asset from JSON into an AnimationData and answers lookups in its
 * tables by type. Load takes the file name from GameConfig and hands the parsed JSON to FromJson,
 * whose AssetReader fills the structs through the ReadAsset overloads and translates enumeration
 * names through the AssetEnumNames ones. Range checks run after the fields they concern, and the
 * Default entries are checked once the tables are filled. Later the Get methods search a table for
 * the requested type, then for Default, and return a pointer into the asset.
 */
#include "economy/collectable_animation_data.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/asset_types.h"
#include "engine/platform/assets.h"
#include "engine/tween/ease_asset.h"
#include "framework/game_config.h"

namespace QuorvGamesSDKSlim::Collectable {

using SendAnimData = AnimationData::SendAnimData;
using ReceiveAnimData = AnimationData::ReceiveAnimData;
using EarnMessageAnimData = AnimationData::EarnMessageAnimData;

// Enumeration names ------------------------------------------------------------------------

namespace {
// These strings are the spellings an asset file uses, so renaming one breaks files already written
// with it. A new enumerator needs a row here before an asset can name it.
constexpr hex::AssetEnumName<eCollectableSendAnimType> k_sendTypeNames[] = {
    {"Default", eCollectableSendAnimType::Default},
    {"Level_Complete_Claim", eCollectableSendAnimType::Level_Complete_Claim},
    {"Level_Complete_No_Thanks", eCollectableSendAnimType::Level_Complete_No_Thanks}};
constexpr hex::AssetEnumName<eCollectableReceiveAnimType> k_receiveTypeNames[] = {
    {"Default", eCollectableReceiveAnimType::Default}};
constexpr hex::AssetEnumName<eCollectableEarnMessageAnimType> k_earnTypeNames[] = {
    {"Default", eCollectableEarnMessageAnimType::Default}};
constexpr hex::AssetEnumName<SendAnimData::eAnimMode> k_sendModeNames[] = {{"Linear", SendAnimData::eAnimMode::Linear},
                                                                           {"Burst", SendAnimData::eAnimMode::Burst}};
constexpr hex::AssetEnumName<ReceiveAnimData::eAnimMode> k_receiveModeNames[] = {
    {"Burst", ReceiveAnimData::eAnimMode::Burst}};
// None has to be written out to turn the bursts off: a ShowMode left out keeps OnIncreaseAmount.
constexpr hex::AssetEnumName<ReceiveAnimData::eShowMode> k_showModeNames[] = {
    {"OnIncreaseAmount", ReceiveAnimData::eShowMode::OnIncreaseAmount},
    {"OnDecreaseAmount", ReceiveAnimData::eShowMode::OnDecreaseAmount},
    {"Both", ReceiveAnimData::eShowMode::Both},
    {"None", ReceiveAnimData::eShowMode::None}};
constexpr hex::AssetEnumName<EarnMessageAnimData::eAnimMode> k_earnModeNames[] = {
    {"SimpleText", EarnMessageAnimData::eAnimMode::SimpleText}};
}  // namespace

// The parameter is unnamed because only its type matters: it selects the table by overload. The
// returned span views a constexpr array with static storage, so it stays valid for the whole run.
std::span<const hex::AssetEnumName<eCollectableSendAnimType>> AssetEnumNames(eCollectableSendAnimType) {
    return k_sendTypeNames;
}
std::span<const hex::AssetEnumName<eCollectableReceiveAnimType>> AssetEnumNames(eCollectableReceiveAnimType) {
    return k_receiveTypeNames;
}
std::span<const hex::AssetEnumName<eCollectableEarnMessageAnimType>> AssetEnumNames(eCollectableEarnMessageAnimType) {
    return k_earnTypeNames;
}
std::span<const hex::AssetEnumName<SendAnimData::eAnimMode>> AssetEnumNames(SendAnimData::eAnimMode) {
    return k_sendModeNames;
}
std::span<const hex::AssetEnumName<ReceiveAnimData::eAnimMode>> AssetEnumNames(ReceiveAnimData::eAnimMode) {
    return k_receiveModeNames;
}
std::span<const hex::AssetEnumName<ReceiveAnimData::eShowMode>> AssetEnumNames(ReceiveAnimData::eShowMode) {
    return k_showModeNames;
}
std::span<const hex::AssetEnumName<EarnMessageAnimData::eAnimMode>> AssetEnumNames(EarnMessageAnimData::eAnimMode) {
    return k_earnModeNames;
}

// Reading ----------------------------------------------------------------------------------

namespace {

// Zero passes. The check looks at the value in the struct, so it also covers a default that stayed
// because the field was left out. A value of -0.5 is reported as "got -0.500000", since
// std::to_string prints six decimals.
void NotNegative(hex::AssetReader& r, std::string_view field, float value) {
    if (value < 0) r.Fail(field, "expected a number >= 0, got " + std::to_string(value));
}
// A separate overload keeps whole numbers from being converted to float, which would print -3 as
// -3.000000.
void NotNegative(hex::AssetReader& r, std::string_view field, int value) {
    if (value < 0) r.Fail(field, "expected a whole number >= 0, got " + std::to_string(value));
}
// Both ends are allowed.
void UnitRange(hex::AssetReader& r, std::string_view field, float value) {
    if (value < 0 || value > 1) r.Fail(field, "expected a number from 0 to 1, got " + std::to_string(value));
}

// Takes the shared base by reference, so linear and burst settings read their counting fields in
// one place. The checks must follow the reads: before them the struct holds only its defaults of
// 0, which would pass whatever the file says.
void ReadSendBase(hex::AssetReader& r, SendAnimData::BaseAnimData& b) {
    r.Field("IsSpecificAmount", b.IsSpecificAmount).Field("SendAmount", b.SendAmount);
    r.Field("ItemCost", b.ItemCost).Field("MaxAmount", b.MaxAmount).Field("DelayBetween", b.DelayBetween);
    hex::ReadCurve(r, "DelayCurve", b.DelayCurve);
    NotNegative(r, "SendAmount", b.SendAmount);
    NotNegative(r, "ItemCost", b.ItemCost);
    NotNegative(r, "MaxAmount", b.MaxAmount);
    NotNegative(r, "DelayBetween", b.DelayBetween);
}

}  // namespace

// The counting fields and the linear ones are read from the same reader, so in the file they sit
// side by side in one object, not in a nested base.
void ReadAsset(hex::AssetReader& r, SendAnimData::LinearAnimData& l) {
    ReadSendBase(r, l);
    r.Field("InitialSizeDeltaAmount", l.InitialSizeDeltaAmount).Field("InitialSizeDeltaDuration", l.InitialSizeDeltaDuration);
    r.Field("InitialSizeDeltaEase", l.InitialSizeDeltaEase).Field("InitialMoveOffset", l.InitialMoveOffset);
    r.Field("InitialMoveEase", l.InitialMoveEase).Field("FinalSizeDeltaAmount", l.FinalSizeDeltaAmount);
    r.Field("FinalSizeDeltaDuration", l.FinalSizeDeltaDuration).Field("FinalSizeDeltaEase", l.FinalSizeDeltaEase);
    r.Field("FinalAnimData", l.FinalAnimData);
}

void ReadAsset(hex::AssetReader& r, SendAnimData::BurstAnimData& b) {
    ReadSendBase(r, b);
    r.Field("BurstRadius", b.BurstRadius).Field("BurstOffset", b.BurstOffset).Field("RadiusThickness", b.RadiusThickness);
    r.Field("IsLimitAngle", b.IsLimitAngle).Field("AngleLimitMin", b.AngleLimitMin).Field("AngleLimitMax", b.AngleLimitMax);
    r.Field("BurstDuration", b.BurstDuration).Field("BurstSizeDeltaAmount", b.BurstSizeDeltaAmount);
    r.Field("BurstMoveEase", b.BurstMoveEase).Field("BurstSizeDeltaEase", b.BurstSizeDeltaEase);
    r.Field("WaitSizeDeltaAmount", b.WaitSizeDeltaAmount).Field("WaitSizeDeltaEase", b.WaitSizeDeltaEase);
    r.Field("WaitSizeDeltaDuration", b.WaitSizeDeltaDuration).Field("FinalAnimData", b.FinalAnimData);
    // The radius is drawn from R (1 - t) to R. With R = 100 a thickness of 0.25 gives 75 to 100,
    // and 1 fills the disc from the centre; 1.5 would put the inner edge at -50.
    UnitRange(r, "RadiusThickness", b.RadiusThickness);
}

// Both modes are read and checked whichever one AnimMode selects, so a bad value in the mode not
// in use is still reported. ModeData makes the choice later, when the settings are used.
void ReadAsset(hex::AssetReader& r, SendAnimData& s) {
    r.Field("AnimMode", s.AnimMode).Field("LinearAnimMode", s.LinearAnimMode).Field("BurstAnimMode", s.BurstAnimMode);
}

// The counting fields are read here and not through ReadSendBase, because this BaseAnimData is a
// different type from the sending one: it has no IsSpecificAmount or SendAmount.
void ReadAsset(hex::AssetReader& r, ReceiveAnimData::BurstAnimData& b) {
    r.Field("ItemCost", b.ItemCost).Field("MaxAmount", b.MaxAmount).Field("DelayBetween", b.DelayBetween);
    hex::ReadCurve(r, "DelayCurve", b.DelayCurve);
    r.Field("BurstRadius", b.BurstRadius).Field("BurstOffset", b.BurstOffset).Field("RadiusThickness", b.RadiusThickness);
    r.Field("IsLimitAngle", b.IsLimitAngle).Field("AngleLimitMin", b.AngleLimitMin).Field("AngleLimitMax", b.AngleLimitMax);
    r.Field("MoveDuration", b.MoveDuration).Field("MoveEase", b.MoveEase);
    r.Field("IsRotate", b.IsRotate).Field("RotateOffsetMax", b.RotateOffsetMax).Field("RotateEase", b.RotateEase);
    r.Field("IsScale", b.IsScale).Field("FinalScale", b.FinalScale).Field("ScaleEase", b.ScaleEase);
    r.Field("IsFade", b.IsFade).Field("FinalFadeValue", b.FinalFadeValue).Field("FadeEase", b.FadeEase);
    NotNegative(r, "ItemCost", b.ItemCost);
    // Stricter than the sending side, where 0 is accepted. A field left out keeps the default of
    // 15 and passes; a written 0 is reported.
    if (b.MaxAmount < 1) r.Fail("MaxAmount", "expected a whole number >= 1, got " + std::to_string(b.MaxAmount));
    NotNegative(r, "DelayBetween", b.DelayBetween);
    UnitRange(r, "RadiusThickness", b.RadiusThickness);
}

// Increase and decrease share one type and so one reader, but they are filled independently: a
// DecreaseAnimMode left out keeps the struct's defaults and does not borrow from IncreaseAnimMode.
void ReadAsset(hex::AssetReader& r, ReceiveAnimData& d) {
    r.Field("AnimMode", d.AnimMode).Field("ShowMode", d.ShowMode).Field("IsPunchIconScale", d.IsPunchIconScale);
    r.Field("IncreaseAnimMode", d.IncreaseAnimMode).Field("DecreaseAnimMode", d.DecreaseAnimMode);
}

// Start is a state without duration or ease; Appear, Move and Disappear are phases that have both.
// By default scale and fade are 0 at the start, 1 while appearing and moving, and 0 at the end, so
// an asset that gives only durations still fades in and out.
void ReadAsset(hex::AssetReader& r, AnimationData::SimpleTextAnimData& t) {
    r.Field("IsShowPanel", t.IsShowPanel).Field("IsShowText", t.IsShowText);
    hex::ReadColor(r, "PanelColor", t.PanelColor);
    r.Field("StartScale", t.StartScale).Field("StartFade", t.StartFade).Field("StartOffset", t.StartOffset);
    r.Field("AppearDuration", t.AppearDuration).Field("AppearScale", t.AppearScale).Field("AppearFade", t.AppearFade);
    r.Field("AppearOffset", t.AppearOffset).Field("AppearEase", t.AppearEase);
    r.Field("MoveDuration", t.MoveDuration).Field("MoveScale", t.MoveScale).Field("MoveFade", t.MoveFade);
    r.Field("MoveOffset", t.MoveOffset).Field("MoveEase", t.MoveEase);
    r.Field("DisappearDuration", t.DisappearDuration).Field("DisappearScale", t.DisappearScale);
    r.Field("DisappearFade", t.DisappearFade).Field("DisappearOffset", t.DisappearOffset);
    r.Field("DisappearEase", t.DisappearEase);
}

void ReadAsset(hex::AssetReader& r, AnimationData::ParticlesData& p) {
    r.Field("ItemCost", p.ItemCost).Field("MaxAmount", p.MaxAmount).Field("ParticlesLifetime", p.ParticlesLifetime);
    r.Field("ParticlesSize", p.ParticlesSize).Field("Speed", p.Speed).Field("SpawnConeAngle", p.SpawnConeAngle);
    r.Field("SpawnConeRadius", p.SpawnConeRadius).Field("SpawnParticlesOffset", p.SpawnParticlesOffset);
    r.Field("SpawnDelay", p.SpawnDelay);
    // ItemCost and MaxAmount are floats in this struct, unlike in the icon settings, so these
    // calls take the float overload and fractions are accepted.
    NotNegative(r, "ItemCost", p.ItemCost);
    NotNegative(r, "MaxAmount", p.MaxAmount);
    NotNegative(r, "SpawnDelay", p.SpawnDelay);
}

// The particle settings are read and checked even when IsSpawnParticles is false, so turning the
// flag on later cannot bring up a range error that was hidden before.
void ReadAsset(hex::AssetReader& r, EarnMessageAnimData& e) {
    r.Field("AnimMode", e.AnimMode).Field("SimpleTextAnimMode", e.SimpleTextAnimMode);
    r.Field("SizeMultiplier", e.SizeMultiplier).Field("IsSpawnParticles", e.IsSpawnParticles);
    r.Field("Particles", e.Particles);
}

// Needs no Default entry, unlike the three tables: whatever the asset leaves out stays as the
// struct has it, such as a cooldown of 0.05 seconds.
void ReadAsset(hex::AssetReader& r, AnimationData::HapticsData& h) {
    r.Field("IsPlayHapticsOnReceive", h.IsPlayHapticsOnReceive).Field("ReceivedHaptics", h.ReceivedHaptics);
    r.Field("CompleteHaptics", h.CompleteHaptics).Field("HapticsCooldown", h.HapticsCooldown);
    NotNegative(r, "HapticsCooldown", h.HapticsCooldown);
}

// Lookups ----------------------------------------------------------------------------------

namespace {

// If SendAnim has no Level_Complete_Claim entry, for example, the caller gets the Default one and
// nothing is logged; the error appears only when both are missing. The key enumeration must have
// an enumerator called Default. The result points into the table, so it must not be kept beyond
// the asset or a change to the table.
template <class Table, class Key>
const auto* FindOrDefault(const Table& table, Key type, const char* tableName) {
    if (const auto* entry = table.Find(type)) return entry;
    if (const auto* fallback = table.Find(Key::Default)) return fallback;
    hex::Log::Error(std::string("AnimationData.") + tableName + ": no entry for the requested type and no Default entry");
    // The cast is needed because the return type is deduced: a bare nullptr has a type of its own
    // and would not match the two returns above.
    return static_cast<decltype(table.Find(type))>(nullptr);
}

// Takes the enumeration from the element type of keyData, so a call needs only the table. Refusing
// the asset here moves a missing fallback from some later lookup to load time.
template <class Table>
void RequireDefault(hex::AssetReader& r, std::string_view field, const Table& table) {
    using Key = typename std::remove_cvref_t<decltype(table.keyData)>::value_type;
    if (!table.ContainsKey(Key::Default)) r.Fail(field, "expected an entry for Default (the fallback of every lookup)");
}

}  // namespace

const SendAnimData* AnimationData::GetSendAnim(eCollectableSendAnimType type) const {
    return FindOrDefault(SendAnim, type, "SendAnim");
}
const ReceiveAnimData* AnimationData::GetReceiveAnim(eCollectableReceiveAnimType type) const {
    return FindOrDefault(ReceiveAnim, type, "ReceiveAnim");
}
const EarnMessageAnimData* AnimationData::GetEarnMessageAnim(eCollectableEarnMessageAnimType type) const {
    return FindOrDefault(EarnMessageAnim, type, "EarnMessageAnim");
}

std::unique_ptr<AnimationData> AnimationData::FromJson(const nlohmann::json& json, const std::string& fileName) {
    auto data = std::make_unique<AnimationData>();
    hex::AssetReader r(json, fileName);
    r.Field("SendAnim", data->SendAnim).Field("ReceiveAnim", data->ReceiveAnim);
    r.Field("EarnMessageAnim", data->EarnMessageAnim).Field("Haptics", data->Haptics);
    // These have to come after the tables are read. Before that the tables are still empty, and a
    // complete asset would be refused too.
    RequireDefault(r, "SendAnim", data->SendAnim);
    RequireDefault(r, "ReceiveAnim", data->ReceiveAnim);
    RequireDefault(r, "EarnMessageAnim", data->EarnMessageAnim);
    r.Finish();
    return data;
}

std::unique_ptr<AnimationData> AnimationData::Load() {
    const std::string& fileName = GameConfig::Instance()->HUD.AnimationData;
    // An empty name is an error and not a request for built-in settings. The message starts with
    // the configuration's file name, because that is the file to correct; errors found in the
    // asset itself carry the asset's name, passed to FromJson below.
    if (fileName.empty()) {
        throw hex::AssetError(std::string(GameConfig::k_FileName) +
                              ": HUD.AnimationData: expected the file name of the collectable animation asset");
    }
    return FromJson(hex::Assets::LoadJson(fileName), fileName);
}

}  // namespace QuorvGamesSDKSlim::Collectable
