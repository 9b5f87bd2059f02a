#include "app/tutorial_hand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "app/round_game.h"
#include "app/round_hud.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/animation_curve.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/camera_manager.h"
#include "game/hand_tutorial.h"

namespace hexdrop {
namespace {

// The stroke on the board: a quadratic curve from the player's group, bulging to the left,
// ending short of the centre. About 4.3 m long, over standing tiles all the way.
constexpr glm::vec3 k_strokeStart = kPlayerStart;
constexpr glm::vec3 k_strokeBend{-2.9f, 0.0f, -0.8f};
constexpr glm::vec3 k_strokeEnd{-0.2f, 0.0f, 0.4f};

constexpr float k_hover = 0.15f;       // [m] the finger above the tile tops
constexpr float k_drawSeconds = 2.4f;  // the demonstration stroke
constexpr float k_holdSeconds = 0.6f;  // the hint rests at the stroke's end...
constexpr float k_backSeconds = 0.8f;  // ...hops back to its start...
constexpr float k_restSeconds = 0.3f;  // ...and rests there before drawing again
constexpr float k_hopHeight = 1.2f;    // [m] the top of the hop back

constexpr int k_pictureSize = 256;     // texels
constexpr float k_pictureMetres = 3.4f;  // the picture's side in the world

float Ease(float s) {
    s = std::clamp(s, 0.0f, 1.0f);
    return s * s * (3.0f - 2.0f * s);
}

glm::vec3 FingerOnStroke(float s) { return TutorialStrokePoint(Ease(s)) + glm::vec3(0.0f, k_hover, 0.0f); }

glm::vec3 FingerHoppingBack(float s) {
    const float e = Ease(s);
    const glm::vec3 flat = glm::mix(TutorialStrokePoint(1.0f), TutorialStrokePoint(0.0f), e);
    return flat + glm::vec3(0.0f, k_hover + k_hopHeight * std::sin(hex::Mathf::PI * e), 0.0f);
}

// The finger's local position curves of one clip, built segment after segment; every segment
// is a path over s in [0, 1] whose ends are at rest, so segments join without a jolt.
class FingerTrack {
public:
    void Add(float seconds, const std::function<glm::vec3(float)>& path, int samples) {
        constexpr float h = 1e-3f;
        for (int k = (m_end > 0.0f || !m_curves[0].keys().empty()) ? 1 : 0; k <= samples; ++k) {
            const float s = static_cast<float>(k) / static_cast<float>(samples);
            const glm::vec3 p = path(s);
            const glm::vec3 slope =
                (path(std::min(s + h, 1.0f)) - path(std::max(s - h, 0.0f))) / ((std::min(s + h, 1.0f) - std::max(s - h, 0.0f)) * seconds);
            for (int axis = 0; axis < 3; ++axis) {
                m_curves[axis].AddKey(hex::Keyframe{m_end + s * seconds, p[axis], slope[axis], slope[axis]});
            }
        }
        m_end += seconds;
    }
    void Hold(float seconds, const glm::vec3& at) {
        Add(seconds, [at](float) { return at; }, 1);
    }
    void WriteTo(hex::AnimationClip& clip) const {
        clip.SetCurve(HandTutorial::k_FingerName, hex::AnimatedProperty::LocalPositionX, m_curves[0]);
        clip.SetCurve(HandTutorial::k_FingerName, hex::AnimatedProperty::LocalPositionY, m_curves[1]);
        clip.SetCurve(HandTutorial::k_FingerName, hex::AnimatedProperty::LocalPositionZ, m_curves[2]);
        clip.SetLength(m_end);
    }

private:
    std::array<hex::AnimationCurve, 3> m_curves;
    float m_end = 0.0f;
};

}  // namespace

glm::vec3 TutorialStrokePoint(float t) {
    const float u = 1.0f - t;
    return u * u * k_strokeStart + 2.0f * u * t * k_strokeBend + t * t * k_strokeEnd;
}

std::shared_ptr<const hex::AnimatorController> TutorialHandController() {
    FingerTrack idle;
    idle.Hold(1.0f, FingerOnStroke(0.0f));
    auto idleClip = std::make_shared<hex::AnimationClip>("HandIdle");
    idle.WriteTo(*idleClip);

    FingerTrack draw;
    draw.Add(k_drawSeconds, FingerOnStroke, 24);
    auto drawClip = std::make_shared<hex::AnimationClip>("HandDraw");
    draw.WriteTo(*drawClip);
    drawClip->AddEvent({.time = k_drawSeconds, .functionName = HandTutorial::k_FinishedDrawingEvent});

    // Begins where the stroke ended, so the hand never jumps; no event, so repeating the
    // gesture never sends anybody again.
    FingerTrack hint;
    hint.Hold(k_holdSeconds, FingerOnStroke(1.0f));
    hint.Add(k_backSeconds, FingerHoppingBack, 12);
    hint.Hold(k_restSeconds, FingerOnStroke(0.0f));
    hint.Add(k_drawSeconds, FingerOnStroke, 24);
    auto hintClip = std::make_shared<hex::AnimationClip>("HandHint");
    hint.WriteTo(*hintClip);
    hintClip->SetLoop(true);

    auto controller = std::make_shared<hex::AnimatorController>("TutorialHand");
    controller->AddParameter(HandTutorial::k_AnimateHand, hex::AnimatorParameterType::Bool);
    const int idleState = controller->AddState("Idle", idleClip);
    const int drawState = controller->AddState("Draw", drawClip);
    const int hintState = controller->AddState("Hint", hintClip);
    controller->AddTransition(idleState, {drawState, {hex::AnimatorCondition::If(HandTutorial::k_AnimateHand)}});
    controller->AddTransition(drawState, {.destination = hintState, .hasExitTime = true, .exitTime = 1.0f});
    controller->AddAnyStateTransition({idleState, {hex::AnimatorCondition::IfNot(HandTutorial::k_AnimateHand)}});
    return controller;
}

void HandPicture::Place() {
    hex::Camera* camera = CameraManager::Instance().MainCamera();
    if (!camera || !Finger) return;
    const hex::Transform& eye = camera->transform();
    const glm::vec3 tip = Finger->position();
    const glm::vec3 towardsEye = hex::Vec3::Normalized(eye.position() - tip);
    transform().SetPositionAndRotation(tip + towardsEye * k_Distance, eye.rotation());
}

void BuildTutorialHand(hex::RectTransform& hud) {
    hex::GameObject& root = hex::GameObject::Create("TutorialHand");
    hex::GameObject& finger = hex::GameObject::Create(HandTutorial::k_FingerName, &root.transform());
    finger.transform().SetLocalPosition(FingerOnStroke(0.0f));

    hex::GameObject& picture = hex::GameObject::Create("Picture", &root.transform());
    glm::vec2 fingertip{0.5f};
    std::shared_ptr<hex::Texture2D> texture = DrawHandPicture(k_pictureSize, fingertip);
    const hex::Rect whole{0.0f, 0.0f, static_cast<float>(k_pictureSize), static_cast<float>(k_pictureSize)};
    auto sprite = std::make_shared<hex::Sprite>(texture, whole, fingertip, k_pictureSize / k_pictureMetres, "TutorialHand");
    auto& renderer = picture.AddComponent<hex::SpriteRenderer>(sprite);
    // Drawn after the water, which is blended too and would show through the tile seams on
    // the picture.
    auto material = hex::Material::Create("TutorialHand", "Sprites/Default");
    material->SetRenderMode(hex::RenderMode::Transparent);
    material->SetRenderQueue(hex::RenderQueue::Transparent + 100);
    renderer.SetSharedMaterial(material);
    renderer.SetEnabled(false);
    picture.AddComponent<HandPicture>().Finger = &finger.transform();

    auto& animator = root.AddComponent<hex::Animator>(TutorialHandController());
    root.AddComponent<HandTutorial>().SetAnimator(&animator);

    // One line in the lower middle; the longer hint gets a smaller size rather than a second line.
    hex::Text& text = AddHudText(HandTutorial::k_TextObjectName, hud, {0.5f, 0.0f}, {0.0f, 270.0f}, {1000.0f, 120.0f}, "", 72);
    text.SetResizeTextForBestFit(true);
    text.SetResizeTextMinSize(44);
    text.SetResizeTextMaxSize(72);
}

}  // namespace hexdrop
