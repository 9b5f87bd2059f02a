// Physics costs on a board like the game's: hexagonal tiles (convex prisms) on "Ground" and
// capsule characters on "Character", most of them kinematic and moved through their
// transforms every step (as navigation agents move them), a sixth dynamic without gravity
// (pushed), all with trigger capsules so that characters notice each other. Characters and
// tiles ignore each other in the layer matrix, as the game sets it up: characters stand on
// the navigation mesh, and only find their tile by a downward ray.
//
// Measured: one physics step (including the transform moves that feed it); one step plus one
// downward ground ray per character (0.3 m above its feet, 5 m long, Ground mask); the rays
// alone. Arguments: characters, layer matrix on (1) or off (0), and for rays the automatic
// transform sync of queries on (1, the default) or off (0). The runtime carries a dozen
// services, as the game's does, so the service lookup of Physics:: calls costs what it
// costs there.
//
// Targets on this machine (one core): 61 tiles and 60 characters, step plus 60 rays
// <= 100 us; at ten times the board and the characters the cost grows no faster than
// linearly (a board of 631 tiles keeps the density of characters).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace hex {
namespace {

template <int N>
struct OtherService final : Service {};

template <int... N>
void AddOtherServices(Runtime& rt, std::integer_sequence<int, N...>) {
    (rt.AddService<OtherService<N>>(), ...);
}

constexpr float k_step = 0.02f;
constexpr float k_tileRadius = 0.5f;  // centre to corner
constexpr float k_spacing = 2.0f * k_tileRadius * 0.8660254f;  // flat to flat: neighbours touch

std::vector<glm::vec3> HexPrism() {
    std::vector<glm::vec3> v;
    for (int i = 0; i < 6; ++i) {
        const float a = Mathf::Deg2Rad * (60.0f * static_cast<float>(i) + 30.0f);
        v.push_back({k_tileRadius * std::cos(a), -0.2f, k_tileRadius * std::sin(a)});
        v.push_back({k_tileRadius * std::cos(a), 0.2f, k_tileRadius * std::sin(a)});
    }
    return v;
}

struct Character {
    Transform* transform;
    Rigidbody* body;
    glm::vec3 home;
    float phase;
};

class Board {
public:
    // `rings` rings of tiles around a centre tile; every sixth character is dynamic.
    Board(int rings, int characters, bool layerMatrix) : m_runtime(RuntimeConfig{.seed = 7, .seeded = true}) {
        AddOtherServices(m_runtime, std::make_integer_sequence<int, 11>{});
        m_world = &m_runtime.AddService<PhysicsWorld>(m_runtime);
        if (layerMatrix) Physics::IgnoreLayerCollision(Layers::Character, Layers::Ground);

        const std::vector<glm::vec3> prism = HexPrism();
        std::vector<glm::vec3> centres;
        for (int q = -rings; q <= rings; ++q) {
            for (int r = std::max(-rings, -q - rings); r <= std::min(rings, -q + rings); ++r) {
                const glm::vec3 p(k_spacing * (static_cast<float>(q) + static_cast<float>(r) * 0.5f), 0.0f,
                                  k_spacing * 0.8660254f * static_cast<float>(r));
                auto& go = GameObject::Create("Cell");
                go.SetLayer(Layers::Ground);
                go.transform().SetPosition(p);
                go.AddComponent<MeshCollider>().SetConvexVertices(prism);
                centres.push_back(p);
            }
        }

        // Characters two by two on distinct tiles (7 is prime to both tile counts), close
        // enough that each pair brushes against each other as they circle, so the count of
        // touching pairs grows with the count of characters and no faster.
        for (int i = 0; i < characters; ++i) {
            auto& go = GameObject::Create("Stickman");
            go.SetLayer(Layers::Character);
            go.SetTag("Player");
            const std::size_t tile = (static_cast<std::size_t>(i / 2) * 7) % centres.size();
            const glm::vec3 at = centres[tile] + glm::vec3(i % 2 ? 0.14f : -0.14f, 0.2f, 0.0f);
            go.transform().SetPosition(at);
            auto& capsule = go.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.15f);
            capsule.SetHeight(0.7f);
            capsule.SetCenter({0, 0.35f, 0});
            capsule.SetIsTrigger(true);
            auto& rb = go.AddComponent<Rigidbody>();
            rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
            const bool pushed = i % 6 == 5;
            rb.SetIsKinematic(!pushed);
            rb.SetUseGravity(!pushed);
            const float phase = 0.7f * static_cast<float>(i / 2) + (i % 2 ? 3.14159f : 0.0f);
            m_characters.push_back({&go.transform(), &rb, at, phase});
        }
        m_world->Simulate(k_step);
    }

