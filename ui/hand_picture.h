#pragma once
// The cartoon hand that shows players where to touch: an upright hand pointing up with its
// index finger out of a fist, the thumb folded across the curled fingers, a blue sleeve at
// the wrist; outlined in dark brown with a pale rim outside, so it reads over dark stickmen,
// water and light panels alike. The tutorial's hand over the board and the UI kit's Hand
// icon are this picture.

#include <memory>

#include <glm/vec2.hpp>

namespace hex {
class Texture2D;
}  // namespace hex

// The picture on a transparent `size` x `size` texture (>= 32; clamped, trilinear, applied).
// `fingertip` receives the tip of the index finger in normalized texture coordinates.
std::shared_ptr<hex::Texture2D> DrawHandPicture(int size, glm::vec2& fingertip);
