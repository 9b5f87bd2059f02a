#pragma once
// LevelRuns: the account of a `--levels N` run. It follows the level events and prints one
// line per level played to an outcome, then asks the application to quit after the Nth:
//
//   level 2: won, 3 rounds, 52.4 s game, 410 ms wall
//
// - the level number is the game's own (the stored CurrentLevel when the level starts), so a
//   level lost and played again shows its number twice;
// - won: OnLevelCompleted; lost: OnLevelFailedNoContinue;
// - rounds: the OnHighlighted raises between the level's start and its outcome;
// - game seconds from OnLevelStarted to the outcome, wall milliseconds over the same stretch.
//
// A level that is not decided within k_LevelTimeLimit of game time after it was loaded (it
// never started, or nobody plays it: the first level waits for the player's first line) ends
// the run: its line says "undecided", a line on stderr says why, and ExitCode() is 1.
// Trace (with --trace): "run.level" {level, outcome, rounds, game_seconds}; the wall time goes to stdout
// only, so a seeded run's trace repeats line for line.
//
// Subscribes when made (the runtime must exist: its boundaries drop static handlers) and
// removes its hook on destruction, which must come before the runtime's.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/runtime.h"

namespace hexdrop {

class LevelRuns {
public:
    static constexpr double k_LevelTimeLimit = 600.0;  // [s] game time from the level's load

    enum class Outcome { Won, Lost, Undecided };
    struct Level {
        int number = 0;
        Outcome outcome = Outcome::Undecided;
        int rounds = 0;
        double gameSeconds = 0;
        double wallMs = 0;
    };

    // `levels` >= 1: the run ends after that many outcomes. Lines go to `out`. `timeLimit`:
    // game seconds a level may take from its load.
    LevelRuns(hex::Runtime& runtime, int levels, std::FILE* out, double timeLimit = k_LevelTimeLimit);
    ~LevelRuns();
    LevelRuns(const LevelRuns&) = delete;
    LevelRuns& operator=(const LevelRuns&) = delete;

    const std::vector<Level>& Played() const { return m_played; }
    // 0, or 1 once a level went undecided.
    int ExitCode() const { return m_exitCode; }

    static std::string SummaryLine(const Level& level);

private:
    void Loaded();
    void Started();
    void Ended(Outcome outcome);
    void CheckTimeLimit();

    hex::Runtime& m_runtime;
    int m_levels;
    std::FILE* m_out;
    double m_timeLimit;
    std::vector<hex::ScopedSubscription> m_subscriptions;
    hex::Runtime::HookId m_hook = 0;

    bool m_loaded = false, m_started = false, m_ended = true;
    double m_loadedAt = 0, m_startedAt = 0;
    std::chrono::steady_clock::time_point m_wallStart{};
    Level m_current;
    std::vector<Level> m_played;
    int m_exitCode = 0;
};

}  // namespace hexdrop
