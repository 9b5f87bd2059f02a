// Designer configuration: defaults, overrides from JSON, one-line errors, the debug switches
// and keyed tables.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/prefab.h"
#include "engine/platform/asset_reader.h"
#include "engine/platform/assets.h"
#include "framework/game_config.h"
#include "framework/game_settings.h"
#include "framework/serialized_dictionary.h"
#include "support/engine_fixture.h"

namespace {

using QuorvGamesSDKSlim::Collectable::eCollectableType;

// Turns JSON text into a GameConfig and checks that absent fields keep their defaults, given
// fields override them and bad fields throw a hex::AssetError with a one-line message. Most tests
// go through Parse, and ErrorOf turns a rejected text into a string that can be compared. The
// remaining tests load the shipped assets or work directly on the debug switches and the keyed
// table.
class GameConfigTest : public hex::testing::EngineTest {
protected:
    // The text must be well-formed JSON: a syntax error throws nlohmann's own exception, which
    // ErrorOf does not catch.
    std::unique_ptr<GameConfig> Parse(const char* text) { return GameConfig::FromJson(nlohmann::json::parse(text)); }
    // Text that is accepted gives "no error", so a bad field that slips through shows up as a
    // plain mismatch in the comparison.
    std::string ErrorOf(const char* text) {
        try {
            Parse(text);
        } catch (const hex::AssetError& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(GameConfigTest, AnEmptyFileKeepsEveryDefault) {
    auto c = Parse("{}");
    EXPECT_EQ(c->GamePlay.MinCellGroups, 2);
    EXPECT_EQ(c->GamePlay.MaxCellGroups, 3);
    EXPECT_FLOAT_EQ(c->GamePlay.DeathYPosition, -1.5f);
    // This ease has no default curve and stays Unset, unlike the menu eases below, which start
    // with real ones.
    EXPECT_EQ(c->GamePlay.ShapeFadeEase, hex::Ease::Unset);
    // An empty mask has no layer bit set, so the ground layers have to come from the JSON.
    EXPECT_EQ(c->GamePlay.GroundMask.value(), 0u);
    EXPECT_EQ(c->Levels.StickmenCount, 15);
    EXPECT_EQ(c->Menus.ShowNoThanksEase, hex::Ease::InOutQuad);
    EXPECT_EQ(c->Menus.ExtendedButtonPunchScaleEaseIn, hex::Ease::OutBack);
    EXPECT_EQ(c->Menus.ExtendedButtonScaleAnimType, QuorvGamesSDKSlim::eButtonScaleAnim::Punch);
    EXPECT_FLOAT_EQ(c->Menus.ScreenFadeOutDuration, 0.15f);
    EXPECT_EQ(c->Menus.GDPR.Text.AgreeConditionText, "By tapping \"Accept\" you agree to them");
    EXPECT_EQ(c->Camera.CameraCurrentOffset, glm::vec3(0, 10, 0));
    EXPECT_EQ(c->Input.DragSensitivity, glm::vec2(1, 1));
    EXPECT_FLOAT_EQ(c->Input.Joystick.Radius, 120.0f);
    EXPECT_EQ(c->HUD.EarnObject.ReceivedHaptics, hex::HapticTypes::Selection);
    EXPECT_FLOAT_EQ(c->HUD.CountDownAnimationDuration, 0.5f);
    EXPECT_FALSE(c->Debug.DebugMode());
}

TEST_F(GameConfigTest, FieldsOverrideAndNestedTablesRead) {
    auto c = Parse(R"({
        "GamePlay": {"MinCellGroups": 4, "FallAnimationEase": "InBack", "GroundMask": ["Ground", "Default"]},
        "Menus": {"GDPR": {"Text": {"AcceptButtonText": "OK"}}},
        "HUD": {"CollectableData": {"keyData": ["Coin"], "valueData": [{"InitialValue": 50}]},
                "EarnObject": {"EarnObjectUIAnimData": {"keyData": ["Default"],
                    "valueData": [{"SpawnMode": "Burst", "BurstMode": {"CoinsNumber": 8,
                        "DelayBetweenCoinsCurve": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}}]}}},
        "Camera": {"CameraTests": [{"Offset": [1, 2, 3], "Rotation": [10, 0, 0]}]}
    })");
    EXPECT_EQ(c->GamePlay.MinCellGroups, 4);
    // The GamePlay table is present but does not name this field, so the default of 3 survives
    // beside the overridden minimum of 4.
    EXPECT_EQ(c->GamePlay.MaxCellGroups, 3);
    EXPECT_EQ(c->GamePlay.FallAnimationEase, hex::Ease::InBack);
    EXPECT_TRUE(c->GamePlay.GroundMask.Contains(hex::Layers::Ground));
    EXPECT_TRUE(c->GamePlay.GroundMask.Contains(hex::Layers::Default));
    EXPECT_EQ(c->Menus.GDPR.Text.AcceptButtonText, "OK");
    // Overriding one text three tables deep leaves its siblings at their defaults.
    EXPECT_EQ(c->Menus.GDPR.Text.TitleText, "We've updated our Terms");
    EXPECT_EQ(c->HUD.GetCollectableData(eCollectableType::Coin).InitialValue, 50);
    // The JSON value gives only InitialValue; the entry still reports the type of the key it was
    // filed under.
    EXPECT_EQ(c->HUD.GetCollectableData(eCollectableType::Coin).Type, eCollectableType::Coin);
    // The lookup returns a pointer, so it is asserted before the fields are read; the entry it
    // finds is the one keyed "Default".
    const auto* flight = c->HUD.EarnObject.DefaultEarnObjectUIAnimData();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->SpawnMode, QuorvGamesSDKSlim::eEarnObjectSpawnMode::Burst);
    EXPECT_EQ(flight->BurstMode.CoinsNumber, 8);
    // The curve runs from 1 at time 0 to 0 at time 1, so halfway along it gives 0.5.
    EXPECT_FLOAT_EQ(flight->BurstMode.DelayBetweenCoinsCurve.Evaluate(0.5f), 0.5f);
    // Next has a side effect: it makes the test entry current, which moves CameraCurrentOffset
    // from its default (0, 10, 0) to (1, 2, 3). The check below therefore has to follow this call.
    ASSERT_NE(c->Camera.Next(), nullptr);
    EXPECT_EQ(c->Camera.CameraCurrentOffset, glm::vec3(1, 2, 3));
}

TEST_F(GameConfigTest, BadFieldsStopWithOneLineNamingFileAndField) {
    // Pairs a faulty JSON text with the start of the message it must give. The cases cover wrong
    // types, misspelt fields, unknown enum, layer and prefab names, key and value lists of
    // different length, and a fraction where an integer is needed.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"GamePlay": {"PushForce": "strong"}})", "GameConfig.json: GamePlay.PushForce: expected number, got \"strong\""},
        {R"({"GamePlay": {"PushForse": 3}})", "GameConfig.json: GamePlay.PushForse: unknown field"},
        {R"({"Menus": {"ShowNoThanksEase": "Wobbly"}})", "GameConfig.json: Menus.ShowNoThanksEase:"},
        {R"({"GamePlay": {"GroundMask": ["Lava"]}})", "GameConfig.json: GamePlay.GroundMask: unknown layer 'Lava'"},
        {R"({"Debug": {"FPSCounterTemplate": "NoSuchPrefab"}})", "GameConfig.json: Debug.FPSCounterTemplate: unknown prefab 'NoSuchPrefab'"},
        {R"({"Player": {"Speed": 1}})", "GameConfig.json: Player.Speed: unknown field"},
        {R"({"HUD": {"CollectableData": {"keyData": ["Coin"], "valueData": []}}})", "GameConfig.json: HUD.CollectableData.valueData: expected as many values"},
        {R"({"Levels": {"StickmenCount": 1.5}})", "GameConfig.json: Levels.StickmenCount: expected"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.json);
        // Only the start is compared, because some expected texts stop before the detail, as the
        // one for the ease "Wobbly" does after the field name.
        EXPECT_THAT(error, ::testing::StartsWith(c.message)) << c.json;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(GameConfigTest, TheShippedAssetsLoad) {
    // Added before the first Instance call, because that call is the one that loads the config.
    runtime.AddService<hex::Assets>(std::filesystem::path{});
    GameConfig* config = GameConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->GamePlay.GroundMask.Contains(hex::Layers::Ground));
    EXPECT_EQ(GameConfig::Instance(), config);  // loaded once
    EXPECT_NE(GameSettings::Instance(), nullptr);
}

TEST_F(GameConfigTest, DebugSwitchesFoldInTheBuildFlag) {
    QuorvGamesSDKSlim::DebugVariablesEditor debug;
    debug.m_DebugMode = true;
    debug.m_ShowFPSCounter = true;
    // The switch and the build flag must both be on: the same debug object answers true for a
    // debug build and false for a release build.
    EXPECT_TRUE(debug.DebugModeFor(true));
    EXPECT_FALSE(debug.DebugModeFor(false));
    // The expected value is the real build flag, not a constant, so the test holds in debug and
    // release builds alike.
    EXPECT_EQ(debug.ShowFPSCounter(), QuorvGamesSDKSlim::DebugVariablesEditorBase::IsDebugBuild());
    debug.m_DebugMode = false;
    // The counter's own switch is still on here; turning the master switch off is enough to hide
    // it.
    EXPECT_FALSE(debug.ShowFPSCounter());
}

TEST_F(GameConfigTest, DebugModeCreatesTheSwitchedOnTemplatesAtStartUp) {
    int made = 0;
    // Must be registered before the JSON is parsed, since an unknown prefab name is rejected as a
    // bad field. The builder only counts how often the prefab is created.
    hex::Prefabs::Register(hex::Prefab("FpsCounter", [&](hex::GameObject&) { ++made; }));
    auto c = Parse(R"({"Debug": {"m_DebugMode": true, "m_ShowFPSCounter": true, "FPSCounterTemplate": "FpsCounter"}})");
    // Called directly, so no GameManager has to wake up for the templates to be created.
    c->Debug.InitOnGameManagerAwakeEvent();
    // Both switches are on, so one counter is made in a debug build; in a release build the flag
    // holds it back and the count stays 0.
    EXPECT_EQ(made, QuorvGamesSDKSlim::DebugVariablesEditorBase::IsDebugBuild() ? 1 : 0);
}

TEST_F(GameConfigTest, SerializedDictionaryRoundTripsAndLaterDuplicatesWin) {
    QuorvGamesSDKSlim::SerializedDictionary<int, std::string> table;
    table.Set(3, "c");
    table.Set(1, "a");
    // Copies the table into the parallel keyData and valueData lists, which are what gets stored;
    // they have to be refreshed this way before they are read.
    table.OnBeforeSerialize();
    // Keys keep the order in which they were set, 3 before 1, and are not sorted.
    EXPECT_EQ(table.keyData, (std::vector<int>{3, 1}));
    QuorvGamesSDKSlim::SerializedDictionary<int, std::string> back;
    back.keyData = table.keyData;
    back.valueData = table.valueData;
    // Rebuilds the lookup from the two lists; until this call, entries assigned to the lists are
    // not in the table.
    ASSERT_TRUE(back.OnAfterDeserialize());
    EXPECT_EQ(*back.Find(3), "c");
    EXPECT_EQ(back.Count(), 2u);
    back.keyData = {5, 5};
    back.valueData = {"first", "second"};
    // Key 5 appears twice: "first" is stored, then "second" replaces it, leaving one entry. A
    // duplicate is no failure, so the call still returns true.
    ASSERT_TRUE(back.OnAfterDeserialize());
    EXPECT_EQ(back.Count(), 1u);
    EXPECT_EQ(*back.Find(5), "second");
}

}  // namespace
