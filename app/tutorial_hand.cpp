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

// Signed distances in the picture's half-size units (negative inside).
float Capsule(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, float radius) {
    const glm::vec2 ab = b - a, ap = p - a;
    const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(ap - ab * t) - radius;
}

float RoundedBox(const glm::vec2& p, const glm::vec2& centre, const glm::vec2& half, float radius) {
    const glm::vec2 q = glm::abs(p - centre) - (half - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

struct HandPart {
    std::function<float(const glm::vec2&)> distance;
    glm::vec4 fill;
    float outline;  // band inside the edge [half sizes]; 0: none
};

// Premultiplied colour laid over `below`.
glm::vec4 Over(const glm::vec4& below, const glm::vec3& color, float alpha) {
    return glm::vec4(color * alpha, alpha) + below * (1.0f - alpha);
}

}  // namespace

glm::vec3 TutorialStrokePoint(float t) {
    const float u = 1.0f - t;
    return u * u * k_strokeStart + 2.0f * u * t * k_strokeBend + t * t * k_strokeEnd;
}

std::shared_ptr<hex::Texture2D> DrawHandPicture(int size, glm::vec2& fingertip) {
    size = std::max(size, 32);
    const glm::vec4 skin = hex::Colors::FromBytes(255, 208, 164);
    const glm::vec4 curled = hex::Colors::FromBytes(246, 190, 146);
    const glm::vec4 nail = hex::Colors::FromBytes(255, 236, 222);
    const glm::vec4 cuff = hex::Colors::FromBytes(70, 150, 236);
    const glm::vec3 ink = glm::vec3(hex::Colors::FromBytes(64, 38, 30));
    constexpr float band = 0.055f;  // the outline: about 7 texels, 2 to 3 px on a phone screen
    constexpr float rim = 0.045f;   // a pale rim outside it, for dark stickmen and water behind

    // Upright, the index finger pointing up out of a fist, the thumb folded across the
    // curled fingers, a sleeve at the wrist; back to front. The whole hand leans 12 degrees
    // to the left and is drawn 1.15 times the size these numbers give.
    const glm::vec2 fingerBase{-0.17f, -0.08f}, fingerTop{-0.17f, 0.62f};
    constexpr float fingerRadius = 0.14f;
    const std::vector<HandPart> parts = {
        {[](const glm::vec2& p) { return RoundedBox(p, {0.03f, -0.36f}, {0.34f, 0.31f}, 0.22f); }, skin, band},
        {[](const glm::vec2& p) { return Capsule(p, {0.02f, -0.52f}, {0.26f, -0.52f}, 0.11f); }, curled, band},
        {[](const glm::vec2& p) { return Capsule(p, {0.02f, -0.32f}, {0.30f, -0.32f}, 0.12f); }, curled, band},
        {[](const glm::vec2& p) { return Capsule(p, {0.02f, -0.11f}, {0.28f, -0.11f}, 0.12f); }, curled, band},
        {[=](const glm::vec2& p) { return Capsule(p, fingerBase, fingerTop, fingerRadius); }, skin, band},
        {[](const glm::vec2& p) { return RoundedBox(p, {-0.17f, 0.56f}, {0.07f, 0.09f}, 0.065f); }, nail, 0.0f},
        {[](const glm::vec2& p) { return Capsule(p, {-0.33f, -0.44f}, {0.06f, -0.28f}, 0.115f); }, skin, band},
        {[](const glm::vec2& p) { return RoundedBox(p, {0.03f, -0.78f}, {0.37f, 0.13f}, 0.08f); }, cuff, band},
    };
    const float lean = 12.0f * hex::Mathf::Deg2Rad;
    constexpr float scale = 1.15f;
    const float c = std::cos(lean), s = std::sin(lean);
    const auto toHand = [&](const glm::vec2& p) {
        return glm::vec2(c * p.x + s * p.y, -s * p.x + c * p.y) / scale + glm::vec2(0.0f, -0.1f);
    };
    const auto toPicture = [&](glm::vec2 q) {
        q = (q - glm::vec2(0.0f, -0.1f)) * scale;
        return glm::vec2(c * q.x - s * q.y, s * q.x + c * q.y);
    };

    const float texel = 2.0f / static_cast<float>(size);
    const auto coverage = [texel](float d) { return std::clamp(0.5f - d / texel, 0.0f, 1.0f); };
    auto texture = std::make_shared<hex::Texture2D>(size, size, "TutorialHand");
    std::vector<glm::vec4> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p = toHand({(static_cast<float>(x) + 0.5f) * texel - 1.0f, (static_cast<float>(y) + 0.5f) * texel - 1.0f});
            float silhouette = 1e9f;
            glm::vec4 colour(0.0f);  // premultiplied
            for (const HandPart& part : parts) {
                const float d = part.distance(p);
                if (part.outline > 0.0f) silhouette = std::min(silhouette, d);
                const float a = coverage(d);
                if (a <= 0.0f) continue;
                // A soft light from the upper left on the skin, kept subtle.
                const float light = 1.0f + 0.06f * std::clamp(p.y - p.x, -1.0f, 1.0f);
                const glm::vec3 fill = glm::min(glm::vec3(part.fill) * light, glm::vec3(1.0f));
                const float inner = part.outline > 0.0f ? coverage(d + part.outline) : 1.0f;
                colour = Over(colour, glm::mix(ink, fill, inner), a);
            }
            const float halo = coverage(silhouette - rim) * 0.8f;
            const glm::vec4 under = Over(glm::vec4(0.0f), glm::vec3(1.0f), halo);
            colour = colour + under * (1.0f - colour.a);
            const glm::vec3 straight = colour.a > 0.0f ? glm::vec3(colour) / colour.a : glm::vec3(0.0f);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
                glm::vec4(straight, colour.a);
        }
    }
    texture->SetPixels(pixels);
    texture->SetWrapMode(hex::TextureWrapMode::Clamp);
    texture->SetFilterMode(hex::FilterMode::Trilinear);
    texture->Apply();
    // Just inside the round end of the index finger: the point that touches the screen.
    const glm::vec2 tip = toPicture(fingerTop + glm::vec2(0.0f, fingerRadius * 0.6f));
    fingertip = (tip + glm::vec2(1.0f)) * 0.5f;
    return texture;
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
