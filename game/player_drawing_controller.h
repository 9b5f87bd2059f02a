#pragma once
// PlayerDrawingController: the player's finger on the board. It sits on the player's line
// object and feeds the LineContoller there from the primary pointer.
//
// Every frame (Update), only while active, with a line, and while the tutorial hand is not
// drawing its demonstration (HandTutorial::IsDrawing), in this order:
//   1. a press this frame empties the line;
//   2. while the pointer is held: a ray from the main camera through the pointer, of
//      unlimited length, against GamePlay GroundMask; on a hit, unless the pointer is where
//      it was when the last point was added (within 0.00001 px), the hit point is added,
//      the pointer's position remembered and the tutorial told (OnPassedDrawingTutorial);
//   3. a release this frame sends the player's living stickmen along the line
//      (StickmenGenerator::Stickmen, in list order).
// So a tap adds at most one point and moves nobody, and a stroke adds a point in every frame
// the pointer moved over a standing ("Ground") tile; sunk tiles and the water add nothing.
// A press while the hand draws is ignored whole: the hand's line stays.
//
// Active from OnLevelStarted; inactive from OnLevelLoaded, OnLevelCompleted,
// OnLevelFailedNoContinue and RoundManager::OnWon. Subscribed while enabled.
//
// The same press is also cast by physics to the object under it (a press on a rival pushes
// it); the two do not know of each other.

#include <glm/vec3.hpp>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "framework/singleton.h"
#include "game/line_contoller.h"

namespace hex {
class Camera;
}

class PlayerDrawingController final : public QuorvGamesSDKSlim::Singleton<PlayerDrawingController> {
public:
    // The player's line, on the same object (found when the controller wakes). Not owned.
    hex::Ref<LineContoller> Line;

    bool IsActive() const { return m_IsActive; }

protected:
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void DrawStep();
    hex::Camera* MainCamera();
    void SetActive(bool active) { m_IsActive = active; }

    hex::Ref<hex::Camera> m_Camera;  // CameraManager's main camera, fetched on first use
    glm::vec3 m_LastMousePosition{0.0f};  // screen pixels of the last added point
    bool m_IsActive = false;
    hex::ScopedSubscription m_levelStarted;
    hex::ScopedSubscription m_levelLoaded;
    hex::ScopedSubscription m_levelCompleted;
    hex::ScopedSubscription m_levelFailed;
    hex::ScopedSubscription m_won;
};
