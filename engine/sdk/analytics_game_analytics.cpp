// GameAnalyticsSdk: the calls check their arguments and the stand-in's state, and every call
// is recorded, accepted or not (see engine/sdk/analytics_sdk.h for the rules).

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/sdk/analytics_rules.h"
#include "engine/sdk/analytics_sdk.h"
#include "engine/sdk/analytics_sdk_service.h"

namespace hex {
namespace {

using Json = nlohmann::ordered_json;
namespace rules = analytics_rules;

constexpr AnalyticsService k_service = AnalyticsService::GameAnalytics;

// The index runs from 0 to 2 and is not checked here; the callers in this file pass constants, and
// index 0 gives "01".
const char* DimensionName(int index) {
    static const char* const k_names[] = {"01", "02", "03"};
    return k_names[index];
}

// Shared body of the three ConfigureAvailableCustomDimensions calls: the index picks both the call
// name's suffix and the slot that is filled. A reason left empty means the call is accepted. An
// accepted list replaces the slot's earlier one as a whole, while a refused call leaves that one
// in place.
void Configure(int index, const std::vector<std::string>& values) {
    const std::string call = Log::Concat("ConfigureAvailableCustomDimensions", DimensionName(index));
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, call);
    if (!s) return;
    std::string reason;
    if (s->gameAnalytics.initialized) {
        reason = "already initialized (configure the dimensions before Initialize)";
    } else if (values.size() > GameAnalyticsSdk::k_maxDimensionValues) {
        reason = Log::Concat(values.size(), " values (at most ", GameAnalyticsSdk::k_maxDimensionValues, ")");
    } else {
        // The loop stops at the first bad value, and positions are counted from 1: for {"ok", ""}
        // the reason is "value 2 is empty".
        for (std::size_t i = 0; i < values.size() && reason.empty(); ++i) {
            if (std::string why = rules::DimensionValueReason(values[i]); !why.empty()) {
                reason = Log::Concat("value ", i + 1, " ", why);
            }
        }
    }
    if (s->Record(k_service, call, Json{{"values", values}}, reason)) s->gameAnalytics.available[index] = values;
}

// An empty value skips the list lookup, so a dimension can be cleared even when no list was
// configured for it, but only after Initialize.
void SetDimension(int index, std::string_view value) {
    const std::string call = Log::Concat("SetCustomDimension", DimensionName(index));
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, call);
    if (!s) return;
    auto& ga = s->gameAnalytics;
    std::string reason;
    if (!ga.initialized) {
        reason = "not initialized";
    } else if (!value.empty()) {
        const auto& available = ga.available[index];
        // The slot stays unset until a Configure call is accepted, so it is tested before it is
        // dereferenced. The comparison is exact: with "gold" configured, "Gold" is refused.
        if (!available || std::find(available->begin(), available->end(), value) == available->end()) {
            reason = Log::Concat("not a configured value of custom dimension ", DimensionName(index));
        }
    }
    if (s->Record(k_service, call, Json{{"value", std::string(value)}}, reason)) ga.dimension[index] = value;
}

}  // namespace

std::string_view GAProgressionStatusName(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start: return "Start";
        case GAProgressionStatus::Complete: return "Complete";
        case GAProgressionStatus::Fail: return "Fail";
    }
    // Reached by a number cast to the enum that matches no enumerator; NewProgressionEvent still
    // needs a name to record for such a status.
    return "Unknown";
}

std::string_view GAErrorSeverityName(GAErrorSeverity severity) {
    switch (severity) {
        case GAErrorSeverity::Debug: return "Debug";
        case GAErrorSeverity::Info: return "Info";
        case GAErrorSeverity::Warning: return "Warning";
        case GAErrorSeverity::Error: return "Error";
        case GAErrorSeverity::Critical: return "Critical";
    }
    return "Unknown";
}

