/*
 * Builds game objects inside a scene, looks them up by name, path or tag, and changes their layer,
 * active state and component list. Creation goes through the scene, which a parent decides when
 * there is one and the active scene otherwise. Searches walk the scenes of the current runtime and
 * return only objects active in the hierarchy. Activation changes and newly attached components
 * are stored here first and then reported to the runtime.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace hex {

GameObject::GameObject(Key, std::string name, Scene& scene, std::unique_ptr<Transform> transform)
    : Object(std::move(name)), m_scene(&scene) {
    if (!transform) transform = std::make_unique<Transform>();
    // The raw pointer is taken before the move below empties the unique_ptr. Pushing the transform
    // first keeps it at index 0 of the component list, which owns it.
    m_transform = transform.get();
    transform->m_gameObject = this;
    m_components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return CreateWithTransform(nullptr, std::move(name), parent);
}

GameObject& GameObject::CreateWithTransform(std::unique_ptr<Transform> transform, std::string name, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : Runtime::Current().scenes().ActiveScene();
    GameObject& go = scene.NewObject(std::move(name), std::move(transform));
    if (parent) go.transform().SetParent(parent, false);
    return go;
}

namespace {
GameObject* FindByPath(std::string_view path) {
    // "/a/b" and "a/b" both start at a root named "a".
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // For "/a/b/c" the root name is "a" and "b/c" goes to that root's transform. Without a slash,
    // npos makes substr take the whole path.
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    GameObject* found = nullptr;
    Runtime::Current().scenes().ForEachScene([&](Scene& scene) {
        // The callback returns nothing, so it can't stop the walk; this check keeps the first
        // match.
        if (found) return;
        for (GameObject* root : scene.GetRootGameObjects()) {
            // Roots may share a name, so a root without the rest of the path doesn't end the
            // search.
            if (!root->activeInHierarchy() || root->name() != first) continue;
            if (slash == std::string_view::npos) {
                found = root;
                return;
            }
            Transform* t = root->transform().Find(path.substr(slash + 1));
            if (t && t->gameObject().activeInHierarchy()) {
                found = &t->gameObject();
                return;
            }
        }
    });
    return found;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) return FindByPath(nameOrPath);
    GameObject* found = nullptr;
    Runtime::Current().scenes().ForEachScene([&](Scene& scene) {
        if (found) return;
        for (const auto& go : scene.objects()) {
            // Destroyed objects can still be in the scene's list, so they are filtered out here.
            if (!go->IsDestroyed() && go->activeInHierarchy() && go->name() == nameOrPath) {
                found = go.get();
                return;
            }
        }
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Runtime::Current().scenes().ForEachScene([&](Scene& scene) {
        for (const auto& go : scene.objects()) {
            if (!go->IsDestroyed() && go->activeInHierarchy() && go->CompareTag(tag)) out.push_back(go.get());
        }
    });
    return out;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::Count) {
        Log::Error("GameObject '", name(), "': layer ", layer, " is outside 0..31; kept ", m_layer);
        return;
    }
    // Setting the layer it already has leaves the change epoch alone.
    if (m_layer != layer) Runtime::BumpChangeEpoch();
    m_layer = layer;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active || IsDestroyed()) return;
    m_activeSelf = active;
    // The object is active in the hierarchy only if it and its parent both are. Under an inactive
    // parent, SetActive(true) just records the flag: nowActive stays false and the runtime isn't
    // called.
    const Transform* parent = m_transform->parent();
    const bool parentActive = !parent || parent->gameObject().activeInHierarchy();
    const bool nowActive = active && parentActive;
    if (nowActive != m_activeInHierarchy) Runtime::Current().OnActivationChanged(*this, nowActive);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Take the reference before the move; the heap object stays put, so it remains valid. Owner
    // and list entry are set before the runtime hears of the component.
    Component& c = *component;
    c.m_gameObject = this;
    m_components.push_back(std::move(component));
    if (IsDestroyed()) {
        Log::Error("AddComponent: object '", name(), "' is destroyed; the component goes with it");
        Runtime::Current().Destroy(c, 0);
        return;
    }
    Runtime::Current().OnComponentAttached(c);
}

}  // namespace hex
