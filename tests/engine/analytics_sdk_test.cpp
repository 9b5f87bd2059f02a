// The analytics stand-ins: the rules each one checks, the record it appends (order, seq,
// time, refused calls, no keys in the clear), callbacks on a later frame, and what happens
// when the record cannot be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "engine/sdk/analytics_sdk.h"
#include "support/store_support.h"
#include "support/trace_capture.h"

namespace hex {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using enum AnalyticsService;

constexpr float kFrame = 1.0f / 60.0f;

// Members are built before the constructor body runs, so Start() can already use the folder. They
// are destroyed in reverse order: the runtime ends first, while the folder it writes to and the
// trace it logs to still exist.
class AnalyticsSdkTest : public ::testing::Test {
protected:
    AnalyticsSdkTest() { Start(); }

    // A runtime over the scratch data folder (a second call: the next run of the program).
    void Start() {
        // The previous run is ended before the next one is built, so two runtimes never hold the
        // same record files. The folder is left as it is, and so are the lines already written to
        // it.
        runtime.reset();
        // A fixed seed keeps the runs repeatable.
        runtime.emplace(RuntimeConfig{.seed = 7, .seeded = true});
        runtime->AddService<Application>(*runtime, ApplicationConfig{.persistentDataPath = folder.Path().string()});
    }
    // Advances n frames of 1/60 s each; queued SDK callbacks are delivered during these ticks.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Tick(kFrame);
    }
    // Reads the file afresh on each call, giving one parsed object per line. A missing file yields
    // an empty vector, but a line that is not whole JSON makes parse throw, so a test that leaves
    // a cut line has to read the raw text instead. Call it while the runtime is alive: without
    // one, FileOf returns an empty path.
    static std::vector<Json> Lines(AnalyticsService service) {
        std::vector<Json> lines;
        std::ifstream in(AnalyticsSdk::FileOf(service));
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }
    // With no lines this gives a null Json, and Verdict() throws on null, so a call that was not
    // recorded fails the test instead of passing as accepted.
    static Json Last(AnalyticsService service) {
        auto lines = Lines(service);
        return lines.empty() ? Json() : lines.back();
    }
    // "" for an accepted line, else its reason.
    static std::string Verdict(const Json& line) {
        // An accepted line need not carry "rejected" at all, hence the default. A rejected line
        // must have a reason: at() throws if it is missing.
        if (!line.value("rejected", false)) return "";
        return line.at("reason").get<std::string>();
    }

    testing::TraceCapture trace;  // outlives the runtime, so its log lines are kept
    testing::ScratchFolder folder;
    // Optional so that a test can end the run early with reset(), either to collect the log
    // afterwards or to call an SDK with no runtime.
    std::optional<Runtime> runtime;
};

// GameAnalytics --------------------------------------------------------------------------

