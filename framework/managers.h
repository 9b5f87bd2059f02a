#pragma once
// ManagersBase / Managers: the registry scene object. Its service managers are its children;
// it holds direct references to them and the master haptics switch. When it wakes it switches
// the engine's log output off for the rest of the run.

#include "engine/core/object.h"
#include "framework/singleton.h"

class Managers;
class GameManager;
class StorageManager;
class AdsManager;
class AnalyticsManager;
class RemoteSettingsManager;
class SplashScreenManager;
class HapticManager;
class InteractionManager;

namespace QuorvGamesSDKSlim {

class ManagersBase : public Singleton<Managers> {
public:
    hex::Ref<SplashScreenManager> SplashScreen;
    hex::Ref<AdsManager> Ads;
    hex::Ref<AnalyticsManager> Analytics;
    hex::Ref<RemoteSettingsManager> RemoteSettings;
    hex::Ref<StorageManager> Storage;
    hex::Ref<::GameManager> GameManager;
    hex::Ref<::HapticManager> HapticManager;
    hex::Ref<::InteractionManager> InteractionManager;
    // Haptics play only while this is true.
    bool IsHapticEnabled = true;

    // Debug shortcuts; they run the game loop's simulate operations only in debug mode.
    void SimulateLevelCompleted();
    void SimulateLevelFailedWithRevive();
    void SimulateLevelFailed();

    // Fills references that are still empty with the first component of their type among
    // the registry's descendants (the scene assembly sets them; this catches omissions).
    void ResolveMissingReferences();

protected:
    void OnAwakeEvent() override;
};

}  // namespace QuorvGamesSDKSlim

class Managers final : public QuorvGamesSDKSlim::ManagersBase {};
