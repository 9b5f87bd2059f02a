/*
 * Leads a new player through two steps, drawing a line and then matching a shape, with a moving
 * hand and a text. The animated finger draws a real line: FixedUpdate projects it onto the board,
 * and an animation event ends the stroke and hands the line to the stickmen. Two Passed flags hold
 * the progress, and the drawing step must be passed before a round end can complete the matching
 * step. ResetVariables returns everything to the start on load, completion and failure of a level.
 */
#include "game/hand_tutorial.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "framework/extension_methods.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/storage_manager.h"
#include "game/camera_manager.h"
#include "game/player_drawing_controller.h"
#include "game/round_manager.h"
#include "game/player.h"
#include "game/stickmen_generator.h"

using QuorvGamesSDKSlim::ExtensionMethods;
using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

namespace {
void TraceState(const char* what) {
    if (hex::Trace::IsOn()) hex::Trace::Line("tutorial.state").Field("state", what);
}
}  // namespace

void HandTutorial::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    m_Renderer = GetComponent<hex::SpriteRenderer>();
    if (!m_Renderer) m_Renderer = GetComponentInChildren<hex::SpriteRenderer>(true);
    // An animator given earlier through SetAnimator is kept.
    if (!m_Animator) m_Animator = GetComponent<hex::Animator>();
    m_Finger = ExtensionMethods::FindDeepChild(&transform(), k_FingerName);
    // The text object is optional; without it SetText does nothing and the steps still advance.
    if (hex::GameObject* text = hex::GameObject::Find(k_TextObjectName)) m_Text = text->GetComponent<hex::Text>();
}

void HandTutorial::SetAnimator(hex::Animator* animator) { m_Animator = animator; }

void HandTutorial::OnEnable() {
    m_levelLoaded = GameManagerBase::OnLevelLoaded.AddScoped([this] { ResetVariables(); });
    m_levelCompleted = GameManagerBase::OnLevelCompleted.AddScoped([this] { ResetVariables(); });
    m_levelFailed = GameManagerBase::OnLevelFailedNoContinue.AddScoped([this] { ResetVariables(); });
    m_levelStarted = GameManagerBase::OnLevelStarted.AddScoped([this] { OnLevelStarted(); });
    m_highlighted = RoundManager::OnHighlighted.AddScoped([this] { OnHighlighted(); });
    m_roundEnded = RoundManager::OnRoundEnded.AddScoped([this] { OnRoundEnded(); });
}

void HandTutorial::OnDisable() {
    m_levelLoaded.Reset();
    m_levelCompleted.Reset();
    m_levelFailed.Reset();
    m_levelStarted.Reset();
    m_highlighted.Reset();
    m_roundEnded.Reset();
}

// Levels 0 and 1 count as tutorial levels, level 2 does not.
bool HandTutorial::IsTutorialLevel() { return StorageManager::Instance().CurrentLevel() < 2; }

void HandTutorial::ResetVariables() {
    ShowHand(false);
    IsDrawing = false;
    PassedDrawingTutorial = false;
    PassedMatchingTutorial = false;
    SetText("");
    SetAnimating(false);
}

void HandTutorial::OnLevelStarted() {
    // This branch leaves the Passed flags alone and relies on ResetVariables having cleared them
    // before the level starts.
    if (IsTutorialLevel()) {
        ShowHand(true);
        SetAnimating(true);
        IsDrawing = true;
        SetText(k_DrawText);
        TraceState("demonstrating");
    } else {
        ShowHand(false);
        IsDrawing = false;
        // Setting both flags makes OnPassedDrawingTutorial and OnRoundEnded return at once for the
        // rest of the level.
        PassedDrawingTutorial = true;
        PassedMatchingTutorial = true;
        SetText("");
    }
}

void HandTutorial::FixedUpdate() {
    if (!IsDrawing || !m_Finger) return;
    hex::Camera* camera = CameraManager::Instance().MainCamera();
    LineContoller* line = PlayerDrawingController::Instance().Line.Get();
    if (!camera || !line) return;
    const glm::vec3 finger = m_Finger->position();
    hex::RaycastHit hit;
    // The finger's world position is taken to the screen and back out as a ray, which gives the
    // ground point that appears under the finger in the camera's view, not the one straight below
    // it.
    if (!hex::Physics::Raycast(camera->ScreenPointToRay(camera->WorldToScreenPoint(finger)), hit,
                               hex::Physics::k_infinity, GameConfig::Instance()->GamePlay.GroundMask)) {
        return;
    }
    // A finger at rest adds no repeated points. The value compared is the finger's position, not
    // the hit point, and it is stored only after a point was added, so a missed ray does not count
    // as drawn.
    if (hex::Vec3::Approximately(finger, m_LastPosition)) return;
    line->AddPoint(hit.point);
    m_LastPosition = finger;
}

void HandTutorial::FinishedDrawing() {
    if (LineContoller* line = PlayerDrawingController::Instance().Line.Get()) {
        // The line is finished for the whole list of stickmen, as a drawn line of the player would
        // be directed to a group.
        line->FinishedDrawing(StickmenGenerator::Instance().Stickmen);
    }
    // Stops FixedUpdate from adding points to the finished line. The hand stays visible until
    // OnPassedDrawingTutorial hides it.
    IsDrawing = false;
    TraceState("waiting");
}

void HandTutorial::OnPassedDrawingTutorial() {
    // Repeated calls have no effect, so the caller need not track whether the step was already
    // passed.
    if (PassedDrawingTutorial || PassedMatchingTutorial) return;
    PassedDrawingTutorial = true;
    ShowHand(false);
    SetText("");
    TraceState("matching");
}

void HandTutorial::OnHighlighted() {
    if (IsTutorialLevel() && !PassedMatchingTutorial) SetText(k_MatchText);
}

void HandTutorial::OnRoundEnded() {
    // A round that ends before the drawing step is passed does not count. If round 1 ends with no
    // drawing passed, nothing changes; once it is passed, the end of round 2 completes the
    // tutorial.
    if (PassedMatchingTutorial || !PassedDrawingTutorial) return;
    PassedMatchingTutorial = true;
    SetText("");
    TraceState("done");
}

void HandTutorial::OnAnimationEvent(const hex::AnimationEvent& event) {
    // Animation events with other names are ignored.
    if (event.functionName == k_FinishedDrawingEvent) FinishedDrawing();
}

bool HandTutorial::IsHandShown() const { return m_Renderer && m_Renderer->enabled(); }

void HandTutorial::ShowHand(bool shown) {
    // Only the renderer is switched, so hiding the hand does not by itself stop the component's
    // updates or its event handlers.
    if (m_Renderer) m_Renderer->SetEnabled(shown);
}

void HandTutorial::SetText(const char* text) {
    if (m_Text) m_Text->SetText(text);
}

void HandTutorial::SetAnimating(bool animating) {
    if (m_Animator) m_Animator->SetBool(k_AnimateHand, animating);
}
