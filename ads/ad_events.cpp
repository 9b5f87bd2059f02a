/*
 * Rebuilds the callback records of the three ad kinds and turns the codes that networks report
 * into numbers. In each record ResetCallbacks first replaces the lists through InjectCallBacks,
 * then adds the caller's callbacks, then settles the placement. The three kinds differ only in
 * their lists, so they share the Inject and KeepOrReplacePlacement helpers.
 */
#include "ads/ad_events.h"

#include <charconv>
#include <string_view>

namespace QuorvGamesSDKSlim::Ads {
namespace {

// A whole number with optional surrounding blanks and sign, as networks send codes in text;
// anything else (empty, trailing letters, out of range) reads as 0.
int ParseCode(std::string_view text) {
    constexpr std::string_view k_Blanks = " \t\r\n";
    const auto first = text.find_first_not_of(k_Blanks);
    // Past this check the text holds a non-blank character, so the trim below can't fail and
    // front() is valid. " 404\r\n" is cut to "404".
    if (first == std::string_view::npos) return 0;
    text = text.substr(first, text.find_last_not_of(k_Blanks) - first + 1);
    // from_chars accepts a minus sign but not a plus. A lone "+" becomes empty here and then fails
    // to parse, giving 0.
    if (text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text rejects partly read numbers: "12ab" stops at 'a' and
    // gives 0, not 12.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

// These lists = the source's (copies, so later additions to either stay apart), or these plus
// the source's.
template <class List>
void Inject(List& target, const List& source, bool append) {
    // Either way the entries keep their tokens. Removing a listener from the global record
    // therefore leaves a copy already in a per-call record until that record is next reset.
    if (append) {
        if (&target == &source) {
            const List copy = source;  // appending a list to itself would read what it writes
            target.Append(copy);
        } else {
            target.Append(source);
        }
    } else {
        target = source;
    }
}

// "None" keeps the placement of the previous request: after "shop", a reset with "None" still
// reports "shop". The global record's placement is not consulted.
void KeepOrReplacePlacement(std::string& placement, const std::string& requested) {
    if (requested != k_NonePlacement) placement = requested;
}

}  // namespace

IAdNetworkError::IAdNetworkError(int i_Code, std::string i_Description)
    : description(std::move(i_Description)), code(i_Code) {}

// Lets a network's textual code be passed as it came; "timeout" as a code is stored as 0.
IAdNetworkError::IAdNetworkError(const std::string& i_Code, std::string i_Description)
    : description(std::move(i_Description)), code(ParseCode(i_Code)) {}

std::string IAdNetworkError::ToString() const { return std::to_string(code) + " : " + description; }

// Banner ----------------------------------------------------------------------------------------

void BannerEvents::InjectCallBacks(const BannerEvents& source, bool i_Append) {
    // A list added to the record needs a line here too. Otherwise resets would not clear it, and
    // callbacks from earlier requests would keep firing. PlacementId is left alone on purpose of
    // the callers, which set it separately.
    Inject(DestroyedEvent, source.DestroyedEvent, i_Append);
    Inject(ShownEvent, source.ShownEvent, i_Append);
    Inject(HiddenEvent, source.HiddenEvent, i_Append);
    Inject(FailedEvent, source.FailedEvent, i_Append);
}

void BannerEvents::ResetCallbacks(const BannerEvents& i_GlobalEvents, BannerShown shown, BannerHidden hidden,
                                  BannerFailed failed, BannerDestroyed destroyed, const std::string& i_PlacementId) {
    // Replacing must come before the Add calls, as it drops everything in the lists, last
    // request's callbacks included.
    InjectCallBacks(i_GlobalEvents, false);
    // An empty callback is skipped by Add, so callers may leave out outcomes they don't need. The
    // tokens are dropped: these callbacks last until the next reset.
    ShownEvent.Add(std::move(shown));
    HiddenEvent.Add(std::move(hidden));
    FailedEvent.Add(std::move(failed));
    DestroyedEvent.Add(std::move(destroyed));
    KeepOrReplacePlacement(PlacementId, i_PlacementId);
}

// Interstitial ----------------------------------------------------------------------------------

void InterstitialEvents::InjectCallBacks(const InterstitialEvents& source, bool i_Append) {
    Inject(OpenEvent, source.OpenEvent, i_Append);
    Inject(CloseEvent, source.CloseEvent, i_Append);
    Inject(ShownEvent, source.ShownEvent, i_Append);
    Inject(ShownFailEvent, source.ShownFailEvent, i_Append);
}

// open, close and shown have the same function type, so swapping two of them at a call still
// compiles.
void InterstitialEvents::ResetCallbacks(const InterstitialEvents& i_GlobalEvents, InterstitialOpen open,
                                        InterstitialClose close, InterstitialShown shown,
                                        InterstitialShownFail shownFail, const std::string& i_PlacementId) {
    InjectCallBacks(i_GlobalEvents, false);
    OpenEvent.Add(std::move(open));
    CloseEvent.Add(std::move(close));
    ShownEvent.Add(std::move(shown));
    ShownFailEvent.Add(std::move(shownFail));
    KeepOrReplacePlacement(PlacementId, i_PlacementId);
}

// Rewarded video --------------------------------------------------------------------------------

void RewardVideoEvents::InjectCallBacks(const RewardVideoEvents& source, bool i_Append) {
    // CloseEvent also carries a bool, so its list type differs; Inject is a template to take it,
    // and it accepts only two lists of the same type.
    Inject(SuccessEvent, source.SuccessEvent, i_Append);
    Inject(OpenEvent, source.OpenEvent, i_Append);
    Inject(CloseEvent, source.CloseEvent, i_Append);
    Inject(FailEvent, source.FailEvent, i_Append);
}

void RewardVideoEvents::ResetCallbacks(const RewardVideoEvents& i_GlobalEvents, RewardVideoSuccess success,
                                       RewardVideoOpen open, RewardVideoClose close, RewardVideoFail fail,
                                       const std::string& i_PlacementId) {
    // As in the other records, this comes first so the global listeners stay ahead of the caller's
    // callbacks.
    InjectCallBacks(i_GlobalEvents, false);
    SuccessEvent.Add(std::move(success));
    OpenEvent.Add(std::move(open));
    CloseEvent.Add(std::move(close));
    FailEvent.Add(std::move(fail));
    KeepOrReplacePlacement(PlacementId, i_PlacementId);
}

}  // namespace QuorvGamesSDKSlim::Ads
