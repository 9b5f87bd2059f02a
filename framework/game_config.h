#pragma once
// GameConfig: every designer-tuned value of the game, in groups, loaded from
// assets/GameConfig.json. A field the file leaves out keeps the default given here; an
// unknown field or a wrong type stops the program with one line naming the file and the
// field. Values are read at each use, never cached by their readers.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/animation_curve.h"
#include "engine/core/static_state.h"
#include "engine/core/layers.h"
#include "engine/core/prefab.h"
#include "engine/sdk/haptic_types.h"
#include "engine/tween/ease.h"
#include "framework/config_types.h"
#include "framework/serialized_dictionary.h"
#include "framework/singleton.h"

namespace QuorvGamesSDKSlim {

// Ads switches held by the configuration.
class AdsMediation {
public:
    std::string dummyText;
    bool m_UseDummyAdsOnDevice = false;

    // A release build never uses dummy ads.
    bool UseDummyAdsOnDevice() const;
    void SetForceUseDummyAdsOnDevice(bool value);
    void ToggleForceUseDummyAdsOnDevice();
    static inline hex::StaticEvent<bool> OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent{"OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent"};
};

class DebugVariablesEditorBase {
public:
    bool m_DebugMode = false;
    bool m_ShowFPSCounter = false;
    hex::Prefab FPSCounterTemplate;
    bool m_ShowGameLoopButtons = false;
    hex::Prefab GameLoopButtonsTemplate;

    // Each folds in the build's debug flag: a release build has every one false.
    bool DebugMode() const { return DebugModeFor(IsDebugBuild()); }
    bool ShowFPSCounter() const { return DebugMode() && m_ShowFPSCounter; }
    bool ShowGameLoopButtons() const { return DebugMode() && m_ShowGameLoopButtons; }
    void SetShowGameLoopButtons(bool show) { m_ShowGameLoopButtons = show; }
    bool DebugModeFor(bool isDebugBuild) const { return isDebugBuild && m_DebugMode; }

    // At the game loop's creation: in a debug build with debug mode on, instantiate the
    // frame-rate counter and the loop buttons that are switched on.
    void InitOnGameManagerAwakeEvent() const;

    static bool IsDebugBuild();
};
class DebugVariablesEditor : public DebugVariablesEditorBase {};

struct JoystickData {
    bool IsShowVisuals = false;
    bool IsStatic = false;
    bool IsResetDirection = false;
    float Radius = 120;
};

class InputVariablesEditorBase {
public:
    glm::vec2 DragSensitivity{1, 1};
    bool IsUseJoystick = false;
    JoystickData Joystick;
};
class InputVariablesEditor : public InputVariablesEditorBase {};

class GamePlayVariablesEditorBase {};
class GamePlayVariablesEditor : public GamePlayVariablesEditorBase {
public:
    float PushForce = 10;
    float PushDuration = 1;
    float DeathYPosition = -1.5f;
    float CelebrationDuration = 2;
    float KickProbability = 0.5f;
    float BotIntelligence = 0;
    int AIGroupCount = 3;
    int MinCellsForBot = 3;
    int MaxCellsForBot = 5;
    int PreRoundCountDown = 3;
    int DelayToShowInUI = 1;
    int RoundDuration = 5;
    int DelayToRebuild = 3;
    int DelayToNextRound = 3;
    int MinCellGroups = 2;
    int MaxCellGroups = 3;
    int MinCellsPerGroup = 3;
    int MaxCellsPerGroup = 5;
    int RandomShapeGroupsCount = 5;
    float NearCellsCheckRadius = 2;
    float ShapeFadeDuration = 0.5f;
    hex::Ease ShapeFadeEase = hex::Ease::Unset;
    float CellAnimationMaxDelay = 0.2f;
    float FallAnimationYPosition = -5;
    float FallAnimationDuration = 0.5f;
    hex::Ease FallAnimationEase = hex::Ease::Unset;
    float FlyAnimationDuration = 0.5f;
    hex::Ease FlyAnimationEase = hex::Ease::Unset;
    float LineSegmentSize = 0.15f;
    hex::LayerMask GroundMask;
};

// A hat: its material and model, named as the render assets are.
struct Hat {
    std::string HatMaterial;
    std::string HatModel;
};

class LevelsVariablesEditorBase {};
class LevelsVariablesEditor : public LevelsVariablesEditorBase {
public:
    int StickmenCount = 15;
    float RandomGenerationRadius = 2;
    std::vector<Hat> Hats;
};

// Coin flights -------------------------------------------------------------------------

enum class eEarnObjectSpawnMode { Linear = 0, Burst = 1 };
enum class eCoinSenderType { Default = 0, LevelComplete_Claim = 1, LevelComplete_NoThanks = 2, Override = 3 };

struct EarnObjectAnimData {
    int CoinsNumber = 0;
    float DelayBetweenCoins = 0;
    hex::AnimationCurve DelayBetweenCoinsCurve;
};

struct EarnObjectLinearAnimData : EarnObjectAnimData {
    float InitialSizeDeltaAmount = 0;
    float InitialSizeDeltaDuration = 0;
    hex::Ease InitialSizeDeltaEase = hex::Ease::Unset;
    glm::vec3 InitialMoveOffset{0};
    hex::Ease InitialMoveEase = hex::Ease::Unset;
    float FinalSizeDeltaAmount = 0;
    float FinalSizeDeltaDuration = 0;
    hex::Ease FinalSizeDeltaEase = hex::Ease::Unset;
    TweenData FinalAnimData;
};

struct EarnObjectBurstAnimData : EarnObjectAnimData {
    float BurstRadius = 0;
    glm::vec2 BurstOffset{0};
    float RadiusThickness = 0;
    bool IsLimitAngle = false;
    float AngleLimitMin = 0;
    float AngleLimitMax = 0;
    float BurstDuration = 0;
    float BurstSizeDeltaAmount = 0;
    hex::Ease BurstMoveEase = hex::Ease::Unset;
    hex::Ease BurstSizeDeltaEase = hex::Ease::Unset;
    float WaitSizeDeltaAmount = 0;
    hex::Ease WaitSizeDeltaEase = hex::Ease::Unset;
    float WaitSizeDeltaDuration = 0;
    TweenData FinalAnimData;
};

struct EarnObjectUIAnimData {
    eEarnObjectSpawnMode SpawnMode = eEarnObjectSpawnMode::Linear;
    EarnObjectLinearAnimData LinearMode;
    EarnObjectBurstAnimData BurstMode;
};

using eCoinSenderTypeEarnObjectUIAnimDataDictionary = SerializedDictionary<eCoinSenderType, EarnObjectUIAnimData>;

struct EarnObjectData {
    eCoinSenderTypeEarnObjectUIAnimDataDictionary EarnObjectUIAnimData;
    bool IsPlayHapticsOnReceive = true;
    hex::HapticTypes ReceivedHaptics = hex::HapticTypes::Selection;
    hex::HapticTypes EarningCompleteHaptics = hex::HapticTypes::MediumImpact;
    float HapticsCooldown = 0.3f;

