/*
 * Wakes the registry by filling its storage and game manager references and then turning engine
 * logging off, and forwards three simulate shortcuts to the game manager, provided debug mode is
 * on.
 */
#include "framework/managers.h"

#include "engine/core/log.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/storage_manager.h"

namespace QuorvGamesSDKSlim {

void ManagersBase::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    ResolveMissingReferences();
    hex::Log::SetEnabled(false);
}

void ManagersBase::ResolveMissingReferences() {
    if (!Storage) Storage = GetComponentInChildren<StorageManager>(true);
    // The leading :: is needed because the member of the same name hides the class here.
    if (!GameManager) GameManager = GetComponentInChildren<::GameManager>(true);
}

void ManagersBase::SimulateLevelCompleted() {
    // Without a game manager the shortcut does nothing.
    if (GameConfig::Instance()->Debug.DebugMode() && GameManager) GameManager->SimulateLevelCompleted();
}

void ManagersBase::SimulateLevelFailedWithRevive() {
    if (GameConfig::Instance()->Debug.DebugMode() && GameManager) GameManager->SimulateLevelFailedWithRevive();
}

void ManagersBase::SimulateLevelFailed() {
    if (GameConfig::Instance()->Debug.DebugMode() && GameManager) GameManager->SimulateLevelFailed();
}

}  // namespace QuorvGamesSDKSlim
