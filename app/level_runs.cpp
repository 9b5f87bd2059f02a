/*
 * Keeps one open record of the level in play and closes it on the first outcome. A load or a start
 * replaces the record, highlights add rounds while it is open, and a win, a loss or the frame-end
 * time check all close it through Ended. There m_ended drops further outcomes until the next load
 * or start.
 */
#include "app/level_runs.h"

#include <cmath>

#include "engine/core/phase_order.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/platform/application.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "framework/storage_manager.h"
#include "game/round_manager.h"

namespace hexdrop {
namespace {

using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

// Once the frame is over, like the bot: the level's time is checked against the whole frame.
constexpr int k_limitCheck = hex::phase_order::k_screenshots + 200;

const char* Word(LevelRuns::Outcome outcome) {
    switch (outcome) {
        case LevelRuns::Outcome::Won: return "won";
        case LevelRuns::Outcome::Lost: return "lost";
        case LevelRuns::Outcome::Undecided: break;
    }
    return "undecided";
}

// 0 stands for no number: the registry or its storage is absent.
int StoredLevel() {
    if (Managers::IsInstanceNull()) return 0;
    const StorageManager* storage = Managers::Instance().Storage.Get();
    return storage ? storage->CurrentLevel() : 0;
}

}  // namespace

LevelRuns::LevelRuns(hex::Runtime& runtime, int levels, std::FILE* out, double timeLimit)
    : m_runtime(runtime), m_levels(levels), m_out(out), m_timeLimit(timeLimit) {
    m_subscriptions.push_back(GameManagerBase::OnLevelLoaded.AddScoped([this] { Loaded(); }));
    m_subscriptions.push_back(GameManagerBase::OnLevelStarted.AddScoped([this] { Started(); }));
    m_subscriptions.push_back(GameManagerBase::OnLevelCompleted.AddScoped([this] { Ended(Outcome::Won); }));
    m_subscriptions.push_back(GameManagerBase::OnLevelFailedNoContinue.AddScoped([this] { Ended(Outcome::Lost); }));
    m_subscriptions.push_back(RoundManager::OnHighlighted.AddScoped([this] {
        if (m_started && !m_ended) ++m_current.rounds;
    }));
    m_hook = m_runtime.AddHook(hex::Phase::FrameEnd, k_limitCheck, [this] { CheckTimeLimit(); });
}

// The hook's lambda captures this, so it must not outlive the object.
LevelRuns::~LevelRuns() { m_runtime.RemoveHook(m_hook); }

std::string LevelRuns::SummaryLine(const Level& level) {
    char line[160];
    std::snprintf(line, sizeof line, "level %d: %s, %d round%s, %.1f s game, %.0f ms wall", level.number,
                  Word(level.outcome), level.rounds, level.rounds == 1 ? "" : "s", level.gameSeconds, level.wallMs);
    return line;
}

void LevelRuns::Loaded() {
    m_loaded = true;
    m_started = false;
    m_ended = false;
    m_loadedAt = hex::Time::timeAsDouble();
    m_current = Level{.number = StoredLevel()};
}

// Starts a fresh record, so rounds return to 0, but leaves m_loadedAt alone: time spent waiting to
// start counts towards the limit.
void LevelRuns::Started() {
    m_started = true;
    m_ended = false;
    m_startedAt = hex::Time::timeAsDouble();
    m_wallStart = std::chrono::steady_clock::now();
    m_current = Level{.number = StoredLevel()};
}

void LevelRuns::Ended(Outcome outcome) {
    // A win or loss needs a started level; only the time limit may close one that never started.
    if (m_ended || (!m_started && outcome != Outcome::Undecided)) return;
    m_ended = true;
    // Loaded at 10 s and started at 40 s, a level stopped just after 610 s reports about 570 s;
    // never started, it reports about 600 s and 0 ms wall.
    const double since = m_started ? m_startedAt : m_loadedAt;
    m_current.outcome = outcome;
    m_current.gameSeconds = hex::Time::timeAsDouble() - since;
    m_current.wallMs = m_started ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_wallStart).count() : 0.0;
    m_played.push_back(m_current);

    std::fprintf(m_out, "%s\n", SummaryLine(m_current).c_str());
    // Flushed per level, so the line is out even if the run is killed later.
    std::fflush(m_out);
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("run.level")
            .Field("level", m_current.number)
            .Field("outcome", Word(outcome))
            .Field("rounds", m_current.rounds)
            .Field("game_seconds", std::round(m_current.gameSeconds * 1000.0) / 1000.0);
    }
    // Tested before the count, so an undecided Nth level still sets exit code 1.
    if (outcome == Outcome::Undecided) {
        std::fprintf(stderr, "hexdrop: level %d was not decided within %.0f s of game time; stopping\n",
                     m_current.number, m_timeLimit);
        m_exitCode = 1;
        hex::Application::Quit();
    } else if (static_cast<int>(m_played.size()) >= m_levels) {
        hex::Application::Quit();
    }
}

void LevelRuns::CheckTimeLimit() {
    // m_ended keeps this from firing again on later frames after an outcome.
    if (m_loaded && !m_ended && hex::Time::timeAsDouble() - m_loadedAt > m_timeLimit) Ended(Outcome::Undecided);
}

}  // namespace hexdrop
