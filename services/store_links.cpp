/*
 * Checks an app's package id, builds its store link, opens it and then reports the opening to
 * analytics. The two public openers differ only in the caller name and event category they hand to
 * one shared helper.
 */
#include "services/store_links.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "services/analytics_manager.h"

namespace QuorvGamesSDKSlim {
namespace {

constexpr std::size_t k_MaxPackageNameLength = 255;

// The cast matters: std::isalpha and std::isalnum are undefined for negative char values other
// than EOF.
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsPartChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The refused id as it may be printed on one line: printable characters only, shortened.
std::string Printable(std::string_view id) {
    constexpr std::size_t k_Shown = 64;
    std::string out;
    for (char c : id.substr(0, k_Shown)) {
        const auto u = static_cast<unsigned char>(c);
        // Line breaks and bytes outside ASCII become '?', so a bad id cannot split the log line.
        out += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    if (id.size() > k_Shown) out += "...";
    return out;
}

// The analytics event of an opened store page, when the scene has an analytics manager.
void LogStoreEvent(const char* i_Category, const std::string& i_GooglePlayId) {
    if (AnalyticsManager::IsInstanceNull()) return;
    AnalyticsManager::Instance().LogEvent(i_Category, i_GooglePlayId, "None");
}

// The shape check must precede StoreLinkFor, which checks nothing itself. An empty id returns
// false silently, and a failed OpenURL returns before the analytics event.
bool Open(const char* i_Caller, const char* i_Event, const std::string& i_GooglePlayId) {
    if (i_GooglePlayId.empty()) return false;
    if (!IsPackageNameShaped(i_GooglePlayId)) {
        hex::Log::Error(i_Caller, ": refused Google Play id '", Printable(i_GooglePlayId),
                        "': expected a package name (parts of letters, digits and '_' joined by '.')");
        return false;
    }
    if (!hex::Application::OpenURL(StoreLinkFor(i_GooglePlayId))) return false;
    LogStoreEvent(i_Event, i_GooglePlayId);
    return true;
}

}  // namespace

bool IsPackageNameShaped(std::string_view i_Id) {
    if (i_Id.empty() || i_Id.size() > k_MaxPackageNameLength) return false;
    // True while the next character must begin a part. In "a..b" the second dot arrives in that
    // state and is refused as a non-letter, as is the digit in "a.1b"; a single part such as
    // "game" passes.
    bool partStart = true;
    for (char c : i_Id) {
        if (partStart) {
            if (!IsLetter(c)) return false;
            partStart = false;
        } else if (c == '.') {
            partStart = true;
        } else if (!IsPartChar(c)) {
            return false;
        }
    }
    return !partStart;  // no trailing dot
}

std::string StoreLinkFor(std::string_view i_GooglePlayId) {
    return "market://details?id=" + std::string(i_GooglePlayId);
}

bool OpenUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId) {
    (void)i_AppStoreId;
    return Open("OpenUrlStore", "OpenStoreURL", i_GooglePlayId);
}

bool OpenCrossPromoUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId) {
    (void)i_AppStoreId;
    return Open("OpenCrossPromoUrlStore", "OpenCrossPromoUrlStore", i_GooglePlayId);
}

}  // namespace QuorvGamesSDKSlim
