/*
 * Turns each analytics call into one JSON line in the record file of its service. A call comes in
 * through ForCall, which finds the service on the current runtime or adds it there; Record and
 * RecordCallback then both write through Write. Callbacks passed to Later wait in m_later until
 * the frame-start hook runs them. The AnalyticsService value is the index into both the files and
 * the counts.
 */
#include "engine/sdk/analytics_sdk_service.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/phase_order.h"
#include "engine/core/trace.h"
#include "engine/platform/application.h"

namespace hex {

// The files must stand in the order of the AnalyticsService values, because Index casts the value
// straight to an array position; a swapped entry would send calls to another service's file.
AnalyticsSdkService::AnalyticsSdkService(Runtime& runtime)
    : m_runtime(runtime),
      m_mainThread(std::this_thread::get_id()),
      m_files{AnalyticsRecordFile("GameAnalytics", GameAnalyticsSdk::FileName()),
              AnalyticsRecordFile("Facebook", FacebookSdk::FileName()),
              AnalyticsRecordFile("AppsFlyer", AppsFlyerSdk::FileName()),
              AnalyticsRecordFile("AppMetrica", AppMetricaSdk::FileName())} {
    m_hook = runtime.AddHook(Phase::FrameStart, phase_order::k_analyticsSdk, [this] { FrameStart(); });
}

// The hook captures this, so it must not outlive the service.
AnalyticsSdkService::~AnalyticsSdkService() { m_runtime.RemoveHook(m_hook); }

AnalyticsSdkService* AnalyticsSdkService::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<AnalyticsSdkService>() : nullptr;
}

AnalyticsSdkService* AnalyticsSdkService::ForCall(AnalyticsService service, std::string_view call) {
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) {
        Log::Error("analytics ", AnalyticsSdk::ServiceName(service), ": ", call, " called with no engine runtime; ignored");
        return nullptr;
    }
    AnalyticsSdkService* s = runtime->FindService<AnalyticsSdkService>();
    if (s && std::this_thread::get_id() != s->m_mainThread) {
        Log::Error("analytics ", AnalyticsSdk::ServiceName(service), ": ", call, " called off the main thread; ignored");
        return nullptr;
    }
    // A service created here takes the calling thread as its main thread, and later calls are
    // compared with it.
    return s ? s : &runtime->AddService<AnalyticsSdkService>(*runtime);
}

std::filesystem::path AnalyticsSdkService::Folder() {
    Runtime* runtime = Runtime::TryCurrent();
    const Application* app = runtime ? runtime->FindService<Application>() : nullptr;
    if (!app) return {};
    return std::filesystem::path(Application::persistentDataPath()) / "analytics";
}

bool AnalyticsSdkService::Record(AnalyticsService service, std::string_view call, nlohmann::ordered_json arguments,
                                 std::string_view reason) {
    const bool rejected = !reason.empty();
    AnalyticsCallCounts& counts = m_counts[Index(service)];
    ++(rejected ? counts.rejected : counts.accepted);
    Write(service, call, arguments, rejected, reason, false);
    if (rejected) Log::Warning("analytics ", AnalyticsSdk::ServiceName(service), ": rejected ", call, ": ", reason);
    return !rejected;
}

void AnalyticsSdkService::RecordCallback(AnalyticsService service, std::string_view call,
                                         nlohmann::ordered_json arguments) {
    Write(service, call, arguments, false, {}, true);
}

// Moves the values out of arguments, so a caller must not read them after this returns.
void AnalyticsSdkService::Write(AnalyticsService service, std::string_view call, nlohmann::ordered_json& arguments,
                                bool rejected, std::string_view reason, bool callback) {
    AnalyticsRecordFile& file = m_files[Index(service)];
    const std::int64_t seq = file.Begin(Folder());

    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["seq"] = seq;
    line["time"] = m_runtime.time().unscaledTime;
    line["call"] = std::string(call);
    if (callback) line["callback"] = true;
    // Arguments share one object with the fixed keys, so an argument named call would replace the
    // value set above; a non-object, such as null, adds nothing.
    if (arguments.is_object()) {
        for (auto& [key, value] : arguments.items()) line[key] = std::move(value);
    }
    if (rejected) {
        line["rejected"] = true;
        line["reason"] = std::string(reason);
    }
    // Whatever bytes the game passed, the line stays valid JSON: text that is not UTF-8 is
    // written with replacement characters instead of throwing.
    file.Write(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));

    if (Trace::IsOn()) {
        Trace::Line("analytics.call")
            .Field("service", AnalyticsSdk::ServiceName(service))
            .Field("call", call)
            .Field("seq", seq)
            .Field("rejected", rejected);
    }
}

void AnalyticsSdkService::Later(std::function<void()> callback) {
    m_later.push_back({m_runtime.time().frameCount, std::move(callback)});
}

void AnalyticsSdkService::FrameStart() {
    const std::int64_t frame = m_runtime.time().frameCount;
    std::vector<std::function<void()>> due;
    std::vector<Pending> waiting;
    for (Pending& p : m_later) {
        // A callback scheduled in frame 10 still waits at a frame start in frame 10 and is due in
        // frame 11.
        if (p.frame < frame) {
            due.push_back(std::move(p.callback));
        } else {
            waiting.push_back(std::move(p));
        }
    }
    // The list is replaced before anything runs, since a callback may call Later and grow m_later,
    // which would invalidate a loop over it.
    m_later = std::move(waiting);
    for (auto& callback : due) {
        // Each callback has its own try, so one that throws a std::exception does not keep the
        // rest from running.
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error("analytics: a callback threw: ", e.what());
        }
    }
}

}  // namespace hex
