/*
 * Installs the services on one runtime and drives it frame by frame. Run loops over the runtime's
 * Tick, choosing the time step and the pacing from the headless flag, and announces the quit once
 * the loop ends. Step advances a single frame with the fixed step and does no pacing, quit check
 * or announcement.
 */
#include "engine/engine.h"

#include <chrono>
#include <thread>

#include "engine/anim/animator_system.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/trace.h"
#include "engine/nav/navigation_world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/platform/assets.h"
#include "engine/platform/dispatcher.h"
#include "engine/platform/input.h"
#include "engine/platform/prefs.h"
#include "engine/platform/screen.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace hex {

// The runtime is built from m_config, not from the parameter, which has been moved from by then;
// this relies on m_config being declared before m_runtime.
Engine::Engine(EngineConfig config) : m_config(std::move(config)), m_runtime(m_config.runtime) {
    // Application comes first because Prefs below needs its data path.
    auto& app = m_runtime.AddService<Application>(m_runtime, ApplicationConfig{m_config.dataDir, m_config.headless});
    m_runtime.AddService<AudioMixer>(m_runtime);
    m_runtime.AddService<Screen>();
    m_runtime.AddService<Input>(m_runtime);
    m_runtime.AddService<MainThreadDispatcher>(m_runtime);
    m_runtime.AddService<PhysicsWorld>(m_runtime);
    m_runtime.AddService<Prefs>(app.persistentDataPath());
    m_runtime.AddService<Assets>(m_config.assetsDir);
    // A level's worth of tween slots now (about 0.05 ms), so the first level does not grow
    // the pool chunk by chunk as it plays.
    m_runtime.AddService<TweenManager>(m_runtime).WarmUp();
    m_runtime.AddService<NavigationWorld>(m_runtime);
    m_runtime.AddService<AnimatorSystem>(m_runtime);
    m_runtime.AddService<RenderSettings>();
    m_runtime.AddService<RenderWorld>(m_runtime);
    m_runtime.AddService<UISystem>(m_runtime);
    m_runtime.AddService<EventSystem>(m_runtime);
    if (!m_config.headless) {
        const auto start = std::chrono::steady_clock::now();
        // The start time is captured by value, so the clock counts seconds from about zero and
        // does not depend on this constructor's locals.
        m_runtime.SetRealtimeSource([start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
    }
}

Engine::~Engine() = default;

// At a target of 50 frames per second this is 0.02 s. Run also uses it as the pacing interval when
// not headless.
float Engine::HeadlessFrameTime() const { return 1.0f / static_cast<float>(Application::targetFrameRate()); }

void Engine::Step() { m_runtime.Tick(HeadlessFrameTime()); }

std::int64_t Engine::Run(const RunOptions& options) {
    using Clock = std::chrono::steady_clock;
    std::int64_t frames = 0;
    auto last = Clock::now();
    auto next = last;
    while (options.maxFrames < 0 || frames < options.maxFrames) {
        // Checked between frames, so a quit requested during a Tick lets that frame finish.
        if (Application::isQuitRequested() || (options.stopRequested && options.stopRequested())) break;
        const auto now = Clock::now();
        float dt;
        if (m_config.headless) {
            // A fixed step makes simulated time independent of how fast the machine runs.
            dt = HeadlessFrameTime();
        } else {
            dt = std::chrono::duration<float>(now - last).count();
        }
        last = now;
        m_runtime.Tick(dt);
        ++frames;
        // Only a headless run can skip pacing. At 20 ms per frame, 12 ms of work sleeps about 8
        // ms, while 30 ms of work sleeps not at all and the schedule restarts from now.
        if (!m_config.headless || !options.maxSpeed) {
            // Pace to the target frame rate; a late frame resets the schedule instead of
            // rushing to catch up.
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(HeadlessFrameTime()));
            const auto after = Clock::now();
            if (next > after) {
                std::this_thread::sleep_until(next);
            } else {
                next = after;
            }
        }
    }
    // Reached however the loop ends, even with a limit of 0 frames.
    Application::Get().NotifyQuit();
    Trace::Flush();
    return frames;
}

}  // namespace hex
