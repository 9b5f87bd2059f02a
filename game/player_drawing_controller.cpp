/*
 * Turns the held pointer into points on the player's line and, on release, sends the stickmen
 * along it. Level and win events call SetActive, and Update does nothing while m_IsActive is
 * false, the line is missing or the tutorial hand is drawing. DrawStep casts a ray from the cached
 * main camera to the ground and reports each added point to the tutorial.
 */
#include "game/player_drawing_controller.h"

#include "engine/core/math.h"
#include "engine/core/trace.h"
#include "engine/physics/physics.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "game/camera_manager.h"
#include "game/hand_tutorial.h"
#include "game/round_manager.h"
#include "game/player.h"
#include "game/stickmen_generator.h"

using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

void PlayerDrawingController::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    Line = GetComponent<LineContoller>();
}

void PlayerDrawingController::OnEnable() {
    m_levelStarted = GameManagerBase::OnLevelStarted.AddScoped([this] { SetActive(true); });
    m_levelLoaded = GameManagerBase::OnLevelLoaded.AddScoped([this] { SetActive(false); });
    m_levelCompleted = GameManagerBase::OnLevelCompleted.AddScoped([this] { SetActive(false); });
    m_levelFailed = GameManagerBase::OnLevelFailedNoContinue.AddScoped([this] { SetActive(false); });
    // A win switches drawing off by its own event, without relying on the level-completed one.
    m_won = RoundManager::OnWon.AddScoped([this] { SetActive(false); });
}

void PlayerDrawingController::OnDisable() {
    m_levelStarted.Reset();
    m_levelLoaded.Reset();
    m_levelCompleted.Reset();
    m_levelFailed.Reset();
    m_won.Reset();
}

void PlayerDrawingController::Update() {
    // The demonstration puts its points on this same line, so a press during it would wipe them
    // and a drag would mix in others.
    if (!m_IsActive || !Line || HandTutorial::Instance().IsDrawing) return;
    // The order matters: a press clears the old line before the same frame adds its first point,
    // and a release sends only after that frame's point is in.
    if (hex::Input::GetMouseButtonDown(0)) Line->ResetLine();
    if (hex::Input::GetMouseButton(0)) DrawStep();
    if (hex::Input::GetMouseButtonUp(0)) {
        if (hex::Trace::IsOn()) {
            hex::Trace::Line("draw.released")
                .Field("points", static_cast<int>(Line->LinePositions.size()))
                .Field("stickmen", static_cast<int>(StickmenGenerator::Instance().Stickmen.size()));
        }
        // A tap that leaves a single point moves nobody, since sending needs two shown positions.
        Line->FinishedDrawing(StickmenGenerator::Instance().Stickmen);
    }
}

void PlayerDrawingController::DrawStep() {
    hex::Camera* camera = MainCamera();
    if (!camera) return;
    const glm::vec3 pointer = hex::Input::mousePosition();
    hex::RaycastHit hit;
    if (!hex::Physics::Raycast(camera->ScreenPointToRay(pointer), hit, hex::Physics::k_infinity,
                               GameConfig::Instance()->GamePlay.GroundMask)) {
        return;
    }
    // A pointer held still adds no repeated points. A press does not reset the remembered
    // position, so pressing again on the same spot adds nothing until the pointer moves.
    if (hex::Vec3::Approximately(pointer, m_LastMousePosition)) return;
    Line->AddPoint(hit.point);
    // Stored only after a hit, so movement off the ground leaves the last drawn position in place.
    m_LastMousePosition = pointer;
    HandTutorial::Instance().OnPassedDrawingTutorial();
}

hex::Camera* PlayerDrawingController::MainCamera() {
    // Looked up on first use and again whenever the reference is empty; the result can still be
    // null, which DrawStep checks.
    if (!m_Camera) m_Camera = CameraManager::Instance().MainCamera();
    return m_Camera.Get();
}
