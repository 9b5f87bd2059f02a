/*
 * Turns the game's JSON configuration into one GameConfig object and holds the few configuration
 * groups' methods that do more than store values. Load fetches the JSON and FromJson walks its
 * top-level groups with one AssetReader; each group's ReadAsset names its keys and reaches nested
 * structs through their own ReadAsset. Finish closes the reading once every group has been
 * visited. After that the groups are mostly plain data, except for the dummy ads flag and the
 * camera preset cursor, which change at run time.
 */
#include "framework/game_config.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/asset_types.h"
#include "engine/platform/assets.h"
#include "engine/tween/ease_asset.h"

namespace QuorvGamesSDKSlim {

// AdsMediation -----------------------------------------------------------------------------

bool AdsMediation::UseDummyAdsOnDevice() const { return m_UseDummyAdsOnDevice && hex::Application::isDebugBuild(); }

// Stores the flag as given and raises the event on every call, even when the value is unchanged.
// Listeners receive the stored flag, whereas UseDummyAdsOnDevice also requires a debug build, so
// outside one the event can carry true while the getter returns false.
void AdsMediation::SetForceUseDummyAdsOnDevice(bool value) {
    m_UseDummyAdsOnDevice = value;
    OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent.Raise(value);
}

// Flips the stored flag, not the result of UseDummyAdsOnDevice. Outside a debug build that result
// is false whatever the flag, so negating it would set true on every call instead of alternating.
void AdsMediation::ToggleForceUseDummyAdsOnDevice() { SetForceUseDummyAdsOnDevice(!m_UseDummyAdsOnDevice); }

// Debug ------------------------------------------------------------------------------------

bool DebugVariablesEditorBase::IsDebugBuild() { return hex::Application::isDebugBuild(); }

// DebugMode is the master switch: when it is off, neither overlay appears whatever its own flag
// says. With it on, each overlay needs both its flag and a template, so a configuration that
// leaves a template unset skips that overlay.
void DebugVariablesEditorBase::InitOnGameManagerAwakeEvent() const {
    if (!DebugMode()) return;
    if (m_ShowFPSCounter && FPSCounterTemplate) FPSCounterTemplate.Instantiate();
    if (m_ShowGameLoopButtons && GameLoopButtonsTemplate) GameLoopButtonsTemplate.Instantiate();
}

// HUD --------------------------------------------------------------------------------------

const CollectableData& HUDVariablesEditorBase::GetCollectableData(Collectable::eCollectableType type) const {
    // Returns a reference into the configuration's own map, not a copy, so it is valid only while
    // that entry exists. A missing entry throws instead of giving a default, and the message names
    // the file and the type so that the data can be corrected.
    if (const auto* data = CollectableData.Find(type)) return *data;
    throw hex::AssetError(std::string(GameConfig::k_FileName) + ": HUD.CollectableData: no entry for the collectable type " +
                          Collectable::ToString(type));
}

// Camera -----------------------------------------------------------------------------------

const CameraTest* CameraVariablesEditor::Next() {
    // Steps through the camera presets in a ring and makes each one's offset current. Only the
    // offset is copied into the group; the caller takes the rotation from the returned preset.
    // With no presets it returns nullptr and leaves the current offset alone.
    if (CameraTests.empty()) return nullptr;
    // The wrap happens on entry, because the increment below may leave index one past the end.
    // With three presets the calls use 0, 1, 2, then find 3 and go back to 0. The same test covers
    // a negative index and a list that has become shorter.
    if (index < 0 || index >= static_cast<int>(CameraTests.size())) index = 0;
    const CameraTest& preset = CameraTests[static_cast<std::size_t>(index)];
    CameraCurrentOffset = preset.Offset;
    ++index;
    return &preset;
}

// Reading ----------------------------------------------------------------------------------

constexpr hex::AssetEnumName<eEarnObjectSpawnMode> k_spawnModeNames[] = {{"Linear", eEarnObjectSpawnMode::Linear},
                                                                         {"Burst", eEarnObjectSpawnMode::Burst}};
// The unnamed argument only selects the overload by enum type; its value is not used. The table
// has static storage, so the returned span stays valid after the call.
std::span<const hex::AssetEnumName<eEarnObjectSpawnMode>> AssetEnumNames(eEarnObjectSpawnMode) { return k_spawnModeNames; }

// Pairs each sender type with its text form. A new enumerator needs its own row here, as nothing
// derives the text from the enumerator.
constexpr hex::AssetEnumName<eCoinSenderType> k_senderTypeNames[] = {
    {"Default", eCoinSenderType::Default},
    {"LevelComplete_Claim", eCoinSenderType::LevelComplete_Claim},
    {"LevelComplete_NoThanks", eCoinSenderType::LevelComplete_NoThanks},
    {"Override", eCoinSenderType::Override}};
std::span<const hex::AssetEnumName<eCoinSenderType>> AssetEnumNames(eCoinSenderType) { return k_senderTypeNames; }

constexpr hex::AssetEnumName<eButtonScaleAnim> k_scaleAnimNames[] = {{"ScaleInOut", eButtonScaleAnim::ScaleInOut},
                                                                     {"Punch", eButtonScaleAnim::Punch}};
std::span<const hex::AssetEnumName<eButtonScaleAnim>> AssetEnumNames(eButtonScaleAnim) { return k_scaleAnimNames; }

// Field returns the reader, which is what allows the chained calls here and in the readers below.
// The first argument is the JSON key, so renaming a C++ member leaves the data files valid, while
// changing the string does not.
void ReadAsset(hex::AssetReader& r, TweenData& d) {
    r.Field("Delay", d.Delay).Field("Duration", d.Duration).Field("Ease", d.Ease).Field("LoopCount", d.LoopCount);
}

// Writes the flag straight into the member, so loading a configuration does not raise the change
// event that SetForceUseDummyAdsOnDevice raises.
void ReadAsset(hex::AssetReader& r, AdsMediation& a) {
    r.Field("dummyText", a.dummyText).Field("m_UseDummyAdsOnDevice", a.m_UseDummyAdsOnDevice);
}

void ReadAsset(hex::AssetReader& r, DebugVariablesEditor& d) {
    r.Field("m_DebugMode", d.m_DebugMode).Field("m_ShowFPSCounter", d.m_ShowFPSCounter);
    r.Field("m_ShowGameLoopButtons", d.m_ShowGameLoopButtons);
    // Templates are read through ReadPrefab instead of Field. InitOnGameManagerAwakeEvent later
    // tests them and instantiates the ones that are set.
    hex::ReadPrefab(r, "FPSCounterTemplate", d.FPSCounterTemplate);
    hex::ReadPrefab(r, "GameLoopButtonsTemplate", d.GameLoopButtonsTemplate);
}

void ReadAsset(hex::AssetReader& r, JoystickData& j) {
    r.Field("IsShowVisuals", j.IsShowVisuals).Field("IsStatic", j.IsStatic);
    r.Field("IsResetDirection", j.IsResetDirection).Field("Radius", j.Radius);
}

void ReadAsset(hex::AssetReader& r, InputVariablesEditor& i) {
    // Joystick is a nested object with its own reader above. It is read whether or not
    // IsUseJoystick is true, so its settings can stay in the data while the joystick is off.
    r.Field("DragSensitivity", i.DragSensitivity).Field("IsUseJoystick", i.IsUseJoystick).Field("Joystick", i.Joystick);
}

void ReadAsset(hex::AssetReader& r, GamePlayVariablesEditor& g) {
    r.Field("PushForce", g.PushForce).Field("PushDuration", g.PushDuration).Field("DeathYPosition", g.DeathYPosition);
    r.Field("CelebrationDuration", g.CelebrationDuration).Field("KickProbability", g.KickProbability);
    r.Field("BotIntelligence", g.BotIntelligence).Field("AIGroupCount", g.AIGroupCount);
    r.Field("MinCellsForBot", g.MinCellsForBot).Field("MaxCellsForBot", g.MaxCellsForBot);
    r.Field("PreRoundCountDown", g.PreRoundCountDown).Field("DelayToShowInUI", g.DelayToShowInUI);
    r.Field("RoundDuration", g.RoundDuration).Field("DelayToRebuild", g.DelayToRebuild);
    r.Field("DelayToNextRound", g.DelayToNextRound).Field("MinCellGroups", g.MinCellGroups);
    r.Field("MaxCellGroups", g.MaxCellGroups).Field("MinCellsPerGroup", g.MinCellsPerGroup);
    r.Field("MaxCellsPerGroup", g.MaxCellsPerGroup).Field("RandomShapeGroupsCount", g.RandomShapeGroupsCount);
    r.Field("NearCellsCheckRadius", g.NearCellsCheckRadius).Field("ShapeFadeDuration", g.ShapeFadeDuration);
    r.Field("ShapeFadeEase", g.ShapeFadeEase).Field("CellAnimationMaxDelay", g.CellAnimationMaxDelay);
    r.Field("FallAnimationYPosition", g.FallAnimationYPosition).Field("FallAnimationDuration", g.FallAnimationDuration);
    r.Field("FallAnimationEase", g.FallAnimationEase).Field("FlyAnimationDuration", g.FlyAnimationDuration);
    r.Field("FlyAnimationEase", g.FlyAnimationEase).Field("LineSegmentSize", g.LineSegmentSize);
    // The mask goes through ReadLayerMask, unlike the plain values above that Field reads.
    hex::ReadLayerMask(r, "GroundMask", g.GroundMask);
}

void ReadAsset(hex::AssetReader& r, Hat& h) { r.Field("HatMaterial", h.HatMaterial).Field("HatModel", h.HatModel); }

void ReadAsset(hex::AssetReader& r, LevelsVariablesEditor& l) {
    r.Field("StickmenCount", l.StickmenCount).Field("RandomGenerationRadius", l.RandomGenerationRadius).Field("Hats", l.Hats);
}

// Reads the fields that the linear and burst animations share. It takes the common base by
// reference, so a field added here becomes available to both modes at once.
void ReadAnimData(hex::AssetReader& r, EarnObjectAnimData& a) {
    r.Field("CoinsNumber", a.CoinsNumber).Field("DelayBetweenCoins", a.DelayBetweenCoins);
    hex::ReadCurve(r, "DelayBetweenCoinsCurve", a.DelayBetweenCoinsCurve);
}

void ReadAsset(hex::AssetReader& r, EarnObjectLinearAnimData& a) {
    // The same reader is passed on, so the shared keys sit at the same JSON level as the linear
    // ones, not in a nested object.
    ReadAnimData(r, a);
    r.Field("InitialSizeDeltaAmount", a.InitialSizeDeltaAmount).Field("InitialSizeDeltaDuration", a.InitialSizeDeltaDuration);
    r.Field("InitialSizeDeltaEase", a.InitialSizeDeltaEase).Field("InitialMoveOffset", a.InitialMoveOffset);
    r.Field("InitialMoveEase", a.InitialMoveEase).Field("FinalSizeDeltaAmount", a.FinalSizeDeltaAmount);
    r.Field("FinalSizeDeltaDuration", a.FinalSizeDeltaDuration).Field("FinalSizeDeltaEase", a.FinalSizeDeltaEase);
    r.Field("FinalAnimData", a.FinalAnimData);
}

void ReadAsset(hex::AssetReader& r, EarnObjectBurstAnimData& a) {
    // Shared keys first, again from the same JSON object as the burst keys below.
    ReadAnimData(r, a);
    r.Field("BurstRadius", a.BurstRadius).Field("BurstOffset", a.BurstOffset).Field("RadiusThickness", a.RadiusThickness);
    r.Field("IsLimitAngle", a.IsLimitAngle).Field("AngleLimitMin", a.AngleLimitMin).Field("AngleLimitMax", a.AngleLimitMax);
    r.Field("BurstDuration", a.BurstDuration).Field("BurstSizeDeltaAmount", a.BurstSizeDeltaAmount);
    r.Field("BurstMoveEase", a.BurstMoveEase).Field("BurstSizeDeltaEase", a.BurstSizeDeltaEase);
    r.Field("WaitSizeDeltaAmount", a.WaitSizeDeltaAmount).Field("WaitSizeDeltaEase", a.WaitSizeDeltaEase);
    r.Field("WaitSizeDeltaDuration", a.WaitSizeDeltaDuration).Field("FinalAnimData", a.FinalAnimData);
}

void ReadAsset(hex::AssetReader& r, EarnObjectUIAnimData& a) {
    // Both modes' settings are read whichever SpawnMode is chosen, so switching between Linear and
    // Burst in the data needs only that one field to change.
    r.Field("SpawnMode", a.SpawnMode).Field("LinearMode", a.LinearMode).Field("BurstMode", a.BurstMode);
}

void ReadAsset(hex::AssetReader& r, EarnObjectData& e) {
    r.Field("EarnObjectUIAnimData", e.EarnObjectUIAnimData).Field("IsPlayHapticsOnReceive", e.IsPlayHapticsOnReceive);
    r.Field("ReceivedHaptics", e.ReceivedHaptics).Field("EarningCompleteHaptics", e.EarningCompleteHaptics);
    r.Field("HapticsCooldown", e.HapticsCooldown);
}

void ReadAsset(hex::AssetReader& r, CollectableData& c) {
    r.Field("InitialValue", c.InitialValue).Field("CollectableSprite", c.CollectableSprite);
    r.Field("ParticlesMaterial", c.ParticlesMaterial).Field("ParticlesSize", c.ParticlesSize).Field("Type", c.Type);
}

void ReadAsset(hex::AssetReader& r, HUDVariablesEditor& h) {
    r.Field("IsUseCollectables", h.IsUseCollectables).Field("EarnObject", h.EarnObject);
    // The map is keyed by collectable type, and GetCollectableData searches by that key. The loop
    // below must stay after this read: it replaces a Type written inside an entry, so an entry
    // under Coin ends up as Coin whatever its own field said.
    r.Field("CollectableData", h.CollectableData).Field("AnimationData", h.AnimationData);
    r.Field("CountDownAnimationDuration", h.CountDownAnimationDuration);
    // Each entry's type is its key.
    for (auto& [type, data] : h.CollectableData) data.Type = type;
}

void ReadAsset(hex::AssetReader& r, TextData& t) {
    r.Field("TitleText", t.TitleText).Field("TermsOfServiceLinkText", t.TermsOfServiceLinkText);
    r.Field("PrivacyPolicyLinkText", t.PrivacyPolicyLinkText).Field("AgreeConditionText", t.AgreeConditionText);
    r.Field("AcceptButtonText", t.AcceptButtonText);
}

void ReadAsset(hex::AssetReader& r, GDPRData& g) {
    r.Field("IsGDPRRequired", g.IsGDPRRequired).Field("PrivacyPolicyURL", g.PrivacyPolicyURL);
    // Text nests one level further: the consent texts lie under Menus, then GDPR, then Text.
    r.Field("TermsOfServiceURL", g.TermsOfServiceURL).Field("Text", g.Text);
}

void ReadAsset(hex::AssetReader& r, MenuVariablesEditor& m) {
    r.Field("UseScreenSettings", m.UseScreenSettings);
    r.Field("OpenLevelFailedScreenAfterReviveScreen", m.OpenLevelFailedScreenAfterReviveScreen);
    r.Field("TimeToShowNoThanks", m.TimeToShowNoThanks).Field("ShowNoThanksDuration", m.ShowNoThanksDuration);
    r.Field("ShowNoThanksEase", m.ShowNoThanksEase).Field("RV_NeedleRotationDuration", m.RV_NeedleRotationDuration);
    r.Field("RV_NeedleRotationEase", m.RV_NeedleRotationEase).Field("RV_ButtonBlockDuration", m.RV_ButtonBlockDuration);
    r.Field("ExtendedButtonCanDoScaleAnim", m.ExtendedButtonCanDoScaleAnim);
    r.Field("ExtendedButtonCanDoHaptics", m.ExtendedButtonCanDoHaptics);
    r.Field("ExtendedButtonScaleAnimType", m.ExtendedButtonScaleAnimType);
    r.Field("ExtendedButtonPunchScale", m.ExtendedButtonPunchScale);
    r.Field("ExtendedButtonPunchScaleDuration", m.ExtendedButtonPunchScaleDuration);
    r.Field("ExtendedButtonPunchScaleVibrato", m.ExtendedButtonPunchScaleVibrato);
    r.Field("ExtendedButtonPunchScaleElasticity", m.ExtendedButtonPunchScaleElasticity);
    r.Field("ExtendedButtonPunchScaleEaseIn", m.ExtendedButtonPunchScaleEaseIn);
    r.Field("ExtendedButtonPunchScaleEaseOut", m.ExtendedButtonPunchScaleEaseOut);
    // GDPR is a nested object handled by its own reader, although it sits in the menu group among
    // plain timings.
    r.Field("TimeToAllowRevive", m.TimeToAllowRevive).Field("GDPR", m.GDPR);
    r.Field("ScreenFadeInDuration", m.ScreenFadeInDuration).Field("ScreenFadeOutDuration", m.ScreenFadeOutDuration);
    r.Field("ClaimMultiplierAngles", m.ClaimMultiplierAngles).Field("ClaimNeedleSwingAngle", m.ClaimNeedleSwingAngle);
    r.Field("LevelCompleteFillDuration", m.LevelCompleteFillDuration);
}

void ReadAsset(hex::AssetReader& r, CameraTest& c) { r.Field("Offset", c.Offset).Field("Rotation", c.Rotation); }

void ReadAsset(hex::AssetReader& r, CameraVariablesEditor& c) {
    r.Field("CameraShakeDuration", c.CameraShakeDuration).Field("CameraShakeStrength", c.CameraShakeStrength);
    r.Field("CameraShakeVibrato", c.CameraShakeVibrato).Field("CameraShakeRandomness", c.CameraShakeRandomness);
    r.Field("CameraShakeSnapping", c.CameraShakeSnapping).Field("CameraShakeFadeOut", c.CameraShakeFadeOut);
    r.Field("SmoothTime", c.SmoothTime).Field("MinimumZoom", c.MinimumZoom).Field("MaximumZoom", c.MaximumZoom);
    // CameraCurrentOffset is only a starting value, since Next overwrites it with a preset's
    // offset. The preset cursor, index, has no key here: it is run-time state and does not come
    // from the data.
    r.Field("ZoomLimiter", c.ZoomLimiter).Field("CameraCurrentOffset", c.CameraCurrentOffset);
    r.Field("CameraTests", c.CameraTests);
}

// Groups without fields still read as objects, so a stray field in them is reported.
template <class Group>
void ReadEmptyGroup(hex::AssetReader& r, std::string_view name, Group&) {
    // The callback reads no keys, and the unnamed group argument is left untouched. When such a
    // group gains its first field, it needs a ReadAsset and a Field call in FromJson instead of
    // this helper.
    r.Object(name, [](hex::AssetReader&) {});
}

}  // namespace QuorvGamesSDKSlim

