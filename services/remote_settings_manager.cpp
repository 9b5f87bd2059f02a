#include "services/remote_settings_manager.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/prefs.h"
#include "engine/sdk/remote_config.h"

namespace {
constexpr const char* k_DelayedCompletion = "onFirebaseRemotConfigUpdatedCompletion";
}

void RemoteSettingsManager::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    m_FirebaseRemoteConfig->Init();
    hex::Log::Info(m_FirebaseRemoteConfig->DefaultsListing());
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("remote.defaults").Field("count", m_FirebaseRemoteConfig->ConfigDefaults.size());
    }
    // The remote service here is ready at once or not at all: a remote configuration given to
    // the program, or none.
    if (hex::RemoteConfig::IsAvailable()) OnFirebaseInitialized();
}

void RemoteSettingsManager::OnFirebaseInitialized() {
    m_FirebaseRemoteConfig->OnFirebaseInitialized();
    // The time-out first: a fetch may answer within the call.
    Invoke(k_DelayedCompletion, FirebaseRemoteConfigTimeout, [this] { onFirebaseRemotConfigUpdatedCompletion(false); });
    const hex::Ref<RemoteSettingsManager> self(this);
    m_FirebaseRemoteConfig->Fetch([self](bool updated) {
        if (RemoteSettingsManager* manager = self.Get()) manager->onFirebaseRemotConfigUpdatedCompletion(updated);
    });
}

void RemoteSettingsManager::onFirebaseRemotConfigUpdatedCompletion(bool i_IsUpdated) {
    if (m_isFirebaseRemoteCalled) return;
    m_isFirebaseRemoteCalled = true;
    CancelInvoke(k_DelayedCompletion);
    if (hex::Trace::IsOn()) hex::Trace::Line("remote.updated").Field("updated", i_IsUpdated);
    OnFirebaseRemotConfigUpdated.Raise(i_IsUpdated);
}

void RemoteSettingsManager::ClearAll() { hex::Prefs::DeleteAll(); }
