/*
 * Runs one rival group: it takes stickmen from the pool, dresses them alike and sends them along
 * drawn lines. Level, round and highlight events lead to a random or a targeted move. Both kinds
 * build a route of cells and hand it to StartLine, which replaces the running routine. That
 * routine adds the points over time and finally passes Bots to the line.
 */
#include "game/ai_group_controller.h"

#include "economy/skin_selector.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "game/ai_player.h"
#include "game/cell.h"
#include "game/cells_manager.h"
#include "game/leaderboard_manager.h"
#include "game/line_contoller.h"
#include "game/round_manager.h"
#include "game/stickmen_generator.h"

namespace {
using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;
}

void AIGroupController::Awake() { m_Line = GetComponentInChildren<LineContoller>(true); }

void AIGroupController::OnEnable() {
    // Clearing first keeps a repeated enable from leaving two handlers per event.
    m_subscriptions.clear();
    m_subscriptions.push_back(GameManagerBase::OnLevelLoaded.AddScoped([this] { ResetVariables(); }));
    m_subscriptions.push_back(GameManagerBase::OnLevelStarted.AddScoped([this] { RandomMove(); }));
    m_subscriptions.push_back(RoundManager::OnRoundEnded.AddScoped([this] { RandomMove(); }));
    m_subscriptions.push_back(RoundManager::OnHighlighted.AddScoped([this] { OnHighlighted(); }));
    m_subscriptions.push_back(
        LeaderboardManager::OnCheck.AddScoped([this] { Data.Count = static_cast<int>(Bots.size()); }));
}

void AIGroupController::OnDisable() { m_subscriptions.clear(); }

void AIGroupController::Generate() {
    m_SkinName.clear();
    Bots.clear();
    const int count = GameConfig::Instance()->Levels.StickmenCount;
    const glm::vec3 centre = transform().position();
    for (int i = 0; i < count; ++i) {
        hex::GameObject* object = TakeStickmanAround(QuorvGamesSDKSlim::ePoolType::AIStickman, centre);
        AIPlayer* bot = object ? object->GetComponent<AIPlayer>() : nullptr;
        // Entries without an AIPlayer are skipped, so the group can end up smaller than
        // StickmenCount.
        if (!bot) continue;
        if (QuorvGamesSDKSlim::Shop::SkinSelector* selector = bot->SkinSelector()) {
            // The first stickman with a selector draws the skin, and the others reuse its name so
            // that the group matches.
            if (m_SkinName.empty()) {
                selector->m_IsManualSelection = true;
                m_SkinName = selector->GetRandomSkinName();
            }
            selector->SelectSkinByName(m_SkinName);
        }
        bot->ResetVariables();
        bot->SetGroup(this);
        // A colour set before generation is applied here, and SetMaterial colours stickmen that
        // already exist, so either order works.
        if (m_ColorMaterial) bot->SetColor(m_ColorMaterial);
        Bots.emplace_back(bot);
    }
}

void AIGroupController::SetMaterial(std::shared_ptr<hex::Material> material) {
    m_ColorMaterial = material;
    Data.ColorMaterial = material;
    if (!material) return;
    for (const auto& bot : Bots) {
        if (AIPlayer* b = bot.Get()) b->SetColor(material);
    }
    // The line takes the colour with alpha forced to 1, so it stays opaque when the material is
    // see-through.
    if (LineContoller* line = m_Line.Get()) line->SetColor(glm::vec4(glm::vec3(material->color()), 1.0f));
}

void AIGroupController::OnHighlighted() {
    const float v = hex::Random::value();
    if (CellsManager::Instance().HighlightedCells.empty()) return;
    StopRoutine(m_lineRoutine);
    // With BotIntelligence at 0.7, a draw of 0.5 goes for a target and 0.9 moves at random.
    if (v < GameConfig::Instance()->GamePlay.BotIntelligence) {
        TargetMove();
    } else {
        RandomMove();
    }
}

void AIGroupController::TargetMove() {
    if (Bots.empty()) return;
    const auto& highlighted = CellsManager::Instance().HighlightedCells;
    if (highlighted.empty()) return;
    // Picks a cell, not a group, so a target group with more highlighted cells is chosen more
    // often. The route then takes all live cells of that GroupID in list order.
    const auto pick = static_cast<std::size_t>(hex::Random::Range(0, static_cast<int>(highlighted.size())));
    const Cell* chosen = highlighted[pick].Get();
    if (!chosen) return;
    const int groupId = chosen->GroupID;
    std::vector<hex::Ref<Cell>> route;
    for (const auto& cell : highlighted) {
        if (cell && cell->GroupID == groupId) route.push_back(cell);
    }
    StartLine(std::move(route));
}

void AIGroupController::RandomMove() {
    if (Bots.empty()) return;
    const auto& play = GameConfig::Instance()->GamePlay;
    const int k = hex::Random::Range(play.MinCellsForBot, play.MaxCellsForBot);
    const auto& cells = CellsManager::Instance().Cells;
    if (cells.empty()) return;
    const Cell* start = cells[static_cast<std::size_t>(hex::Random::Range(0, static_cast<int>(cells.size())))].Get();
    if (!start) return;
    std::vector<hex::Ref<Cell>> route;
    // The route uses the start cell's neighbours in their stored order and stops at whichever
    // limit comes first: k = 5 with 3 neighbours gives 3 points.
    for (int i = 0; i < k && i < static_cast<int>(start->NearCells().size()); ++i) {
        route.push_back(start->NearCells()[static_cast<std::size_t>(i)]);
    }
    StartLine(std::move(route));
}

void AIGroupController::StartLine(std::vector<hex::Ref<Cell>> route) {
    StopRoutine(m_lineRoutine);
    m_lineRoutine = StartRoutine(AnimateDrawLine(std::move(route)));
}

// The route is taken by value so that the coroutine owns it across its waits; a reference would
// dangle once StartLine returns.
hex::Routine AIGroupController::AnimateDrawLine(std::vector<hex::Ref<Cell>> cells) {
    LineContoller* line = m_Line.Get();
    if (!line) co_return;
    line->ResetLine();
    for (const auto& cell : cells) {
        // A cell that no longer exists is passed over without a point or a wait.
        if (!cell) continue;
        line->AddPoint(cell->transform().position() + k_AddedVectorToPoint);
        co_await hex::Wait(k_WaitBetweenAddingPoints);
    }
    if (m_Line) m_Line->FinishedDrawing(Bots);
}
