/*
 * Deals shapes to the board's cells for a round and passes the sink and rise orders on to them.
 * Highlight places the target groups first and the decoy passes after, both through SelectGroup.
 * Cells::SetShape fills HighlightedCells as a side effect, and that list is what keeps later
 * groups off the target cells. Fall and Fly do not read the list; they rely on the flag inside
 * each cell.
 */
#include "game/cells_manager.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/trace.h"
#include "engine/render/sprite.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "game/shape_manager.h"

using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

namespace {

const QuorvGamesSDKSlim::GamePlayVariablesEditor& GamePlay() { return GameConfig::Instance()->GamePlay; }

// A null shape gives a static empty string, so the returned reference stays valid after the call.
const std::string& ShapeName(const std::shared_ptr<hex::Sprite>& shape) {
    static const std::string none;
    return shape ? shape->name() : none;
}

}  // namespace

bool CellsManager::IsInHighlightedCells(const Cell& cell) const {
    return std::any_of(HighlightedCells.begin(), HighlightedCells.end(),
                       [&cell](const hex::Ref<Cell>& c) { return c == &cell; });
}

void CellsManager::Highlight() {
    // Emptied before the target test and before any group is placed, because cells left from the
    // last round would be refused by SelectGroup. This does not hide shapes or clear the cells'
    // own flags; Fly does that.
    HighlightedCells.clear();
    const std::shared_ptr<hex::Sprite> target = ShapeManager::Instance().CurrentShape;
    if (!target) return;

    // One snapshot for every target group of the round: each is centred on a cell the
    // camera shows, even when its members reach past the view.
    std::vector<hex::Ref<Cell>> visible;
    visible.reserve(Cells.size());
    for (const hex::Ref<Cell>& cell : Cells) {
        if (cell && cell->IsVisible()) visible.push_back(cell);
    }
    const int groups = hex::Random::Range(GamePlay().MinCellGroups, GamePlay().MaxCellGroups);
    if (hex::Trace::IsOn()) hex::Trace::Line("board.highlight").Field("shape", ShapeName(target)).Field("groups", groups);
    for (int g = 0; g < groups; ++g) SelectGroup(target, visible, g);

    // Decoys must follow the targets: their filter can protect only cells that are already in
    // HighlightedCells.
    for (int pass = 0; pass < GamePlay().RandomShapeGroupsCount; ++pass) RandomizeNonHighlightedCells();
}

void CellsManager::SelectGroup(const std::shared_ptr<hex::Sprite>& shape, const std::vector<hex::Ref<Cell>>& candidates,
                               int groupId) {
    const int size = hex::Random::Range(GamePlay().MinCellsPerGroup, GamePlay().MaxCellsPerGroup);
    if (candidates.empty()) return;
    // The upper bound is excluded, so with 5 candidates the index is 0 to 4.
    Cell* centre = candidates[static_cast<std::size_t>(hex::Random::Range(0, static_cast<int>(candidates.size())))].Get();
    if (!centre) return;

    const std::vector<hex::Ref<Cell>>& near = centre->NearCells();
    // A negative size is raised to 0 before the cast, which would otherwise turn it into a huge
    // count. A size of 4 with 3 near cells gives 3 members.
    const std::size_t members = std::min(near.size(), static_cast<std::size_t>(std::max(size, 0)));
    int added = 0;
    for (std::size_t i = 0; i < members; ++i) {
        Cell* member = near[i].Get();
        // A skipped cell is not replaced by one further out: size 4 with one member already
        // highlighted adds 3. Decoy cells are not in the list, so a later decoy group may
        // overwrite an earlier one.
        if (!member || IsInHighlightedCells(*member)) continue;  // keeps its shape and group
        member->SetShape(shape);
        member->GroupID = groupId;
        ++added;
    }
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("board.group")
            .Field("shape", ShapeName(shape))
            .Field("group", groupId)
            .Field("size", size)
            .Field("centre", centre->name())
            .Field("added", added);
    }
}

void CellsManager::RandomizeNonHighlightedCells() {
    const std::shared_ptr<hex::Sprite> decoy = ShapeManager::Instance().GetRandomShape();
    if (!decoy) return;  // a theme of one shape has no decoys
    std::vector<hex::Ref<Cell>> candidates;
    candidates.reserve(Cells.size());
    // This filter concerns the centres; SelectGroup tests the members again, since a free centre
    // can have highlighted neighbours.
    for (const hex::Ref<Cell>& cell : Cells) {
        if (cell && !IsInHighlightedCells(*cell)) candidates.push_back(cell);
    }
    const int groups = hex::Random::Range(GamePlay().MinCellGroups, GamePlay().MaxCellGroups);
    if (hex::Trace::IsOn()) hex::Trace::Line("board.decoys").Field("shape", ShapeName(decoy)).Field("groups", groups);
    for (int g = 0; g < groups; ++g) SelectGroup(decoy, candidates, g);
}

void CellsManager::Fall() {
    for (const hex::Ref<Cell>& cell : Cells) {
        if (Cell* c = cell.Get()) c->Fall();
    }
}

void CellsManager::Fly() {
    for (const hex::Ref<Cell>& cell : Cells) {
        if (Cell* c = cell.Get()) {
            // Fly must come before UnHighlight. With the flag already cleared, a tile that never
            // sank would be given a rise as well.
            c->Fly();
            c->UnHighlight();
        }
    }
}

void CellsManager::OnEnable() { m_LevelLoaded = GameManagerBase::OnLevelLoaded.AddScoped([this] { HighlightedCells.clear(); }); }

void CellsManager::OnDisable() { m_LevelLoaded.Reset(); }