TEST_F(AnalyticsSdkTest, DesignEventIdsFollowTheSegmentRules) {
    // Without this every case below would be refused as "not initialized" before its id was looked
    // at.
    GameAnalyticsSdk::Initialize();
    struct Case {
        std::string id;
        std::string reason;  // "" accepted, else a part of the reason
    };
    // Ids are split at ':', and segments are counted from 1 in the reasons. The limits are tested
    // on both sides: 32 characters pass and 33 fail, five segments pass and six fail. A trailing
    // or leading colon makes an empty segment, so "ad_show:interstitial:" fails on segment 3.
    // Printable characters are quoted in the reason, others are given as hex bytes.
    const std::vector<Case> cases = {
        {"LevelStarted", ""},
        {"LevelStarted:LevelId:05", ""},
        {"ad_show:rewardVideo:LevelCompleted_ClaimRV", ""},
        {"a.b:(c)!:d?:e_f:9", ""},
        {"a:b:c:d:e:f", "event id has 6 segments (at most 5)"},
        {std::string(32, 'x'), ""},
        {std::string(33, 'x'), "event id segment 1 has 33 characters (at most 32)"},
        {"ok:" + std::string(33, 'y'), "event id segment 2 has 33 characters"},
        {"Open Store", "event id segment 1 has the character ' '"},
        {"ad-show", "event id segment 1 has the character '-'"},
        {"a:b\nc", "event id segment 2 has the character 0x0a"},
        {"caf\xc3\xa9", "event id segment 1 has the character 0xc3"},
        {"bad\xff", "event id segment 1 has the character 0xff"},  // not UTF-8: still a valid line
        {"a::b", "event id segment 2 is empty"},
        {"ad_show:interstitial:", "event id segment 3 is empty"},
        {":a", "event id segment 1 is empty"},
        {"", "event id is empty"},
    };
    for (const Case& c : cases) {
        GameAnalyticsSdk::NewDesignEvent(c.id, 1.5f);
        // Reading the line back also proves that hostile ids are escaped: a raw newline from
        // "a:b\nc" would split the record into two broken lines and parse would throw.
        const Json line = Last(GameAnalytics);
        EXPECT_EQ(line["call"], "NewDesignEvent");
        // 1.5 is exact in both float and double, so plain equality is enough here.
        EXPECT_EQ(line["value"], 1.5);
        const std::string verdict = Verdict(line);
        if (c.reason.empty()) {
            EXPECT_EQ(verdict, "") << c.id;
        } else {
            // A substring match, because several expected reasons leave out the tail, such as the
            // "(at most 32)" part.
            EXPECT_NE(verdict.find(c.reason), std::string::npos) << c.id << " -> " << verdict;
        }
        // The public check and the recording call must agree word for word, including "" for a
        // valid id.
        EXPECT_EQ(verdict, GameAnalyticsSdk::CheckDesignEventId(c.id));
    }
    // The overload without a value must leave the field out, not write a zero.
    GameAnalyticsSdk::NewDesignEvent("no_value");
    EXPECT_FALSE(Last(GameAnalytics).contains("value"));
    // The id is valid here, so the refusal can come from the value alone.
    GameAnalyticsSdk::NewDesignEvent("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Verdict(Last(GameAnalytics)), "value is not a finite number");
}

TEST_F(AnalyticsSdkTest, ProgressionNeedsOneToThreeIdsWithoutAGap) {
    GameAnalyticsSdk::Initialize();
    struct Case {
        GAProgressionStatus status;
        std::string p01, p02, p03;
        std::string reason;
    };
    // The ids form a hierarchy: each level needs the one above it. So "a", "", "c" is refused for
    // its gap, while "a" alone or "a", "b" is fine. Unlike in a design event id, ':' is not
    // allowed inside a part. The cast 7 stands for a status outside the enum.
    const std::vector<Case> cases = {
        {GAProgressionStatus::Start, "08", "", "", ""},
        {GAProgressionStatus::Complete, "World_1", "08", "", ""},
        {GAProgressionStatus::Fail, "a", "b", "c", ""},
        {GAProgressionStatus::Start, "", "", "", "progression01 is missing"},
        {GAProgressionStatus::Start, "", "08", "", "progression01 is missing"},
        {GAProgressionStatus::Fail, "a", "", "c", "progression03 given without progression02"},
        {GAProgressionStatus::Complete, "a", "b c", "", "progression02 has the character ' '"},
        {GAProgressionStatus::Complete, "a:b", "", "", "progression01 has the character ':'"},
        {GAProgressionStatus::Start, std::string(33, 'p'), "", "", "progression01 has 33 characters"},
        {static_cast<GAProgressionStatus>(7), "08", "", "", "status is not Start, Complete or Fail"},
    };
    for (const Case& c : cases) {
        GameAnalyticsSdk::NewProgressionEvent(c.status, c.p01, c.p02, c.p03);
        const Json line = Last(GameAnalytics);
        const std::string verdict = Verdict(line);
        if (c.reason.empty()) {
            EXPECT_EQ(verdict, "") << c.p01 << "/" << c.p02 << "/" << c.p03;
        } else {
            EXPECT_NE(verdict.find(c.reason), std::string::npos) << c.p01 << "/" << c.p02 << "/" << c.p03 << " -> " << verdict;
        }
    }
    const auto lines = Lines(GameAnalytics);
    EXPECT_EQ(lines[2]["status"], "Complete");
    EXPECT_EQ(lines[2]["progression01"], "World_1");
    EXPECT_EQ(lines[2]["progression02"], "08");
    // An unused level is left out of the line, not written as "". On a const Json, [] requires the
    // key to exist, so absence is tested with contains.
    EXPECT_FALSE(lines[2].contains("progression03"));
}

TEST_F(AnalyticsSdkTest, CallsBeforeInitializeAreRefusedButWrittenAndWarnedOnceEach) {
    // Four different calls, all refused because nothing has been initialized yet. Each still gets
    // its own line and sequence number.
    GameAnalyticsSdk::NewDesignEvent("LevelStarted");
    GameAnalyticsSdk::NewProgressionEvent(GAProgressionStatus::Start, "01");
    GameAnalyticsSdk::NewErrorEvent(GAErrorSeverity::Error, "boom");
    GameAnalyticsSdk::SetCustomDimension01("ConfigVersion_0.1");
    EXPECT_FALSE(GameAnalyticsSdk::IsInitialized());
    GameAnalyticsSdk::Initialize();
    EXPECT_TRUE(GameAnalyticsSdk::IsInitialized());
    // A repeated Initialize is refused but does not undo the first, so the design event after it
    // is accepted.
    GameAnalyticsSdk::Initialize();
    GameAnalyticsSdk::NewDesignEvent("LevelStarted");

    const auto lines = Lines(GameAnalytics);
    ASSERT_EQ(lines.size(), 7u);
    const std::vector<std::string> calls = {"NewDesignEvent", "NewProgressionEvent", "NewErrorEvent", "SetCustomDimension01",
                                            "Initialize", "Initialize", "NewDesignEvent"};
    const std::vector<std::string> verdicts = {"not initialized", "not initialized", "not initialized", "not initialized",
                                               "", "already initialized", ""};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Refused calls take a number too, so seq runs from 1 to 7 without gaps.
        EXPECT_EQ(lines[i]["seq"], i + 1);
        EXPECT_EQ(lines[i]["call"], calls[i]);
        EXPECT_EQ(Verdict(lines[i]), verdicts[i]) << i;
    }
    // Accepted are the first Initialize and the last design event; the four early calls and the
    // second Initialize make five rejected.
    EXPECT_EQ(AnalyticsSdk::Counts(GameAnalytics), (AnalyticsCallCounts{.accepted = 2, .rejected = 5}));
    // The error event refused before Initialize did not count against the error budget.
    EXPECT_EQ(GameAnalyticsSdk::ErrorReportsSent(), 0);

    // Ending the runtime first means that warnings logged during its shutdown are counted too:
    // five is the total for the whole run, one per refused call.
    runtime.reset();
    const auto warnings = trace.StopAndTakeLog("warning");
    ASSERT_EQ(warnings.size(), 5u);
    EXPECT_EQ(warnings[0], "analytics GameAnalytics: rejected NewDesignEvent: not initialized");
    EXPECT_EQ(warnings[4], "analytics GameAnalytics: rejected Initialize: already initialized");
}

