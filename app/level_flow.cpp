/*
 * Shows the level result and, after a pause, asks the game manager to go on. The component sits on
 * the HUD root rather than on the label, so hiding the label does not switch off its event
 * subscriptions.
 */
#include "app/level_flow.h"

#include <string>

#include "app/round_hud.h"
#include "engine/core/game_object.h"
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

void LevelResultFlow::OnEnable() {
    m_loaded = GameManagerBase::OnLevelLoaded.AddScoped([this] {
        // Drops a pending NextLevel, so a level loaded by other means during the pause is not
        // reset by the old timer.
        CancelInvoke();
        Show(false);
    });
    m_completed = GameManagerBase::OnLevelCompleted.AddScoped([this] { LevelCompleted(); });
}

void LevelResultFlow::OnDisable() {
    m_loaded.Reset();
    m_completed.Reset();
}

void LevelResultFlow::Show(bool shown) {
    if (hex::Text* result = m_Result.Get()) result->gameObject().SetActive(shown);
}

void LevelResultFlow::LevelCompleted() {
    // Raised before the game loop advances the stored level, so this is the level played.
    const int level = CurrentLevel();
    if (hex::Text* result = m_Result.Get()) result->SetText("Level " + std::to_string(level) + " complete!");
    Show(true);
    Invoke("NextLevel", k_PauseAfterLevel, [] { GameManager::Instance().ResetGame(); });
}

void BuildLevelFlow(hex::RectTransform& hud) {
    hex::Text& result = AddHudText("LevelResult", hud, {0.5f, 1.0f}, {0.0f, -480.0f}, {1000.0f, 160.0f}, "", 96);
    result.gameObject().SetActive(false);
    // OnEnable may run inside AddComponent, before m_Result is set; that works because the
    // handlers look the label up only when an event arrives.
    hud.gameObject().AddComponent<LevelResultFlow>().m_Result = &result;
}

}  // namespace hexdrop
