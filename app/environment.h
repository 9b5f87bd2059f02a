#pragma once
// The world every scene of the game plays in: a soft sky with haze at the horizon and fog of
// the same colour, a warm sun with a cool trilight ambient, slightly transparent water with
// slow swells, and the main camera looking down on the board's place (the origin).

#include "game/materials.h"  // LitMaterial

namespace hexdrop {

inline constexpr float k_waterLevel = -0.32f;  // the water surface, metres below the tile tops

// Creates the camera, the sun and the water in the scene being built, and sets the render
// settings (sky, ambient, fog).
void BuildSeaAndSky();

}  // namespace hexdrop
