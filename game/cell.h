#pragma once
// Cell: one hexagon tile of the board. It shows a shape on its child "Sprite" (the shape
// holder, lying on the tile's top), knows its neighbourhood, and sinks into the water and
// rises again when the board tells it to.
//
// Layers: the tile's object is on "Ground" while it stands and after it has finished rising,
// on "Default" from the end of its sink delay until its rise completes; characters find
// ground and the drawing input hits the board only through the "Ground" mask, so a tile on
// "Default" carries nobody. Materials: the opaque one while standing and from the end of the
// rise delay, the transparent one while sunk. Both are shared by all tiles (designer-set).
//
// The tile's walkable polygon of the navigation mesh stays as it is when the tile sinks:
// falling in is decided by the ground checks, and the mesh is built once.
//
// Timings (seconds of game time, GamePlay settings read at each use): the sink starts after a
// delay drawn from [0, 0.1] and takes FallAnimationDuration down to FallAnimationYPosition;
// the rise starts after a delay drawn from [0, CellAnimationMaxDelay] and takes
// FlyAnimationDuration back to the height the tile had when it woke.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"

namespace hex {
class Material;
class Sprite;
}  // namespace hex

class Cell final : public hex::Behaviour {
public:
    static constexpr const char* k_ShapeHolderName = "Sprite";
    static constexpr float k_FallMaxDelay = 0.1f;  // [s]

    // The renderer of the child "Sprite" that shows the cell's shape; disabled while the cell
    // shows none. Found by name when the cell wakes, unless authored.
    hex::Ref<hex::MeshRenderer> ShapeHolder;
    // The index of the group that last put a shape on this cell (CellsManager::SelectGroup).
    int GroupID = 0;

    // The cell itself first, then the cells near it, nearest first (see UpdateNearCells).
    const std::vector<hex::Ref<Cell>>& NearCells() const { return m_NearCells; }
    // True when the tile's renderer was drawn (headless: would have been drawn) by a camera
    // in the last rendered frame.
    bool IsVisible() const;
    // Shows the round's target shape and will not fall this round.
    bool IsHighlighted() const { return m_IsHighlighted; }
    // The world position the tile had when the cell woke: where it stands.
    const glm::vec3& StartPosition() const { return m_StartPosition; }

    // Shows `sprite` on the shape holder (its own material instance's main texture). The
    // round's target (ShapeManager::CurrentShape) also highlights the cell and appends it to
    // CellsManager::HighlightedCells.
    void SetShape(const std::shared_ptr<hex::Sprite>& sprite);
    // Hides the shape and clears the highlight.
    void UnHighlight();
    // Sinks the tile, unless it is highlighted (then nothing happens). Its shape goes at once;
    // material, layer and motion change after the sink delay.
    void Fall();
    // Lifts the tile back, unless it is highlighted: opaque after the rise delay, "Ground"
    // again when the rise completes.
    void Fly();
    // The level-loaded state: standing where it started, opaque, on "Ground", no shape.
    void ResetCell();

    // Board authoring ------------------------------------------------------------------
    // Every cell whose collider overlaps a sphere of NearCellsCheckRadius around this cell
    // (physics query, so the board's colliders must be in the physics world), sorted by
    // distance (ties in query order), this cell first.
    void UpdateNearCells();
    void SetNearCells(std::vector<hex::Ref<Cell>> cells) { m_NearCells = std::move(cells); }
    // The tile's own renderer (found on the object when the cell wakes, unless set) and the
    // two tile materials.
    void SetRenderer(hex::MeshRenderer* renderer);
    void SetMaterials(std::shared_ptr<hex::Material> opaque, std::shared_ptr<hex::Material> transparent);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopMotion();

    std::vector<hex::Ref<Cell>> m_NearCells;
    hex::Ref<hex::MeshRenderer> m_Renderer;
    std::shared_ptr<hex::Material> m_OpaqueMaterial;
    std::shared_ptr<hex::Material> m_TransparentMaterial;
    bool m_IsHighlighted = false;
    glm::vec3 m_StartPosition{0.0f};
    hex::Tween m_Delay;  // the pending sink or rise start
    hex::ScopedSubscription m_LevelLoaded;
};
