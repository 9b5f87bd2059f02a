#pragma once
// CellsManager: the board. Every round it puts the target shape on a few compact groups of
// cells (they are "highlighted" and will not fall), decoy shapes of the same theme on more
// groups, then drops every other cell into the water and lifts the dropped cells back.
//
// Random draws follow the engine: integers from [min, max), so the GamePlay pairs
// (MinCellGroups, MaxCellGroups) and (MinCellsPerGroup, MaxCellsPerGroup) reach Max - 1 at
// most; with the defaults a round has exactly 2 target groups of 3 or 4 cells each, and
// RandomShapeGroupsCount (5) decoy passes of 2 groups.
//
// Authoring preconditions (the board built in code meets them): every cell's NearCells holds
// at least MaxCellsPerGroup - 1 cells; the selected theme has two shapes or more; a cell is
// visible when a round highlights.
//
// Trace lines (with --trace): "board.highlight" {shape, groups} when a round's target groups
// are drawn, "board.decoys" {shape, groups} for every decoy pass, and "board.group" {shape,
// group, size, centre (the centre cell's object name), added (cells that took the shape)}
// for every group.

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "framework/singleton.h"
#include "game/cell.h"

namespace hex {
class Sprite;
}  // namespace hex

class CellsManager final : public QuorvGamesSDKSlim::Singleton<CellsManager> {
public:
    // Every cell of the board in hierarchy order; gathered when the board is authored.
    std::vector<hex::Ref<Cell>> Cells;
    // The cells showing the current target, in the order they took it. Emptied by each
    // Highlight and by a level load (when every cell is reset).
    std::vector<hex::Ref<Cell>> HighlightedCells;

    // One round's shapes: the target groups, centred on visible cells, then the decoy passes.
    // Without a target shape (ShapeManager::CurrentShape) only the list is emptied.
    void Highlight();
    // Puts `shape` on the first k cells of a random candidate's NearCells (k drawn from
    // [MinCellsPerGroup, MaxCellsPerGroup)), leaving highlighted cells as they are; the
    // cells that take the shape get `groupId`. Nothing without candidates.
    void SelectGroup(const std::shared_ptr<hex::Sprite>& shape, const std::vector<hex::Ref<Cell>>& candidates,
                     int groupId);
    // One decoy pass: one shape other than the target, groups centred anywhere off the
    // highlighted cells.
    void RandomizeNonHighlightedCells();
    // Every cell that is not highlighted sinks.
    void Fall();
    // Every dropped cell rises, and every cell loses its shape.
    void Fly();

    bool IsInHighlightedCells(const Cell& cell) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    hex::ScopedSubscription m_LevelLoaded;
};