    // The entry of Default, or nullptr.
    const QuorvGamesSDKSlim::EarnObjectUIAnimData* DefaultEarnObjectUIAnimData() const {
        return EarnObjectUIAnimData.Find(eCoinSenderType::Default);
    }
};

// Collectables ---------------------------------------------------------------------------

struct CollectableData {
    int InitialValue = 0;
    std::string CollectableSprite;
    std::string ParticlesMaterial;
    glm::vec3 ParticlesSize{1, 1, 1};
    Collectable::eCollectableType Type = Collectable::eCollectableType::Coin;
};
using CollectableDataDictionary = SerializedDictionary<Collectable::eCollectableType, CollectableData>;

class HUDVariablesEditorBase {
public:
    bool IsUseCollectables = false;
    EarnObjectData EarnObject;
    CollectableDataDictionary CollectableData;
    std::string AnimationData;  // the collectable animation asset, by file name

    // The settings of a collectable type; a type the table lacks is a configuration error.
    const QuorvGamesSDKSlim::CollectableData& GetCollectableData(Collectable::eCollectableType type) const;
};
class HUDVariablesEditor : public HUDVariablesEditorBase {
public:
    float CountDownAnimationDuration = 0.5f;
};

// Menus ----------------------------------------------------------------------------------

enum class eButtonScaleAnim { ScaleInOut = 0, Punch = 1 };

struct TextData {
    std::string TitleText = "We've updated our Terms";
    std::string TermsOfServiceLinkText = "Terms of Service";
    std::string PrivacyPolicyLinkText = "Privacy Policy";
    std::string AgreeConditionText = "By tapping \"Accept\" you agree to them";
    std::string AcceptButtonText = "Accept";
};

struct GDPRData {
    bool IsGDPRRequired = false;
    std::string PrivacyPolicyURL;
    std::string TermsOfServiceURL;
    TextData Text;
};

class MenuVariablesEditorBase {
public:
    bool UseScreenSettings = false;
    bool OpenLevelFailedScreenAfterReviveScreen = false;
    float TimeToShowNoThanks = 2;
    float ShowNoThanksDuration = 1;
    hex::Ease ShowNoThanksEase = hex::Ease::InOutQuad;
    float RV_NeedleRotationDuration = 1.3f;
    hex::Ease RV_NeedleRotationEase = hex::Ease::InSine;
    float RV_ButtonBlockDuration = 3;
    bool ExtendedButtonCanDoScaleAnim = false;
    bool ExtendedButtonCanDoHaptics = false;
    eButtonScaleAnim ExtendedButtonScaleAnimType = eButtonScaleAnim::Punch;
    float ExtendedButtonPunchScale = 0.2f;
    float ExtendedButtonPunchScaleDuration = 0.25f;
    int ExtendedButtonPunchScaleVibrato = 7;
    float ExtendedButtonPunchScaleElasticity = 0.66f;
    hex::Ease ExtendedButtonPunchScaleEaseIn = hex::Ease::OutBack;
    hex::Ease ExtendedButtonPunchScaleEaseOut = hex::Ease::OutCubic;
    float TimeToAllowRevive = 10;
    GDPRData GDPR;
};
class MenuVariablesEditor : public MenuVariablesEditorBase {
public:
    float ScreenFadeInDuration = 0.25f;
    float ScreenFadeOutDuration = 0.15f;
    // The level-complete claim block: the multiplier sectors' borders (degrees of the needle's
    // rotation about the screen axis, descending; sector i lies between entries i + 1 and i
    // and pays x(i + 2)) and how far the needle swings to each side of upright (degrees).
    std::vector<float> ClaimMultiplierAngles{75, 45, 15, -15, -45, -75};
    float ClaimNeedleSwingAngle = 70;
    // Seconds the level-complete screen takes to fill the next skin's picture.
    float LevelCompleteFillDuration = 1;
};

class PlayerVariablesEditorBase {};
class PlayerVariablesEditor : public PlayerVariablesEditorBase {};

// Camera ---------------------------------------------------------------------------------

struct CameraTest {
    glm::vec3 Offset{0};
    glm::vec3 Rotation{0};
};

class CameraVariablesEditorBase {};
class CameraVariablesEditor : public CameraVariablesEditorBase {
public:
    float CameraShakeDuration = 0.2f;
    float CameraShakeStrength = 1;
    int CameraShakeVibrato = 10;
    float CameraShakeRandomness = 90;
    bool CameraShakeSnapping = false;
    bool CameraShakeFadeOut = true;
    float SmoothTime = 0.5f;
    float MinimumZoom = 50;
    float MaximumZoom = 20;
    float ZoomLimiter = 50;
    glm::vec3 CameraCurrentOffset{0, 10, 0};
    std::vector<CameraTest> CameraTests;
    int index = 0;  // the next debug preset

