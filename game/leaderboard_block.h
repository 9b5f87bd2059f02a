#pragma once
// LeaderboardBlock: one row of the leaderboard on the HUD: the image tinted with the group's
// colour and the text "<name> - <count>". The UI objects belong to the HUD; a row only points
// at them, and a row whose objects are gone is skipped.

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

struct LeaderboardBlock {
    hex::Ref<hex::Image> BlockImage;
    hex::Ref<hex::Text> PlayerName;
};
