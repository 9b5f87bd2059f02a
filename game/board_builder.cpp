#include "game/board_builder.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/board_look.h"
#include "game/cell.h"
#include "game/cells_manager.h"
#include "game/hexagon_map_spawner.h"
#include "game/shape_manager.h"
#include "game/shape_themes_asset.h"
#include "game/theme_manager.h"
#include "ui/ui_kit.h"

namespace {

constexpr float k_holderSize = 1.65f;  // side of the "Sprite" square [m]; the picture stays on the flat top
constexpr float k_holderLift = 0.02f;  // above the tile's top [m]
constexpr unsigned int k_maxRadius = 30;

// Finishes the board's authoring once its colliders are in the physics world: it wakes after
// every tile of the scene being built (last in creation order and late in execution order),
// gives every cell its neighbourhood, and removes itself.
class BoardLinks final : public hex::Behaviour {
public:
    explicit BoardLinks(CellsManager& board) : m_board(&board) {}
    int ExecutionOrder() const override { return 10000; }

protected:
    void Awake() override {
        if (CellsManager* board = m_board.Get()) {
            for (const hex::Ref<Cell>& cell : board->Cells) {
                if (cell) cell->UpdateNearCells();
            }
        }
        hex::Destroy(*this);
    }

private:
    hex::Ref<CellsManager> m_board;
};

// The whole cell as a prism from the top face down to the tile's bottom, a few millimetres
// wider, so that neighbouring colliders overlap and a ray straight down a seam hits one.
std::vector<glm::vec3> CellHull() {
    constexpr float k_overlap = 0.005f;  // [m]
    std::vector<glm::vec3> hull;
    for (int c = 0; c < 6; ++c) {
        const glm::vec3 corner = hex::MeshBuilders::HexCorner(c, HexagonMapSpawner::k_CellRadius + k_overlap,
                                                              hex::HexOrientation::PointyTop);
        hull.push_back(corner);
        hull.push_back(corner - glm::vec3(0.0f, TileLook::k_Height, 0.0f));
    }
    return hull;
}

hex::Prefab HexagonTemplate(const TileLook& look) {
    auto holderMesh = hex::MeshBuilders::Plane(k_holderSize, k_holderSize, 1, 1);
    auto holderMaterial = hex::Material::Create("ShapeHolder", "Unlit/Texture");
    holderMaterial->SetRenderMode(hex::RenderMode::Transparent);
    auto hull = std::make_shared<const std::vector<glm::vec3>>(CellHull());
    return hex::Prefab("Hexagon", [look, holderMesh, holderMaterial, hull](hex::GameObject& tile) {
        tile.SetLayer(hex::Layers::Ground);
        tile.AddComponent<hex::MeshFilter>(look.Meshes[0]);
        tile.AddComponent<hex::MeshRenderer>(look.Opaque);
        tile.AddComponent<hex::MeshCollider>().SetConvexVertices(*hull);
        const auto corners = HexCellCorners(tile.transform().position(), HexagonMapSpawner::k_CellRadius);
        tile.AddComponent<hex::NavMeshSurface>().AddPolygon(corners);

        hex::GameObject& sprite = hex::GameObject::Create(Cell::k_ShapeHolderName, &tile.transform());
        sprite.SetLayer(hex::Layers::Ground);
        sprite.transform().SetLocalPosition({0.0f, k_holderLift, 0.0f});
        sprite.AddComponent<hex::MeshFilter>(holderMesh);
        auto& holder = sprite.AddComponent<hex::MeshRenderer>(holderMaterial);
        holder.SetShadowCastingMode(hex::ShadowCastingMode::Off);
        holder.SetEnabled(false);

        tile.AddComponent<Cell>().SetMaterials(look.Opaque, look.Transparent);
    });
}

}  // namespace

CellsManager& BuildBoard(unsigned int radius) {
    radius = std::min(radius, k_maxRadius);
    hex::GameObject& root = hex::GameObject::Create("Board");
    auto& board = root.AddComponent<CellsManager>();
    auto& spawner = root.AddComponent<HexagonMapSpawner>();
    const TileLook look = MakeTileLook(HexagonMapSpawner::k_CellRadius);
    spawner.Hexagon = HexagonTemplate(look);
    spawner.Radius = radius;

    int index = 0;
    for (const HexCoord& cell : HexBoardCoords(static_cast<int>(spawner.Radius))) {
        const glm::vec3 centre = HexCellCentre(cell, HexagonMapSpawner::k_CellRadius, spawner.HexSideMultiplier);
        hex::GameObject* tile = spawner.Hexagon.Instantiate(centre, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &root.transform());
        tile->SetName("Hexagon " + std::to_string(index++));
        tile->GetComponent<hex::MeshFilter>()->SetSharedMesh(look.MeshForRing(cell.ring));
    }
    board.Cells.clear();
    for (Cell* cell : root.GetComponentsInChildren<Cell>(true)) board.Cells.emplace_back(cell);
    root.AddComponent<BoardLinks>(board);
    return board;
}

ShapeManager& BuildShapeManagers() {
    hex::GameObject::Create("ThemeManager").AddComponent<ThemeManager>().SetThemes(ShapeThemesAsset::Instance());
    auto& shapes = hex::GameObject::Create("ShapeManager").AddComponent<ShapeManager>();

    // The target shape at the top centre, on the portrait UI's canvas (under the HUD).
    hex::GameObject& canvasObject = UIKit::AddPortraitCanvas("ShapeHolderCanvas", 0).gameObject();

    hex::GameObject& holderObject = hex::GameObject::CreateWith<hex::RectTransform>("ShapeHolder", &canvasObject.transform());
    auto& rect = static_cast<hex::RectTransform&>(holderObject.transform());
    rect.SetAnchorMin({0.5f, 1.0f});
    rect.SetAnchorMax({0.5f, 1.0f});
    rect.SetAnchoredPosition({0.0f, -230.0f});
    rect.SetSizeDelta({240.0f, 240.0f});
    rect.SetLocalScale(glm::vec3(0.0f));
    auto& image = holderObject.AddComponent<hex::Image>();
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);  // never in the way of the finger drawing a line
    shapes.SetShapeHolder(&image);
    return shapes;
}
