#pragma once
// AnimationData: how collectables fly, burst and float, as designers tune it. One asset, read
// from assets/<HUD.AnimationData> (GameConfig.json names the file, CollectableAnimation.json by
// default) on first use and held by the running runtime (tests give their own with
// SetInstance).
//
// Three tables keyed by animation type, each a SerializedDictionary ({"keyData": [...],
// "valueData": [...]}):
//   SendAnim         eCollectableSendAnimType -> SendAnimData      (icons leaving a sender)
//   ReceiveAnim      eCollectableReceiveAnimType -> ReceiveAnimData (bursts out of a counter)
//   EarnMessageAnim  eCollectableEarnMessageAnimType -> EarnMessageAnimData (world messages)
// and the haptics of arrivals. A lookup by type falls back to the table's Default entry; the
// loader refuses a table without one, so a loaded asset always answers.
//
// Units: sizes, offsets and radii of icons are canvas units (the 1080 x 1920 reference);
// earn-message offsets are world units along world up; durations and delays are seconds of
// game time unless a field says otherwise; angles are degrees, counter-clockwise from the
// positive x axis; fades are opacities 0..1; scales are uniform factors.
//
// Every field left out keeps the default given here. A delay curve left out is a constant 1
// (the delay between launches is DelayBetween as written); an empty curve ([]) is 0 and
// launches everything in one frame.

#include <memory>
#include <span>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/animation_curve.h"
#include "engine/platform/asset_reader.h"
#include "engine/sdk/haptic_types.h"
#include "engine/tween/ease.h"
#include "framework/config_types.h"
#include "framework/serialized_dictionary.h"
#include "framework/singleton.h"

namespace QuorvGamesSDKSlim::Collectable {

enum class eCollectableSendAnimType { Default = 0, Level_Complete_Claim = 1, Level_Complete_No_Thanks = 2 };
enum class eCollectableReceiveAnimType { Default = 0 };
enum class eCollectableEarnMessageAnimType { Default = 0 };

std::span<const hex::AssetEnumName<eCollectableSendAnimType>> AssetEnumNames(eCollectableSendAnimType);
std::span<const hex::AssetEnumName<eCollectableReceiveAnimType>> AssetEnumNames(eCollectableReceiveAnimType);
std::span<const hex::AssetEnumName<eCollectableEarnMessageAnimType>> AssetEnumNames(eCollectableEarnMessageAnimType);

class AnimationData final : public SingletonConfigAsset<AnimationData> {
public:
    // Icons sent from a sender to a counter. -----------------------------------------------
    struct SendAnimData {
        enum class eAnimMode { Linear = 0, Burst = 1 };

        struct BaseAnimData {
            // Launch exactly SendAmount icons; otherwise amount / ItemCost of them, at most
            // MaxAmount (an ItemCost of 0 gives none, and then one icon carries everything).
            bool IsSpecificAmount = true;
            int SendAmount = 0;   // [Limit: >= 0]
            int ItemCost = 0;     // [Limit: >= 0]
            int MaxAmount = 0;    // [Limit: >= 0]
            // Seconds between launches, times DelayCurve(i / count) for the i-th icon.
            float DelayBetween = 0;
            // Empty (not given): a constant 1, so a delay a designer writes is not multiplied
            // by 0.
            hex::AnimationCurve DelayCurve;
            float DelayFactor(float t) const { return DelayCurve.length() == 0 ? 1.0f : DelayCurve.Evaluate(t); }
        };

        // Grows, drifts by InitialMoveOffset, settles to FinalSizeDeltaAmount, then flies.
        struct LinearAnimData : BaseAnimData {
            float InitialSizeDeltaAmount = 0;
            float InitialSizeDeltaDuration = 0;
            hex::Ease InitialSizeDeltaEase = hex::Ease::Unset;
            glm::vec3 InitialMoveOffset{0};  // x and y are used
            hex::Ease InitialMoveEase = hex::Ease::Unset;  // kept for designers; not read
            float FinalSizeDeltaAmount = 0;
            float FinalSizeDeltaDuration = 0;
            hex::Ease FinalSizeDeltaEase = hex::Ease::Unset;
            TweenData FinalAnimData;  // Duration and Ease of the flight to the counter
        };

        // Bursts out to a random point of a ring, hovers while resizing, then flies.
        struct BurstAnimData : BaseAnimData {
            float BurstRadius = 0;
            glm::vec2 BurstOffset{0};
            float RadiusThickness = 0;  // [0, 1]: radius drawn from [R (1 - t), R]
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

        eAnimMode AnimMode = eAnimMode::Linear;
        LinearAnimData LinearAnimMode;
        BurstAnimData BurstAnimMode;

        // The counting settings of the mode in use.
        const BaseAnimData& ModeData() const {
            return AnimMode == eAnimMode::Burst ? static_cast<const BaseAnimData&>(BurstAnimMode)
                                                : static_cast<const BaseAnimData&>(LinearAnimMode);
        }
    };

    // Icons bursting out of a counter whose amount changed. --------------------------------
    struct ReceiveAnimData {
        enum class eAnimMode { Burst = 0 };
        // Which changes burst (every change updates the text and may pop the icon).
        enum class eShowMode { OnIncreaseAmount = 0, OnDecreaseAmount = 1, Both = 2, None = 3 };

        struct BaseAnimData {
            int ItemCost = 0;    // amount one icon stands for; 0 bursts a single icon
            int MaxAmount = 15;  // [Limit: >= 1] icons at most
            float DelayBetween = 0;
            // Empty (not given): a constant 1, so a delay a designer writes is not multiplied
            // by 0.
            hex::AnimationCurve DelayCurve;
            float DelayFactor(float t) const { return DelayCurve.length() == 0 ? 1.0f : DelayCurve.Evaluate(t); }
        };

