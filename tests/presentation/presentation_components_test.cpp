// The components beside the animator family: fixed-step particles, the tag-filtered trigger
// watcher, the exploding model, texture scrolling and constant spin.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_world.h"
#include "presentation/exploding_object_base.h"
#include "presentation/fixed_time_particle_system.h"
#include "presentation/simple_rotators.h"
#include "presentation/trigger_check_base.h"
#include "presentation/uv_panners.h"
#include "support/engine_fixture.h"

namespace {

using namespace QuorvGamesSDKSlim::Animation;
using ::testing::ElementsAre;

class AnimationComponentTest : public hex::testing::EngineTest {
protected:
    AnimationComponentTest() {
        runtime.AddService<hex::PhysicsWorld>(runtime);
        runtime.AddService<hex::RenderWorld>(runtime);
    }
    // Frames of `dt`; a physics step of 0.02 s runs whenever a whole one has accumulated.
    void Tick(int frames, float dt) { Frames(frames, dt); }
    void Steps(int n) { Frames(n, 0.02f); }
};

// Frames shorter than the physics step leave the particles where they are; each step moves
// them (and the children's) by exactly the step, and the system's own frame pass never does.
TEST_F(AnimationComponentTest, FixedTimeParticleSystemAdvancesOnlyInPhysicsSteps) {
    auto makeSystem = [](hex::Transform* parent) -> hex::ParticleSystem& {
        hex::GameObject& go = hex::GameObject::Create("particles", parent);
        auto& ps = go.AddComponent<hex::ParticleSystem>(hex::ParticleMainModule{.duration = 10.0f, .playOnAwake = false});
        ps.emission().rateOverTime = 100.0f;
        return ps;
    };
    hex::ParticleSystem& ps = makeSystem(nullptr);
    hex::ParticleSystem& child = makeSystem(&ps.transform());
    auto& driver = ps.gameObject().AddComponent<FixedTimeParticleSystem>();
    driver.ps = &ps;

    EXPECT_TRUE(ps.isStopped());
    driver.Play();
    EXPECT_TRUE(driver.playing);
    EXPECT_TRUE(ps.isPaused());
    Tick(2, 0.008f);  // 0.016 s: no step yet
    EXPECT_EQ(ps.time(), 0.0f);
    EXPECT_EQ(ps.particleCount(), 0);
    Tick(1, 0.008f);  // 0.024 s: one step
    const int afterFirst = ps.particleCount();
    EXPECT_NEAR(ps.time(), 0.02f, 1e-5f);
    EXPECT_NEAR(child.time(), 0.02f, 1e-5f);
    Tick(1, 0.008f);  // 0.012 s left over: none
    EXPECT_NEAR(ps.time(), 0.02f, 1e-5f);
    EXPECT_EQ(ps.particleCount(), afterFirst);
    Steps(5);
    EXPECT_NEAR(ps.time(), 0.12f, 1e-4f);
    EXPECT_NEAR(child.time(), 0.12f, 1e-4f);
    EXPECT_GT(ps.particleCount(), afterFirst);
    EXPECT_TRUE(ps.isPaused());

    driver.Stop();
    Steps(3);
    EXPECT_NEAR(ps.time(), 0.12f, 1e-4f);

    driver.Play();  // starts over
    EXPECT_EQ(ps.time(), 0.0f);
    EXPECT_EQ(ps.particleCount(), 0);
}

class TriggerCheckTest : public AnimationComponentTest {
protected:
    TriggerCheckTest() {
        hex::GameObject& zone = hex::GameObject::Create("zone");
        auto& box = zone.AddComponent<hex::BoxCollider>();
        box.SetSize(glm::vec3(2.0f));
        box.SetIsTrigger(true);
        zone.AddComponent<hex::Rigidbody>().SetIsKinematic(true);
        check = &zone.AddComponent<TriggerCheckBase>();
        check->OnIsActive.Add([this] { log.push_back("active"); });
        check->OnIsNotActive.Add([this] { log.push_back("not active"); });
    }
    // A kinematic sphere far outside the zone.
    hex::GameObject& Visitor(const char* name, std::string_view tag) {
        hex::GameObject& go = hex::GameObject::Create(name);
        go.SetTag(std::string(tag));
        go.transform().SetPosition(kAway);
        go.AddComponent<hex::SphereCollider>();
        go.AddComponent<hex::Rigidbody>().SetIsKinematic(true);
        return go;
    }
    std::vector<std::string> Inside() const {
        std::vector<std::string> names;
        for (const auto& r : check->ObjectsInsideTrigger) names.push_back(r ? r->name() : "<gone>");
        return names;
    }
    static constexpr glm::vec3 kAway{20, 0, 0};

