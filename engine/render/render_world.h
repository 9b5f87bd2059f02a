#pragma once
// RenderWorld: the render module's engine service. It keeps flat lists of the enabled
// renderers, lights and particle systems (each joins in OnEnable and leaves in OnDisable, so
// frame work walks a list without searching the scene or allocating), simulates particle
// systems each frame, and hands the frame to a RenderBackend.
//
// Frame:
//   Phase::AfterLateUpdate, phase_order::k_particles (after the late tweens, so
//     emitters have their final pose): every playing particle system advances by its delta.
//   Phase::Render, phase_order::k_renderFrame: backend().RenderFrame(*this).
//
// The backend decides what each renderer's isVisible() reads. The default NullRenderBackend
// draws nothing and culls every registered renderer against Camera::main(): visible when the
// renderer's layer is in the camera's culling mask and its world bounds touch the view
// frustum; with no main camera nothing is visible. A drawing backend replaces it with
// SetBackend and records visibility through RenderBackend::SetVisible.
//
// Install with runtime.AddService<RenderWorld>(runtime); components enabled before that join
// when it is built. Without a RenderWorld, renderers are never visible and particle systems
// advance only through Simulate.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/ray.h"
#include "engine/core/runtime.h"

namespace hex {

class Camera;
class Light;
class ParticleSystem;
class Renderer;
class RenderWorld;

namespace detail {
// Where a component sits in one of the world's lists.
struct RegistrySlot {
    RenderWorld* world = nullptr;
    std::int32_t index = -1;
};

// A list with O(1) add and swap-remove; each entry's slot follows it when it moves.
template <class T>
class Registry {
public:
    void Add(T& item, RegistrySlot& slot, RenderWorld& world) {
        if (slot.world) return;
        slot.world = &world;
        slot.index = static_cast<std::int32_t>(m_items.size());
        m_items.push_back(&item);
        m_slots.push_back(&slot);
    }
    void Remove(RegistrySlot& slot) {
        if (!slot.world || slot.index < 0) return;
        const auto i = static_cast<std::size_t>(slot.index);
        m_items[i] = m_items.back();
        m_slots[i] = m_slots.back();
        m_slots[i]->index = static_cast<std::int32_t>(i);
        m_items.pop_back();
        m_slots.pop_back();
        slot = RegistrySlot{};
    }
    void DetachAll() {
        for (RegistrySlot* s : m_slots) *s = RegistrySlot{};
        m_items.clear();
        m_slots.clear();
    }
    std::span<T* const> items() const { return m_items; }

private:
    std::vector<T*> m_items;
    std::vector<RegistrySlot*> m_slots;
};
}  // namespace detail

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Once per frame in Phase::Render: draw, and set every registered renderer's visibility.
    virtual void RenderFrame(RenderWorld& world) = 0;

protected:
    static void SetVisible(Renderer& renderer, bool visible);
    // Whether the renderer lies in the view given by the frustum planes and culling mask.
    static bool IsInView(const Renderer& renderer, const std::array<Plane, 6>& frustum, std::uint32_t cullingMask);
};

class NullRenderBackend final : public RenderBackend {
public:
    void RenderFrame(RenderWorld& world) override;
};

class RenderWorld final : public Service {
public:
    explicit RenderWorld(Runtime& runtime, std::unique_ptr<RenderBackend> backend = nullptr);
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;
    ~RenderWorld() override;

    // The current runtime's world, or nullptr.
    static RenderWorld* Find();

    // nullptr restores the null backend.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *m_backend; }

    std::span<Renderer* const> renderers() const { return m_renderers.items(); }
    std::span<Light* const> lights() const { return m_lights.items(); }
    std::span<ParticleSystem* const> particleSystems() const { return m_particles.items(); }

    // Frames rendered so far (Phase::Render runs).
    std::int64_t renderedFrames() const { return m_renderedFrames; }

    // Joining and leaving; the components call these from OnEnable / OnDisable.
    void Add(Renderer& r, detail::RegistrySlot& slot) { m_renderers.Add(r, slot, *this); }
    void Remove(Renderer& r, detail::RegistrySlot& slot);
    void Add(Light& l, detail::RegistrySlot& slot) { m_lights.Add(l, slot, *this); }
    void Remove(Light&, detail::RegistrySlot& slot) { m_lights.Remove(slot); }
    void Add(ParticleSystem& p, detail::RegistrySlot& slot) { m_particles.Add(p, slot, *this); }
    void Remove(ParticleSystem&, detail::RegistrySlot& slot) { m_particles.Remove(slot); }

private:
    void AdvanceParticles();
    void Render();

    Runtime& m_runtime;
    std::unique_ptr<RenderBackend> m_backend;
    detail::Registry<Renderer> m_renderers;
    detail::Registry<Light> m_lights;
    detail::Registry<ParticleSystem> m_particles;
    std::vector<Runtime::HookId> m_hooks;
    std::int64_t m_renderedFrames = 0;
};

}  // namespace hex
