#pragma once
// RemoteSettingsManager: owns the remote configuration object, runs its start-up when it
// wakes, and publishes the one update event other managers wait for: raised at most once per
// run, with true only when a fetch answered with values within FirebaseRemoteConfigTimeout.
// When the remote service is available at start (the program was given a remote
// configuration), the manager fetches at once; otherwise nothing is fetched and the event is
// never raised (the ads manager has its own time-out). Trace: `remote.defaults {count}`,
// `remote.updated {updated}`.

#include <memory>

#include "engine/core/static_state.h"
#include "framework/singleton.h"
#include "services/firebase_remote_config.h"

class RemoteSettingsManager final : public QuorvGamesSDKSlim::Singleton<RemoteSettingsManager> {
public:
    using FirebaseRemoteConfigUpdatedEvent = hex::StaticEvent<bool>;
    static inline FirebaseRemoteConfigUpdatedEvent OnFirebaseRemotConfigUpdated{"OnFirebaseRemotConfigUpdated"};

    float FirebaseRemoteConfigTimeout = 3.0f;  // [s]
    bool IgnoreRemoteConfigInEditor = false;

    QuorvGamesSDKSlim::RemoteSettings::FirebaseRemoteConfigBase& FirebaseRemoteConfig() { return *m_FirebaseRemoteConfig; }
    bool m_IsFirebaseRemoteCalled() const { return m_isFirebaseRemoteCalled; }

    void SetProductionMode() { m_FirebaseRemoteConfig->FetchTimeSpanHours = 6; }
    void SetTestMode() { m_FirebaseRemoteConfig->FetchTimeSpanHours = 0; }
    // Deletes every persisted value, remote or not (development tools).
    void ClearAll();

    // The remote service became ready (the analytics manager's notification in a full
    // binding; at start here when the service is available).
    void OnFirebaseInitialized();

protected:
    void OnAwakeEvent() override;

private:
    void onFirebaseRemotConfigUpdatedCompletion(bool i_IsUpdated);

    std::unique_ptr<QuorvGamesSDKSlim::RemoteSettings::FirebaseRemoteConfigBase> m_FirebaseRemoteConfig =
        std::make_unique<QuorvGamesSDKSlim::RemoteSettings::FirebaseRemoteConfig>();
    bool m_isFirebaseRemoteCalled = false;
};