    TriggerCheckBase* check = nullptr;
    std::vector<std::string> log;
};

// One state for all matching objects: the first to leave clears it, one still inside sets it
// again at its next stay. Objects without a checked tag are ignored throughout.
TEST_F(TriggerCheckTest, FirstToLeaveClearsIsActiveAndTheOtherSetsItAgainAtItsNextStay) {
    hex::GameObject& a = Visitor("a", "Player");
    hex::GameObject& b = Visitor("b", "Player");
    hex::GameObject& other = Visitor("other", "Untagged");
    other.transform().SetPosition({0, 0, 0});
    Steps(2);
    EXPECT_FALSE(check->IsActive);
    EXPECT_TRUE(log.empty());

    a.transform().SetPosition({0.3f, 0, 0});
    Steps(1);
    EXPECT_TRUE(check->IsActive);
    EXPECT_THAT(Inside(), ElementsAre("a"));
    b.transform().SetPosition({-0.3f, 0, 0});
    Steps(2);
    EXPECT_THAT(log, ElementsAre("active"));
    EXPECT_THAT(Inside(), ElementsAre("a"));

    a.transform().SetPosition(kAway);
    Steps(1);  // a's exit and b's stay arrive after the same step: stays come first
    EXPECT_FALSE(check->IsActive);
    EXPECT_THAT(log, ElementsAre("active", "not active"));
    EXPECT_TRUE(Inside().empty());
    Steps(1);
    EXPECT_TRUE(check->IsActive);
    EXPECT_THAT(log, ElementsAre("active", "not active", "active"));
    EXPECT_THAT(Inside(), ElementsAre("b"));

    b.transform().SetPosition(kAway);
    Steps(1);
    EXPECT_FALSE(check->IsActive);
    EXPECT_THAT(log, ElementsAre("active", "not active", "active", "not active"));
    EXPECT_TRUE(Inside().empty());

    a.transform().SetPosition({0, 0, 0.3f});
    Steps(1);
    ASSERT_TRUE(check->IsActive);
    check->Reset();
    EXPECT_FALSE(check->IsActive);
    EXPECT_TRUE(Inside().empty());
}

class ExplodingObjectTest : public AnimationComponentTest {
protected:
    // root -> "Model" (a box) and "Exploded Model" -> three pieces in a row; the middle one
    // has its own dynamic body, the others none.
    ExplodingObjectBase& Build() {
        hex::GameObject& root = hex::GameObject::Create("crate");
        root.transform().SetPosition({0, 5, 0});
        hex::GameObject::Create("Model", &root.transform()).AddComponent<hex::BoxCollider>();
        hex::GameObject& exploded = hex::GameObject::Create("Exploded Model", &root.transform());
        for (int i = 0; i < 3; ++i) {
            hex::GameObject& piece = hex::GameObject::Create("piece " + std::to_string(i), &exploded.transform());
            piece.transform().SetLocalPosition({static_cast<float>(i - 1) * 0.4f, 0, 0});
            piece.transform().SetLocalEulerAngles({0, 20.0f * static_cast<float>(i), 0});
            piece.AddComponent<hex::BoxCollider>().SetSize(glm::vec3(0.3f));
            if (i == 1) piece.AddComponent<hex::Rigidbody>();
        }
        auto& e = root.AddComponent<ExplodingObjectBase>();
        e.ExplosionForceRange = {4, 6};
        e.ExplosionUpModifierRange = {0.5f, 1};
        e.HorizontalForce = 1;
        e.Torque = 1;
        e.ExplosionRadius = 5;
        return e;
    }
    static float Distance(const hex::Rigidbody& piece, const glm::vec3& local) {
        return glm::length(piece.transform().localPosition() - local);
    }
};

TEST_F(ExplodingObjectTest, ExplodeThrowsThePiecesAndResetObjectRestoresTheIntactModel) {
    ExplodingObjectBase& e = Build();
    // Woken: the models found by name, the pieces gathered kinematic, the broken model hidden.
    ASSERT_TRUE(e.Model && e.ExplodedModel);
    ASSERT_EQ(e.ExplodedModelPieces.size(), 3u);
    EXPECT_THAT(e.ExplodedModelPiecesPos, ElementsAre(glm::vec3(-0.4f, 0, 0), glm::vec3(0), glm::vec3(0.4f, 0, 0)));
    for (const auto& piece : e.ExplodedModelPieces) EXPECT_TRUE(piece->isKinematic());
    EXPECT_TRUE(e.Model->activeSelf());
    EXPECT_FALSE(e.ExplodedModel->activeSelf());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        e.Explode(e.transform().position() + glm::vec3(0, -0.5f, 0));
        EXPECT_FALSE(e.Model->activeSelf());
        EXPECT_TRUE(e.ExplodedModel->activeSelf());
        for (std::size_t i = 0; i < 3; ++i) {
            const hex::Rigidbody& piece = *e.ExplodedModelPieces[i];
            // Every explosion starts from the assembled model, squared up.
            EXPECT_EQ(piece.transform().localPosition(), e.ExplodedModelPiecesPos[i]);
            EXPECT_EQ(piece.transform().localRotation(), glm::quat(1, 0, 0, 0));
            EXPECT_FALSE(piece.isKinematic());
        }
        Steps(10);
        for (std::size_t i = 0; i < 3; ++i) {
            const hex::Rigidbody& piece = *e.ExplodedModelPieces[i];
            EXPECT_GT(Distance(piece, e.ExplodedModelPiecesPos[i]), 0.5f) << i;
            EXPECT_GT(piece.transform().position().y, 5.0f) << i << " thrown upwards";
        }
        e.ResetObject();
        EXPECT_TRUE(e.Model->activeSelf());
        EXPECT_FALSE(e.ExplodedModel->activeSelf());
    }

