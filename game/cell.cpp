/*
 * Runs one board tile through its round: it takes a shape, sinks or rises after a short random
 * delay, and returns to its start state on a level load. Fall and Fly share one delay handle, so
 * the later call replaces a start that is still pending. The highlight flag set by SetShape makes
 * both of them return early, so it has to be set before the board drops its tiles and cleared
 * after it lifts them. UpdateNearCells is separate from the round and prepares the neighbour list
 * from which CellsManager forms groups.
 */
#include "game/cell.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "game/cells_manager.h"
#include "game/shape_manager.h"

using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

namespace {
const QuorvGamesSDKSlim::GamePlayVariablesEditor& GamePlay() { return GameConfig::Instance()->GamePlay; }
}  // namespace

void Cell::Awake() {
    m_StartPosition = transform().position();
    if (!m_Renderer) m_Renderer = GetComponent<hex::MeshRenderer>();
    if (!ShapeHolder) {
        if (hex::Transform* child = transform().Find(k_ShapeHolderName)) {
            ShapeHolder = child->gameObject().GetComponent<hex::MeshRenderer>();
        }
    }
}

void Cell::OnEnable() { m_LevelLoaded = GameManagerBase::OnLevelLoaded.AddScoped([this] { ResetCell(); }); }

void Cell::OnDisable() { m_LevelLoaded.Reset(); }

void Cell::SetRenderer(hex::MeshRenderer* renderer) { m_Renderer = renderer; }

void Cell::SetMaterials(std::shared_ptr<hex::Material> opaque, std::shared_ptr<hex::Material> transparent) {
    m_OpaqueMaterial = std::move(opaque);
    m_TransparentMaterial = std::move(transparent);
}

bool Cell::IsVisible() const {
    const hex::MeshRenderer* renderer = m_Renderer.Get();
    return renderer && renderer->isVisible();
}

void Cell::SetShape(const std::shared_ptr<hex::Sprite>& sprite) {
    // The null test matters when no target is chosen: a null sprite would equal a null
    // CurrentShape and highlight the cell. There is no test for a cell already in the list, so a
    // second call with the target would append it twice; CellsManager::SelectGroup filters such
    // cells out first.
    if (sprite && sprite == ShapeManager::Instance().CurrentShape) {
        CellsManager::Instance().HighlightedCells.emplace_back(this);
        m_IsHighlighted = true;
    }
    if (hex::MeshRenderer* holder = ShapeHolder.Get()) {
        holder->SetEnabled(sprite != nullptr);  // an empty sprite would show a bare white quad
        if (sprite) holder->material()->SetMainTexture(sprite->texture());
    }
}

void Cell::UnHighlight() {
    if (hex::MeshRenderer* holder = ShapeHolder.Get()) holder->SetEnabled(false);
    m_IsHighlighted = false;
}

// Both parts are needed: killing just the tween would let a pending delay start a new motion
// later.
void Cell::StopMotion() {
    m_Delay.Kill();
    hex::Tweens::KillTarget(transform());
}

void Cell::Fall() {
    if (m_IsHighlighted) return;
    // The flag is already false here, so this call just hides a decoy shape.
    UnHighlight();
    m_Delay.Kill();
    // The callback holds a Ref and tests it, because the cell may be gone when the delay ends. A
    // rise already in motion continues until then and is killed just before the sink tween starts,
    // so two tweens never pull on the height together.
    m_Delay = hex::Tweens::DelayedCall(hex::Random::Range(0.0f, k_FallMaxDelay), [self = hex::Ref<Cell>(this)] {
        Cell* cell = self.Get();
        if (!cell) return;
        if (hex::MeshRenderer* renderer = cell->m_Renderer.Get()) renderer->SetSharedMaterial(cell->m_TransparentMaterial);
        cell->gameObject().SetLayer(hex::Layers::Default);
        hex::Tweens::KillTarget(cell->transform());
        hex::Tweens::MoveY(cell->transform(), GamePlay().FallAnimationYPosition, GamePlay().FallAnimationDuration)
            .SetEase(GamePlay().FallAnimationEase);
    });
}

void Cell::Fly() {
    if (m_IsHighlighted) return;
    m_Delay.Kill();
    m_Delay = hex::Tweens::DelayedCall(hex::Random::Range(0.0f, GamePlay().CellAnimationMaxDelay), [self = hex::Ref<Cell>(this)] {
        Cell* cell = self.Get();
        if (!cell) return;
        if (hex::MeshRenderer* renderer = cell->m_Renderer.Get()) renderer->SetSharedMaterial(cell->m_OpaqueMaterial);
        hex::Tweens::KillTarget(cell->transform());
        // The target is the stored absolute height, so the tile returns exactly to its place even
        // if the sink was cut off halfway.
        hex::Tweens::MoveY(cell->transform(), cell->m_StartPosition.y, GamePlay().FlyAnimationDuration)
            .SetEase(GamePlay().FlyAnimationEase)
            .OnComplete([self] {
                if (Cell* risen = self.Get()) risen->gameObject().SetLayer(hex::Layers::Ground);
            });
    });
}

void Cell::ResetCell() {
    // Motion stops first; otherwise a pending sink could still turn the tile transparent and move
    // it to "Default" after the reset.
    StopMotion();
    if (hex::MeshRenderer* renderer = m_Renderer.Get()) renderer->SetSharedMaterial(m_OpaqueMaterial);
    transform().SetPosition(m_StartPosition);
    if (hex::MeshRenderer* holder = ShapeHolder.Get()) holder->SetEnabled(false);
    m_IsHighlighted = false;
    gameObject().SetLayer(hex::Layers::Ground);
}

void Cell::UpdateNearCells() {
    const glm::vec3 centre = transform().position();
    std::vector<hex::Collider*> hits;
    hex::Physics::OverlapSphere(centre, GamePlay().NearCellsCheckRadius, hits);
    std::vector<Cell*> near;
    for (hex::Collider* collider : hits) {
        if (Cell* cell = collider->GetComponent<Cell>()) near.push_back(cell);
    }
    std::stable_sort(near.begin(), near.end(), [&centre](const Cell* a, const Cell* b) {
        return glm::distance(a->transform().position(), centre) < glm::distance(b->transform().position(), centre);
    });
    // The cell normally finds itself at distance 0 and sorts to the front. If the query missed its
    // own collider it is inserted there, since SelectGroup takes members from the front of this
    // list.
    if (std::find(near.begin(), near.end(), this) == near.end()) near.insert(near.begin(), this);
    m_NearCells.assign(near.begin(), near.end());
}
