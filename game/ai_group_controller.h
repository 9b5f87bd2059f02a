#pragma once
// AIGroupController: one rival group (on the AIGroup template): its stickmen, colour, name,
// skin and line. The group plays by drawing a line over cells point by point, one cell every
// k_WaitBetweenAddingPoints seconds, 0.1 m above them, and then sending its stickmen along
// it (FinishedDrawing in Bots order): to a random place when the level starts and after every
// round, and when a round's target is shown either to a target group (with probability
// BotIntelligence) or to a random place. Each group runs at most one line routine; every move
// stops the previous one. A group without stickmen ignores every move.
//
// Subscriptions are made while the group is enabled (taken from its pool): OnLevelLoaded,
// OnLevelStarted, RoundManager::OnHighlighted / OnRoundEnded and LeaderboardManager::OnCheck.
// A group taken from its pool while OnLevelLoaded is being raised is not called by that raise,
// so it is generated exactly once, by AIManager.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "game/leaderboard_data.h"

class AIPlayer;
class Cell;
class LineContoller;

class AIGroupController final : public hex::Behaviour {
public:
    static constexpr glm::vec3 k_AddedVectorToPoint{0.0f, 0.05f, 0.0f};
    static constexpr float k_WaitBetweenAddingPoints = 0.1f;

    LeaderboardData Data;
    std::vector<hex::Ref<AIPlayer>> Bots;

    // Regenerates the group's stickmen around the group's position (the same as Generate).
    void ResetVariables() { Generate(); }
    void Generate();
    // The group's colour: its leaderboard entry, its line and the rings of its stickmen.
    void SetMaterial(std::shared_ptr<hex::Material> material);
    void SetName(std::string name) { Data.GroupName = std::move(name); }
    const std::string& SkinName() const { return m_SkinName; }
    LineContoller* Line() const { return m_Line.Get(); }

    // The moves (the event handlers call them).
    void RandomMove();
    void TargetMove();
    void OnHighlighted();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartLine(std::vector<hex::Ref<Cell>> route);
    hex::Routine AnimateDrawLine(std::vector<hex::Ref<Cell>> cells);

    hex::Ref<LineContoller> m_Line;
    std::shared_ptr<hex::Material> m_ColorMaterial;
    std::string m_SkinName;
    hex::RoutineHandle m_lineRoutine;
    std::vector<hex::ScopedSubscription> m_subscriptions;
};