std::string GameAnalyticsSdk::CheckDesignEventId(std::string_view eventId) {
    if (eventId.empty()) return "event id is empty";
    // Segments are one more than the colons: "a:b:c" has two colons and three segments. The total
    // is checked before the segments, so an id with too many parts is refused for that, whatever
    // its characters are.
    std::size_t count = 1;
    for (char c : eventId) count += c == ':' ? 1 : 0;
    if (count > k_maxDesignSegments) {
        return Log::Concat("event id has ", count, " segments (at most ", k_maxDesignSegments, ")");
    }
    std::size_t index = 1;
    for (std::size_t start = 0;; ++index) {
        const std::size_t end = eventId.find(':', start);
        // For the last segment the length is npos, which takes the rest of the text. In "a:b:" the
        // final start is 4, the size of the id; substr allows that and gives an empty view, so the
        // reason is "event id segment 3 is empty".
        const std::string_view segment = eventId.substr(start, end == std::string_view::npos ? end : end - start);
        if (std::string why = analytics_rules::SegmentReason(segment); !why.empty()) {
            return Log::Concat("event id segment ", index, " ", why);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {};
}

std::string GameAnalyticsSdk::CheckProgressionIds(std::string_view p01, std::string_view p02, std::string_view p03) {
    if (p01.empty()) return "progression01 is missing";
    // The ids must be filled from the left without a gap. Together with the test above, this
    // leaves only trailing ids that may be empty in the loop below.
    if (!p03.empty() && p02.empty()) return "progression03 given without progression02";
    const std::string_view ids[] = {p01, p02, p03};
    for (int i = 0; i < 3; ++i) {
        // An id that was not given has to be skipped, because SegmentReason refuses empty text.
        if (ids[i].empty()) continue;
        if (std::string why = analytics_rules::SegmentReason(ids[i]); !why.empty()) {
            return Log::Concat("progression0", i + 1, " ", why);
        }
    }
    return {};
}

void GameAnalyticsSdk::ConfigureAvailableCustomDimensions01(const std::vector<std::string>& values) { Configure(0, values); }
void GameAnalyticsSdk::ConfigureAvailableCustomDimensions02(const std::vector<std::string>& values) { Configure(1, values); }
void GameAnalyticsSdk::ConfigureAvailableCustomDimensions03(const std::vector<std::string>& values) { Configure(2, values); }

void GameAnalyticsSdk::Initialize() {
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, "Initialize");
    if (!s) return;
    // The flag changes only when the call is accepted. From then on Configure refuses new lists,
    // so the lists that SetDimension looks up no longer change.
    if (s->Record(k_service, "Initialize", Json::object(), s->gameAnalytics.initialized ? "already initialized" : "")) {
        s->gameAnalytics.initialized = true;
    }
}

// Uses Find instead of ForCall, so asking is not recorded as a call; without a service the answer
// is false.
bool GameAnalyticsSdk::IsInitialized() {
    const AnalyticsSdkService* s = AnalyticsSdkService::Find();
    return s && s->gameAnalytics.initialized;
}

void GameAnalyticsSdk::NewDesignEvent(std::string_view eventId, float value) {
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, "NewDesignEvent");
    if (!s) return;
    // Only the first failing rule is reported: the missing Initialize hides a bad id, and a bad id
    // hides a non-finite value.
    std::string reason = !s->gameAnalytics.initialized ? "not initialized" : CheckDesignEventId(eventId);
    if (reason.empty() && !std::isfinite(value)) reason = "value is not a finite number";
    // A non-finite value would be written as null; its text keeps what was passed.
    Json args{{"eventId", std::string(eventId)}};
    if (std::isfinite(value)) {
        // The float is widened to double for the JSON number, so 0.1f is held as
        // 0.10000000149011612.
        args["value"] = value;
    } else {
        args["value"] = std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    }
    s->Record(k_service, "NewDesignEvent", std::move(args), reason);
}

// The record of this overload has no "value" key, which keeps it apart from an event sent with the
// value 0.
void GameAnalyticsSdk::NewDesignEvent(std::string_view eventId) {
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, "NewDesignEvent");
    if (!s) return;
    const std::string reason = !s->gameAnalytics.initialized ? "not initialized" : CheckDesignEventId(eventId);
    s->Record(k_service, "NewDesignEvent", Json{{"eventId", std::string(eventId)}}, reason);
}

