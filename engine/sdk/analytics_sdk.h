#pragma once
// Stand-ins for the phone analytics and attribution SDKs a game talks to: GameAnalyticsSdk
// (design, progression and error events, custom dimensions), FacebookSdk (initialisation and
// app activation), AppsFlyerSdk (start with a dev key and app id, named events, conversion
// data) and AppMetricaSdk (named events with parameters, buffer flush). They send nothing
// anywhere: each appends every call it receives to a file of its own, so tests, bots and a
// person can see exactly what the game would have reported, and checks each call by the rules
// the real service publishes, so a call the real service would refuse shows up here too.
//
// The record: `<Application::persistentDataPath()>/analytics/<FileName()>`, JSON lines, one
// object per call, flushed line by line so a killed process keeps everything written so far:
//   {"seq": n, "time": s, "call": "<name>", ...arguments...}
//   {"seq": n, "time": s, "call": "<name>", ..., "rejected": true, "reason": "<one line>"}
// `seq` is the line's number in the file (1 for the first line ever written to it; a later
// run appends and goes on counting); `time` is unscaled seconds since the runtime started.
// What the stand-in calls back (Facebook's init completion, AppsFlyer's conversion data) is
// written the same way, with "callback": true. A refused call is written as well, never
// dropped, and logs one warning: "analytics <service>: rejected <call>: <reason>". Keys and
// secrets are never written: a dev key or api key appears as "key": "set" or "missing".
//
// Files: the folder and the file are made on the first line; the file stays open until the
// runtime ends. A failure to write (a read-only folder, a full disk) is reported once per file
// through the engine's error log; the calls go on being checked and counted, and writing is
// tried again on the next line.
//
// State belongs to the running runtime (a service made on the first call), so every runtime
// starts with nothing initialised, no configured dimension, no pending callback and zero
// counts. Callbacks arrive on the main thread at the start of a later frame
// (Phase::FrameStart, phase_order::k_analyticsSdk), never inside the call that caused them,
// so a game's "when it reports done" runs after the objects of its scene have woken.
//
// Threads: main thread only, while a runtime runs (as every game call is). A call with no
// runtime or from another thread is refused with an error log line and not recorded.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace hex {

// An event parameter value as the analytics services take it.
using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

enum class AnalyticsService { GameAnalytics, Facebook, AppsFlyer, AppMetrica };

// What one stand-in received in this runtime.
struct AnalyticsCallCounts {
    int accepted = 0;
    int rejected = 0;
    bool operator==(const AnalyticsCallCounts&) const = default;
};

// Queries for tests and tools; they make no service and write nothing.
class AnalyticsSdk {
public:
    // "GameAnalytics", "Facebook", "AppsFlyer", "AppMetrica" (the warning's <service>).
    static std::string_view ServiceName(AnalyticsService service);
    // "gameanalytics.jsonl", "facebook.jsonl", "appsflyer.jsonl", "appmetrica.jsonl".
    static std::string FileName(AnalyticsService service);
    // The running runtime's record file of `service` (whether written yet or not).
    static std::filesystem::path FileOf(AnalyticsService service);
    // Calls received in this runtime (callbacks delivered are not counted).
    static AnalyticsCallCounts Counts(AnalyticsService service);
    // Callbacks scheduled and not yet delivered, over all four stand-ins.
    static std::size_t PendingCallbacks();
};

// GameAnalytics ------------------------------------------------------------------------------
// Rules: every event and SetCustomDimension* before Initialize is refused ("not
// initialized"). An id segment (design event part, progression id) is 1..32 characters of
// letters, digits and `_ . ( ) ! ?`. A design event id is 1..5 segments joined by ':', none
// empty (so a leading or trailing ':' is refused); its value, when given, must be finite.
// A progression names 1..3 ids (p01 required; p03 needs p02). The custom dimension lists are
// given before Initialize (afterwards refused): at most 20 values each, every value 1..32
// characters of letters, digits, space and `- _ . ( ) ! ?`; a dimension is then set to one of
// its values, or to "" to clear it. Error events: message at most 8192 characters, and only
// MaxErrorReports() of them per runtime are sent (beyond it: "error budget spent").
enum class GAProgressionStatus { Start, Complete, Fail };
enum class GAErrorSeverity { Debug, Info, Warning, Error, Critical };

class GameAnalyticsSdk {
public:
    static constexpr std::size_t k_maxSegmentLength = 32;
    static constexpr std::size_t k_maxDesignSegments = 5;
    static constexpr std::size_t k_maxDimensionValues = 20;
    static constexpr std::size_t k_maxErrorMessageLength = 8192;
    static constexpr int k_defaultMaxErrorReports = 10;

    static std::string FileName() { return "gameanalytics.jsonl"; }

