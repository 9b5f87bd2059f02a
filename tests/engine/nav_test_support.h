#pragma once
// Navigation fixtures: a hexagon board of hexagon tiles (pointy top, axial coordinates) and
// a runtime with a NavigationWorld.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation_world.h"
#include "support/engine_fixture.h"

namespace hex::testing {

inline constexpr float kSqrt3 = 1.7320508f;

struct Hex {
    int q = 0;
    int r = 0;
};

// Tile centre; `size` is the tile's circumradius, neighbours are sqrt(3) * size apart.
inline glm::vec3 HexCentre(Hex h, float size, float y = 0.0f) {
    return {size * kSqrt3 * (static_cast<float>(h.q) + static_cast<float>(h.r) * 0.5f), y,
            size * 1.5f * static_cast<float>(h.r)};
}

// Corners by increasing atan2(z, x) from 30 degrees, or decreasing when reversed.
inline std::array<glm::vec3, 6> HexCorners(const glm::vec3& centre, float size, bool reversed = false) {
    std::array<glm::vec3, 6> corners;
    for (int k = 0; k < 6; ++k) {
        const float a = (30.0f + 60.0f * static_cast<float>(reversed ? 5 - k : k)) * 3.14159265f / 180.0f;
        corners[static_cast<std::size_t>(k)] = centre + glm::vec3(size * std::cos(a), 0, size * std::sin(a));
    }
    return corners;
}

// Every tile within `rings` steps of the origin (rings 4: 61 tiles), minus those `skip` drops.
inline std::vector<Hex> HexBoard(int rings, const std::function<bool(Hex)>& skip = {}) {
    std::vector<Hex> tiles;
    for (int q = -rings; q <= rings; ++q) {
        for (int r = -rings; r <= rings; ++r) {
            if (std::abs(q + r) > rings) continue;
            if (skip && skip({q, r})) continue;
            tiles.push_back({q, r});
        }
    }
    return tiles;
}

class NavTest : public EngineTest {
protected:
    static constexpr float kTile = 1.0f;

    NavigationWorld& world = runtime.AddService<NavigationWorld>(runtime);

    NavMeshSurface& MakeBoard(const std::vector<Hex>& tiles, float y = 0.0f, bool reversed = false,
                              glm::vec3 offset = glm::vec3(0.0f)) {
        auto& surface = GameObject::Create("Board").AddComponent<NavMeshSurface>();
        for (Hex h : tiles) {
            const auto corners = HexCorners(HexCentre(h, kTile, y) + offset, kTile, reversed);
            surface.AddPolygon(corners);
        }
        return surface;
    }
    NavMeshSurface& MakeBoard(int rings = 4, float y = 0.0f, bool reversed = false) {
        return MakeBoard(HexBoard(rings), y, reversed);
    }

    NavMeshAgent& MakeAgent(const glm::vec3& at, float radius = 0.25f,
                            const std::function<void(NavMeshAgent&)>& configure = {}) {
        auto& go = GameObject::Create("Agent");
        go.transform().SetPosition(at);
        // Settings go in before the agent wakes, as a prefab would have them.
        ConstructionScope scope;
        auto& agent = go.AddComponent<NavMeshAgent>();
        agent.SetRadius(radius);
        if (configure) configure(agent);
        return agent;
    }

    // Frames until `done` holds or `seconds` of game time have passed; true if it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = runtime.time().time + seconds;
        while (runtime.time().time < end) {
            if (done()) return true;
            runtime.Tick(kFrame);
        }
        return done();
    }
};

}  // namespace hex::testing
