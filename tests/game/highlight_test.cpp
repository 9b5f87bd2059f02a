// A round's shapes: how many groups, how big, where they are centred, and what decoys may
// and may not touch.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/board_fixture.h"
#include "game/theme_manager.h"

namespace hexdrop::testing {
namespace {

// Per round, from the trace: the target pass and each decoy pass with their groups.
struct Pass {
    // The target pass's name is what each decoy pass of the round is compared with.
    std::string shape;
    // The number the pass line itself announces; the test checks it against the group lines that
    // really followed.
    int groups = 0;
    std::vector<nlohmann::json> groupLines;
};

// Rebuilds the nesting from the flat trace by order alone: a "board.highlight" line opens a round
// and its first pass, "board.decoys" adds a pass to the latest round, and "board.group" joins the
// latest pass. Other events are skipped. The first of these lines must be a "board.highlight",
// since back() needs a round to exist.
std::vector<std::vector<Pass>> Rounds(const std::vector<nlohmann::json>& lines) {
    std::vector<std::vector<Pass>> rounds;
    for (const nlohmann::json& line : lines) {
        const std::string event = line["event"];
        if (event == "board.highlight") rounds.emplace_back();
        if (event == "board.highlight" || event == "board.decoys") {
            rounds.back().push_back({line["shape"], line["groups"], {}});
        } else if (event == "board.group") {
            rounds.back().back().groupLines.push_back(line);
        }
    }
    return rounds;
}

TEST_F(BoardTest, EveryRoundHasItsGroupCountsSizesAndDecoyPasses) {
    struct Case {
        const char* name;
        // The upper bounds are expected to be exclusive: 2 to 3 always gives 2 groups, and 3 to 5
        // gives sizes 3 or 4. Equal bounds give that very number.
        int minGroups, maxGroups, minCells, maxCells, decoyPasses;
        int groups;
        std::set<int> sizes;
    } cases[] = {
        {"defaults", 2, 3, 3, 5, 5, 2, {3, 4}},
        {"equal bounds", 3, 3, 2, 2, 1, 3, {2}},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GamePlay().MinCellGroups = c.minGroups;
        GamePlay().MaxCellGroups = c.maxGroups;
        GamePlay().MinCellsPerGroup = c.minCells;
        GamePlay().MaxCellsPerGroup = c.maxCells;
        GamePlay().RandomShapeGroupsCount = c.decoyPasses;
        // Declared inside the loop, so each case reads back just its own 25 rounds.
        TraceLines trace;
        for (int round = 0; round < 25; ++round) {
            if (round % 5 == 0) LevelLoaded();  // a new theme now and then
            Shapes().SelectShape();
            Board().Highlight();

            const std::string target = Shapes().CurrentShape->name();
            int highlighted = 0;
            for (const hex::Ref<Cell>& cell : Board().Cells) {
                // Only the target's cells are highlighted, and they all show it.
                const bool showsTarget = Shown(*cell) == Picture(Shapes().CurrentShape);
                EXPECT_EQ(showsTarget, cell->IsHighlighted()) << cell->name();
                EXPECT_EQ(showsTarget, Board().IsInHighlightedCells(*cell)) << cell->name();
                highlighted += showsTarget ? 1 : 0;
            }
            // The count above takes each cell once, so a cell listed twice, as when two groups
            // overlap, would make the sizes differ.
            EXPECT_EQ(static_cast<std::size_t>(highlighted), Board().HighlightedCells.size());
            Board().Fly();
            Frames(1);
        }
        const auto rounds = Rounds(trace.Read("board."));
        ASSERT_EQ(rounds.size(), 25u);
        for (const auto& passes : rounds) {
            // The target pass comes first, then the decoys: 6 passes with the defaults, 2 in the
            // second case. It is an ASSERT because passes[0] is read below.
            ASSERT_EQ(passes.size(), static_cast<std::size_t>(1 + c.decoyPasses));
            for (std::size_t p = 0; p < passes.size(); ++p) {
                EXPECT_EQ(passes[p].groups, c.groups);
                ASSERT_EQ(passes[p].groupLines.size(), static_cast<std::size_t>(c.groups));
                if (p > 0) {
                    EXPECT_NE(passes[p].shape, passes[0].shape);  // a decoy is never the target
                }
                for (const nlohmann::json& group : passes[p].groupLines) {
                    EXPECT_EQ(group["shape"], passes[p].shape);  // one shape for a whole pass
                    EXPECT_TRUE(c.sizes.count(group["size"].get<int>())) << group.dump();
                }
            }
        }
    }
}

TEST_F(BoardTest, OverlappingGroupsKeepTheFirstGroupsIdAndAddFewerCells) {
    Load();
    // Equal bounds fix the size at 4, which makes the totals below predictable.
    GamePlay().MinCellsPerGroup = 4;
    GamePlay().MaxCellsPerGroup = 4;
    Shapes().SelectShape();
    const auto target = Shapes().CurrentShape;
    Cell& centre = CellAt(0);
    Cell& neighbour = *centre.NearCells().back();  // next to the centre, beyond the first group

    // A single candidate leaves no choice of centre; the last argument is the id the group's cells
    // receive.
    Board().SelectGroup(target, {hex::Ref<Cell>(centre)}, 0);
    ASSERT_EQ(Board().HighlightedCells.size(), 4u);
    // Copied before the second call, because that call adds to the same list.
    std::vector<Cell*> first;
    for (const hex::Ref<Cell>& c : Board().HighlightedCells) first.push_back(c.Get());

    Board().SelectGroup(target, {hex::Ref<Cell>(neighbour)}, 1);
    const std::size_t total = Board().HighlightedCells.size();
    // The second group brings 1 to 3 new cells: at least the neighbour, and fewer than 4 because
    // the centre is shared.
    EXPECT_GT(total, 4u);
    EXPECT_LT(total, 8u);
    for (const hex::Ref<Cell>& c : Board().HighlightedCells) {
        const bool inFirst = std::find(first.begin(), first.end(), c.Get()) != first.end();
        EXPECT_EQ(c->GroupID, inFirst ? 0 : 1) << c->name();
    }
    EXPECT_EQ(neighbour.GroupID, 1);
    EXPECT_EQ(centre.GroupID, 0);  // in both groups
}

TEST_F(BoardTest, TargetGroupsAreCentredOnCellsTheCameraShows) {
    Load();
    // A close look at one side of the board: only some tiles are in view.
    hex::Camera& camera = *hex::Camera::main();
    // The view direction is (0, -9, 3), steeply down, and the narrow field of view keeps most
    // tiles outside the picture.
    const glm::vec3 eye{-4.5f, 9.0f, -3.0f}, target{-4.5f, 0.0f, 0.0f};
    camera.transform().SetPositionAndRotation(eye, hex::Quat::LookRotation(target - eye));
    camera.SetFieldOfView(30.0f);
    Frames(1);
    // Kept by name because the trace gives a group's centre as a cell name.
    std::set<std::string> visible;
    for (const hex::Ref<Cell>& cell : Board().Cells) {
        if (cell->IsVisible()) visible.insert(cell->name());
    }
    // With no tile or nearly every tile in view, the check on the centres would prove little.
    ASSERT_GT(visible.size(), 3u);
    ASSERT_LT(visible.size(), 30u);

    TraceLines trace;
    for (int round = 0; round < 30; ++round) {
        Shapes().SelectShape();
        Board().Highlight();
        Board().Fly();
        Frames(1);
    }
    int targetGroups = 0, decoysOutOfView = 0;
    // A group line does not say which pass it belongs to, so the flag remembers the last pass
    // line. Any line that is neither kind of pass line counts as a group here.
    bool inTarget = false;
    for (const nlohmann::json& line : trace.Read("board.")) {
        if (line["event"] == "board.highlight" || line["event"] == "board.decoys") {
            inTarget = line["event"] == "board.highlight";
        } else if (inTarget) {
            EXPECT_TRUE(visible.count(line["centre"])) << line.dump();
            ++targetGroups;
        } else {
            decoysOutOfView += visible.count(line["centre"]) ? 0 : 1;
        }
    }
    // 30 rounds of 2 target groups each.
    EXPECT_EQ(targetGroups, 60);
    EXPECT_GT(decoysOutOfView, 100);  // decoys lie anywhere
}

TEST_F(BoardTest, ADecoyPassNeverChangesAHighlightedCell) {
    Load();
    Shapes().SelectShape();
    const auto target = Shapes().CurrentShape;
    Board().SelectGroup(target, {Board().Cells[0]}, 0);
    Board().SelectGroup(target, {Board().Cells[30]}, 1);
    // The group ids are saved with the cells, so a pass that only renumbers a cell is caught too.
    std::vector<std::pair<Cell*, int>> highlighted;
    for (const hex::Ref<Cell>& c : Board().HighlightedCells) highlighted.emplace_back(c.Get(), c->GroupID);

    std::set<const hex::Texture*> decoys;
    // The decoys are random, so the shapes seen are gathered over 40 passes before they are
    // counted.
    for (int pass = 0; pass < 40; ++pass) {
        Board().RandomizeNonHighlightedCells();
        for (const auto& [cell, group] : highlighted) {
            EXPECT_EQ(Shown(*cell), Picture(target)) << cell->name();
            EXPECT_EQ(cell->GroupID, group) << cell->name();
            EXPECT_TRUE(cell->IsHighlighted());
        }
        // A decoy pass must not add its own cells to the highlighted list either.
        EXPECT_EQ(Board().HighlightedCells.size(), highlighted.size());
        for (const hex::Ref<Cell>& c : Board().Cells) {
            // A cell may still show no picture, and a null must not count as a shape.
            if (!c->IsHighlighted() && Shown(*c)) decoys.insert(Shown(*c));
        }
    }
    // Every other shape of the theme turned up as a decoy.
    EXPECT_EQ(decoys.size(), ThemeManager::Instance().SelectedTheme()->Shapes.size() - 1);
    // The count alone could be right with the target in place of a missing shape; this rules that
    // out.
    EXPECT_FALSE(decoys.count(Picture(target)));
}

}  // namespace
}  // namespace hexdrop::testing