void GameAnalyticsSdk::NewProgressionEvent(GAProgressionStatus status, std::string_view p01, std::string_view p02,
                                           std::string_view p03) {
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, "NewProgressionEvent");
    if (!s) return;
    std::string reason;
    if (!s->gameAnalytics.initialized) {
        reason = "not initialized";
    } else if (status != GAProgressionStatus::Start && status != GAProgressionStatus::Complete &&
               status != GAProgressionStatus::Fail) {
        // An enum class can hold a number outside its enumerators through a cast. Such a status is
        // refused, and its record shows "Unknown".
        reason = "status is not Start, Complete or Fail";
    } else {
        reason = CheckProgressionIds(p01, p02, p03);
    }
    // progression01 is written even when empty, while the other two appear only when given. The
    // arguments are built whatever the reason is, so a refused call shows what was passed.
    Json args{{"status", std::string(GAProgressionStatusName(status))}, {"progression01", std::string(p01)}};
    if (!p02.empty()) args["progression02"] = std::string(p02);
    if (!p03.empty()) args["progression03"] = std::string(p03);
    s->Record(k_service, "NewProgressionEvent", std::move(args), reason);
}

void GameAnalyticsSdk::SetCustomDimension01(std::string_view value) { SetDimension(0, value); }
void GameAnalyticsSdk::SetCustomDimension02(std::string_view value) { SetDimension(1, value); }
void GameAnalyticsSdk::SetCustomDimension03(std::string_view value) { SetDimension(2, value); }

// The result is a copy, and it is empty alike for a dimension never set, one that was cleared, and
// a missing service.
std::string GameAnalyticsSdk::CustomDimension01() {
    const AnalyticsSdkService* s = AnalyticsSdkService::Find();
    return s ? s->gameAnalytics.dimension[0] : std::string{};
}

// A count of 0 is accepted and makes NewErrorEvent refuse every error. Lowering the count below
// the number already sent has the same effect until it is raised again; the sent count is not
// reset.
void GameAnalyticsSdk::SetMaxErrorReports(int count) {
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, "SetMaxErrorReports");
    if (!s) return;
    if (s->Record(k_service, "SetMaxErrorReports", Json{{"count", count}}, count < 0 ? "count is negative" : "")) {
        s->gameAnalytics.maxErrorReports = count;
    }
}

int GameAnalyticsSdk::MaxErrorReports() {
    const AnalyticsSdkService* s = AnalyticsSdkService::Find();
    // Without a service there is no stored limit, so the default is given.
    return s ? s->gameAnalytics.maxErrorReports : k_defaultMaxErrorReports;
}

int GameAnalyticsSdk::ErrorReportsSent() {
    const AnalyticsSdkService* s = AnalyticsSdkService::Find();
    return s ? s->gameAnalytics.errorReportsSent : 0;
}

void GameAnalyticsSdk::NewErrorEvent(GAErrorSeverity severity, std::string_view message) {
    AnalyticsSdkService* s = AnalyticsSdkService::ForCall(k_service, "NewErrorEvent");
    if (!s) return;
    // This must be a reference: the increment at the end has to reach the service's own counter.
    auto& ga = s->gameAnalytics;
    const std::size_t length = analytics_rules::Utf8Length(message);
    std::string reason;
    if (!ga.initialized) {
        reason = "not initialized";
    } else if (length > k_maxErrorMessageLength) {
        reason = Log::Concat("message has ", length, " characters (at most ", k_maxErrorMessageLength, ")");
    } else if (ga.errorReportsSent >= ga.maxErrorReports) {
        // The counter is compared before it grows. With a limit of 10, the tenth error sees 9 sent
        // and passes; the eleventh sees 10 and is refused.
        reason = Log::Concat("error budget spent (", ga.errorReportsSent, " of ", ga.maxErrorReports, " sent)");
    }
    // An over-long message is written cut to the limit (bytes), with its full length beside it.
    Json args{{"severity", std::string(GAErrorSeverityName(severity))},
              {"message", std::string(message.substr(0, k_maxErrorMessageLength))}};
    // This test counts bytes, while the refusal above counts characters. A message of 5000
    // two-byte characters is within the limit but takes 10000 bytes, so its text is cut and
    // messageLength says 5000.
    if (message.size() > k_maxErrorMessageLength) args["messageLength"] = length;
    // Only an accepted error uses up the budget; over-long messages and those sent before
    // Initialize leave it untouched.
    if (s->Record(k_service, "NewErrorEvent", std::move(args), reason)) ++ga.errorReportsSent;
}

}  // namespace hex
