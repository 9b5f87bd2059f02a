/*
 * Welds the registered surfaces into one polygon mesh, converts that into a single-tile Detour
 * mesh, and answers point, ray and path questions on it. Adding a surface or changing settings
 * just marks the world dirty; the three queries call EnsureBuilt first, so the rebuild happens on
 * demand. Build drops the crowd, query and mesh together, recreates mesh and query, then puts
 * agents back. The queries snap their input points to a polygon with FindNearest before asking
 * Detour anything. Raycast and CalculatePath share scratch buffers sized by Build, so one call
 * overwrites the polygon list of the one before.
 */
#include "engine/nav/navigation_world.h"

#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/phase_order.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_detour.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/polygon_mesh.h"

namespace hex {
namespace {

// Set on every polygon by CreateDetourMesh and required by the query filter set up in the
// constructor. If the two disagreed, the filter would reject the whole mesh.
constexpr unsigned short k_walkableFlag = 1;
// Nodes of the query object's searches; bounds how far one CalculatePath can explore.
constexpr int k_queryNodes = 4096;
// Sizes the polygon buffer shared by rays and paths. A path that needs more polygons is cut off
// and reported as partial.
constexpr int k_maxPathPolys = 1024;
// A point right over a polygon (in x-z) and within this height of it prefers that polygon
// over a nearer one beside it.
constexpr float k_walkableClimb = 0.25f;
// Quantisation: the library stores vertices as 16-bit steps from the mesh's lower corner.
constexpr float k_minCellSize = 0.001f;
// Kept below 65535 so that every rounded step fits in an unsigned short.
constexpr float k_maxCells = 60000.0f;

// Returns null, after logging, when Detour refuses the data. The caller passes a mesh that is not
// empty.
std::unique_ptr<dtNavMesh, DetourDeleter> CreateDetourMesh(const NavPolygonMesh& mesh) {
    const glm::vec3 size = mesh.boundsMax - mesh.boundsMin;
    // Detour has one cell size for x and z, so the longer side decides it. A mesh 120 m long gets
    // 120 / 60000 = 0.002 m; one 30 m long would get 0.0005 m and is held at 0.001 m, which takes
    // 30000 steps.
    const float cs = std::max(k_minCellSize, std::max(size.x, size.z) / k_maxCells);
    const float ch = std::max(k_minCellSize, size.y / k_maxCells);

    std::vector<unsigned short> verts;
    verts.reserve(mesh.vertices.size() * 3);
    for (const glm::vec3& v : mesh.vertices) {
        // Rounding to the nearest step keeps the error within half a cell; truncating would shift
        // vertices by up to a whole cell towards the lower corner. Vertices must lie inside the
        // bounds, since a negative step would wrap round.
        verts.push_back(static_cast<unsigned short>(std::lround((v.x - mesh.boundsMin.x) / cs)));
        verts.push_back(static_cast<unsigned short>(std::lround((v.y - mesh.boundsMin.y) / ch)));
        verts.push_back(static_cast<unsigned short>(std::lround((v.z - mesh.boundsMin.z) / cs)));
    }
    constexpr int nvp = NavPolygonMesh::k_maxVertices;
    static_assert(nvp <= DT_VERTS_PER_POLYGON, "a polygon must fit one navigation polygon");
    std::vector<unsigned short> polys;
    polys.reserve(mesh.polygons.size() * 2 * nvp);
    for (const NavPolygonMesh::Polygon& p : mesh.polygons) {
        // Vertex slots, then one neighbour per edge: a polygon index, or 0x8000 | 0xf for a
        // border (which k_none is).
        polys.insert(polys.end(), p.vertices.begin(), p.vertices.end());
        polys.insert(polys.end(), p.neighbours.begin(), p.neighbours.end());
    }
    std::vector<unsigned short> flags(mesh.polygons.size(), k_walkableFlag);
    // A single area for all polygons gives them the same travel cost, so paths are compared by
    // length alone.
    std::vector<unsigned char> areas(mesh.polygons.size(), 0);

    dtNavMeshCreateParams params{};
    params.verts = verts.data();
    params.vertCount = static_cast<int>(mesh.vertices.size());
    params.polys = polys.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = static_cast<int>(mesh.polygons.size());
    params.nvp = nvp;
    // This must be the corner the steps were measured from, because Detour restores a position as
    // corner plus step times cell size.
    params.bmin[0] = mesh.boundsMin.x;
    params.bmin[1] = mesh.boundsMin.y;
    params.bmin[2] = mesh.boundsMin.z;
    // One extra cell leaves room for a vertex rounded upwards and gives a perfectly flat mesh a
    // box with some height.
    params.bmax[0] = mesh.boundsMax.x + cs;
    params.bmax[1] = mesh.boundsMax.y + ch;
    params.bmax[2] = mesh.boundsMax.z + cs;
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.0f;
    params.walkableClimb = k_walkableClimb;
    params.cs = cs;
    params.ch = ch;
    // The tree lets box searches skip most polygons instead of testing each one.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("navigation: the mesh data could not be made from ", mesh.polygons.size(), " polygons");
        return nullptr;
    }
    std::unique_ptr<dtNavMesh, DetourDeleter> nav(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds. Until then it is still
    // ours, hence the dtFree on the failure path.
    if (!nav || dtStatusFailed(nav->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::Error("navigation: the mesh could not be set up");
        return nullptr;
    }
    return nav;
}

}  // namespace

// Finds the polygon for a point within a box of the given half sizes. On failure ref is 0 and
// nearest is the point itself, so callers must check the result before using either.
bool NavigationWorld::Impl::FindNearest(const glm::vec3& point, const glm::vec3& extents, dtPolyRef& ref,
                                        glm::vec3& nearest) const {
    ref = 0;
    nearest = point;
    if (!query) return false;
    // The search weighs every polygon in the box, so a point on the surface (the usual case)
    // is looked up in a small box first.
    constexpr float k_smallBox = 0.25f;
    // Taking the minimum keeps the first search inside the caller's box: a caller asking for 0.1 m
    // is searched at 0.1 m, not 0.25 m.
    const glm::vec3 small = glm::min(extents, glm::vec3(k_smallBox));
    bool over = false;
    // A hit beside the point is not final, since the full box may hold a better one. With a
    // polygon 0.2 m to the side and another 0.4 m straight below, the small box sees just the
    // first; Detour takes the climb height off the second, 0.4 - 0.25 = 0.15, and ranks it nearer.
    if (dtStatusFailed(query->findNearestPoly(Ptr(point), Ptr(small), &filter, &ref, Ptr(nearest), &over)) ||
        ref == 0 || !over) {
        ref = 0;
        nearest = point;
        if (dtStatusFailed(query->findNearestPoly(Ptr(point), Ptr(extents), &filter, &ref, Ptr(nearest))) || ref == 0) {
            ref = 0;
            return false;
        }
    }
    // Detour picks candidates by their bounding boxes, so the nearest point on a large or slanted
    // polygon can still lie outside the box asked for. The slack absorbs rounding at the box's
    // faces.
    const glm::vec3 off = glm::abs(nearest - point);
    constexpr float k_slack = 1e-4f;
    if (off.x > extents.x + k_slack || off.y > extents.y + k_slack || off.z > extents.z + k_slack) {
        ref = 0;
        nearest = point;
        return false;
    }
    return true;
}

// Pushes a point inwards along the surface until it is `clearance` away from the borders, updating
// polygon and point together. It is a best effort: when a step fails or gains nothing it stops
// without reporting it. Needs a live query and a valid ref.
void NavigationWorld::Impl::KeepClearOfBorders(dtPolyRef& ref, glm::vec3& point, float clearance) {
    constexpr int k_passes = 4;  // a corner needs two, a narrow strip gives up
    constexpr float k_margin = 1e-3f;
    dtPolyRef visited[16];
    for (int pass = 0; pass < k_passes; ++pass) {
        float distance = 0;
        glm::vec3 wall(0.0f), normal(0.0f);
        if (dtStatusFailed(
                query->findDistanceToWall(ref, Ptr(point), clearance, &filter, &distance, Ptr(wall), Ptr(normal)))) {
            return;
        }
        // With no border in range Detour reports the search radius itself, so half the margin is
        // allowed for rounding.
        if (distance >= clearance - k_margin * 0.5f) return;
        glm::vec3 away = point - wall;
        away.y = 0;
        if (glm::length(away) < 1e-5f) {
            // On the border itself: the way in is towards the polygon's middle.
            const dtMeshTile* tile = nullptr;
            const dtPoly* poly = nullptr;
            if (dtStatusFailed(mesh->getTileAndPolyByRef(ref, &tile, &poly))) return;
            glm::vec3 middle(0.0f);
            for (int i = 0; i < poly->vertCount; ++i) middle += Vec(&tile->verts[poly->verts[i] * 3]);
            away = middle / static_cast<float>(poly->vertCount) - point;
            away.y = 0;
            if (glm::length(away) < 1e-5f) return;
        }
        // The margin overshoots slightly so that the next pass can finish. With clearance 0.5 and
        // distance 0.2 the push is 0.301 m, which leaves 0.501 m to that border.
        const glm::vec3 target = point + glm::normalize(away) * (clearance - distance + k_margin);
        glm::vec3 moved = point;
        int count = 0;
        // Moving along the surface slides the point along borders rather than across them, so the
        // push cannot carry it off the mesh.
        if (dtStatusFailed(
                query->moveAlongSurface(ref, Ptr(point), Ptr(target), &filter, Ptr(moved), visited, &count, 16)) ||
            count == 0) {
            return;
        }
        ref = visited[count - 1];
        float h = moved.y;
        // moveAlongSurface does not fit the result to the surface's height, so the height is read
        // from the polygon; if that fails the old value stays.
        if (dtStatusSucceed(query->getPolyHeight(ref, Ptr(moved), &h))) moved.y = h;
        // A point that did not move would get the same push again in each remaining pass.
        if (glm::length(moved - point) < 1e-6f) return;
        point = moved;
    }
}

// Builds nothing yet. The hook and the subscription both capture `this`, so the destructor has to
// remove them.
NavigationWorld::NavigationWorld(Runtime& runtime, NavigationSettings settings)
    : m_runtime(runtime), m_settings(settings), m_impl(std::make_unique<Impl>()) {
    m_settings.initialAgentCapacity = std::max(1, m_settings.initialAgentCapacity);
    m_impl->filter.setIncludeFlags(k_walkableFlag);
    m_impl->filter.setExcludeFlags(0);
    m_hook = runtime.AddHook(Phase::AfterUpdate, phase_order::k_crowd, [this] { Update(m_runtime.time().deltaTime); });
    m_sceneLoadedEvent = &SceneManager::sceneLoaded();
    m_sceneLoaded = m_sceneLoadedEvent->Add([this](const std::string&) { EnsureBuilt(); });
}

NavigationWorld::~NavigationWorld() {
    m_runtime.RemoveHook(m_hook);
    m_sceneLoadedEvent->Remove(m_sceneLoaded);
    // Scenes, and with them surfaces and agents, normally go before services; any still
    // here must not keep pointing at this world.
    for (NavMeshAgent* agent : m_agents) {
        agent->m_world = nullptr;
        agent->m_slot = -1;
        agent->m_crowdIndex = -1;
    }
    for (NavMeshSurface* surface : m_surfaces) surface->m_world = nullptr;
}

// Installs a world with default settings when the runtime has none. Use Find where a lookup must
// not create one.
NavigationWorld& NavigationWorld::Get() {
    if (NavigationWorld* world = Find()) return *world;
    Runtime& runtime = Runtime::Current();
    return runtime.AddService<NavigationWorld>(runtime);
}

NavigationWorld* NavigationWorld::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<NavigationWorld>() : nullptr;
}

void NavigationWorld::SetSettings(const NavigationSettings& settings) {
    m_settings = settings;
    m_settings.initialAgentCapacity = std::max(1, m_settings.initialAgentCapacity);
    // Steering parameters are copied into the crowd per agent, so each agent is flagged to have
    // its own refreshed.
    for (NavMeshAgent* agent : m_agents) agent->m_paramsDirty = true;
    m_dirty = true;
}

// Reports the current state without triggering a pending build.
bool NavigationWorld::hasMesh() const { return m_impl->mesh != nullptr; }

int NavigationWorld::crowdAgentCount() const {
    return static_cast<int>(
        std::count_if(m_agents.begin(), m_agents.end(), [](const NavMeshAgent* a) { return a->m_crowdIndex >= 0; }));
}

// The pointer is borrowed: the surface must be removed before it is destroyed.
void NavigationWorld::AddSurface(NavMeshSurface& surface) {
    m_surfaces.push_back(&surface);
    m_dirty = true;
}

void NavigationWorld::RemoveSurface(NavMeshSurface& surface) {
    std::erase(m_surfaces, &surface);
    // A surface that gave nothing to the last build can go without a rebuild. One added since then
    // has already left the world dirty.
    if (surface.m_inMesh) m_dirty = true;
}

void NavigationWorld::EnsureBuilt() {
    // The building flag stops code called from within Build from starting a second build.
    if (m_dirty && !m_building) Build();
}

bool NavigationWorld::Build() {
    m_building = true;
    // Cleared before the surfaces are read, so a change flagged during the build remains pending
    // for the next one.
    m_dirty = false;
    NavPolygonMeshBuilder builder(m_settings.weldTolerance, m_settings.maxSlope);
    for (NavMeshSurface* surface : m_surfaces) {
        surface->m_inMesh = surface->contributes();
        if (!surface->m_inMesh) continue;
        std::size_t first = 0;
        // The polygons lie end to end in one vertex array. Sizes 4 and 3 give vertices 0 to 3,
        // then 4 to 6.
        for (std::uint32_t size : surface->m_polygonSizes) {
            builder.AddPolygon(std::span<const glm::vec3>(surface->m_polygonVertices).subspan(first, size));
            first += size;
        }
        for (const NavMeshSurface::TriangleMesh& mesh : surface->m_meshes) {
            builder.AddTriangles(mesh.vertices, mesh.indices);
        }
    }
    const NavPolygonMesh mesh = builder.Finish();
    m_report = NavMeshBuildReport{
        .polygons = static_cast<int>(mesh.polygons.size()),
        .vertices = static_cast<int>(mesh.vertices.size()),
        .links = mesh.links,
        .rejected = mesh.rejected,
        .builds = m_report.builds + 1,
    };
    if (mesh.rejected > 0) Log::Warning("navigation: ", mesh.rejected, " declared polygons or triangles left out");

    // Agents keep their crowd positions and destinations across the rebuild.
    for (NavMeshAgent* agent : m_agents) agent->m_crowdIndex = -1;
    // Crowd and query hold pointers into the mesh, so they go before it.
    m_impl->crowd.reset();
    m_impl->query.reset();
    m_impl->mesh.reset();
    m_impl->crowdCapacity = 0;
    m_impl->crowdCount = 0;
    if (!mesh.empty()) m_impl->mesh = CreateDetourMesh(mesh);
    if (m_impl->mesh) {
        m_impl->query.reset(dtAllocNavMeshQuery());
        if (!m_impl->query || dtStatusFailed(m_impl->query->init(m_impl->mesh.get(), k_queryNodes))) {
            Log::Error("navigation: the query object could not be set up");
            // The mesh goes as well, so that outside a build a mesh implies a query and the
            // callers need to test just one of them.
            m_impl->query.reset();
            m_impl->mesh.reset();
        }
    }
    if (m_impl->mesh) {
        m_impl->polys.resize(k_maxPathPolys);
        // Three floats per corner, with two corners more than the polygon limit for the start and
        // end points.
        m_impl->straight.resize(3 * (k_maxPathPolys + 2));
        ReplaceAllAgents();
    }
    m_building = false;
    return m_impl->mesh != nullptr;
}

// ---------------------------------------------------------------------------------------
// Queries

bool NavigationWorld::Sample(const glm::vec3& point, float maxDistance, NavMeshHit& hit) {
    EnsureBuilt();
    hit = NavMeshHit{};
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!m_impl->query || !(maxDistance >= 0.0f)) return false;
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!m_impl->FindNearest(point, glm::vec3(maxDistance), ref, nearest)) return false;
    const float distance = glm::length(nearest - point);
    // The box reaches further than the radius at its corners: with maxDistance 1, an offset of
    // (0.9, 0, 0.9) passes the box test but is about 1.27 away.
    if (distance > maxDistance) return false;
    hit.position = nearest;
    hit.distance = distance;
    hit.hit = true;
    // Straight up is the fallback when the first three vertices give no usable normal.
    hit.normal = {0, 1, 0};
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusSucceed(m_impl->mesh->getTileAndPolyByRef(ref, &tile, &poly)) && poly->vertCount >= 3) {
        const glm::vec3 a = Vec(&tile->verts[poly->verts[0] * 3]);
        const glm::vec3 b = Vec(&tile->verts[poly->verts[1] * 3]);
        const glm::vec3 c = Vec(&tile->verts[poly->verts[2] * 3]);
        // Navigation polygons wind counter-clockwise seen from above: this points up.
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) > 1e-12f) hit.normal = glm::normalize(n);
    }
    return true;
}