    // What a frame's agents and pushes do before a step: walk every kinematic character a
    // little along a small circle, keep the pushed ones sliding.
    void Move() {
        m_time += k_step;
        for (Character& c : m_characters) {
            const float a = m_time * 2.0f + c.phase;
            const glm::vec3 target = c.home + glm::vec3(0.1f * std::cos(a), 0.0f, 0.1f * std::sin(a));
            if (c.body->isKinematic()) {
                c.transform->SetPosition(target);
            } else {
                c.body->SetVelocity((target - c.transform->position()) / k_step);
            }
        }
    }

    void Step() { m_world->Simulate(k_step); }

    int GroundRays() {
        const LayerMask ground = LayerMask::Of({Layers::Ground});
        int hits = 0;
        RaycastHit hit;
        for (const Character& c : m_characters) {
            const glm::vec3 from = c.transform->position() + glm::vec3(0.0f, 0.3f, 0.0f);
            hits += Physics::Raycast(from, Vec3::down, hit, 5.0f, ground) ? 1 : 0;
        }
        return hits;
    }

    PhysicsWorld& world() { return *m_world; }
    int characters() const { return static_cast<int>(m_characters.size()); }

private:
    Runtime m_runtime;
    PhysicsWorld* m_world = nullptr;
    std::vector<Character> m_characters;
    float m_time = 0;
};

int RingsFor(int characters) { return characters <= 60 ? 4 : 14; }  // 61 or 631 tiles

void Counters(benchmark::State& state, Board& board) {
    state.counters["colliders"] = board.world().colliderCount();
    state.counters["pairs"] = board.world().broadphasePairCount();
    state.counters["touching"] = board.world().touchingTriggerPairs();
}

void BM_PhysicsStep(benchmark::State& state) {
    const int characters = static_cast<int>(state.range(0));
    Board board(RingsFor(characters), characters, state.range(1) != 0);
    for (auto _ : state) {
        board.Move();
        board.Step();
    }
    Counters(state, board);
}
BENCHMARK(BM_PhysicsStep)->Args({60, 1})->Args({600, 1})->Args({60, 0})->Unit(benchmark::kMicrosecond);

// range(2) == 0 turns the automatic transform sync of queries off: the rays then see the
// board as the step left it, which here is the board as it is.
void BM_PhysicsStepAndGroundRays(benchmark::State& state) {
    const int characters = static_cast<int>(state.range(0));
    Board board(RingsFor(characters), characters, state.range(1) != 0);
    board.world().SetAutoSyncTransforms(state.range(2) != 0);
    int hits = 0;
    for (auto _ : state) {
        board.Move();
        board.Step();
        hits = board.GroundRays();
        benchmark::DoNotOptimize(hits);
    }
    if (hits != characters) state.SkipWithError("a character found no ground");
    Counters(state, board);
}
BENCHMARK(BM_PhysicsStepAndGroundRays)
    ->Args({60, 1, 1})
    ->Args({600, 1, 1})
    ->Args({60, 1, 0})
    ->Args({600, 1, 0})
    ->Args({60, 0, 1})
    ->Unit(benchmark::kMicrosecond);

// The rays alone; with range(1) == 0 queries skip the automatic transform sync (the board
// is synced once by the step), which leaves the cost of finding and testing candidates.
void BM_GroundRays(benchmark::State& state) {
    const int characters = static_cast<int>(state.range(0));
    Board board(RingsFor(characters), characters, true);
    board.world().SetAutoSyncTransforms(state.range(1) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(board.GroundRays());
    state.counters["time_per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * characters,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GroundRays)->Args({60, 1})->Args({600, 1})->Args({60, 0})->Args({600, 0})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hex
