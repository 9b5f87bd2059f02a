// Remote settings: stored values over compiled defaults, the device-configuration flush, the
// one update event and what a remote source may serve.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/sdk/remote_config.h"
#include "services/remote_settings_manager.h"
#include "support/game_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Builds on GameTest, which starts a seeded headless engine on an empty data folder for each test,
// so no stored value leaks from one test to the next. The subscription is made when the fixture is
// built, before a test calls Wake(), so raises during waking are recorded too.
class RemoteSettingsTest : public hex::testing::GameTest {
protected:
    // The manager wakes as it does in the game scene: on an object of its own.
    RemoteSettingsManager& Wake() {
        // Each call makes another object and manager, so the tests call this once per run and
        // again only after Restart().
        return hex::GameObject::Create("RemoteSettingsManager").AddComponent<RemoteSettingsManager>();
    }
    // Raises of the update event, with their argument.
    std::vector<bool> updates;
    // Declared after the vector it fills: members are destroyed in reverse order, so the listener
    // goes before its target does.
    hex::ScopedSubscription listening =
        RemoteSettingsManager::OnFirebaseRemotConfigUpdated.AddScoped([this](bool updated) { updates.push_back(updated); });
};

TEST_F(RemoteSettingsTest, AFreshInstallReadsTheDefaultsAndRecordsTheDeviceGeneration) {
    auto& config = Wake().FirebaseRemoteConfig();
    EXPECT_EQ(config.ConfigVersion.Value(), "0.1");
    EXPECT_EQ(config.MaxContinueAmount.Value(), 1);
    EXPECT_TRUE(config.IsAdsEnabled.Value());
    EXPECT_FALSE(config.IsBannerEnabled.Value());
    EXPECT_FALSE(config.IsInterstitialEnabled.Value());
    EXPECT_TRUE(config.IsRewardVideosEnabled.Value());
    EXPECT_EQ(config.InterstitialLevelCompleteCounter.Value(), 0);
    EXPECT_FALSE(config.IsInterstitialTimeBased());
    EXPECT_EQ(hex::Prefs::GetString("FlushDeviceConfig"), "1");
    EXPECT_EQ(config.ConfigDefaults.size(), 15u);
    EXPECT_THAT(config.DefaultsListing(), StartsWith("Firebase-RemoteConfig-DefaultValues (Vars: 15):\nConfigVersion = 0.1\n"
                                                     "MaxContinueAmount = 1\nABTestVersion = \nIsAdsEnabled = true\n"));
    // Nothing is fetched without a remote source, so the update never comes.
    Frames(300);
    // At sixty frames a second the 300 frames are 5 s, past the 3 s time-out, and not even a false
    // is raised.
    EXPECT_TRUE(updates.empty());
}

TEST_F(RemoteSettingsTest, AStoredBooleanIsTrueOnlyAsOne) {
    // Matches the generation a fresh install records, so waking finds nothing to flush.
    hex::Prefs::SetString("FlushDeviceConfig", "1");
    auto& config = Wake().FirebaseRemoteConfig();
    for (const auto& [stored, expected] : std::vector<std::pair<int, bool>>{{1, true}, {0, false}, {2, false}, {-1, false}}) {
        // Written after the manager woke, yet the next Value() must show it: values are read
        // through to the store, not copied at start.
        hex::Prefs::SetInt("IsAdsEnabled", stored);
        EXPECT_EQ(config.IsAdsEnabled.Value(), expected) << stored;
    }
}

TEST_F(RemoteSettingsTest, ANewDeviceGenerationDropsStoredRemoteValuesOnce) {
    hex::Prefs::SetString("FlushDeviceConfig", "1");
    hex::Prefs::SetInt("IsBannerEnabled", 1);
    hex::Prefs::SetInt("CoinsAmount", 40);  // not a remote value: kept
    {
        RemoteSettingsManager& manager = Wake();
        EXPECT_TRUE(manager.FirebaseRemoteConfig().IsBannerEnabled.Value()) << "same generation: kept";
    }
    // Ends the run but keeps the data folder, so the generation "1" and both integers are still
    // stored for the next part.
    Restart();
    {
        // Built directly rather than through a manager so that the generation can be changed
        // before Init() compares it with the stored one. Here "2" meets "1": the banner flag is
        // dropped and reads its default false, the coins stay, and "2" is recorded.
        auto config = std::make_unique<QuorvGamesSDKSlim::RemoteSettings::FirebaseRemoteConfig>();
        config->FlushDeviceConfig = "2";
        config->Init();
        EXPECT_FALSE(config->IsBannerEnabled.Value());
        EXPECT_EQ(hex::Prefs::GetInt("CoinsAmount"), 40);
        EXPECT_EQ(hex::Prefs::GetString("FlushDeviceConfig"), "2");
        hex::Prefs::SetInt("IsBannerEnabled", 1);
        // Lets the same object go through Init() again as a second start. The stored generation is
        // now "2" as well, so the 1 just written survives.
        config->ConfigDefaults.clear();
        config->Init();
        EXPECT_TRUE(config->IsBannerEnabled.Value()) << "the second start of the generation keeps values";
    }
}

