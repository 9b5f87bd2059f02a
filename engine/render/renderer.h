#pragma once
// Renderer: the base of everything drawn in the world (mesh, sprite, line and particle
// renderers). It holds the materials, sorting and shadow settings, and the visibility flag
// that the render backend fills in every frame.
//
// Visibility: isVisible() is true when the backend drew (or, headless, would have drawn) the
// renderer in the last rendered frame. It is false until the first frame renders, false while
// the renderer is disabled or its object inactive, and false for a renderer with nothing to
// bound (a mesh renderer without a mesh).
//
// Materials: one per submesh, shared assets. sharedMaterial() is the first. material() gives
// this renderer its own copy of the first one, made on first use and kept, so changing it
// touches no other renderer; from then on sharedMaterial() returns that copy too.
// SetSharedMaterial drops the copy. A renderer without any material is drawn by the backend
// with its default material for that kind of renderer.
//
// version() is bumped whenever something a backend batches on changes: materials, sorting,
// shadow flags, or the subclass's content (sprite, line points, colours).
//
// Renderers register with the RenderWorld (if one is installed) when enabled and leave it
// when disabled; OnEnable and OnDisable are final for that reason.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/render_world.h"

namespace hex {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Behaviour {
public:
    bool isVisible() const { return m_visible; }

    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    std::span<const std::shared_ptr<Material>> sharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of its first material (made from sharedMaterial(), or a new
    // default material when there is none), never null.
    const std::shared_ptr<Material>& material();
    // Own copies of every material.
    std::span<const std::shared_ptr<Material>> materials();

    // World-space box around what is drawn; hasBounds() is false when nothing is (then
    // bounds() is an empty box at the object's position).
    Bounds bounds() const;
    bool hasBounds() const;

    // Within a render queue, lower sorting orders draw first (transparent ones behind).
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order);
    ShadowCastingMode shadowCastingMode() const { return m_shadowCasting; }
    void SetShadowCastingMode(ShadowCastingMode mode);
    bool receiveShadows() const { return m_receiveShadows; }
    void SetReceiveShadows(bool receive);
    int layer() const;

    std::uint32_t version() const { return m_version; }

    ~Renderer() override;

protected:
    Renderer() = default;

    // The box in world space, or false when there is nothing to draw.
    virtual bool ComputeWorldBounds(Bounds& out) const = 0;
    void Touch() { ++m_version; }

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class RenderBackend;
    friend class RenderWorld;

    std::vector<std::shared_ptr<Material>> m_materials;
    std::vector<bool> m_ownsMaterial;  // parallel to m_materials: a copy made by material()
    detail::RegistrySlot m_slot;
    int m_sortingOrder = 0;
    ShadowCastingMode m_shadowCasting = ShadowCastingMode::On;
    bool m_receiveShadows = true;
    bool m_visible = false;
    std::uint32_t m_version = 1;
};

}  // namespace hex