TEST_F(AnalyticsSdkTest, CustomDimensionsTakeOnlyTheValuesConfiguredBeforeInitialize) {
    const std::vector<std::string> versions = {"ConfigVersion_0.1", "ConfigVersion_0.1.0", "ConfigVersion_0.2"};
    GameAnalyticsSdk::ConfigureAvailableCustomDimensions01(versions);
    // 21 entries, one over the limit. They are all the same text, and the count is what gets
    // reported.
    GameAnalyticsSdk::ConfigureAvailableCustomDimensions02(std::vector<std::string>(21, "LevelComplete_1"));
    EXPECT_EQ(Verdict(Last(GameAnalytics)), "21 values (at most 20)");
    // One bad value refuses the whole list: "LevelComplete_1" is not kept either, as the
    // SetCustomDimension02 call further down shows.
    GameAnalyticsSdk::ConfigureAvailableCustomDimensions02({"LevelComplete_1", "Level:2"});
    EXPECT_EQ(Verdict(Last(GameAnalytics)), "value 2 has the character ':' (allowed: letters, digits, space and - _ . ( ) ! ?)");
    GameAnalyticsSdk::ConfigureAvailableCustomDimensions03({});
    GameAnalyticsSdk::Initialize();
    // Lists are frozen by Initialize. This one must not replace or extend the three versions set
    // earlier.
    GameAnalyticsSdk::ConfigureAvailableCustomDimensions01({"Late"});
    EXPECT_NE(Verdict(Last(GameAnalytics)).find("already initialized"), std::string::npos);

    GameAnalyticsSdk::SetCustomDimension01("ConfigVersion_0.2");
    EXPECT_EQ(Verdict(Last(GameAnalytics)), "");
    EXPECT_EQ(GameAnalyticsSdk::CustomDimension01(), "ConfigVersion_0.2");
    // Neither the late list nor an unlisted value gets through; the value set stays.
    for (const char* value : {"Late", "ConfigVersion_0.3", "configversion_0.2"}) {
        GameAnalyticsSdk::SetCustomDimension01(value);
        EXPECT_EQ(Verdict(Last(GameAnalytics)), "not a configured value of custom dimension 01") << value;
    }
    EXPECT_EQ(GameAnalyticsSdk::CustomDimension01(), "ConfigVersion_0.2");
    // Even a value that was well formed in both lists is unknown, because neither list was
    // adopted.
    GameAnalyticsSdk::SetCustomDimension02("LevelComplete_1");  // its lists were refused
    EXPECT_EQ(Verdict(Last(GameAnalytics)), "not a configured value of custom dimension 02");
    GameAnalyticsSdk::SetCustomDimension03("Anything");  // configured empty
    EXPECT_EQ(Verdict(Last(GameAnalytics)), "not a configured value of custom dimension 03");
    // The empty string is accepted without being configured and clears the dimension.
    GameAnalyticsSdk::SetCustomDimension01("");
    EXPECT_EQ(Verdict(Last(GameAnalytics)), "");
    EXPECT_EQ(GameAnalyticsSdk::CustomDimension01(), "");
}

