/*
 * Builds object trees by running a shared builder closure on a freshly created root, and keeps a
 * by-name list of such prefabs as a service of the current runtime. Copies of a Prefab share one
 * closure, so they compare equal. The list is installed on first use and goes away with its
 * runtime.
 */
#include "engine/core/prefab.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace hex {

// An empty builder leaves the pointer null, which is what both Instantiate overloads test.
Prefab::Prefab(std::string name, Builder builder)
    : m_name(std::move(name)), m_builder(builder ? std::make_shared<const Builder>(std::move(builder)) : nullptr) {}

GameObject* Prefab::Instantiate(Transform* parent) const {
    if (!m_builder) {
        Log::Error("Instantiate: the prefab '", m_name, "' is empty");
        return nullptr;
    }
    ConstructionScope scope;
    GameObject& root = GameObject::Create(m_name, parent);
    (*m_builder)(root);
    return &root;
}

GameObject* Prefab::Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent) const {
    if (!m_builder) {
        Log::Error("Instantiate: the prefab '", m_name, "' is empty");
        return nullptr;
    }
    ConstructionScope scope;
    GameObject& root = GameObject::Create(m_name, parent);
    // Placed before the builder runs, so children it positions in world space start from the final
    // pose.
    root.transform().SetPositionAndRotation(position, rotation);
    (*m_builder)(root);
    return &root;
}

namespace {
Prefabs& Registry() {
    Runtime& r = Runtime::Current();
    if (Prefabs* p = r.FindService<Prefabs>()) return *p;
    return r.AddService<Prefabs>();
}
}  // namespace

// A name already taken is replaced in place, so names stay unique; copies handed out earlier keep
// the old builder.
void Prefabs::Register(Prefab prefab) {
    auto& list = Registry().m_prefabs;
    for (Prefab& p : list) {
        if (p.name() == prefab.name()) {
            p = std::move(prefab);
            return;
        }
    }
    list.push_back(std::move(prefab));
}

Prefab Prefabs::Find(std::string_view name) {
    for (const Prefab& p : Registry().m_prefabs) {
        if (p.name() == name) return p;
    }
    return {};
}

std::vector<std::string> Prefabs::Names() {
    std::vector<std::string> names;
    for (const Prefab& p : Registry().m_prefabs) names.push_back(p.name());
    return names;
}

}  // namespace hex
