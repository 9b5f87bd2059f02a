#pragma once
// Prefab: a template for a game-object tree, built in code. Instantiating runs the builder
// inside a construction scope, so every component of the new tree exists before any of them
// wakes (Awake, then OnEnable, by execution order). Designer data names prefabs; the
// Prefabs service maps those names to the builders the program registered.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/runtime.h"

namespace hex {

class GameObject;
class Transform;

class Prefab {
public:
    // Fills in `root`, a fresh object already named after the prefab; it may add children,
    // components and deactivate objects.
    using Builder = std::function<void(GameObject& root)>;

    Prefab() = default;
    Prefab(std::string name, Builder builder);

    const std::string& name() const { return m_name; }
    explicit operator bool() const { return static_cast<bool>(m_builder); }

    // A new instance under `parent` (or a root of the active scene), named like the prefab.
    // An empty prefab is a programming error: it logs and returns nullptr.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    // The same, placed at a world position and rotation before anything wakes.
    GameObject* Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) const;

    bool operator==(const Prefab& other) const { return m_builder == other.m_builder; }

private:
    std::string m_name;
    std::shared_ptr<const Builder> m_builder;
};

// The registry of named prefabs of the running program.
class Prefabs final : public Service {
public:
    static void Register(Prefab prefab);
    // The prefab of that name, or an empty one.
    static Prefab Find(std::string_view name);
    static std::vector<std::string> Names();

private:
    std::vector<Prefab> m_prefabs;
};

}  // namespace hex
