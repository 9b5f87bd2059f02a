/*
 * Keeps the state a backend batches on, and counts its changes. Setters that change something end
 * in Touch(), which raises version(). Two parallel vectors hold the materials and whether each is
 * a private copy: shared setters store false, while material() and materials() replace a shared
 * entry with a copy on first access. Enabling joins the RenderWorld through m_slot, and disabling
 * or destruction leaves it. Bounds come from the subclass's ComputeWorldBounds.
 */
#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace hex {
namespace {
// Gives sharedMaterial() a null pointer with static lifetime to return by reference when the list
// is empty.
const std::shared_ptr<Material> k_noMaterial;

// A null source still yields a material, so callers get a non-null copy. A source named "Wood"
// gives "Wood (Instance)".
std::shared_ptr<Material> CopyOf(const std::shared_ptr<Material>& source) {
    auto copy = source ? std::make_shared<Material>(*source) : std::make_shared<Material>("Default-Material");
    copy->SetName(copy->name() + " (Instance)");
    return copy;
}
}  // namespace

Renderer::~Renderer() {
    // Covers destruction while still registered, so the world is not left holding a destroyed
    // renderer.
    if (m_slot.world) m_slot.world->Remove(*this, m_slot);
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    return m_materials.empty() ? k_noMaterial : m_materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty()) {
        m_materials.push_back(std::move(material));
        m_ownsMaterial.push_back(false);
    } else {
        m_materials.front() = std::move(material);
        m_ownsMaterial.front() = false;
    }
    Touch();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    // Resizes the flags with the list and marks every entry as shared, which also forgets any
    // earlier private copies.
    m_ownsMaterial.assign(m_materials.size(), false);
    Touch();
}

const std::shared_ptr<Material>& Renderer::material() {
    // An empty list first gets a null shared entry, which the copy step below then turns into a
    // default material.
    if (m_materials.empty()) {
        m_materials.push_back(nullptr);
        m_ownsMaterial.push_back(false);
    }
    if (!m_ownsMaterial.front()) {
        m_materials.front() = CopyOf(m_materials.front());
        m_ownsMaterial.front() = true;
        Touch();
    }
    return m_materials.front();
}

// An empty list stays empty here, unlike in material(). With three shared entries the first call
// raises the version by three, and a second call by none.
std::span<const std::shared_ptr<Material>> Renderer::materials() {
    for (std::size_t i = 0; i < m_materials.size(); ++i) {
        if (!m_ownsMaterial[i]) {
            m_materials[i] = CopyOf(m_materials[i]);
            m_ownsMaterial[i] = true;
            Touch();
        }
    }
    return m_materials;
}

Bounds Renderer::bounds() const {
    Bounds b;
    if (!ComputeWorldBounds(b)) b = Bounds(transform().position(), glm::vec3(0.0f));
    return b;
}

bool Renderer::hasBounds() const {
    Bounds b;
    return ComputeWorldBounds(b);
}

void Renderer::SetSortingOrder(int order) {
    if (order == m_sortingOrder) return;
    m_sortingOrder = order;
    Touch();
}

void Renderer::SetShadowCastingMode(ShadowCastingMode mode) {
    if (mode == m_shadowCasting) return;
    m_shadowCasting = mode;
    Touch();
}

void Renderer::SetReceiveShadows(bool receive) {
    if (receive == m_receiveShadows) return;
    m_receiveShadows = receive;
    Touch();
}

int Renderer::layer() const { return gameObject().layer(); }

void Renderer::OnEnable() {
    if (RenderWorld* world = RenderWorld::Find()) world->Add(*this, m_slot);
}

void Renderer::OnDisable() {
    if (m_slot.world) m_slot.world->Remove(*this, m_slot);
    // Without this the flag would keep the last drawn frame's value after the renderer has left
    // the world.
    m_visible = false;
}

}  // namespace hex
