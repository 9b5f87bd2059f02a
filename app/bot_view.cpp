#include "app/bot_view.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/cell.h"
#include "game/player.h"
#include "game/stickmen_generator.h"

namespace hexdrop {
namespace {

// Objects are looked for when a scene has loaded, and those still missing again this often: a
// search walks every component of the scene (about 2 ms for the game scene), so a frame that
// searches stands out.
constexpr int k_searchEveryFrames = 600;
// A tile this far below its place is sinking (or rising): a player sees it is not ground.
constexpr float k_standingTolerance = 0.05f;  // [m]
// Pictures and texts scaled or faded below these are not seen.
constexpr float k_minScale = 0.05f;
constexpr float k_minAlpha = 0.01f;

template <class T>
hex::Ref<T> FindNamed(const char* name) {
    for (T* found : hex::Runtime::Current().FindObjectsOfType<T>(true)) {
        if (found->gameObject().name() == name) return hex::Ref<T>(found);
    }
    return {};
}

bool Shown(const hex::Graphic& graphic) {
    return graphic.isActiveAndEnabled() && graphic.alpha() > k_minAlpha &&
           std::min(graphic.transform().lossyScale().x, graphic.transform().lossyScale().y) > k_minScale;
}

}  // namespace

void ScreenView::Clear() {
    tiles.clear();
    target = nullptr;
    group.clear();
    buttons.clear();
    tutorialText.clear();
}

void ScreenReader::FindObjects() {
    if (!m_sceneLoaded.IsActive()) {
        m_sceneLoaded = hex::SceneManager::sceneLoaded().AddScoped([this](const std::string&) { m_framesToSearch = 0; });
    }
    const bool cellsGone = m_cells.empty() || std::any_of(m_cells.begin(), m_cells.end(), [](const auto& c) { return !c; });
    // A canvas that appears (an ad over the game) brings buttons of its own.
    const hex::UISystem* ui = hex::UISystem::Find();
    const std::uint64_t canvases = ui ? ui->canvasEnableCount() : 0;
    if (canvases != m_canvasesSeen) {
        m_canvasesSeen = canvases;
        m_buttons.clear();
        m_framesToSearch = 0;
    }
    if (!cellsGone && m_shapeHolder && !m_buttons.empty() && m_tutorialText) return;
    if (m_framesToSearch-- > 0) return;
    m_framesToSearch = k_searchEveryFrames;
    if (cellsGone) {
        m_cells.clear();
        for (Cell* cell : hex::Runtime::Current().FindObjectsOfType<Cell>(true)) m_cells.emplace_back(cell);
    }
    if (!m_shapeHolder) m_shapeHolder = FindNamed<hex::Image>("ShapeHolder");
    m_buttons.clear();
    for (hex::Selectable* button : hex::Runtime::Current().FindObjectsOfType<hex::Selectable>(true)) m_buttons.emplace_back(button);
    if (!m_tutorialText) m_tutorialText = FindNamed<hex::Text>("TutorialText");
}

void ScreenReader::Read(ScreenView& view) {
    view.Clear();
    FindObjects();

    for (const hex::Ref<Cell>& ref : m_cells) {
        const Cell* cell = ref.Get();
        if (!cell || !cell->gameObject().activeInHierarchy() || !cell->IsVisible()) continue;
        ScreenView::Tile tile;
        tile.position = cell->transform().position();
        tile.standing = tile.position.y >= cell->StartPosition().y - k_standingTolerance;
        if (const hex::MeshRenderer* holder = cell->ShapeHolder.Get(); holder && holder->isActiveAndEnabled()) {
            if (const auto& material = holder->sharedMaterial()) tile.picture = material->mainTexture().get();
        }
        view.tiles.push_back(tile);
    }

    if (const hex::Image* holder = m_shapeHolder.Get(); holder && Shown(*holder) && holder->sprite()) {
        view.target = holder->sprite()->texture().get();
    }

    if (!StickmenGenerator::IsInstanceNull()) {
        for (const hex::Ref<Player>& stickman : StickmenGenerator::Instance().Stickmen) {
            if (const Player* p = stickman.Get()) view.group.push_back(p->transform().position());
        }
    }

    view.buttons = SeenButtons(m_buttons);
    if (const hex::Text* text = m_tutorialText.Get(); text && Shown(*text)) view.tutorialText = text->text();
}

}  // namespace hexdrop
