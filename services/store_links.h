#pragma once
// Store links: open the platform store's page of an app from its package id, and tell
// analytics that it was opened.
//
// The link is "market://details?id=<GooglePlayId>", handed to hex::Application::OpenURL (no
// shell; a headless run only traces `app.open_url`). The App Store id is taken for the
// callers' sake and not used on this platform. An empty Google Play id does nothing. The id
// comes from designer data, so it must look like a package name before it goes into a link:
// dot-separated parts of letters, digits and '_', each starting with a letter, at most 255
// characters (e.g. "com.quorvgames.hexdrop"); anything else is refused with one logged error
// line and nothing is opened or logged.
//
// Analytics (when the scene has an analytics manager, after the page was opened): category
// "OpenStoreURL" resp. "OpenCrossPromoUrlStore", action the Google Play id, label "None".
//
// Main thread only.

#include <string>
#include <string_view>

namespace QuorvGamesSDKSlim {

// Whether `i_Id` is shaped like a package name (see above).
bool IsPackageNameShaped(std::string_view i_Id);
// The store link of a package id that IsPackageNameShaped accepts.
std::string StoreLinkFor(std::string_view i_GooglePlayId);

// The game's own store page (the rate-us popup's five-star Yes). True when the page was opened.
bool OpenUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId);
// Another app's store page (cross promotion). True when the page was opened.
bool OpenCrossPromoUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId);

}  // namespace QuorvGamesSDKSlim