TEST_F(AnalyticsSdkTest, ErrorEventsSpendTheBudgetAndRaisingItLetsMoreThrough) {
    EXPECT_EQ(GameAnalyticsSdk::MaxErrorReports(), GameAnalyticsSdk::k_defaultMaxErrorReports);
    // Accepted before Initialize, unlike the events: the limit is still 2 afterwards.
    GameAnalyticsSdk::SetMaxErrorReports(2);
    GameAnalyticsSdk::Initialize();
    // A refused limit leaves the old one in force.
    GameAnalyticsSdk::SetMaxErrorReports(-1);
    EXPECT_EQ(Verdict(Last(GameAnalytics)), "count is negative");
    EXPECT_EQ(GameAnalyticsSdk::MaxErrorReports(), 2);

    // Spends the first of the two reports.
    GameAnalyticsSdk::NewErrorEvent(GAErrorSeverity::Error, "first");
    // Too long: refused without spending the budget, written cut to the limit.
    GameAnalyticsSdk::NewErrorEvent(GAErrorSeverity::Critical, std::string(8193, 'm'));
    Json line = Last(GameAnalytics);
    EXPECT_EQ(Verdict(line), "message has 8193 characters (at most 8192)");
    EXPECT_EQ(line["message"].get<std::string>().size(), 8192u);
    // The original length is recorded beside the cut text, so the amount lost can still be told:
    // 8193 against 8192 kept.
    EXPECT_EQ(line["messageLength"], 8193);
    // Exactly at the limit, so accepted; this spends the second and last report.
    GameAnalyticsSdk::NewErrorEvent(GAErrorSeverity::Warning, std::string(8192, 'm'));
    EXPECT_EQ(Verdict(Last(GameAnalytics)), "");
    GameAnalyticsSdk::NewErrorEvent(GAErrorSeverity::Error, "third");
    EXPECT_EQ(Verdict(Last(GameAnalytics)), "error budget spent (2 of 2 sent)");
    EXPECT_EQ(Last(GameAnalytics)["severity"], "Error");
    EXPECT_EQ(GameAnalyticsSdk::ErrorReportsSent(), 2);

    // Raises the limit from 2 to 7 without resetting the two already sent. Of the six events that
    // follow, five fit and the sixth is refused, leaving 7 sent.
    GameAnalyticsSdk::SetMaxErrorReports(GameAnalyticsSdk::MaxErrorReports() + 5);
    for (int i = 0; i < 6; ++i) GameAnalyticsSdk::NewErrorEvent(GAErrorSeverity::Info, "again");
    const auto lines = Lines(GameAnalytics);
    int accepted = 0;
    // The six events are the last six lines of the file, since each call appends exactly one.
    for (std::size_t i = lines.size() - 6; i < lines.size(); ++i) accepted += Verdict(lines[i]).empty() ? 1 : 0;
    EXPECT_EQ(accepted, 5);
    EXPECT_EQ(GameAnalyticsSdk::ErrorReportsSent(), 7);
}

// Facebook -------------------------------------------------------------------------------

