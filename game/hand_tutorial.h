#pragma once
// HandTutorial: the first level's drawing tutorial. Only its public state exists so far; the
// hand, its animation and its texts are not built yet, so no level waits for it.

#include "framework/singleton.h"

class HandTutorial final : public QuorvGamesSDKSlim::Singleton<HandTutorial> {
public:
    bool IsDrawing = false;
    bool PassedDrawingTutorial = true;
    bool PassedMatchingTutorial = true;
};
