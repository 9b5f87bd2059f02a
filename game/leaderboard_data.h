#pragma once
// LeaderboardData: one group's entry on the leaderboard: its colour, its name and its living
// stickmen at the last refresh.

#include <memory>
#include <string>

#include "engine/render/material.h"

struct LeaderboardData {
    std::shared_ptr<hex::Material> ColorMaterial;  // its main colour tints the group's row
    std::string GroupName;
    int Count = 0;
};
