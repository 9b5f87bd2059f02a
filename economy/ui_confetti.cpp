/*
 * Throws paper pieces or sparkles across a canvas rect, using a pool of child images that
 * emissions share. Play tops up the pool and hands pieces to Launch, which draws a random course
 * and a start delay; Update then counts down the delay, ages and moves the piece, and calls Show
 * to write the result to its image. A piece is alive while it still waits for its delay, so it can
 * be alive with its image off.
 */
#include "economy/ui_confetti.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/ui_kit.h"

namespace {

constexpr float k_pi = hex::Mathf::PI;
// The narrowest a turning piece gets, as a share of its width: it never vanishes edge-on.
constexpr float k_minFlip = 0.15f;
// How far above the top edge rain starts (units), so pieces fall in rather than pop up.
constexpr float k_rainStartReach = 260.0f;
constexpr float k_rainSway = 90.0f;  // sideways drift of falling paper, units per second

const std::array<glm::vec4, 6> k_festive{UIKit::Palette::Accent,
                                         UIKit::Palette::Danger,
                                         UIKit::Palette::Header,
                                         UIKit::Palette::Go,
                                         glm::vec4(0.80f, 0.42f, 0.95f, 1.0f),
                                         glm::vec4(1.0f, 0.55f, 0.75f, 1.0f)};

}  // namespace

void UIConfetti::Awake() {
    // Mixing in the instance ID gives emitters with different IDs different seeds: the multiplier
    // is odd, so distinct IDs stay distinct after the 64-bit product wraps.
    m_random.Seed(0xC0FFEEull ^ (gameObject().GetInstanceID() * 0x9E3779B97F4A7C15ull));
    MakePieces();
}

void UIConfetti::MakePieces() {
    // Pieces exist only if this cast succeeds, which is what lets Launch use an unchecked
    // static_cast on the same transform.
    auto* parent = dynamic_cast<hex::RectTransform*>(&transform());
    if (!parent) return;
    // The pool grows and does not shrink. Sprites are chosen here once, so a Mode changed later
    // leaves the pieces already made with the look they have.
    while (static_cast<int>(m_pieces.size()) < Count) {
        hex::GameObject& go =
            hex::GameObject::CreateWith<hex::RectTransform>("Piece " + std::to_string(m_pieces.size()), parent);
        auto& rect = static_cast<hex::RectTransform&>(go.transform());
        // Anchors and pivot at the centre make anchored position (0, 0) the middle of the emitter,
        // the origin from which Launch measures its half extents.
        rect.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
        rect.SetPivot(glm::vec2(0.5f));
        hex::Image& image = go.AddComponent<hex::Image>();
        image.SetRaycastTarget(false);
        // Sparkles are little stars; otherwise every third piece is a dot, the rest paper.
        if (Mode == eConfettiMode::Sparkle) {
            image.SetSprite(UIKit::IconSprite(UIKit::Icon::Star));
        } else if (m_pieces.size() % 3 == 2) {
            image.SetSprite(UIKit::Circle());
        }
        image.SetEnabled(false);
        Piece piece;
        piece.image = &image;
        m_pieces.push_back(piece);
    }
}

glm::vec4 UIConfetti::PickColor() {
    if (Mode == eConfettiMode::Sparkle && Colors.empty()) return glm::vec4(1.0f);
    // The index must stay below the size, so this relies on the integer Range leaving out its
    // upper bound.
    if (Colors.empty()) return k_festive[static_cast<std::size_t>(m_random.Range(0, static_cast<int>(k_festive.size())))];
    return Colors[static_cast<std::size_t>(m_random.Range(0, static_cast<int>(Colors.size())))];
}

void UIConfetti::Play() {
    MakePieces();
    m_looping = Loop;
    const int count = std::min(Count, static_cast<int>(m_pieces.size()));
    for (int i = 0; i < static_cast<int>(m_pieces.size()); ++i) {
        Piece& piece = m_pieces[static_cast<std::size_t>(i)];
        if (i >= count) {
            piece.alive = false;
            if (piece.image) piece.image->SetEnabled(false);
            continue;
        }
        // Spreads the starts evenly: with Count 60 and EmitDuration 0.4, piece 0 waits 0 s and
        // piece 59 waits 0.4 s. A single piece gets share 0, as count - 1 would divide by zero.
        const float share = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        Launch(piece, EmitDuration * share);
    }
}

void UIConfetti::Stop() {
    m_looping = false;
    for (Piece& piece : m_pieces) {
        piece.alive = false;
        if (piece.image) piece.image->SetEnabled(false);
    }
}

bool UIConfetti::IsPlaying() const {
    return m_looping || std::ranges::any_of(m_pieces, [](const Piece& p) { return p.alive; });
}

int UIConfetti::VisibleCount() const {
    return static_cast<int>(std::ranges::count_if(m_pieces, [](const Piece& p) { return p.image && p.image->enabled(); }));
}

void UIConfetti::OnDisable() { Stop(); }

