/*
 * Builds the sliding leaderboard panel in code: its textures, its animation and its rows. A fixed
 * outer rect holds the Animator and the LeaderboardManager, and a child rect carries everything
 * visible, so the slide moves only that child. The animation finds the child by name, which is why
 * the object and the curves share one path constant. The image and text of each row go to the
 * manager in order from the top. The row count is read once, at build time.
 */
#include "app/leaderboard_view.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/animation_curve.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/game_config.h"
#include "game/leaderboard_manager.h"
#include "ui/ui_kit.h"

namespace hexdrop {
namespace {

// Reference units on the 1080 x 1920 canvas.
constexpr float k_margin = 24.0f;     // from the screen's top and left edges
// With the 24 margin the panel ends at x 408, 12 short of the target shape.
constexpr float k_width = 384.0f;     // ends short of the target shape (x 420 to 660)
constexpr float k_padding = 12.0f;    // inside the panel, above and below the rows
// Margin 24, padding 12 and four rows of 54 reach 252 below the top, and the panel's lower edge
// 264; a fifth row would bring that edge to 318, past the countdown's 270.
constexpr float k_rowHeight = 54.0f;  // four rows end above the countdown (its rect from y -270)
constexpr float k_dot = 38.0f;        // the colour dot's diameter
constexpr float k_textLeft = 68.0f;   // where the text starts in a row
constexpr int k_fontSize = 36;
constexpr int k_minFontSize = UIKit::k_MinFontSize;  // never below the UI kit's smallest size
constexpr float k_showSeconds = 0.35f;
constexpr float k_hideSeconds = 0.3f;
constexpr const char* k_slidPath = "Board";

// Samples each texel at its centre, mapped to -1..1, so the disc's radius is 1 and the corners
// come out fully transparent.
std::shared_ptr<hex::Texture2D> DiscTexture() {
    constexpr int n = 48;
    auto texture = std::make_shared<hex::Texture2D>(n, n, "LeaderboardDot");
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // White disc with a 1.5 texel soft edge and a thin dark rim, so a white or a very
            // dark group colour still stands out from the panel.
            const float edge = 3.0f / n;
            // A texel spans 2/48 of this range, so 3/48 is 1.5 texels. At d 0.97 the alpha is 0.03
            // / 0.0625, about 0.48; at d 0.9 alpha and rim are both full, giving a grey of 0.55.
            const float a = hex::Mathf::Clamp01((1.0f - d) / edge);
            const float rim = hex::Mathf::Clamp01((d - 0.80f) / edge);
            const float v = 1.0f - 0.45f * rim;
            texture->SetPixel(x, y, {v, v, v, a});
        }
    }
    texture->SetWrapMode(hex::TextureWrapMode::Clamp);
    texture->Apply();
    return texture;
}

// A rounded rectangle at the panel's own aspect (Simple images stretch their sprite), half
// the panel's reference size in texels.
std::shared_ptr<hex::Texture2D> PanelTexture(float width, float height, float radius) {
    // A 384 x 240 panel gives 192 x 120 texels and a radius of 13. The lower limit of 8 keeps a
    // very small panel from asking for an empty texture.
    const int w = std::max(8, static_cast<int>(width / 2.0f));
    const int h = std::max(8, static_cast<int>(height / 2.0f));
    const float r = radius / 2.0f;
    auto texture = std::make_shared<hex::Texture2D>(w, h, "LeaderboardPanel");
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // How far the texel lies outside the inner box whose corners are the centres of the
            // rounding; zero inside it.
            const float qx = std::max(0.0f, std::abs(px - w * 0.5f) - (w * 0.5f - r));
            const float qy = std::max(0.0f, std::abs(py - h * 0.5f) - (h * 0.5f - r));
            // Alpha falls from 1 to 0 over one texel at the rounded edge. With 192 x 120 and
            // radius 13, the corner texel is 17.7 from its rounding centre and gets 0; the middle
            // of the left side is at 12.5 and gets 1.
            const float a = hex::Mathf::Clamp01(r - std::sqrt(qx * qx + qy * qy) + 0.5f);
            texture->SetPixel(x, y, {1, 1, 1, a});
        }
    }
    texture->SetWrapMode(hex::TextureWrapMode::Clamp);
    texture->Apply();
    return texture;
}

// The cast holds because CreateWith makes the object with a RectTransform as its transform.
hex::RectTransform& AddRect(const char* name, hex::Transform& parent) {
    return static_cast<hex::RectTransform&>(hex::GameObject::CreateWith<hex::RectTransform>(name, &parent).transform());
}

// The slope is twice the average speed: showing covers 448 units in 0.35 s, so it starts at 2560
// units a second and has done three quarters of the way at half time. Hiding moves towards a
// smaller x, so its slope is negative.
std::shared_ptr<hex::AnimationClip> Slide(const char* name, float from, float to, float seconds, bool easeOut) {
    auto clip = std::make_shared<hex::AnimationClip>(name, seconds);
    // Quadratic ease: the full slope at the moving end, flat at the resting one.
    const float slope = 2.0f * (to - from) / seconds;
    hex::AnimationCurve curve({hex::Keyframe{0.0f, from, 0.0f, easeOut ? slope : 0.0f},
                               hex::Keyframe{seconds, to, easeOut ? 0.0f : slope, 0.0f}});
    clip->SetCurve(k_slidPath, hex::AnimatedProperty::LocalPositionX, std::move(curve));
    return clip;
}

