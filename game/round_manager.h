#pragma once
// RoundManager: the round loop of a level and its four static events.
//
// What exists so far is what the stickmen and groups need: the events, raised by whoever
// runs a round (OnHighlighted when the target cells are shown, OnCellsFall when the other
// cells start to sink, OnRoundEnded when they are back, OnWon when every rival is dead and
// the player's group is not), and Check(), which every death report calls. The round routine
// itself and the win and loss decision in Check() are not built yet: Check() does nothing.

#include "engine/core/static_state.h"
#include "framework/singleton.h"

class RoundManager final : public QuorvGamesSDKSlim::Singleton<RoundManager> {
public:
    static inline hex::StaticEvent<> OnHighlighted{"OnHighlighted"};
    static inline hex::StaticEvent<> OnRoundEnded{"OnRoundEnded"};
    static inline hex::StaticEvent<> OnCellsFall{"OnCellsFall"};
    static inline hex::StaticEvent<> OnWon{"OnWon"};

    // Decides the level's outcome after a death report; for now it decides nothing.
    void Check() {}
};
