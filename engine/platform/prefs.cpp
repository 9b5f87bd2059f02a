#include "engine/platform/prefs.h"

#include "engine/platform/application.h"

namespace hex {

Prefs::Prefs(const std::filesystem::path& directory) : m_store(directory) {
    Runtime* runtime = Runtime::TryCurrent();
    Application* app = runtime ? runtime->FindService<Application>() : nullptr;
    if (!app) return;
    m_pause = app->pauseChanged.AddScoped([this](bool paused) {
        if (paused) m_store.RequestSync(SyncPoint::Pause);
    });
    // The last chance before the process ends: wait until the values are on the disk.
    m_quit = app->quitting.AddScoped([this] {
        m_store.RequestSync(SyncPoint::Quit);
        m_store.WaitForSync();
    });
}

}  // namespace hex
