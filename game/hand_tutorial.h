#pragma once
// HandTutorial: the first level's drawing tutorial. A hand draws a demonstration line for the
// player's group, a text asks the player to draw, and once he has, a second text tells him to
// walk onto the target shape during the first round.
//
// The tutorial level is the one with StorageManager::CurrentLevel below 2.
//   - Reset (OnLevelLoaded, OnLevelCompleted, OnLevelFailedNoContinue): hand hidden, the three
//     flags false, text empty, the animator's "Tutorial" bool false.
//   - OnLevelStarted, tutorial level: hand shown, "Tutorial" true (the animator plays the
//     stroke), IsDrawing true, text "Draw to move players". Any other level: hand hidden,
//     IsDrawing false, both passed flags true, text empty.
//   - Every physics step while IsDrawing: a ray from the main camera through the finger's
//     screen point (unlimited, GroundMask); on a hit, if the finger moved since the last
//     point, the hit point goes on the player's line.
//   - FinishedDrawing (the animation event at the end of the stroke): the player's stickmen
//     walk along that line; IsDrawing false. The hand and the text stay.
//   - OnPassedDrawingTutorial (each point the player draws): the first one, while neither
//     passed flag is set, sets PassedDrawingTutorial, hides the hand, empties the text. The
//     round loop starts its first round only once PassedDrawingTutorial is true.
//   - RoundManager::OnHighlighted on the tutorial level, matching not passed yet: text
//     "Move to the target image". RoundManager::OnRoundEnded, drawing passed and matching
//     not: PassedMatchingTutorial, text empty.
// States on the first level: demonstrating -> waiting for the player -> matching -> done;
// other levels start done.
//
// Parts, all optional (a missing one is skipped): the sprite renderer of the hand picture
// (on this object or below it; hiding the hand disables it, the component itself keeps
// running), the animator (designer-set; else the one on this object), the descendant
// "Finger" whose world position is the pen tip, and the UI text of the scene object
// "TutorialText" (found when the tutorial wakes). The animation event reaches the tutorial
// as an AnimationEventReceiver, so it belongs on the animator's object.

#include <glm/vec3.hpp>

#include "engine/anim/animation_event.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "framework/singleton.h"

namespace hex {
class Animator;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace hex

class HandTutorial final : public QuorvGamesSDKSlim::Singleton<HandTutorial>, public hex::AnimationEventReceiver {
public:
    static constexpr const char* k_AnimateHand = "Tutorial";
    static constexpr const char* k_FingerName = "Finger";
    static constexpr const char* k_TextObjectName = "TutorialText";
    static constexpr const char* k_FinishedDrawingEvent = "FinishedDrawing";
    static constexpr const char* k_DrawText = "Draw to move players";
    static constexpr const char* k_MatchText = "Move to the target image";

    bool IsDrawing = false;
    bool PassedDrawingTutorial = false;
    bool PassedMatchingTutorial = false;

    hex::Animator* Animator() const { return m_Animator.Get(); }
    void SetAnimator(hex::Animator* animator);
    hex::SpriteRenderer* Renderer() const { return m_Renderer.Get(); }
    hex::Text* TutorialText() const { return m_Text.Get(); }
    hex::Transform* Finger() const { return m_Finger.Get(); }
    // Whether the hand picture is shown.
    bool IsHandShown() const;

    // The end of the hand's stroke: the demonstration line is used.
    void FinishedDrawing();
    // The player added a point of his own.
    void OnPassedDrawingTutorial();

    void OnAnimationEvent(const hex::AnimationEvent& event) override;

protected:
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    static bool IsTutorialLevel();
    void ResetVariables();
    void OnLevelStarted();
    void OnHighlighted();
    void OnRoundEnded();
    void ShowHand(bool shown);
    void SetText(const char* text);
    void SetAnimating(bool animating);

    hex::Ref<hex::SpriteRenderer> m_Renderer;
    hex::Ref<hex::Animator> m_Animator;
    hex::Ref<hex::Transform> m_Finger;
    hex::Ref<hex::Text> m_Text;
    glm::vec3 m_LastPosition{0.0f};  // the finger's world position at the last added point

    hex::ScopedSubscription m_levelLoaded;
    hex::ScopedSubscription m_levelCompleted;
    hex::ScopedSubscription m_levelFailed;
    hex::ScopedSubscription m_levelStarted;
    hex::ScopedSubscription m_highlighted;
    hex::ScopedSubscription m_roundEnded;
};