    static void ConfigureAvailableCustomDimensions01(const std::vector<std::string>& values);
    static void ConfigureAvailableCustomDimensions02(const std::vector<std::string>& values);
    static void ConfigureAvailableCustomDimensions03(const std::vector<std::string>& values);
    // A second call is written and refused ("already initialized").
    static void Initialize();
    static bool IsInitialized();

    static void NewDesignEvent(std::string_view eventId, float value);
    static void NewDesignEvent(std::string_view eventId);
    static void NewProgressionEvent(GAProgressionStatus status, std::string_view p01, std::string_view p02 = {},
                                    std::string_view p03 = {});
    // Must be one of the configured values of that dimension ("" clears it).
    static void SetCustomDimension01(std::string_view value);
    static void SetCustomDimension02(std::string_view value);
    static void SetCustomDimension03(std::string_view value);
    // The current value ("" when unset).
    static std::string CustomDimension01();

    // The number of error events a runtime may send (>= 0; a negative count is refused).
    // Allowed before Initialize.
    static void SetMaxErrorReports(int count);
    static int MaxErrorReports();
    // Error events sent so far (refused ones not counted).
    static int ErrorReportsSent();
    static void NewErrorEvent(GAErrorSeverity severity, std::string_view message);

    // The rules, for tests and tools: empty when accepted, else the reason.
    static std::string CheckDesignEventId(std::string_view eventId);
    static std::string CheckProgressionIds(std::string_view p01, std::string_view p02, std::string_view p03);
};

std::string_view GAProgressionStatusName(GAProgressionStatus status);  // "Start", "Complete", "Fail"
std::string_view GAErrorSeverityName(GAErrorSeverity severity);        // "Debug" ... "Critical"

// Facebook -----------------------------------------------------------------------------------
// Init completes on a later frame and then calls `onInitComplete` (main thread). A second Init
// is refused ("already initialized" / "init already in progress") and calls nothing.
// ActivateApp before the completion is refused ("not initialized").
class FacebookSdk {
public:
    static std::string FileName() { return "facebook.jsonl"; }

    static void Init(std::function<void()> onInitComplete);
    static bool IsInitialized();
    static void ActivateApp();
};

// AppsFlyer ----------------------------------------------------------------------------------
// The conversion-data callbacks of the game's callback object (main thread, a later frame).
struct IAppsFlyerConversionData {
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;

protected:
    ~IAppsFlyerConversionData() = default;
};

// Rules: InitSDK needs a non-empty dev key and app id (refused otherwise; a refused InitSDK
// leaves the SDK uninitialised) and comes before StartSDK (after it: "already started").
// StartSDK before an accepted InitSDK is refused ("not initialized"), twice "already
// started". SendEvent before StartSDK is refused ("not started"); an event name is 1..45
// characters, with at most 25 parameters whose keys are non-empty.
//
// After StartSDK the stand-in delivers one organic conversion-data success
// (k_organicConversionData) to the callback object given to InitSDK, on a later frame. The
// object is not owned: it must outlive the runtime, or be forgotten first (ForgetCallbacks).
class AppsFlyerSdk {
public:
    static constexpr std::size_t k_maxEventNameLength = 45;
    static constexpr std::size_t k_maxEventParameters = 25;
    static constexpr std::string_view k_organicConversionData = R"({"af_status":"Organic","is_first_launch":true})";

    static std::string FileName() { return "appsflyer.jsonl"; }

    static void SetIsDebug(bool debug);
    static void InitSDK(const std::string& devKey, const std::string& appId, IAppsFlyerConversionData* callbacks);
    static void StartSDK();
    static bool IsStarted();
    static void SendEvent(const std::string& name, const std::map<std::string, std::string>& values);
    // Drops the callback object (a game object going away before the runtime does); nothing
    // is called on it afterwards. Not recorded.
    static void ForgetCallbacks(const IAppsFlyerConversionData* callbacks);
};

// AppMetrica ---------------------------------------------------------------------------------
// Rules: Activate needs a non-empty api key (a second accepted Activate is refused, "already
// activated"); ReportEvent and SendEventsBuffer before it are refused ("not activated"). An
// event name is 1..45 characters, with at most 25 parameters whose keys are non-empty and
// unique, and whose numbers are finite.
class AppMetricaSdk {
public:
    static constexpr std::size_t k_maxEventNameLength = 45;
    static constexpr std::size_t k_maxEventParameters = 25;

    static std::string FileName() { return "appmetrica.jsonl"; }

    static void Activate(const std::string& apiKey);
    static bool IsActivated();
    static void ReportEvent(const std::string& name, const std::vector<std::pair<std::string, AnalyticsValue>>& params);
    static void SendEventsBuffer();
};

}  // namespace hex