    // Disabling resets too, also when the whole object goes inactive.
    for (bool deactivate : {false, true}) {
        SCOPED_TRACE(deactivate);
        e.Explode(glm::vec3(0));
        if (deactivate) {
            e.gameObject().SetActive(false);
            e.gameObject().SetActive(true);
        } else {
            e.SetEnabled(false);
            e.SetEnabled(true);
        }
        EXPECT_TRUE(e.Model->activeInHierarchy());
        EXPECT_FALSE(e.ExplodedModel->activeSelf());
    }
}

// The panner scrolls its own copy of the mesh: the shared source keeps its coordinates.
TEST_F(AnimationComponentTest, UVPannerScalesAndScrollsACopyOfTheMesh) {
    auto source = std::make_shared<hex::Mesh>("quad");
    const glm::vec3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const glm::vec2 uv[] = {{0, 0}, {1, 0}, {0, 1}};
    source->SetVertices(vertices);
    source->SetUVs(uv);
    hex::GameObject& go = hex::GameObject::Create("water");
    auto& filter = go.AddComponent<hex::MeshFilter>(source);
    auto& panner = go.AddComponent<UVPanner>();
    panner.MeshFilter = &filter;
    panner.UVScale = {2, 3};
    panner.UVPanDirection = {1, 0};
    panner.AnimationSpeed = 0.5f;

    Frames(1, 0.1f);  // Start scales; the first Update moves by 0.05
    ASSERT_NE(filter.sharedMesh(), source);
    EXPECT_THAT(source->uv(), ElementsAre(glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1)));
    const auto moved = filter.sharedMesh()->uv();
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_NEAR(moved[1].x, 2.05f, 1e-5f);
    EXPECT_NEAR(moved[2].y, 3.0f, 1e-5f);
    Frames(1, 0.1f);
    EXPECT_NEAR(filter.sharedMesh()->uv()[1].x, 2.10f, 1e-5f);
}

// The offset shown is the sum before this frame's step.
TEST_F(AnimationComponentTest, UVPannerPerformanceShowsTheOffsetOneFrameBehind) {
    auto material = std::make_shared<hex::Material>();
    auto& panner = hex::GameObject::Create("belt").AddComponent<UVPannerPerformance>();
    panner.Material = material;
    panner.AnimationDir = {0, 1};
    panner.AnimationSpeed = 2;
    std::vector<float> shown;
    for (int i = 0; i < 3; ++i) {
        Frames(1, 0.1f);
        shown.push_back(material->GetTextureOffset("_MainTex").y);
    }
    EXPECT_NEAR(shown[0], 0.0f, 1e-5f);
    EXPECT_NEAR(shown[1], 0.2f, 1e-5f);
    EXPECT_NEAR(shown[2], 0.4f, 1e-5f);
}

// Each loop choice spins by the time of that loop only.
TEST_F(AnimationComponentTest, SimpleRotatorSpinsInTheChosenLoop) {
    using Loop = SimpleRotator::eUpdateType;
    struct Case {
        Loop loop;
        float degrees;  // after three frames of 0.008 s: one physics step of 0.02 s
    };
    const Case cases[] = {{Loop::Update, 3 * 0.008f * 50}, {Loop::FixedUpdate, 0.02f * 50}, {Loop::LateUpdate, 3 * 0.008f * 50}};
    std::vector<SimpleRotator*> rotators;
    for (const Case& c : cases) {
        auto& r = hex::GameObject::Create("spinner").AddComponent<SimpleRotator>();
        r.UpdateType = c.loop;
        r.Speed = 5;
        r.RotationVector = {0, 10, 0};
        rotators.push_back(&r);
    }
    auto& v2 = hex::GameObject::Create("spinner v2").AddComponent<SimpleRotatorV2>();
    v2.Speed = 5;
    v2.RotationVector = {0, 10, 0};
    Tick(3, 0.008f);
    for (std::size_t i = 0; i < rotators.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].loop));
        EXPECT_NEAR(rotators[i]->transform().localEulerAngles().y, cases[i].degrees, 1e-3f);
    }
    EXPECT_NEAR(v2.transform().localEulerAngles().y, 3 * 0.008f * 50, 1e-3f);
}

}  // namespace
