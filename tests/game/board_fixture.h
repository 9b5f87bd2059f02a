#pragma once
// The board of the game scene without the rest of the game: the world (camera, water), the
// shape managers and the 61 tiles, on the real engine headless (the null renderer still
// records which tiles the camera sees). A level load is raised by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/environment.h"
#include "engine/core/scene.h"
#include "engine/core/trace.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "game/board_builder.h"
#include "game/cells_manager.h"
#include "game/shape_manager.h"
#include "support/game_fixture.h"

namespace hexdrop::testing {

class BoardTest : public hex::testing::GameTest {
protected:
    // Builds the board scene, raises the level load and runs a frame, so the theme is chosen
    // and visibility recorded.
    void Load() {
        hex::SceneManager::RegisterScene("BoardOnly", [](hex::Scene&) {
            BuildSeaAndSky();
            BuildShapeManagers();
            BuildBoard();
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("BoardOnly"));
        LevelLoaded();
        Frames(1);
    }
    static void LevelLoaded() { QuorvGamesSDKSlim::GameManagerV1::GameManagerBase::OnLevelLoaded.Raise(); }

    // The running game's GamePlay settings, to change for one test.
    static QuorvGamesSDKSlim::GamePlayVariablesEditor& GamePlay() { return GameConfig::Instance()->GamePlay; }

    static CellsManager& Board() { return CellsManager::Instance(); }
    static ShapeManager& Shapes() { return ShapeManager::Instance(); }
    static Cell& CellAt(std::size_t i) { return *Board().Cells.at(i); }
    static Cell* CellNamed(const std::string& name) {
        for (const hex::Ref<Cell>& c : Board().Cells) {
            if (c->name() == name) return c.Get();
        }
        return nullptr;
    }

    // The picture a cell shows, or nullptr while it shows none.
    static const hex::Texture* Shown(const Cell& cell) {
        if (!cell.ShapeHolder->enabled()) return nullptr;
        return cell.ShapeHolder->sharedMaterial()->mainTexture().get();
    }
    static const hex::Texture* Picture(const std::shared_ptr<hex::Sprite>& sprite) { return sprite->texture().get(); }

    // Seconds of game time, in whole frames.
    void Seconds(double seconds) {
        const double end = runtime().time().time + seconds - 1e-6;
        while (runtime().time().time < end) Frames(1);
    }
};

// Collects the trace lines written while it lives.
class TraceLines {
public:
    TraceLines()
        : m_path(std::filesystem::temp_directory_path() / ("hexdrop-board-trace-" + std::to_string(::getpid()) + ".jsonl")) {
        std::string why;
        EXPECT_TRUE(hex::Trace::Open(m_path.string(), &why)) << why;
    }
    ~TraceLines() {
        hex::Trace::Close();
        std::filesystem::remove(m_path);
    }
    TraceLines(const TraceLines&) = delete;
    TraceLines& operator=(const TraceLines&) = delete;

    // Every line so far whose event starts with `prefix`.
    std::vector<nlohmann::json> Read(const std::string& prefix) const {
        hex::Trace::Flush();
        std::vector<nlohmann::json> lines;
        std::ifstream in(m_path);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json j = nlohmann::json::parse(line);
            if (j.value("event", "").rfind(prefix, 0) == 0) lines.push_back(std::move(j));
        }
        return lines;
    }

private:
    std::filesystem::path m_path;
};

}  // namespace hexdrop::testing
