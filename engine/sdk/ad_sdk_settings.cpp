// Reading AdSdkSettings from JSON, with the asset reader's one-line errors
// ("ads.json: fillRate: expected a number from 0 to 1, got 1.5").

#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/asset_reader.h"
#include "engine/sdk/ad_sdk.h"

namespace hex {

// Found by argument-dependent lookup from the reader (hex is the enum's namespace).
constexpr AssetEnumName<AdSdkSettings::ConsentDialogState> k_consentDialogStateNames[] = {
    {"Unknown", AdSdkSettings::ConsentDialogState::Unknown},
    {"Applies", AdSdkSettings::ConsentDialogState::Applies},
    {"DoesNotApply", AdSdkSettings::ConsentDialogState::DoesNotApply},
};
// The parameter only picks the overload for this enum type, so its value is never read. The
// returned span points at the constexpr array above, which has static storage, so it stays valid
// after the call.
constexpr std::span<const AssetEnumName<AdSdkSettings::ConsentDialogState>> AssetEnumNames(
    AdSdkSettings::ConsentDialogState) {
    return k_consentDialogStateNames;
}

namespace {

// Formats the number the way JSON writes it, so an error shows 1.5 as 1.5 and not with
// std::to_string's padded zeros.
std::string Shown(double value) { return nlohmann::json(value).dump(); }

void Rate(AssetReader& reader, std::string_view name, double& out) {
    reader.Field(name, out);
    // Both ends are allowed: 0 and 1 pass, 1.5 and -0.1 fail. The negated form also refuses a NaN,
    // which out < 0 || out > 1 would let through.
    if (!(out >= 0 && out <= 1)) reader.Fail(name, "expected a number from 0 to 1, got " + Shown(out));
}

void Seconds(AssetReader& reader, std::string_view name, double& out) {
    reader.Field(name, out);
    if (!(out >= 0)) reader.Fail(name, "expected a number of seconds >= 0, got " + Shown(out));
}

// Starts from the struct's own defaults and reads each key over them. A new setting has to be read
// before Finish, which closes the reading.
AdSdkSettings Read(const nlohmann::json& json, const std::string& source) {
    AdSdkSettings s;
    AssetReader reader(json, source);
    Rate(reader, "fillRate", s.fillRate);
    Rate(reader, "loadFailureRate", s.loadFailureRate);
    Rate(reader, "displayFailureRate", s.displayFailureRate);
    Rate(reader, "duplicateRate", s.duplicateRate);
    Seconds(reader, "loadLatency", s.loadLatency);
    Seconds(reader, "initDelay", s.initDelay);
    Seconds(reader, "callbackLatency", s.callbackLatency);
    Seconds(reader, "rewardAfterHide", s.rewardAfterHide);
    Seconds(reader, "interstitialSeconds", s.interstitialSeconds);
    Seconds(reader, "rewardedSeconds", s.rewardedSeconds);
    reader.Field("rewardedWatchedToEnd", s.rewardedWatchedToEnd);
    reader.Field("consentDialogState", s.consentDialogState);
    reader.Finish();
    return s;
}

}  // namespace

std::optional<AdSdkSettings> ParseAdSdkSettings(const nlohmann::json& json, const std::string& source,
                                                std::string* error) {
    // Only AssetError becomes an empty result; other exceptions pass on to the caller. The error
    // string is written on failure only, so after a success it keeps whatever it held.
    try {
        return Read(json, source);
    } catch (const AssetError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<AdSdkSettings> LoadAdSdkSettings(const std::string& path, std::string* error) {
    std::error_code ec;
    // With the error_code overload a missing path does not throw: it gives false and falls through
    // to the open below, which reports it. Folders are caught first because some platforms open
    // one as a stream without complaint.
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = path + ": is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        if (error) *error = path + ": cannot be read";
        return std::nullopt;
    }
    try {
        // ParseAsset sits inside the try as well, and both calls get the path as source, so syntax
        // errors and field errors reach the caller the same way.
        return Read(ParseAsset(text.str(), path), path);
    } catch (const AssetError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace hex
