#pragma once
// The scenes of the program, built in code and registered by name.

namespace hex {
class Scene;
}

namespace hexdrop {

// Registers every scene with the running runtime's scene manager.
void RegisterScenes();

// Fills a scene with the game: the registry and its managers, the pools. Tests build their
// own scenes on top of it.
void BuildGameScene(hex::Scene& scene);

}  // namespace hexdrop
