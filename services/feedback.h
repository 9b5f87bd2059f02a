#pragma once
// The feedback rule: a pluggable decision whether a feedback popup should open now.
// Nothing in the game asks it yet; FeedbackManagerBase / FeedbackManager are the empty
// component a feedback popup would hang from.
//
// FeedbackPopupOpenBasicLogic opens once per listed level: ShouldOpen() is true when the
// storage's current level (the stored, zero-based number) is in OpenOnLevels and differs from
// the persisted last level it said yes for ("FeedbackPopupOpenBasicLogic_LastLevelShown", int,
// default 0), which it then records. With the default 0, level 0 never opens.
//
// Main thread only; reads and writes the running runtime's store.

#include <vector>

#include "engine/core/component.h"

namespace QuorvGamesSDKSlim {

class FeedbackPopupOpenLogicBase {
public:
    virtual ~FeedbackPopupOpenLogicBase() = default;
    virtual bool ShouldOpen() = 0;
};

class FeedbackPopupOpenBasicLogic : public FeedbackPopupOpenLogicBase {
public:
    static constexpr const char* k_LastLevelShownKey = "FeedbackPopupOpenBasicLogic_LastLevelShown";

    std::vector<int> OpenOnLevels;

    bool ShouldOpen() override;
};

class FeedbackManagerBase : public hex::Behaviour {};

}  // namespace QuorvGamesSDKSlim

class FeedbackManager final : public QuorvGamesSDKSlim::FeedbackManagerBase {};