TEST_F(AnalyticsSdkTest, FacebookInitCompletesOnALaterFrameAndOnlyThenActivates) {
    FacebookSdk::ActivateApp();
    int completions = 0;
    bool initializedInCallback = false;
    // The lambda holds references to locals of this test, so the frames that run it must be ticked
    // before the test returns.
    FacebookSdk::Init([&] {
        ++completions;
        initializedInCallback = FacebookSdk::IsInitialized();
        // Activating from inside the callback has to work, so the initialized state must be set
        // before the callback is called.
        FacebookSdk::ActivateApp();
    });
    // Refused while the first Init is pending, and its callback is dropped: had it run,
    // completions would have jumped by 100.
    FacebookSdk::Init([&] { completions += 100; });
    FacebookSdk::ActivateApp();
    EXPECT_FALSE(FacebookSdk::IsInitialized());
    EXPECT_EQ(completions, 0);

    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(initializedInCallback);
    // Further frames must not deliver the completion again.
    Frames(3);
    EXPECT_EQ(completions, 1);
    // An empty callback is passed here; the call is refused as already initialized.
    FacebookSdk::Init({});
    FacebookSdk::ActivateApp();  // on resume

    std::vector<std::string> seen;
    // Flattens each line to "call verdict", marking callback lines. An accepted call therefore
    // ends in a space, as in "Init ". The order also shows that the onInitComplete line is written
    // before the callback body runs, as the ActivateApp made inside it comes next.
    for (const Json& line : Lines(Facebook)) {
        seen.push_back(line["call"].get<std::string>() + (line.value("callback", false) ? " (callback)" : "") + " " +
                       Verdict(line));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ActivateApp not initialized", "Init ", "Init init already in progress",
                                              "ActivateApp not initialized", "onInitComplete (callback) ", "ActivateApp ",
                                              "Init already initialized", "ActivateApp "}));
    // Eight lines but seven counted calls: the onInitComplete line belongs to neither total.
    EXPECT_EQ(AnalyticsSdk::Counts(Facebook), (AnalyticsCallCounts{.accepted = 3, .rejected = 4}));
}

// AppsFlyer ------------------------------------------------------------------------------

struct ConversionSpy final : IAppsFlyerConversionData {
    std::vector<std::string> success;
    // Counts the three other callbacks together, since the tests expect none of them.
    int others = 0;
    // Frame number of the last success callback; -1 until one arrives.
    std::int64_t frame = -1;
    void onConversionDataSuccess(const std::string& data) override {
        success.push_back(data);
        frame = Runtime::Current().time().frameCount;
    }
    void onConversionDataFail(const std::string&) override { ++others; }
    void onAppOpenAttribution(const std::string&) override { ++others; }
    void onAppOpenAttributionFailure(const std::string&) override { ++others; }
};

TEST_F(AnalyticsSdkTest, AppsFlyerNeedsKeyAndIdAndStartsBeforeEvents) {
    ConversionSpy spy;
    // Accepted before InitSDK, unlike StartSDK and SendEvent.
    AppsFlyerSdk::SetIsDebug(false);
    AppsFlyerSdk::StartSDK();
    AppsFlyerSdk::SendEvent("app_launch", {{"GameLaunchCount", "1"}});
    // The key is checked before the app id. Neither failed InitSDK counts as initialization, so
    // the StartSDK after them is still refused.
    AppsFlyerSdk::InitSDK("", "com.quorv.hexdrop", &spy);
    AppsFlyerSdk::InitSDK("DevKey-Very-Secret-123", "", &spy);
    AppsFlyerSdk::StartSDK();
    EXPECT_FALSE(AppsFlyerSdk::IsStarted());
    AppsFlyerSdk::InitSDK("DevKey-Very-Secret-123", "com.quorv.hexdrop", &spy);
    // Initialized but not started: events need both steps.
    AppsFlyerSdk::SendEvent("app_launch", {{"GameLaunchCount", "1"}});
    AppsFlyerSdk::StartSDK();
    EXPECT_TRUE(AppsFlyerSdk::IsStarted());
    AppsFlyerSdk::StartSDK();
    // Once started, the SDK cannot be initialized again, even with the same arguments.
    AppsFlyerSdk::InitSDK("DevKey-Very-Secret-123", "com.quorv.hexdrop", &spy);
    AppsFlyerSdk::SendEvent("app_launch", {{"GameLaunchCount", "1"}});

    const auto lines = Lines(AppsFlyer);
    std::vector<std::string> verdicts;
    for (const Json& line : lines) verdicts.push_back(line["call"].get<std::string>() + " " + Verdict(line));
    // Twelve calls, twelve lines. No frame is ticked in this test, so no conversion callback line
    // appears among them.
    EXPECT_EQ(verdicts, (std::vector<std::string>{
                            "SetIsDebug ", "StartSDK not initialized", "SendEvent not started", "InitSDK dev key missing",
                            "InitSDK app id missing", "StartSDK not initialized", "InitSDK ", "SendEvent not started",
                            "StartSDK ", "StartSDK already started", "InitSDK already started", "SendEvent "}));
    EXPECT_EQ(lines[0]["debug"], false);
    // The record says whether a key was given, never the key itself; the byte search below checks
    // the whole file for it.
    EXPECT_EQ(lines[3]["key"], "missing");
    EXPECT_EQ(lines[6]["key"], "set");
    EXPECT_EQ(lines[6]["appId"], "com.quorv.hexdrop");
    EXPECT_EQ(lines[11]["values"], (Json{{"GameLaunchCount", "1"}}));
    EXPECT_EQ(testing::ReadBytes(AnalyticsSdk::FileOf(AppsFlyer)).find("Secret"), std::string::npos);
}