void UIConfetti::Launch(Piece& piece, float delay) {
    auto& rect = static_cast<hex::RectTransform&>(transform());
    const glm::vec2 half = rect.rect().size() * 0.5f;
    piece.alive = true;
    piece.delay = delay;
    piece.age = 0;
    piece.life = m_random.Range(Lifetime.x, Lifetime.y);
    piece.color = PickColor();
    const float height = m_random.Range(PieceSize.x, PieceSize.y);
    // Paper is narrower than it is tall: with PieceSize 18 to 34, the width is 10.8 to 18 and the
    // height 18 to 34. Sparkles stay square.
    piece.size = Mode == eConfettiMode::Rain || Mode == eConfettiMode::Burst
                     ? glm::vec2(m_random.Range(PieceSize.x * 0.6f, PieceSize.x), height)
                     : glm::vec2(height);
    piece.angle = m_random.Range(0.0f, 360.0f);
    piece.spin = m_random.Range(-MaxSpin, MaxSpin);
    piece.flip = m_random.Range(0.0f, 2.0f * k_pi);
    piece.flipSpeed = Mode == eConfettiMode::Sparkle ? 0.0f : m_random.Range(4.0f, 11.0f);
    const float speed = m_random.Range(Speed.x, Speed.y);
    switch (Mode) {
        case eConfettiMode::Rain:
            piece.position = {m_random.Range(-half.x, half.x), half.y + m_random.Range(20.0f, k_rainStartReach)};
            piece.velocity = {m_random.Range(-0.3f, 0.3f) * speed, -speed};
            break;
        case eConfettiMode::Burst: {
            const float angle = m_random.Range(0.0f, 2.0f * k_pi);
            // Starts inside a small disc, not on one point: a rect of 800 by 400 has a shorter
            // half of 200, so the radius is 50 units.
            piece.position = m_random.insideUnitCircle() * std::min(half.x, half.y) * 0.25f;
            // A little lift, so the burst opens like a fountain before gravity takes it.
            piece.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speed + glm::vec2(0.0f, speed * 0.35f);
            break;
        }
        case eConfettiMode::Sparkle:
            piece.position = {m_random.Range(-half.x, half.x), m_random.Range(-half.y, half.y)};
            piece.velocity = glm::vec2(0.0f);
            break;
    }
    // A relaunched piece may still be showing at its old place; hiding it keeps it from hanging
    // there during the delay.
    if (piece.image) piece.image->SetEnabled(false);
    if (delay <= 0) Show(piece);
}

void UIConfetti::Show(Piece& piece) {
    hex::Image* image = piece.image.Get();
    if (!image) return;
    auto& rect = static_cast<hex::RectTransform&>(image->transform());
    rect.SetSizeDelta(piece.size);
    rect.SetAnchoredPosition(piece.position);

    float alpha = 1.0f;
    float scale = 1.0f;
    if (Mode == eConfettiMode::Sparkle) {
        // Grows and shrinks once over its life.
        scale = std::sin(k_pi * std::clamp(piece.age / piece.life, 0.0f, 1.0f));
        alpha = std::min(1.0f, scale * 1.5f);
    } else {
        // A life of 2.4 s gives a fade of 0.8 s: alpha is 1 until age 1.6, 0.5 at age 2.0 and 0 at
        // 2.4.
        const float fade = piece.life / 3.0f;
        alpha = std::clamp((piece.life - piece.age) / fade, 0.0f, 1.0f);
    }
    const float flip = Mode == eConfettiMode::Sparkle ? 1.0f : std::max(k_minFlip, std::abs(std::cos(piece.flip)));
    rect.SetLocalScale(glm::vec3(flip * scale, scale, 1.0f));
    rect.SetLocalRotation(glm::angleAxis(glm::radians(piece.angle), glm::vec3(0.0f, 0.0f, 1.0f)));
    image->SetColor(glm::vec4(glm::vec3(piece.color), piece.color.a * alpha));
    image->SetEnabled(true);
}

void UIConfetti::Update() {
    const float dt = hex::Time::unscaledDeltaTime();
    for (Piece& piece : m_pieces) {
        if (!piece.alive) continue;
        if (piece.delay > 0) {
            piece.delay -= dt;
            if (piece.delay > 0) continue;
        }
        piece.age += dt;
        if (piece.age >= piece.life) {
            if (m_looping) {
                // With delay 0, Launch shows the piece itself, so the loop can move on to the next
                // one.
                Launch(piece, 0);
            } else {
                piece.alive = false;
                if (piece.image) piece.image->SetEnabled(false);
            }
            continue;
        }
        if (Mode != eConfettiMode::Sparkle) {
            // The factor stops at 0, so a long frame halts a piece instead of throwing it
            // backwards: Drag 0.9 with dt 2 would give -0.8. With the default Gravity the fall
            // levels off near 900 / 0.9 = 1000 units per second.
            piece.velocity *= std::max(0.0f, 1.0f - Drag * dt);
            piece.velocity.y -= Gravity * dt;
            piece.position += piece.velocity * dt;
            // The sway is added to the position, not the velocity, so drag does not damp it. Half
            // the flip phase makes one full swing last two turns of the paper.
            if (Mode == eConfettiMode::Rain) piece.position.x += std::sin(piece.flip * 0.5f) * k_rainSway * dt;
        }
        piece.angle += piece.spin * dt;
        piece.flip += piece.flipSpeed * dt;
        Show(piece);
    }
}
