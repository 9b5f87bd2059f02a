#pragma once
// The first level's tutorial hand, built in code: the hand over the board with its picture,
// its animation, and the tutorial's text on the HUD. HandTutorial (game/hand_tutorial.h)
// drives all of it.
//
//   "TutorialHand"   world origin; HandTutorial, and an Animator whose bool "Tutorial" plays
//     |              the stroke ("Draw", once, ending with the FinishedDrawing event), then
//     |              repeats it as a hint ("Hint", looping, no event); "Tutorial" false goes
//     |              back to "Idle" (the finger at the stroke's start)
//     +-- "Finger"   the pen tip, moved by the clips 0.15 m above the tile tops: from the
//     |              player's group (kPlayerStart) along a gentle curve towards the board's
//     |              centre, about 4 m; so its screen point lies over the tiles
//     +-- "Picture"  the hand picture (a SpriteRenderer), kept by HandPicture on the main
//                    camera's line of sight through the finger, k_Distance metres nearer the
//                    camera and facing it: its fingertip covers the finger on screen from any
//                    camera pose, and it floats above the stickmen instead of cutting into them
//
// On the HUD: "TutorialText", a large white text with a dark outline in the lower middle of
// the screen (clear of the target shape at the top centre and of the board's middle). It
// takes no presses.

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "ui/hand_picture.h"

namespace hex {
class AnimatorController;
class RectTransform;
class Texture2D;
class Transform;
}  // namespace hex

namespace hexdrop {

// Places its object on the main camera's line of sight through `Finger`, k_Distance metres
// nearer the camera, turned like the camera, every frame after the updates (the animator has
// moved the finger and the camera has moved by then). The object's sprite pivot is the
// picture's fingertip.
class HandPicture final : public hex::Behaviour {
public:
    static constexpr float k_Distance = 4.0f;  // [m] along the line of sight
    hex::Ref<hex::Transform> Finger;

    // After the camera's own late step (its follow), so the picture never lags a frame.
    int ExecutionOrder() const override { return 200; }
    void Place();

protected:
    void LateUpdate() override { Place(); }
};

// The hand picture lives with the UI kit (ui/hand_picture.h); the old name still works.
using ::DrawHandPicture;

// Where the finger's stroke runs on the board (y = the tile tops), t in [0, 1].
glm::vec3 TutorialStrokePoint(float t);

// The hand's controller: bool "Tutorial"; states "Idle", "Draw" and "Hint" (see above).
std::shared_ptr<const hex::AnimatorController> TutorialHandController();

// Builds the hand in the world and "TutorialText" under `hud`, in the scene being built.
void BuildTutorialHand(hex::RectTransform& hud);

}  // namespace hexdrop