// Builds the configuration from JSON that is already parsed, so it can be used without the asset
// system that Load goes through. The caller owns the result. If reading throws, the unique_ptr
// frees the partly filled object.
std::unique_ptr<GameConfig> GameConfig::FromJson(const nlohmann::json& json, const std::string& fileName) {
    using namespace QuorvGamesSDKSlim;
    auto config = std::make_unique<GameConfig>();
    hex::AssetReader r(json, fileName);
    r.Field("AdsMediation", config->AdsMediation);
    r.Field("Debug", config->Debug).Field("Input", config->Input).Field("GamePlay", config->GamePlay);
    r.Field("Levels", config->Levels).Field("HUD", config->HUD).Field("Menus", config->Menus);
    ReadEmptyGroup(r, "Player", config->Player);
    r.Field("Camera", config->Camera);
    ReadEmptyGroup(r, "Haptics", config->Haptics);
    if (r.Has("Shop")) {
        const nlohmann::json& shop = json.at("Shop");
        // Both tests are needed, because empty() is also true for null and for []. A missing Shop
        // and {} are accepted; null, [] and an object with any key are rejected with the message
        // below.
        if (!shop.is_object() || !shop.empty()) {
            r.Fail("Shop", "expected {} or no field: the shop catalogue is read from Shop.json");
        }
        // Reads the empty object through the reader as well, as is done for the groups without
        // fields; the direct look at the JSON above bypasses the reader.
        r.Object("Shop", [](hex::AssetReader&) {});
    }
    // Has to follow the last read, since it ends the reader's work on the document. A new
    // top-level group must be read above this line.
    r.Finish();
    return config;
}

// The same constant picks the asset and labels it for the reader, and GetCollectableData uses it
// too, so messages name the file that was loaded.
std::unique_ptr<GameConfig> GameConfig::Load() { return FromJson(hex::Assets::LoadJson(k_FileName), k_FileName); }
