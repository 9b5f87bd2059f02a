#pragma once
// The scenes of the program, built in code and registered by name.

namespace hexdrop {

// Registers every scene with the running runtime's scene manager.
void RegisterScenes();

}  // namespace hexdrop
