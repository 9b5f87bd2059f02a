#pragma once
// The object templates of the round game, built in code: the stickman (one for the player's
// group, one for the rival groups) and the rival group.

#include <string>
#include <vector>

#include "engine/core/prefab.h"

namespace hexdrop {

inline constexpr const char* kStickmanPrefab = "Stickman";
inline constexpr const char* kAIStickmanPrefab = "AIStickman";

// A stickman wearing one skin model per name of `skinNames` (each needs a look in
// SkinLooks). The player's follows the shop's selection; a rival's is selected by its group.
hex::Prefab StickmanPrefab(bool player, std::vector<std::string> skinNames);

}  // namespace hexdrop