TEST_F(AnalyticsSdkTest, AppsFlyerEventNamesAndParametersAreBounded) {
    // A null listener is accepted, so a game that wants no conversion data can still initialize.
    AppsFlyerSdk::InitSDK("k", "id", nullptr);
    AppsFlyerSdk::StartSDK();
    // Builds n distinct keys, p0 up to p(n-1), so that the map's size is exactly n.
    auto parameters = [](int n) {
        std::map<std::string, std::string> values;
        for (int i = 0; i < n; ++i) values["p" + std::to_string(i)] = "v";
        return values;
    };
    struct Case {
        std::string name;
        std::map<std::string, std::string> values;
        std::string reason;
    };
    // Each limit is hit exactly and then passed by one: 45 and 46 characters, 25 and 26
    // parameters. The empty key is refused although the other parameter in that event is fine.
    const std::vector<Case> cases = {
        {std::string(45, 'e'), {}, ""},
        {std::string(46, 'e'), {}, "event name has 46 characters (at most 45)"},
        {std::string(45, 'e'), parameters(25), ""},
        {"ad_show", parameters(26), "26 parameters (at most 25)"},
        {"", {}, "event name is empty"},
        {"ad_show", {{"", "x"}, {"Network", "ironSource"}}, "a parameter has an empty key"},
        // Characters, not bytes: 45 two-byte letters fit.
        {[] { std::string s; for (int i = 0; i < 45; ++i) s += "\xc3\xa9"; return s; }(), {}, ""},
    };
    for (const Case& c : cases) {
        AppsFlyerSdk::SendEvent(c.name, c.values);
        // Compares the full reason, not a part of it.
        EXPECT_EQ(Verdict(Last(AppsFlyer)), c.reason) << c.name.size();
    }
}

TEST_F(AnalyticsSdkTest, ConversionDataArrivesOnceOnTheFrameAfterStart) {
    ConversionSpy spy;
    AppsFlyerSdk::InitSDK("k", "id", &spy);
    // Started from inside a frame, as the game's next-frame call does.
    const Runtime::HookId hook = runtime->AddHook(Phase::Input, 0, [&] {
        if (runtime->time().frameCount == 2) AppsFlyerSdk::StartSDK();
    });
    Frames(2);
    EXPECT_TRUE(AppsFlyerSdk::IsStarted());
    EXPECT_TRUE(spy.success.empty());
    // After two ticks the success callback is queued and not yet delivered.
    EXPECT_EQ(AnalyticsSdk::PendingCallbacks(), 1u);
    Frames(3);
    runtime->RemoveHook(hook);
    ASSERT_EQ(spy.success.size(), 1u);
    // Started on frame 2, delivered on frame 3. The ticks for frames 4 and 5 add nothing, so one
    // entry is all there is.
    EXPECT_EQ(spy.frame, 3);
    EXPECT_EQ(spy.others, 0);
    EXPECT_EQ(Json::parse(spy.success[0]), (Json{{"af_status", "Organic"}, {"is_first_launch", true}}));
    const Json line = Last(AppsFlyer);
    EXPECT_EQ(line["call"], "onConversionDataSuccess");
    EXPECT_EQ(line["callback"], true);
    EXPECT_EQ(line["delivered"], true);
    // The two are InitSDK and StartSDK.
    EXPECT_EQ(AnalyticsSdk::Counts(AppsFlyer).accepted, 2);  // callbacks are not calls
}

TEST_F(AnalyticsSdkTest, AForgottenCallbackObjectIsNotCalled) {
    ConversionSpy spy;
    AppsFlyerSdk::InitSDK("k", "id", &spy);
    AppsFlyerSdk::StartSDK();
    // Withdraws the listener after its callback was queued, which is what an owner must do if it
    // is destroyed before the callback arrives.
    AppsFlyerSdk::ForgetCallbacks(&spy);
    Frames(2);
    EXPECT_TRUE(spy.success.empty());
    // The event is still recorded on its frame, with delivered set to false because nobody was
    // told.
    EXPECT_EQ(Last(AppsFlyer)["delivered"], false);
}

// AppMetrica -----------------------------------------------------------------------------

