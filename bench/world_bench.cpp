// The whole world of a round, stepped together: a hexagon board (navigation polygons and
// convex tile colliders on "Ground") with capsule characters on "Character" that walk on
// navigation agents, carry kinematic trigger bodies and cast one ground ray per physics step.
// One measured frame is 0.02 s, so it holds exactly one physics step: FixedUpdate (the rays),
// the step with its trigger pass, Update, the crowd update and the rest of the frame.
//
// Targets on this machine (one core): 61 tiles and 60 characters <= 250 us per frame; at ten
// times the characters (on a 631-tile board, the same density) the cost grows no faster than
// linearly.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace hex {
namespace {

constexpr float k_frame = 0.02f;
constexpr float k_tile = 1.0f;  // centre to corner
constexpr float k_sqrt3 = 1.7320508f;
constexpr float k_trip = 8.0f;

// A character: its ground check runs every physics step, and it walks somewhere new once it
// has arrived.
class Walker final : public Behaviour {
public:
    NavMeshAgent* agent = nullptr;
    const std::vector<glm::vec3>* centres = nullptr;
    RandomGenerator* random = nullptr;
    int grounded = 0;

protected:
    void FixedUpdate() override {
        RaycastHit hit;
        if (Physics::Raycast(transform().position() + glm::vec3(0, 0.3f, 0), Vec3::down, hit, 5.0f,
                             LayerMask::Of({Layers::Ground}))) {
            ++grounded;
        }
    }
    void Update() override {
        if (!agent->hasPath() && !agent->pathPending()) agent->SetDestination(NextSpot());
    }

private:
    glm::vec3 NextSpot() {
        const glm::vec3 at = transform().position();
        for (;;) {
            const glm::vec3& c = (*centres)[static_cast<std::size_t>(random->Range(0, static_cast<int>(centres->size())))];
            if (glm::length(c - at) > k_trip) continue;
            const glm::vec2 offset = random->insideUnitCircle() * (0.7f * k_tile);
            return c + glm::vec3(offset.x, 0, offset.y);
        }
    }
};

struct World {
    Runtime runtime{RuntimeConfig{.seed = 5, .seeded = true}};
    RandomGenerator random{9};
    std::vector<glm::vec3> centres;
    std::vector<Walker*> walkers;

    World(int rings, int characters) {
        runtime.AddService<PhysicsWorld>(runtime);
        auto& nav = runtime.AddService<NavigationWorld>(runtime);
        Physics::IgnoreLayerCollision(Layers::Character, Layers::Ground);

        auto& surface = GameObject::Create("Board").AddComponent<NavMeshSurface>();
        std::vector<glm::vec3> prism;
        for (int k = 0; k < 6; ++k) {
            const float a = Mathf::Deg2Rad * (30.0f + 60.0f * static_cast<float>(k));
            prism.push_back({k_tile * std::cos(a), -0.4f, k_tile * std::sin(a)});
            prism.push_back({k_tile * std::cos(a), 0.0f, k_tile * std::sin(a)});
        }
        for (int q = -rings; q <= rings; ++q) {
            for (int r = -rings; r <= rings; ++r) {
                if (std::abs(q + r) > rings) continue;
                const glm::vec3 c(k_tile * k_sqrt3 * (static_cast<float>(q) + static_cast<float>(r) * 0.5f), 0,
                                  k_tile * 1.5f * static_cast<float>(r));
                std::array<glm::vec3, 6> corners;
                for (int k = 0; k < 6; ++k) corners[static_cast<std::size_t>(k)] = c + glm::vec3(prism[2 * k + 1]);
                surface.AddPolygon(corners);
                auto& tile = GameObject::Create("Cell");
                tile.SetLayer(Layers::Ground);
                tile.transform().SetPosition(c);
                tile.AddComponent<MeshCollider>().SetConvexVertices(prism);
                centres.push_back(c);
            }
        }
        nav.Build();

        std::vector<glm::vec3> spots;
        while (static_cast<int>(spots.size()) < characters) {
            const glm::vec3& c = centres[static_cast<std::size_t>(random.Range(0, static_cast<int>(centres.size())))];
            const glm::vec2 offset = random.insideUnitCircle() * (0.7f * k_tile);
            const glm::vec3 p = c + glm::vec3(offset.x, 0, offset.y);
            bool clear = true;
            for (const glm::vec3& s : spots) clear = clear && glm::length(p - s) > 0.6f;
            if (clear) spots.push_back(p);
        }
        for (const glm::vec3& p : spots) {
            ConstructionScope scope;
            auto& go = GameObject::Create("Stickman");
            go.SetLayer(Layers::Character);
            go.transform().SetPosition(p);
            auto& agent = go.AddComponent<NavMeshAgent>();
            agent.SetRadius(0.25f);
            auto& body = go.AddComponent<Rigidbody>();
            body.SetIsKinematic(true);
            auto& capsule = go.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.25f);
            capsule.SetHeight(1.0f);
            capsule.SetCenter({0, 0.5f, 0});
            capsule.SetIsTrigger(true);
            auto& walker = go.AddComponent<Walker>();
            walker.agent = &agent;
            walker.centres = &centres;
            walker.random = &random;
            walkers.push_back(&walker);
        }
        // Settle: everybody on the mesh, walking.
        for (int i = 0; i < 30; ++i) runtime.Tick(k_frame);
    }
    ~World() { runtime.scenes().UnloadAll(); }
};

void BM_WorldFrame(benchmark::State& state) {
    const int characters = static_cast<int>(state.range(0));
    const int rings = characters <= 60 ? 4 : 14;  // 61 and 631 tiles
    World world(rings, characters);
    for (auto _ : state) world.runtime.Tick(k_frame);
    int grounded = 0;
    for (const Walker* w : world.walkers) grounded += w->grounded > 0 ? 1 : 0;
    state.counters["characters"] = characters;
    state.counters["grounded"] = grounded;
    state.counters["time_per_character"] = benchmark::Counter(
        static_cast<double>(characters) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldFrame)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hex
