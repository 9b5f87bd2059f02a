/*
 * Drives the per-frame render work from two runtime hooks: one advances the registered particle
 * systems, the other hands the world to the backend. Components share a slot with the world that
 * records their place in its lists, and both sides rely on it being reset when they part. The null
 * backend only refreshes visibility flags.
 */
#include "engine/render/render_world.h"

#include "engine/core/game_object.h"
#include "engine/core/phase_order.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace hex {

void RenderBackend::SetVisible(Renderer& renderer, bool visible) { renderer.m_visible = visible; }

bool RenderBackend::IsInView(const Renderer& renderer, const std::array<Plane, 6>& frustum, std::uint32_t cullingMask) {
    const int layer = renderer.layer();
    // The range test comes first because shifting a 32-bit mask by a negative count or by 32 or
    // more is undefined.
    if (layer < 0 || layer >= 32 || ((cullingMask >> layer) & 1u) == 0) return false;
    Bounds b;
    // A renderer that cannot give bounds counts as out of view.
    if (!renderer.ComputeWorldBounds(b)) return false;
    return TestPlanesAABB(frustum, b.min(), b.max());
}

void NullRenderBackend::RenderFrame(RenderWorld& world) {
    const Camera* camera = Camera::main();
    if (!camera) {
        // Flags persist between frames, so they are cleared here or renderers would keep the last
        // camera's result.
        for (Renderer* r : world.renderers()) SetVisible(*r, false);
        return;
    }
    const std::array<Plane, 6> frustum = camera->FrustumPlanes();
    const std::uint32_t mask = camera->cullingMask();
    for (Renderer* r : world.renderers()) SetVisible(*r, IsInView(*r, frustum, mask));
}

RenderWorld::RenderWorld(Runtime& runtime, std::unique_ptr<RenderBackend> backend)
    : m_runtime(runtime), m_backend(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()) {
    m_hooks.push_back(runtime.AddHook(Phase::AfterLateUpdate, phase_order::k_particles, [this] { AdvanceParticles(); }));
    m_hooks.push_back(runtime.AddHook(Phase::Render, phase_order::k_renderFrame, [this] { Render(); }));
    // Components enabled before the world existed join now.
    for (Renderer* r : runtime.FindObjectsOfType<Renderer>()) {
        // Add ignores a slot that already has a world, so nothing is listed twice.
        if (r->isActiveAndEnabled()) Add(*r, r->m_slot);
    }
    for (Light* l : runtime.FindObjectsOfType<Light>()) {
        if (l->isActiveAndEnabled()) Add(*l, l->m_slot);
    }
    for (ParticleSystem* p : runtime.FindObjectsOfType<ParticleSystem>()) {
        if (p->isActiveAndEnabled()) Add(*p, p->m_slot);
    }
}

RenderWorld::~RenderWorld() {
    // The hooks capture this, so they must not outlive the world.
    for (Runtime::HookId id : m_hooks) m_runtime.RemoveHook(id);
    // Resetting the slots drops their pointers to this world, and a later Remove on such a slot
    // does nothing.
    m_renderers.DetachAll();
    m_lights.DetachAll();
    m_particles.DetachAll();
}

RenderWorld* RenderWorld::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<RenderWorld>() : nullptr;
}

void RenderWorld::SetBackend(std::unique_ptr<RenderBackend> backend) {
    m_backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderWorld::Remove(Renderer& r, detail::RegistrySlot& slot) {
    m_renderers.Remove(slot);
    // Once off the list the renderer is no longer reached by the backend's walk, so its flag would
    // stay stale.
    r.m_visible = false;
}

void RenderWorld::AdvanceParticles() {
    // Advancing a system calls no game code, so the list cannot change under the walk.
    for (ParticleSystem* p : m_particles.items()) p->FrameUpdate();
}

void RenderWorld::Render() {
    m_backend->RenderFrame(*this);
    ++m_renderedFrames;
}

}  // namespace hex
