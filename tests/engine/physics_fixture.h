#pragma once
// A runtime with a physics world, and builders for the things physics tests place: hexagon
// tiles (convex prisms), boxes, capsules, and a behaviour that records trigger callbacks.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace hex::testing {

// One fixed step per frame, so tests can count steps.
inline constexpr float kStep = 0.02f;

// A hexagonal prism: corners at `radius` around the y axis, top face at y = height / 2.
inline std::vector<glm::vec3> HexPrism(float radius, float height) {
    std::vector<glm::vec3> v;
    for (int i = 0; i < 6; ++i) {
        const float a = Mathf::Deg2Rad * (60.0f * static_cast<float>(i) + 30.0f);
        v.push_back({radius * std::cos(a), -height * 0.5f, radius * std::sin(a)});
        v.push_back({radius * std::cos(a), height * 0.5f, radius * std::sin(a)});
    }
    return v;
}

// Records trigger callbacks as "<label> <event> <other object's name>".
class TriggerLog : public Behaviour {
public:
    TriggerLog(std::vector<std::string>& log, std::string label) : m_log(log), m_label(std::move(label)) {}
    std::function<void(Collider&)> onEnter, onExit;
    int stays = 0;

protected:
    void OnTriggerEnter(Collider& other) override {
        m_log.push_back(m_label + " enter " + other.name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& other) override {
        m_log.push_back(m_label + " exit " + other.name());
        if (onExit) onExit(other);
    }

private:
    std::vector<std::string>& m_log;
    std::string m_label;
};

class PhysicsTest : public EngineTest {
protected:
    PhysicsTest() : world(runtime.AddService<PhysicsWorld>(runtime)) {}

    void Steps(int n) { Frames(n, kStep); }

    static constexpr float kTileRadius = 0.5f;
    static constexpr float kTileHeight = 0.4f;
    static constexpr float kTileTop = kTileHeight / 2;

    MeshCollider& Tile(const glm::vec3& position, std::string name = "tile", int layer = Layers::Ground) {
        auto& go = GameObject::Create(std::move(name));
        go.SetLayer(layer);
        go.transform().SetPosition(position);
        auto& c = go.AddComponent<MeshCollider>();
        c.SetConvexVertices(HexPrism(kTileRadius, kTileHeight));
        return c;
    }

    BoxCollider& Box(const glm::vec3& position, const glm::vec3& size, std::string name = "box", int layer = Layers::Default) {
        auto& go = GameObject::Create(std::move(name));
        go.SetLayer(layer);
        go.transform().SetPosition(position);
        auto& c = go.AddComponent<BoxCollider>();
        c.SetSize(size);
        return c;
    }

    // A standing capsule (radius 0.25, height 1) with its base at `feet`.
    CapsuleCollider& Capsule(const glm::vec3& feet, std::string name = "capsule", int layer = Layers::Character) {
        auto& go = GameObject::Create(std::move(name));
        go.SetLayer(layer);
        go.transform().SetPosition(feet);
        auto& c = go.AddComponent<CapsuleCollider>();
        c.SetRadius(0.25f);
        c.SetHeight(1.0f);
        c.SetCenter({0, 0.5f, 0});
        return c;
    }

    static Rigidbody& Body(Collider& c, bool kinematic, bool gravity = true) {
        auto& rb = c.gameObject().AddComponent<Rigidbody>();
        rb.SetIsKinematic(kinematic);
        rb.SetUseGravity(gravity);
        return rb;
    }

    static bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance) { return glm::length(a - b) <= tolerance; }

    PhysicsWorld& world;
};

}  // namespace hex::testing