// Hidden (off the left edge) -> Show (slides in, holds) -> Hide (slides out, holds) -> Show...
std::shared_ptr<const hex::AnimatorController> SlideController(float hiddenX) {
    auto controller = std::make_shared<hex::AnimatorController>("Leaderboard");
    controller->AddParameter(LeaderboardManager::k_AnimatePara, hex::AnimatorParameterType::Bool);
    auto hidden = std::make_shared<hex::AnimationClip>("Hidden", 0.1f);
    hidden->SetCurve(k_slidPath, hex::AnimatedProperty::LocalPositionX, hex::AnimationCurve::Constant(0.0f, 0.1f, hiddenX));
    const int hiddenState = controller->AddState("Hidden", hidden);
    const int show = controller->AddState("Show", Slide("Show", hiddenX, 0.0f, k_showSeconds, true));
    const int hide = controller->AddState("Hide", Slide("Hide", 0.0f, hiddenX, k_hideSeconds, false));
    const auto on = hex::AnimatorCondition::If(LeaderboardManager::k_AnimatePara);
    const auto off = hex::AnimatorCondition::IfNot(LeaderboardManager::k_AnimatePara);
    controller->AddTransition(hiddenState, {show, {on}});
    controller->AddTransition(show, {hide, {off}});
    // No way back to Hidden is needed: Hide ends at the same x, and the next Show starts from
    // there.
    controller->AddTransition(hide, {show, {on}});
    return controller;
}

}  // namespace

void BuildLeaderboard(hex::RectTransform& hud) {
    // The player's row is there even with a zero or negative AI count; three AI groups give four
    // rows and a height of 240.
    const int rows = 1 + std::max(0, GameConfig::Instance()->GamePlay.AIGroupCount);
    const float height = 2.0f * k_padding + k_rowHeight * static_cast<float>(rows);
    // The board's right edge at rest is x 408, so -448 puts it at -40, clear of the screen's left
    // edge.
    const float hiddenX = -(k_width + k_margin + 40.0f);

    hex::RectTransform& panel = AddRect("Leaderboard", hud);
    panel.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    panel.SetPivot({0.5f, 0.5f});
    panel.SetSizeDelta({k_width, height});
    panel.SetAnchoredPosition({k_margin + k_width * 0.5f, -(k_margin + height * 0.5f)});

    // The part that slides: the panel's background and rows.
    hex::RectTransform& board = AddRect(k_slidPath, panel);
    board.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    board.SetSizeDelta({0.0f, 0.0f});
    // Starts where the Hidden clip holds it, so the board is off the screen even before the
    // Animator first runs.
    board.SetAnchoredPosition({hiddenX, 0.0f});
    auto& background = board.gameObject().AddComponent<hex::Image>();
    background.SetSprite(hex::Sprite::Create(PanelTexture(k_width, height, 26.0f), 100.0f, "LeaderboardPanel"));
    background.SetColor(glm::vec4(0.06f, 0.13f, 0.24f, 0.55f));
    background.SetRaycastTarget(false);

    const auto dot = hex::Sprite::Create(DiscTexture(), 100.0f, "LeaderboardDot");
    std::vector<LeaderboardBlock> blocks;
    for (int i = 0; i < rows; ++i) {
        const std::string name = "Row " + std::to_string(i);
        hex::RectTransform& row = AddRect(name.c_str(), board);
        row.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        row.SetPivot({0.5f, 1.0f});
        row.SetSizeDelta({0.0f, k_rowHeight});
        // Measured down from the board's top edge: row 3 starts at -174 and ends at -228, leaving
        // the 12 padding under it.
        row.SetAnchoredPosition({0.0f, -(k_padding + k_rowHeight * static_cast<float>(i))});

        hex::RectTransform& block = AddRect("Block", row);
        block.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        block.SetSizeDelta({k_dot, k_dot});
        // The centre is at x 38, so the dot covers 19 to 57 and leaves 11 units before the text.
        block.SetAnchoredPosition({k_textLeft * 0.5f + 4.0f, 0.0f});
        auto& image = block.gameObject().AddComponent<hex::Image>();
        image.SetSprite(dot);
        image.SetRaycastTarget(false);

        hex::RectTransform& label = AddRect("PlayerName", row);
        label.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        label.SetOffsetMin({k_textLeft, 0.0f});
        label.SetOffsetMax({-12.0f, 0.0f});
        auto& text = label.gameObject().AddComponent<hex::Text>();
        text.SetFontSize(k_fontSize);
        text.SetResizeTextForBestFit(true);
        text.SetResizeTextMinSize(k_minFontSize);
        text.SetResizeTextMaxSize(k_fontSize);
        text.SetFontStyle(hex::FontStyle::Bold);
        text.SetAlignment(hex::TextAnchor::MiddleLeft);
        text.SetHorizontalOverflow(hex::HorizontalWrapMode::Overflow);  // one line; best fit shrinks it
        text.SetSupportRichText(false);  // names are designer data, shown as written
        text.SetColor(hex::Colors::white);
        text.SetRaycastTarget(false);
        auto& outline = label.gameObject().AddComponent<hex::Outline>();
        outline.SetEffectColor(glm::vec4(0.05f, 0.1f, 0.2f, 0.6f));
        outline.SetEffectDistance({2.0f, -2.0f});

        blocks.push_back({&image, &text});
    }

    panel.gameObject().AddComponent<hex::Animator>(SlideController(hiddenX));
    auto& manager = panel.gameObject().AddComponent<LeaderboardManager>();
    manager.SetBlocks(std::move(blocks));
    auto white = hex::Material::Create("PlayerLeaderboardColor", "Unlit/Color");
    white->SetColor(hex::Colors::white);
    manager.SetPlayerData({std::move(white), "You", 0});
}

}  // namespace hexdrop