        struct BurstAnimData : BaseAnimData {
            float BurstRadius = 0;
            glm::vec2 BurstOffset{0};
            float RadiusThickness = 0;
            bool IsLimitAngle = false;
            float AngleLimitMin = 0;
            float AngleLimitMax = 0;
            float MoveDuration = 0;  // of the burst and of every effect below
            hex::Ease MoveEase = hex::Ease::Unset;
            bool IsRotate = false;
            float RotateOffsetMax = 0;  // degrees either way about the screen axis
            hex::Ease RotateEase = hex::Ease::Unset;
            bool IsScale = false;
            float FinalScale = 0;
            hex::Ease ScaleEase = hex::Ease::Unset;
            bool IsFade = false;
            float FinalFadeValue = 0;
            hex::Ease FadeEase = hex::Ease::Unset;
        };

        eAnimMode AnimMode = eAnimMode::Burst;
        eShowMode ShowMode = eShowMode::OnIncreaseAmount;
        bool IsPunchIconScale = true;  // pop the counter's icon on every change
        BurstAnimData IncreaseAnimMode;
        BurstAnimData DecreaseAnimMode;
    };

    // A floating "+amount" message in the world. --------------------------------------------
    struct SimpleTextAnimData {
        bool IsShowPanel = false;
        bool IsShowText = true;
        glm::vec4 PanelColor{1.0f};
        float StartScale = 0;
        float StartFade = 0;
        float StartOffset = 0;
        float AppearDuration = 0;
        float AppearScale = 1;
        float AppearFade = 1;
        float AppearOffset = 0;
        hex::Ease AppearEase = hex::Ease::Unset;
        float MoveDuration = 0;
        float MoveScale = 1;
        float MoveFade = 1;
        float MoveOffset = 0;
        hex::Ease MoveEase = hex::Ease::Unset;
        float DisappearDuration = 0;
        float DisappearScale = 0;
        float DisappearFade = 0;
        float DisappearOffset = 0;
        hex::Ease DisappearEase = hex::Ease::Unset;
    };

    struct ParticlesData {
        float ItemCost = 0;   // amount one particle stands for
        float MaxAmount = 0;  // particles at most
        glm::vec2 ParticlesLifetime{0};  // min, max seconds
        glm::vec2 ParticlesSize{0};      // min, max
        glm::vec2 Speed{0};              // min, max world units per second
        float SpawnConeAngle = 0;        // degrees
        float SpawnConeRadius = 0;       // world units
        glm::vec3 SpawnParticlesOffset{0};
        float SpawnDelay = 0;  // seconds of real time
    };

    struct EarnMessageAnimData {
        enum class eAnimMode { SimpleText = 0 };
        eAnimMode AnimMode = eAnimMode::SimpleText;
        SimpleTextAnimData SimpleTextAnimMode;
        float SizeMultiplier = 1;
        bool IsSpawnParticles = false;
        ParticlesData Particles;
    };

    struct HapticsData {
        bool IsPlayHapticsOnReceive = true;
        hex::HapticTypes ReceivedHaptics = hex::HapticTypes::Selection;
        hex::HapticTypes CompleteHaptics = hex::HapticTypes::MediumImpact;
        float HapticsCooldown = 0.05f;  // seconds of game time after each haptic played
    };

    using SendAnimDataDictionary = SerializedDictionary<eCollectableSendAnimType, SendAnimData>;
    using ReceiveAnimDataDictionary = SerializedDictionary<eCollectableReceiveAnimType, ReceiveAnimData>;
    using EarnMessageAnimDataDictionary = SerializedDictionary<eCollectableEarnMessageAnimType, EarnMessageAnimData>;

    SendAnimDataDictionary SendAnim;
    ReceiveAnimDataDictionary ReceiveAnim;
    EarnMessageAnimDataDictionary EarnMessageAnim;
    HapticsData Haptics;

    // The entry of the type, else the Default entry, else nullptr (logged as a configuration
    // error; only an asset built in code can lack Default).
    const SendAnimData* GetSendAnim(eCollectableSendAnimType type) const;
    const ReceiveAnimData* GetReceiveAnim(eCollectableReceiveAnimType type) const;
    const EarnMessageAnimData* GetEarnMessageAnim(eCollectableEarnMessageAnimType type) const;

    // Reads assets/<GameConfig HUD.AnimationData>; throws hex::AssetError naming the file and
    // the field that is wrong.
    static std::unique_ptr<AnimationData> Load();
    // Reads the asset from JSON already parsed; `fileName` is for messages.
    static std::unique_ptr<AnimationData> FromJson(const nlohmann::json& json, const std::string& fileName);
};

std::span<const hex::AssetEnumName<AnimationData::SendAnimData::eAnimMode>> AssetEnumNames(
    AnimationData::SendAnimData::eAnimMode);
std::span<const hex::AssetEnumName<AnimationData::ReceiveAnimData::eAnimMode>> AssetEnumNames(
    AnimationData::ReceiveAnimData::eAnimMode);
std::span<const hex::AssetEnumName<AnimationData::ReceiveAnimData::eShowMode>> AssetEnumNames(
    AnimationData::ReceiveAnimData::eShowMode);
std::span<const hex::AssetEnumName<AnimationData::EarnMessageAnimData::eAnimMode>> AssetEnumNames(
    AnimationData::EarnMessageAnimData::eAnimMode);

}  // namespace QuorvGamesSDKSlim::Collectable