// Returns true when the way is blocked, and also when there is no mesh, the source is off it or
// the ray fails. In those last cases hit.hit stays false, which tells them apart from a border
// that was struck.
bool NavigationWorld::Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit) {
    EnsureBuilt();
    hit = NavMeshHit{};
    hit.position = source;
    if (!m_impl->query) return true;
    dtPolyRef startRef = 0;
    glm::vec3 start;
    if (!m_impl->FindNearest(source, m_settings.placementExtents, startRef, start)) return true;
    dtRaycastHit ray{};
    ray.path = m_impl->polys.data();
    ray.maxPath = static_cast<int>(m_impl->polys.size());
    if (dtStatusFailed(m_impl->query->raycast(startRef, Ptr(start), Ptr(target), &m_impl->filter, 0, &ray))) {
        hit.position = start;
        return true;
    }
    // Detour leaves t at a huge value when the ray reaches its target. A t of 0.25 on an 8 m ray
    // means a border after 2 m.
    const bool blocked = ray.t <= 1.0f;
    const float t = blocked ? ray.t : 1.0f;
    glm::vec3 end = start + (target - start) * t;
    // The ray is traced in x-z, so the height of the end point comes from the last polygon
    // crossed.
    if (ray.pathCount > 0) {
        float h = end.y;
        if (dtStatusSucceed(m_impl->query->getPolyHeight(ray.path[ray.pathCount - 1], Ptr(end), &h))) end.y = h;
    }
    hit.position = end;
    // Measured from the point snapped to the mesh, not from the source passed in.
    hit.distance = glm::length(end - start);
    hit.hit = blocked;
    if (blocked) hit.normal = Vec(ray.hitNormal);
    return blocked;
}