TEST_F(RemoteSettingsTest, AServedConfigurationIsStoredAndAnnouncedOnce) {
    // Must come before Wake(). With no delay given, the answer is stored and announced before
    // Wake() returns, which is why the checks below step no frames first.
    hex::RemoteConfig::Serve({{"IsBannerEnabled", true}, {"InterstitialLevelCompleteCounter", std::int64_t{2}}});
    auto& config = Wake().FirebaseRemoteConfig();
    EXPECT_THAT(updates, ::testing::ElementsAre(true));
    EXPECT_TRUE(config.IsBannerEnabled.Value());
    EXPECT_EQ(config.InterstitialLevelCompleteCounter.Value(), 2);
    Frames(300);  // past the time-out: nothing more
    EXPECT_EQ(updates.size(), 1u);
    // Stored: a later run without a source keeps them.
    Restart();
    EXPECT_TRUE(Wake().FirebaseRemoteConfig().IsBannerEnabled.Value());
}

TEST_F(RemoteSettingsTest, ALateAnswerAfterTheTimeOutIsNotAnnouncedAgain) {
    // The second argument delays the answer by 5 s. After 240 frames (4 s) only the time-out has
    // raised, with false; after 180 more (7 s) the answer is past due and the list still holds
    // that single false.
    hex::RemoteConfig::Serve({{"IsBannerEnabled", true}}, 5.0);
    RemoteSettingsManager& manager = Wake();
    Frames(4 * 60);  // the 3 s time-out passes
    EXPECT_THAT(updates, ::testing::ElementsAre(false));
    Frames(3 * 60);  // the answer comes at 5 s
    EXPECT_THAT(updates, ::testing::ElementsAre(false));
    EXPECT_TRUE(manager.m_IsFirebaseRemoteCalled());
}

TEST(RemoteConfigCheck, BadSourcesAreOneLineNamingTheKey) {
    using Config = QuorvGamesSDKSlim::RemoteSettings::FirebaseRemoteConfigBase;
    struct Case {
        const char* json;
        const char* expected;  // a piece of the error; empty: accepted
    };
    // The number cases differ in kind: 2.5 is refused as not whole, while 9999999999 is whole but
    // beyond 32 bits, so its message gives the range.
    const Case cases[] = {
        {R"({"IsBannerEnabled": true, "InterstitialLevelCompleteCounter": 2, "ConfigVersion": "7"})", ""},
        {R"({})", ""},
        {R"([1, 2])", "remote.json: expected a JSON object of remote values, got an array"},
        {R"({"IsBanerEnabled": true})", "remote.json: unknown key 'IsBanerEnabled' (expected one of ConfigVersion,"},
        {R"({"IsBannerEnabled": 1})", "remote.json: key 'IsBannerEnabled': expected a boolean, got a whole number"},
        {R"({"InterstitialCoolDown": 2.5})", "remote.json: key 'InterstitialCoolDown': expected a whole number, got a number"},
        {R"({"InterstitialCoolDown": 9999999999})", "expected a whole number from -2147483648 to 2147483647, got 9999999999"},
        {R"({"ConfigVersion": 3})", "key 'ConfigVersion': expected a string, got a whole number"},
        {R"({"MaxContinueAmount": null})", "remote.json: key 'MaxContinueAmount': expected a boolean, a number or a string, got null"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The text is parsed here, and parse() throws on malformed JSON, so every case must be
        // well-formed; broken text is tested through LoadFile below.
        auto values = hex::RemoteConfig::FromJson(nlohmann::json::parse(c.json), "remote.json", &error);
        // Either stage may refuse. A failed conversion yields its error text, otherwise the key
        // and type check decides, and an empty optional means accepted.
        std::optional<std::string> problem = values ? Config::CheckServedValues(*values, "remote.json") : error;
        // Needs its own branch, since HasSubstr("") would match any error.
        if (*c.expected == '\0') {
            EXPECT_FALSE(problem) << c.json << ": " << problem.value_or("");
        } else {
            // ASSERT rather than EXPECT because the next lines dereference the optional.
            ASSERT_TRUE(problem) << c.json;
            EXPECT_THAT(*problem, HasSubstr(c.expected)) << c.json;
            EXPECT_EQ(problem->find('\n'), std::string::npos);
        }
    }
}

TEST(RemoteConfigCheck, AnUnreadableOrMalformedFileIsNamed) {
    std::string error;
    EXPECT_FALSE(hex::RemoteConfig::LoadFile("/nonexistent/remote.json", &error));
    EXPECT_EQ(error, "/nonexistent/remote.json: cannot read the file");
    const std::string path = ::testing::TempDir() + "/remote-bad.json";
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("{\"IsBannerEnabled\": tru}", f);
    // Closing flushes the buffered text, so LoadFile sees the whole cut-off literal.
    std::fclose(f);
    EXPECT_FALSE(hex::RemoteConfig::LoadFile(path, &error));
    EXPECT_THAT(error, StartsWith(path + ": parse error at line 1"));
}

}  // namespace