    // Debug: take preset `index` (wrapping past the end) as the current offset and return
    // its rotation (Euler degrees) for the main camera; nullptr without presets.
    const CameraTest* Next();
};

class HapticsVariablesEditorBase {};
class HapticsVariablesEditor : public HapticsVariablesEditorBase {};

// The asset ------------------------------------------------------------------------------

class GameConfigBase {
public:
    QuorvGamesSDKSlim::AdsMediation AdsMediation;
};

}  // namespace QuorvGamesSDKSlim

class GameConfig final : public QuorvGamesSDKSlim::GameConfigBase,
                         public QuorvGamesSDKSlim::SingletonConfigAsset<GameConfig> {
public:
    static constexpr const char* k_FileName = "GameConfig.json";

    QuorvGamesSDKSlim::DebugVariablesEditor Debug;
    QuorvGamesSDKSlim::InputVariablesEditor Input;
    QuorvGamesSDKSlim::GamePlayVariablesEditor GamePlay;
    QuorvGamesSDKSlim::LevelsVariablesEditor Levels;
    QuorvGamesSDKSlim::HUDVariablesEditor HUD;
    QuorvGamesSDKSlim::MenuVariablesEditor Menus;
    QuorvGamesSDKSlim::PlayerVariablesEditor Player;
    QuorvGamesSDKSlim::CameraVariablesEditor Camera;
    QuorvGamesSDKSlim::HapticsVariablesEditor Haptics;
    // The shop's catalogue is an asset of its own (economy/shop_parameters_editor.h, read from
    // Shop.json), so the framework does not depend on the shop. An old file's empty "Shop": {}
    // is still accepted; a "Shop" with content is refused with a line saying where it went.

    // Reads assets/GameConfig.json; throws hex::AssetError naming the field that is wrong.
    static std::unique_ptr<GameConfig> Load();
    // Reads a configuration from JSON text already parsed; `fileName` is for messages.
    static std::unique_ptr<GameConfig> FromJson(const nlohmann::json& json, const std::string& fileName = k_FileName);
};