// Finds a chain of polygons first, then pulls it tight into corners. An unreachable target still
// returns true with a partial path; false leaves the path cleared.
bool NavigationWorld::CalculatePath(const glm::vec3& source, const glm::vec3& target, NavMeshPath& path) {
    EnsureBuilt();
    path.Clear();
    if (!m_impl->query) return false;
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start, end;
    dtNavMeshQuery& q = *m_impl->query;
    if (!m_impl->FindNearest(source, m_settings.placementExtents, startRef, start) ||
        !m_impl->FindNearest(target, m_settings.destinationExtents, endRef, end)) {
        return false;
    }
    int count = 0;
    const dtStatus status = q.findPath(startRef, endRef, Ptr(start), Ptr(end), &m_impl->filter, m_impl->polys.data(),
                                       &count, static_cast<int>(m_impl->polys.size()));
    if (dtStatusFailed(status) || count == 0) return false;
    // For an unreachable target findPath succeeds with a chain ending at the closest polygon it
    // explored, so success alone does not prove arrival. The last polygon must be the target's,
    // and the chain must not have been cut off by the buffer.
    const bool complete =
        m_impl->polys[static_cast<std::size_t>(count - 1)] == endRef && !dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    if (!complete) {
        // Head for the point of the last polygon reached that is nearest the target.
        q.closestPointOnPoly(m_impl->polys[static_cast<std::size_t>(count - 1)], Ptr(end), Ptr(end), nullptr);
    }
    int corners = 0;
    const int maxCorners = static_cast<int>(m_impl->straight.size() / 3);
    // The first corner is the snapped start and, unless the buffer fills up, the last is `end`,
    // which for a partial path was moved onto the last polygon above.
    if (dtStatusFailed(q.findStraightPath(Ptr(start), Ptr(end), m_impl->polys.data(), count, m_impl->straight.data(),
                                          nullptr, nullptr, &corners, maxCorners))) {
        return false;
    }
    path.corners.reserve(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i) path.corners.push_back(Vec(&m_impl->straight[static_cast<std::size_t>(i) * 3]));
    path.status = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    return true;
}

}  // namespace hex
