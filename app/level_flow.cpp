#include "app/level_flow.h"

#include <string>

#include "app/round_hud.h"
#include "engine/core/game_object.h"
#include "engine/platform/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "framework/storage_manager.h"

namespace hexdrop {
namespace {

using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

int CurrentLevel() {
    if (StorageManager* storage = Managers::Instance().Storage.Get()) return storage->CurrentLevel();
    return 1;
}

}  // namespace

void TapToPlayFlow::OnEnable() {
    m_loaded = GameManagerBase::OnLevelLoaded.AddScoped([this] {
        CancelInvoke();
        m_waiting = true;
        if (hex::Text* prompt = m_Prompt.Get()) prompt->SetText("Level " + std::to_string(CurrentLevel()) + "\nTap to play");
        Show(m_Prompt.Get(), true);
        Show(m_Result.Get(), false);
    });
    m_started = GameManagerBase::OnLevelStarted.AddScoped([this] {
        m_waiting = false;
        Show(m_Prompt.Get(), false);
    });
    m_completed = GameManagerBase::OnLevelCompleted.AddScoped([this] { LevelEnded(true); });
    m_failed = GameManagerBase::OnLevelFailedNoContinue.AddScoped([this] { LevelEnded(false); });
}

void TapToPlayFlow::OnDisable() {
    m_loaded.Reset();
    m_started.Reset();
    m_completed.Reset();
    m_failed.Reset();
}

void TapToPlayFlow::Update() {
    if (!m_waiting || !hex::Input::GetMouseButtonUp(0)) return;
    m_waiting = false;
    GameManager::Instance().StartGame();
}

void TapToPlayFlow::Show(hex::Text* text, bool shown) {
    if (text) text->gameObject().SetActive(shown);
}

void TapToPlayFlow::LevelEnded(bool won) {
    m_waiting = false;
    // Raised before the game loop advances the stored level, so this is the level played.
    const int level = CurrentLevel();
    if (hex::Text* result = m_Result.Get()) {
        result->SetText("Level " + std::to_string(level) + (won ? " complete!" : " failed"));
    }
    Show(m_Result.Get(), true);
    Invoke("NextLevel", k_PauseAfterLevel, [] { GameManager::Instance().ResetGame(); });
}

void BuildLevelFlow(hex::RectTransform& hud) {
    hex::Text& prompt = AddHudText("TapToPlay", hud, {0.5f, 0.0f}, {0.0f, 230.0f}, {900.0f, 260.0f}, "Tap to play", 84);
    hex::Text& result = AddHudText("LevelResult", hud, {0.5f, 1.0f}, {0.0f, -480.0f}, {1000.0f, 160.0f}, "", 96);
    result.gameObject().SetActive(false);
    auto& flow = hud.gameObject().AddComponent<TapToPlayFlow>();
    flow.m_Prompt = &prompt;
    flow.m_Result = &result;
}

}  // namespace hexdrop
