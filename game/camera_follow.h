#pragma once
// CameraFollow: the main camera following the player's group. Only the zoom switch exists so
// far; the follow and the zoom are not built yet.

#include "framework/execution_order.h"
#include "framework/singleton.h"

class CameraFollow final : public QuorvGamesSDKSlim::Singleton<CameraFollow> {
public:
    int ExecutionOrder() const override { return eExecutionOrder::CameraBehaviour; }

    // Zoom on the player's group; set on a win, cleared when a level loads.
    bool IsZooming = false;
};