TEST_F(AnalyticsSdkTest, AppMetricaChecksKeyActivationNamesAndParameters) {
    AppMetricaSdk::ReportEvent("level_start", {{"level", std::int64_t{8}}});
    AppMetricaSdk::SendEventsBuffer();
    // An empty key is refused and leaves the SDK inactive, so a later call with a real key can
    // still succeed.
    AppMetricaSdk::Activate("");
    EXPECT_FALSE(AppMetricaSdk::IsActivated());
    AppMetricaSdk::Activate("api-key-do-not-print");
    AppMetricaSdk::Activate("api-key-do-not-print");
    EXPECT_TRUE(AppMetricaSdk::IsActivated());

    using Params = std::vector<std::pair<std::string, AnalyticsValue>>;
    Params many;
    for (int i = 0; i < 26; ++i) many.emplace_back("p" + std::to_string(i), std::int64_t{i});
    // The first 25 of the 26, exactly at the limit.
    Params twentyFive(many.begin(), many.begin() + 25);
    struct Case {
        std::string name;
        Params params;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"level_finish", {{"level", std::int64_t{8}}, {"result", std::string("win")}}, ""},
        {std::string(45, 'n'), twentyFive, ""},
        {std::string(46, 'n'), {}, "event name has 46 characters (at most 45)"},
        {"many", many, "26 parameters (at most 25)"},
        {"rate_us", {{"level", std::int64_t{8}}, {"", std::string("x")}}, "parameter 2 has an empty key"},
        {"rate_us", {{"level", std::int64_t{8}}, {"level", std::int64_t{9}}}, "parameter 2 repeats a key"},
        {"odd", {{"ratio", std::numeric_limits<double>::infinity()}}, "parameter 1 is not a finite number"},
        {"", {}, "event name is empty"},
    };
    for (const Case& c : cases) {
        AppMetricaSdk::ReportEvent(c.name, c.params);
        EXPECT_EQ(Verdict(Last(AppMetrica)), c.reason) << c.name;
    }
    // The same call that was refused before activation is now accepted.
    AppMetricaSdk::SendEventsBuffer();

    const auto lines = Lines(AppMetrica);
    EXPECT_EQ(Verdict(lines[0]), "not activated");
    EXPECT_EQ(Verdict(lines[1]), "not activated");
    EXPECT_EQ(lines[2]["key"], "missing");
    EXPECT_EQ(Verdict(lines[2]), "api key missing");
    EXPECT_EQ(lines[3]["key"], "set");
    EXPECT_EQ(Verdict(lines[4]), "already activated");
    // Values keep their types; repeated keys are written as pairs so neither value is lost.
    EXPECT_EQ(lines[5]["params"], (Json{{"level", 8}, {"result", "win"}}));
    EXPECT_EQ(lines[10]["params"], Json::parse(R"([["level", 8], ["level", 9]])"));
    // JSON has no infinity, so the refused value is written as text to keep it readable in the
    // record.
    EXPECT_EQ(lines[11]["params"]["ratio"], "inf");
    EXPECT_EQ(lines.back()["call"], "SendEventsBuffer");
    EXPECT_EQ(Verdict(lines.back()), "");
    EXPECT_EQ(testing::ReadBytes(AnalyticsSdk::FileOf(AppMetrica)).find("do-not-print"), std::string::npos);
}

// The record -----------------------------------------------------------------------------

