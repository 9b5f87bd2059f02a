// One crowd frame (1/60 s) of agents walking a hexagon board of hexagon tiles, every agent
// with a destination and avoidance on (Low is the agents' default): the 61-tile board with
// 60 agents, and a 631-tile board with 600 agents at the same density, to show the cost per
// agent stays flat.
//
// Agents that arrive get a new random destination inside the timed loop, as a game would
// give them, so the figure includes those path requests. The navigation library's own
// allocations are counted through its allocator hook (the crowd step should make none).

#include <benchmark/benchmark.h>

#include <recastnavigation/DetourAlloc.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation_world.h"

namespace {

constexpr float k_frame = 1.0f / 60.0f;
constexpr float k_tile = 1.0f;  // tile circumradius
constexpr float k_sqrt3 = 1.7320508f;

std::atomic<std::uint64_t> g_detourAllocations{0};

void* CountingAlloc(std::size_t size, dtAllocHint) {
    g_detourAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountingFree(void* p) { std::free(p); }

struct Board {
    std::vector<glm::vec3> centres;
};

Board MakeBoard(hex::NavMeshSurface& surface, int rings) {
    Board board;
    for (int q = -rings; q <= rings; ++q) {
        for (int r = -rings; r <= rings; ++r) {
            if (std::abs(q + r) > rings) continue;
            const glm::vec3 c(k_tile * k_sqrt3 * (static_cast<float>(q) + static_cast<float>(r) * 0.5f), 0,
                              k_tile * 1.5f * static_cast<float>(r));
            std::array<glm::vec3, 6> corners;
            for (int k = 0; k < 6; ++k) {
                const float a = (30.0f + 60.0f * static_cast<float>(k)) * 3.14159265f / 180.0f;
                corners[static_cast<std::size_t>(k)] = c + glm::vec3(k_tile * std::cos(a), 0, k_tile * std::sin(a));
            }
            surface.AddPolygon(corners);
            board.centres.push_back(c);
        }
    }
    return board;
}

// A random point well inside a random tile; with `near`, a tile within k_trip of it, so
// that trips are as long on the large board as on the small one.
constexpr float k_trip = 8.0f;
glm::vec3 RandomSpot(const Board& board, hex::RandomGenerator& random, const glm::vec3* near = nullptr) {
    for (;;) {
        const glm::vec3& c =
            board.centres[static_cast<std::size_t>(random.Range(0, static_cast<int>(board.centres.size())))];
        if (near && glm::length(c - *near) > k_trip) continue;
        const glm::vec2 offset = random.insideUnitCircle() * (0.7f * k_tile);
        return c + glm::vec3(offset.x, 0, offset.y);
    }
}

struct Scene {
    hex::Runtime runtime{hex::RuntimeConfig{.seed = 11, .seeded = true}};
    hex::NavigationWorld& world = runtime.AddService<hex::NavigationWorld>(runtime);
    hex::RandomGenerator random{42};
    Board board;
    std::vector<hex::NavMeshAgent*> agents;

    Scene(int rings, int count, hex::ObstacleAvoidanceType avoidance) {
        auto& surface = hex::GameObject::Create("Board").AddComponent<hex::NavMeshSurface>();
        board = MakeBoard(surface, rings);
        world.Build();
        // Scatter the agents on the board, apart from each other.
        std::vector<glm::vec3> spots;
        while (static_cast<int>(spots.size()) < count) {
            const glm::vec3 p = RandomSpot(board, random);
            bool clear = true;
            for (const glm::vec3& q : spots) clear = clear && glm::length(p - q) > 0.6f;
            if (clear) spots.push_back(p);
        }
        for (const glm::vec3& p : spots) {
            auto& go = hex::GameObject::Create("Agent");
            go.transform().SetPosition(p);
            hex::ConstructionScope scope;
            auto& agent = go.AddComponent<hex::NavMeshAgent>();
            agent.SetRadius(0.25f);
            agent.SetObstacleAvoidanceType(avoidance);
            agents.push_back(&agent);
        }
        for (hex::NavMeshAgent* agent : agents) Retarget(*agent);
    }

    void Retarget(hex::NavMeshAgent& agent) {
        const glm::vec3 at = agent.transform().position();
        agent.SetDestination(RandomSpot(board, random, &at));
    }
    ~Scene() { runtime.scenes().UnloadAll(); }

    void Frame() {
        world.Update(k_frame);
        for (hex::NavMeshAgent* agent : agents) {
            if (!agent->hasPath() && !agent->pathPending()) Retarget(*agent);
        }
    }
};

void CrowdFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto avoidance = static_cast<hex::ObstacleAvoidanceType>(state.range(1));
    const int rings = count <= 60 ? 4 : 14;
    Scene scene(rings, count, avoidance);
    for (int i = 0; i < 120; ++i) scene.Frame();  // paths planned, everybody under way

    dtAllocSetCustom(CountingAlloc, CountingFree);
    g_detourAllocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        scene.Frame();
        ++frames;
    }
    const std::uint64_t allocations = g_detourAllocations.load();
    dtAllocSetCustom(nullptr, nullptr);

    int walking = 0;
    for (hex::NavMeshAgent* agent : scene.agents) walking += agent->hasPath();
    state.counters["agents"] = count;
    state.counters["walking"] = walking;
    state.counters["time_per_agent"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["detour_allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

using Avoid = hex::ObstacleAvoidanceType;
BENCHMARK(CrowdFrame)
    ->ArgNames({"agents", "avoidance"})
    ->Args({60, static_cast<int>(Avoid::Low)})
    ->Args({60, static_cast<int>(Avoid::Medium)})
    ->Args({60, static_cast<int>(Avoid::Good)})
    ->Args({60, static_cast<int>(Avoid::High)})
    ->Args({600, static_cast<int>(Avoid::Low)})
    ->Args({600, static_cast<int>(Avoid::Good)})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
