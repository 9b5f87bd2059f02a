/*
 * AddPoint stores raw points and Smoothen derives the shown line from all of them. To send
 * characters, FinishedDrawing calls BeginSending once and then Send for each character, which
 * reads the line kept in m_sending. Send therefore relies on a BeginSending that returned true.
 */
#include "game/line_contoller.h"

#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "game/line_smoother.h"
#include "game/my_extensions.h"
#include "game/round_manager.h"

namespace {
constexpr glm::vec3 k_lift{0.0f, 0.05f, 0.0f};
}

void LineContoller::Awake() { m_Line = GetComponent<hex::LineRenderer>(); }

void LineContoller::OnEnable() {
    m_levelLoaded = QuorvGamesSDKSlim::GameManagerV1::GameManagerBase::OnLevelLoaded.AddScoped([this] { ResetLine(); });
    m_cellsFall = RoundManager::OnCellsFall.AddScoped([this] { ResetLine(); });
}

void LineContoller::OnDisable() {
    m_levelLoaded.Reset();
    m_cellsFall.Reset();
}

void LineContoller::AddPoint(const glm::vec3& point) {
    LinePositions.push_back(point + k_lift);
    // The whole list is smoothed again because a new point also changes the tangent at the point
    // before it, which until now was an end.
    Smoothen(LinePositions);
}

void LineContoller::ResetLine() {
    if (hex::LineRenderer* line = m_Line.Get()) line->SetPositionCount(0);
    LinePositions.clear();
}

std::vector<glm::vec3> LineContoller::Smoothen(std::span<const glm::vec3> points) {
    std::vector<glm::vec3> smooth = LineSmoother::SmoothLine(points, GameConfig::Instance()->GamePlay.LineSegmentSize);
    if (hex::LineRenderer* line = m_Line.Get()) line->SetPositions(smooth);
    return smooth;
}

void LineContoller::SetColor(const glm::vec4& color) {
    if (hex::LineRenderer* line = m_Line.Get()) {
        line->SetStartColor(color);
        line->SetEndColor(color);
    }
}

bool LineContoller::BeginSending() {
    hex::LineRenderer* line = m_Line.Get();
    if (!line || line->positionCount() < 2) return false;
    m_sending = Smoothen(LinePositions);
    return true;
}

void LineContoller::Send(Character& character, int index, int count) {
    // Four characters get t = 1, 0.75, 0.5 and 0.25. Without the casts, integer division would
    // give 0 and send them all to t = 1.
    const float t = 1.0f - static_cast<float>(index) / static_cast<float>(count);
    const glm::vec3 p = MyExtensions::LerpOverDistance(m_sending, t);
    // The line's y carries the lift, so only x and z are taken from it.
    character.SetDestination({p.x, character.transform().position().y, p.z});
}