TEST_F(AnalyticsSdkTest, TheRecordIsOnDiskAtOnceAndALaterRunAppendsWithFreshState) {
    EXPECT_FALSE(fs::exists(AnalyticsSdk::FileOf(GameAnalytics)));  // nothing until a call
    GameAnalyticsSdk::Initialize();
    Frames(30);
    // Thirty frames of 1/60 s put this line at about 0.5 s; the tolerance covers the rounding of
    // the summed float steps.
    GameAnalyticsSdk::NewDesignEvent("LevelStarted:LevelId:01");
    // Read while the runtime (and the file) is still open: every line is flushed.
    auto lines = Lines(GameAnalytics);
    ASSERT_EQ(lines.size(), 2u);
    {
        std::ifstream raw(AnalyticsSdk::FileOf(GameAnalytics));
        std::string first;
        std::getline(raw, first);
        std::vector<std::string> keys;
        // Plain Json sorts its keys, which would hide the order in the file; ordered_json keeps
        // it. An accepted Initialize has these three fields and no others.
        const auto ordered = nlohmann::ordered_json::parse(first);
        for (const auto& item : ordered.items()) keys.push_back(item.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"seq", "time", "call"}));  // they lead every line
    }
    EXPECT_EQ(lines[0]["time"], 0.0);
    EXPECT_NEAR(lines[1]["time"].get<double>(), 30 * kFrame, 1e-4);
    EXPECT_EQ(AnalyticsSdk::FileOf(GameAnalytics), folder.Path() / "analytics" / "gameanalytics.jsonl");
    EXPECT_FALSE(fs::exists(AnalyticsSdk::FileOf(Facebook)));

    // A kill in the middle of a line leaves it cut short; the next run ends it first.
    Start();
    {
        std::ofstream out(AnalyticsSdk::FileOf(GameAnalytics), std::ios::app | std::ios::binary);
        // The fragment has no newline, so a record appended straight after it would be joined to
        // it and both would be unreadable.
        out << R"({"seq":3,"ti)";
    }
    EXPECT_FALSE(GameAnalyticsSdk::IsInitialized());
    // Counts start from zero in a new run, while the sequence goes on from the file.
    EXPECT_EQ(AnalyticsSdk::Counts(GameAnalytics), AnalyticsCallCounts{});
    GameAnalyticsSdk::NewDesignEvent("LevelStarted");
    std::ifstream in(AnalyticsSdk::FileOf(GameAnalytics));
    std::vector<std::string> raw;
    // Read as raw text because the fragment is not valid JSON and Lines() would throw on it.
    for (std::string line; std::getline(in, line);) raw.push_back(line);
    ASSERT_EQ(raw.size(), 4u);
    EXPECT_EQ(raw[2], R"({"seq":3,"ti)");
    const Json last = Json::parse(raw[3]);
    // Two whole lines and the cut one come before it, so the numbering goes on at 4 and the cut
    // line's 3 is not used twice.
    EXPECT_EQ(last["seq"], 4);
    EXPECT_EQ(Verdict(last), "not initialized");
}

TEST_F(AnalyticsSdkTest, AnUnwritableFolderIsReportedOnceAndTheGameGoesOn) {
    // A plain file where the record folder should be: no folder can be made, even as root.
    testing::WriteBytes(folder.Path() / "analytics", "in the way");
    GameAnalyticsSdk::Initialize();
    GameAnalyticsSdk::NewDesignEvent("a");
    // The trailing colon makes segment 2 empty, so this is the one rejected call.
    GameAnalyticsSdk::NewDesignEvent("b:");
    EXPECT_TRUE(GameAnalyticsSdk::IsInitialized());
    // Checking and counting do not depend on the file: state and totals advance although nothing
    // could be written.
    EXPECT_EQ(AnalyticsSdk::Counts(GameAnalytics), (AnalyticsCallCounts{.accepted = 2, .rejected = 1}));

    // Once the way is clear the record is written again.
    fs::remove(folder.Path() / "analytics");
    GameAnalyticsSdk::NewDesignEvent("c");
    const auto lines = Lines(GameAnalytics);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["eventId"], "c");
    // The three earlier calls are not written later, and they took no numbers: seq starts at 1
    // with the first line that reaches the disk.
    EXPECT_EQ(lines[0]["seq"], 1);

    runtime.reset();
    const auto errors = trace.StopAndTakeErrors();
    // Three calls failed to be written, yet one error is logged.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("analytics GameAnalytics: cannot record calls"), std::string::npos) << errors[0];
}

TEST_F(AnalyticsSdkTest, CallsWithoutARuntimeOrOffTheMainThreadAreRefusedAndNotRecorded) {
    GameAnalyticsSdk::Initialize();
    // Joined at once, so the call has finished before the counts are read.
    std::thread([] { GameAnalyticsSdk::NewDesignEvent("from_a_thread"); }).join();
    // The call from the thread is not even counted as rejected; it shows up in the error log
    // alone.
    EXPECT_EQ(AnalyticsSdk::Counts(GameAnalytics), (AnalyticsCallCounts{.accepted = 1}));
    EXPECT_EQ(Lines(GameAnalytics).size(), 1u);
    runtime.reset();
    AppMetricaSdk::Activate("k");  // no runtime
    EXPECT_FALSE(AppMetricaSdk::IsActivated());
    // The record path comes from the running application, so without a runtime there is none.
    EXPECT_TRUE(AnalyticsSdk::FileOf(AppMetrica).empty());

    const auto errors = trace.StopAndTakeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "analytics GameAnalytics: NewDesignEvent called off the main thread; ignored");
    EXPECT_EQ(errors[1], "analytics AppMetrica: Activate called with no engine runtime; ignored");
}

}  // namespace
}  // namespace hex
