#pragma once
// AnalyticsSdkService: the running runtime's analytics stand-ins, what the static calls of
// engine/sdk/analytics_sdk.h reach. It holds each stand-in's state, its record file and its
// counts, and the callbacks due on a later frame.
//
// Record writes one call's line: {"seq", "time", "call", ...arguments..., "rejected",
// "reason"} in that order, counts it, traces it (`analytics.call {service, call, seq,
// rejected}`) and, for a refused call, logs the one warning.
//
// Later callbacks run at Phase::FrameStart (phase_order::k_analyticsSdk) of the first frame
// after the one they were scheduled in, in the order scheduled; what a callback schedules
// waits for the next frame. Pending callbacks die with the runtime undelivered.
//
// Owned by the runtime; made on the first call. Main thread.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/sdk/analytics_record.h"
#include "engine/sdk/analytics_sdk.h"

namespace hex {

class AnalyticsSdkService final : public Service {
public:
    explicit AnalyticsSdkService(Runtime& runtime);
    ~AnalyticsSdkService() override;
    AnalyticsSdkService(const AnalyticsSdkService&) = delete;
    AnalyticsSdkService& operator=(const AnalyticsSdkService&) = delete;

    // The running runtime's service, or nullptr (no runtime, or none made yet).
    static AnalyticsSdkService* Find();
    // The running runtime's service, made if needed; nullptr (and an error logged) with no
    // runtime or off the main thread, where calls are refused.
    static AnalyticsSdkService* ForCall(AnalyticsService service, std::string_view call);

    // Writes and counts a call; `reason` empty: accepted, else refused (and warned about).
    // Returns whether it was accepted.
    bool Record(AnalyticsService service, std::string_view call, nlohmann::ordered_json arguments,
                std::string_view reason = {});
    // Writes what the stand-in called back ("callback": true); not counted.
    void RecordCallback(AnalyticsService service, std::string_view call, nlohmann::ordered_json arguments);

    // Runs `callback` at the start of a later frame.
    void Later(std::function<void()> callback);
    std::size_t pendingCallbacks() const { return m_later.size(); }

    AnalyticsCallCounts counts(AnalyticsService service) const { return m_counts[Index(service)]; }

    // The record folder: <data folder>/analytics, or empty with no Application service.
    static std::filesystem::path Folder();

    // State of each stand-in --------------------------------------------------------------
    struct GameAnalytics {
        bool initialized = false;
        std::array<std::optional<std::vector<std::string>>, 3> available;  // configured lists
        std::array<std::string, 3> dimension;                              // current values
        int maxErrorReports = GameAnalyticsSdk::k_defaultMaxErrorReports;
        int errorReportsSent = 0;
    } gameAnalytics;
    struct Facebook {
        bool initCalled = false;
        bool initialized = false;
    } facebook;
    struct AppsFlyer {
        bool debug = false;
        bool initialized = false;  // an accepted InitSDK
        bool started = false;
        IAppsFlyerConversionData* callbacks = nullptr;  // not owned
    } appsFlyer;
    struct AppMetrica {
        bool activated = false;
    } appMetrica;

private:
    static std::size_t Index(AnalyticsService service) { return static_cast<std::size_t>(service); }
    void Write(AnalyticsService service, std::string_view call, nlohmann::ordered_json& arguments, bool rejected,
               std::string_view reason, bool callback);
    void FrameStart();

    struct Pending {
        std::int64_t frame = 0;  // the frame it was scheduled in
        std::function<void()> callback;
    };

    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
    std::thread::id m_mainThread;
    std::array<AnalyticsRecordFile, 4> m_files;
    std::array<AnalyticsCallCounts, 4> m_counts{};
    std::vector<Pending> m_later;
};

}  // namespace hex
