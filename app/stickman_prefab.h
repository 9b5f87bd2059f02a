#pragma once
// The object templates of the round game, built in code: the stickman (one for the player's
// group, one for the rival groups), the rival group and the line both draw with.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/prefab.h"

namespace hexdrop {

inline constexpr const char* kStickmanPrefab = "Stickman";
inline constexpr const char* kAIStickmanPrefab = "AIStickman";
inline constexpr const char* kAIGroupPrefab = "AIGroup";

// The object template of a stickman: navigation agent, kinematic rigid body, trigger capsule
// on the "Character" layer, tag "Player", the rig with one skin model (Skin, look, animator,
// poser) per name of `skinNames` that has a look in SkinLooks, a SkinSelector (following the
// shop for the player's stickmen, manual for the rivals'), the ragdoll switch, a hat holder
// on the head, and Player or AIPlayer.
hex::Prefab StickmanPrefab(bool player, std::vector<std::string> skinNames);

// A rival group: the AIGroupController and its line on the child "Line".
hex::Prefab AIGroupPrefab();

// A line object's parts: the line renderer, lying flat on the board, and the LineContoller.
void AddLine(hex::GameObject& object, const glm::vec4& color);

// The item names of the catalogue's skin shop, in catalogue order.
std::vector<std::string> CatalogueSkinNames();

}  // namespace hexdrop
