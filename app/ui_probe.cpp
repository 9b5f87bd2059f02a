/*
 * Turns the UI's present state into what a tap would do and which buttons can be tapped.
 * PressTargetAt raycasts one point and climbs from the front hit to a Selectable; TapPointOf goes
 * the other way, from a Selectable to a point on its visible graphics. SeenButtons joins the two:
 * a button counts only when a press at its own tap point comes back to it. Nothing is remembered
 * between calls.
 */
#include "app/ui_probe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace hexdrop {
namespace {

// Graphics fainter or smaller than this are not seen.
constexpr float k_minAlpha = 0.01f;
constexpr float k_minScale = 0.05f;

// The walk starts at the object itself and passes over disabled Selectables, so a press on one
// goes to the nearest enabled ancestor, if there is one.
hex::Selectable* NearestSelectable(hex::GameObject& object) {
    for (hex::Transform* t = &object.transform(); t; t = t->parent()) {
        if (auto* selectable = t->gameObject().GetComponent<hex::Selectable>(); selectable && selectable->isActiveAndEnabled()) {
            return selectable;
        }
    }
    return nullptr;
}

bool Shows(const hex::Graphic& graphic) {
    if (!graphic.isActiveAndEnabled()) return false;
    const hex::RectTransform* rect = graphic.rectTransform();
    if (!rect) return false;
    const glm::vec3 scale = graphic.transform().lossyScale();
    // The absolute values let a mirrored graphic count: scale (-1, 1) shows, while (1, 0.01) is
    // too thin in one direction and does not.
    if (std::min(std::abs(scale.x), std::abs(scale.y)) < k_minScale) return false;
    if (const auto* text = dynamic_cast<const hex::Text*>(&graphic); text && text->text().empty()) return false;
    // The factors multiply, so several fades can hide a graphic together: 0.1 * 0.5 * 0.1 = 0.005
    // is under k_minAlpha.
    const float alpha = graphic.color().a * graphic.tint().a * hex::CanvasGroupState::At(*rect).alpha;
    return alpha > k_minAlpha;
}

// Corners 0 and 2 are diagonally opposite, so their midpoint is the rectangle's centre even when
// it is rotated, wherever its pivot sits.
glm::vec2 CentreOf(const hex::Graphic& graphic) {
    const auto corners = graphic.rectTransform()->GetWorldCorners();  // overlay canvases: screen pixels
    return glm::vec2((corners[0] + corners[2]) * 0.5f);
}

}  // namespace

PressTarget PressTargetAt(glm::vec2 screen) {
    PressTarget target;
    hex::UISystem* ui = hex::UISystem::Find();
    if (!ui) return target;
    std::vector<hex::UISystem::RaycastHit> hits;
    if (ui->Raycast(screen, hits) == 0) return target;
    target.hit = &hits.front().graphic->gameObject();
    target.selectable = NearestSelectable(*target.hit);
    target.interactable = target.selectable && target.selectable->IsInteractable() && hits.front().interactable;
    return target;
}

std::optional<glm::vec2> TapPointOf(const hex::Selectable& selectable) {
    if (!selectable.isActiveAndEnabled()) return std::nullopt;
    if (const auto* own = selectable.gameObject().GetComponent<hex::Graphic>(); own && Shows(*own)) return CentreOf(*own);
    for (const hex::Graphic* graphic : selectable.gameObject().GetComponentsInChildren<hex::Graphic>()) {
        if (Shows(*graphic)) return CentreOf(*graphic);
    }
    return std::nullopt;
}

std::vector<SeenButton> SeenButtons() {
    std::vector<hex::Ref<hex::Selectable>> all;
    for (hex::Selectable* selectable : hex::Runtime::Current().FindObjectsOfType<hex::Selectable>()) all.emplace_back(selectable);
    return SeenButtons(all);
}

std::vector<SeenButton> SeenButtons(const std::vector<hex::Ref<hex::Selectable>>& candidates) {
    std::vector<SeenButton> seen;
    for (const hex::Ref<hex::Selectable>& ref : candidates) {
        hex::Selectable* selectable = ref.Get();
        if (!selectable) continue;
        const std::optional<glm::vec2> at = TapPointOf(*selectable);
        if (!at) continue;
        const PressTarget target = PressTargetAt(*at);
        // A graphic in front sends the press to another Selectable or to none, and either way the
        // button is dropped here.
        if (target.selectable != selectable || !target.interactable) continue;
        SeenButton button;
        button.centre = *at;
        button.button = selectable;
        for (const hex::Text* text : selectable->gameObject().GetComponentsInChildren<hex::Text>()) {
            if (!Shows(*text)) continue;
            if (!button.label.empty()) button.label += ' ';
            button.label += text->text();
        }
        for (const hex::Image* image : selectable->gameObject().GetComponentsInChildren<hex::Image>()) {
            if (&image->gameObject() == &selectable->gameObject() || !Shows(*image) || !image->sprite()) continue;
            button.pictures.push_back(image->sprite()->texture().get());
        }
        seen.push_back(std::move(button));
    }
    std::sort(seen.begin(), seen.end(), [](const SeenButton& a, const SeenButton& b) {
        // The larger y comes first because the origin is at the bottom: centres (50, 300), (10,
        // 100), (90, 100) stay in that order. Only exactly equal heights are ordered by x.
        if (a.centre.y != b.centre.y) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    return seen;
}

}  // namespace hexdrop
