// FacebookSdk, AppsFlyerSdk and AppMetricaSdk: each call checks its arguments and the
// stand-in's state and is recorded, accepted or not (see engine/sdk/analytics_sdk.h for the
// rules). What the real services answer later (Facebook's init completion, AppsFlyer's
// conversion data) comes on a later frame through the service's schedule.

#include <cmath>
#include <set>
#include <type_traits>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/sdk/analytics_rules.h"
#include "engine/sdk/analytics_sdk.h"
#include "engine/sdk/analytics_sdk_service.h"

namespace hex {
namespace {

using Json = nlohmann::ordered_json;
namespace rules = analytics_rules;

// Stands in for a key in the records: they show whether one was given, never its text.
const char* KeyState(const std::string& key) { return key.empty() ? "missing" : "set"; }

Json ValueJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, double>) {
                // JSON has no form for these numbers and the library would write null, so they are
                // recorded as strings. NaN has to be tested first: v > 0 is false for it, and it
                // would come out as "-inf".
                if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
            }
            return Json(v);
        },
        value);
}

}  // namespace

// Facebook ---------------------------------------------------------------------------------

void FacebookSdk::Init(std::function<void()> onInitComplete) {
    // Being constexpr, the constant can be used inside the lambda below without a capture.
    constexpr AnalyticsService k_service = AnalyticsService::Facebook;
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, "Init");
    if (!s) return;
    auto& fb = s->facebook;
    // initCalled stays true after completion, so initialized has to be tested first; otherwise a
    // late second Init would be reported as still in progress. An empty reason means there is no
    // objection.
    const char* reason = fb.initialized ? "already initialized" : fb.initCalled ? "init already in progress" : "";
    // State changes only past this point. A refused Init also drops its onInitComplete, so a
    // second caller's callback never runs.
    if (!s->Record(k_service, "Init", Json::object(), reason)) return;
    fb.initCalled = true;
    // Between this call and the answer initCalled is true and initialized false, so an ActivateApp
    // made right after Init is recorded as "not initialized". The flag is set before done runs, so
    // the callback itself can already call ActivateApp.
    s->Later([s, done = std::move(onInitComplete)] {
        s->facebook.initialized = true;
        s->RecordCallback(k_service, "onInitComplete", Json::object());
        if (done) done();
    });
}

bool FacebookSdk::IsInitialized() {
    const AnalyticsSdkService* s = AnalyticsSdkService::Find();
    return s && s->facebook.initialized;
}

void FacebookSdk::ActivateApp() {
    constexpr AnalyticsService k_service = AnalyticsService::Facebook;
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, "ActivateApp");
    if (!s) return;
    // Changes no state and is not queued: a call made too early has to be repeated by the caller
    // once Init has completed.
    s->Record(k_service, "ActivateApp", Json::object(), s->facebook.initialized ? "" : "not initialized");
}

// AppsFlyer --------------------------------------------------------------------------------

void AppsFlyerSdk::SetIsDebug(bool debug) {
    constexpr AnalyticsService k_service = AnalyticsService::AppsFlyer;
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, "SetIsDebug");
    if (!s) return;
    s->Record(k_service, "SetIsDebug", Json{{"debug", debug}});
    // Set whatever the state of the SDK, before or after InitSDK and StartSDK, since the record is
    // given no reason to refuse.
    s->appsFlyer.debug = debug;
}

// The callbacks object is kept as a plain pointer and not owned. It may be null; otherwise its
// owner has to call ForgetCallbacks before it dies. Until StartSDK succeeds InitSDK can be
// repeated, and the last accepted call's object replaces the earlier one.
void AppsFlyerSdk::InitSDK(const std::string& devKey, const std::string& appId, IAppsFlyerConversionData* callbacks) {
    constexpr AnalyticsService k_service = AnalyticsService::AppsFlyer;
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, "InitSDK");
    if (!s) return;
    auto& af = s->appsFlyer;
    // The first match wins, so a call after the start with an empty dev key is reported as
    // "already started".
    const char* reason = af.started      ? "already started"
                         : devKey.empty() ? "dev key missing"
                         : appId.empty()  ? "app id missing"
                                          : "";
    // The app id is public (it is the store's package id); the dev key is a secret.
    Json args{{"key", KeyState(devKey)}, {"appId", appId}, {"callbacks", callbacks != nullptr}};
    if (!s->Record(k_service, "InitSDK", std::move(args), reason)) return;
    af.initialized = true;
    af.callbacks = callbacks;
}

void AppsFlyerSdk::StartSDK() {
    constexpr AnalyticsService k_service = AnalyticsService::AppsFlyer;
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, "StartSDK");
    if (!s) return;
    auto& af = s->appsFlyer;
    const char* reason = af.started ? "already started" : !af.initialized ? "not initialized" : "";
    if (!s->Record(k_service, "StartSDK", Json::object(), reason)) return;
    // Unlike Facebook's init, the start takes effect at once: a SendEvent on the next line already
    // passes the started check.
    af.started = true;
    // Without an object no answer is scheduled, and none can follow, because InitSDK is refused
    // from here on.
    if (!af.callbacks) return;
    // The object is read when the answer is due, so one forgotten meanwhile is not called.
    s->Later([s] {
        const std::string data(k_organicConversionData);
        IAppsFlyerConversionData* callbacks = s->appsFlyer.callbacks;
        // Recorded even when the object was forgotten, with delivered false. The record comes
        // before the call, so whatever the callback records itself follows it.
        s->RecordCallback(k_service, "onConversionDataSuccess", Json{{"data", data}, {"delivered", callbacks != nullptr}});
        if (callbacks) callbacks->onConversionDataSuccess(data);
    });
}

