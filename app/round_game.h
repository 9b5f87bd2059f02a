#pragma once
// The round game's part of the game scene: the stickmen, the groups and what drives them.

#include <array>

#include <glm/vec3.hpp>

namespace hexdrop {

// Where the groups start, one per quadrant of the board: the player's group at the front left
// (nearest the camera), the three rival groups at the front right, back left and back right.
// Each group's stickmen scatter within RandomGenerationRadius (2 m) of its place, so the four
// groups start apart and on the board (tile tops at y = 0).
inline constexpr glm::vec3 kPlayerStart{-2.75f, 0.0f, -3.1f};
inline constexpr std::array<glm::vec3, 3> kRivalStarts{{{2.75f, 0.0f, -3.1f}, {-2.75f, 0.0f, 3.1f}, {2.75f, 0.0f, 3.1f}}};

// Adds, to the scene being built (after the pools and the board): the prefabs and the pool
// definitions of Stickman, AIStickman and AIGroup (pre-built: 15, 45 and 3, so the first level
// creates nothing either), the StickmenGenerator at the player's start, the AIManager with the
// rival starts, the RoundManager, HatGenerator and CameraManager, the player's line with its
// drawing input, the camera follow and shake on the main camera, and the HUD with the
// leaderboard and the first level's tutorial hand and text. Also
// sets the layer matrix so characters and the ground never meet in the physics broadphase
// (characters stand on agents; their ground test is a ray).
void BuildRoundGame();

}  // namespace hexdrop
