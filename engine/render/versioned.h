#pragma once
// Render data counts its changes in a version number, so the renderer re-uploads or
// recomputes only what changed.

#include <cstdint>

namespace hex {

// Sets `field` and bumps `version`, but only when the value really changes.
template <class T>
void AssignVersioned(T& field, const T& value, std::uint32_t& version) {
    if (field == value) return;
    field = value;
    ++version;
}

}  // namespace hex