bool AppsFlyerSdk::IsStarted() {
    const AnalyticsSdkService* s = AnalyticsSdkService::Find();
    return s && s->appsFlyer.started;
}

void AppsFlyerSdk::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    constexpr AnalyticsService k_service = AnalyticsService::AppsFlyer;
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, "SendEvent");
    if (!s) return;
    std::string reason;
    if (!s->appsFlyer.started) {
        reason = "not started";
    } else if (reason = rules::EventNameReason(name, k_maxEventNameLength); reason.empty()) {
        reason = rules::ParameterCountReason(values.size(), k_maxEventParameters);
        if (reason.empty() && values.contains("")) reason = "a parameter has an empty key";
    }
    Json params = Json::object();
    for (const auto& [key, value] : values) params[key] = value;
    // Name and values are recorded in full for a refused event too. The map makes keys unique and
    // sorted, so no check for repeats is needed here, unlike in ReportEvent.
    s->Record(k_service, "SendEvent", Json{{"name", name}, {"values", std::move(params)}}, reason);
}

void AppsFlyerSdk::ForgetCallbacks(const IAppsFlyerConversionData* callbacks) {
    AnalyticsSdkService* s = AnalyticsSdkService::Find();
    // Clears the pointer only if it is still the registered one, so an object replaced by a later
    // InitSDK can go without unhooking its successor.
    if (s && callbacks && s->appsFlyer.callbacks == callbacks) s->appsFlyer.callbacks = nullptr;
}

// AppMetrica -------------------------------------------------------------------------------

void AppMetricaSdk::Activate(const std::string& apiKey) {
    constexpr AnalyticsService k_service = AnalyticsService::AppMetrica;
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, "Activate");
    if (!s) return;
    // Activation takes effect within the call, with no later answer. A refused call leaves the
    // flag as it was, so Activate can be tried again after a missing key.
    const char* reason = s->appMetrica.activated ? "already activated" : apiKey.empty() ? "api key missing" : "";
    if (s->Record(k_service, "Activate", Json{{"key", KeyState(apiKey)}}, reason)) s->appMetrica.activated = true;
}

bool AppMetricaSdk::IsActivated() {
    const AnalyticsSdkService* s = AnalyticsSdkService::Find();
    return s && s->appMetrica.activated;
}

void AppMetricaSdk::ReportEvent(const std::string& name,
                                const std::vector<std::pair<std::string, AnalyticsValue>>& params) {
    constexpr AnalyticsService k_service = AnalyticsService::AppMetrica;
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, "ReportEvent");
    if (!s) return;
    std::string reason;
    bool duplicate = false;
    if (!s->appMetrica.activated) {
        reason = "not activated";
    } else if (reason = rules::EventNameReason(name, k_maxEventNameLength); reason.empty()) {
        reason = rules::ParameterCountReason(params.size(), k_maxEventParameters);
    }
    std::set<std::string_view> keys;
    // The loop runs to the end even once a reason is known, because duplicate also decides how the
    // parameters are written below. The set holds views into params, which outlives it.
    for (std::size_t i = 0; i < params.size(); ++i) {
        const auto& [key, value] = params[i];
        // Once true, duplicate stays true. That cannot blame a later parameter, as the one that
        // first repeats a key also leaves a reason set. With keys a, b, a the third insert fails,
        // the reason reads "parameter 3 repeats a key", and three pairs are written.
        duplicate = duplicate || !keys.insert(key).second;
        if (!reason.empty()) continue;
        if (key.empty()) {
            reason = Log::Concat("parameter ", i + 1, " has an empty key");
        } else if (duplicate) {
            reason = Log::Concat("parameter ", i + 1, " repeats a key");
        } else if (const double* number = std::get_if<double>(&value); number && !std::isfinite(*number)) {
            // get_if gives null for the other value types, so only doubles are tested. ValueJson
            // still writes the bad number as text, so the refused record shows what was passed.
            reason = Log::Concat("parameter ", i + 1, " is not a finite number");
        }
    }
    // An object keeps one value per key; with a key repeated the parameters are written as
    // [key, value] pairs instead, so the record shows all of them.
    Json written = duplicate ? Json::array() : Json::object();
    for (const auto& [key, value] : params) {
        if (duplicate) {
            written.push_back(Json::array({key, ValueJson(value)}));
        } else {
            // Json is the ordered variant, so the parameters keep the order the caller gave them.
            written[key] = ValueJson(value);
        }
    }
    s->Record(k_service, "ReportEvent", Json{{"name", name}, {"params", std::move(written)}}, reason);
}

void AppMetricaSdk::SendEventsBuffer() {
    constexpr AnalyticsService k_service = AnalyticsService::AppMetrica;
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, "SendEventsBuffer");
    if (!s) return;
    // Only the call is recorded; events were already recorded one by one in ReportEvent, so
    // nothing is held back here to send.
    s->Record(k_service, "SendEventsBuffer", Json::object(), s->appMetrica.activated ? "" : "not activated");
}

}  // namespace hex
