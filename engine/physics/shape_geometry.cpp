/*
 * Answers ray, nearest-point and bounds queries on boxes, spheres, capsules and convex hulls in
 * the shape's own frame, and builds the hulls those queries read. RaycastShape,
 * ClosestPointOnShape and LocalBounds switch on the shape type and pass the harder cases to the
 * helpers in the unnamed namespace. BuildConvexHull must run first for hull shapes: the ray test
 * reads only its planes, while the nearest-point search also walks its face loops and relies on
 * their winding. The queries keep no state between calls, and a ray that misses leaves the
 * caller's distance and normal unwritten.
 */
#include "engine/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <LinearMath/btConvexHullComputer.h>
#include <glm/geometric.hpp>

namespace hex::detail {

namespace {

// Below this a direction component or a dot product counts as parallel, which keeps the divisions
// that follow away from zero.
constexpr float k_parallel = 1e-8f;

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of zero length, such as that of a capsule with no straight part, would otherwise
    // divide by zero.
    if (len2 <= 0.0f) return a;
    // The projection as a fraction of the segment; clamping makes points past either end snap to
    // that end.
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

bool RaySphere(const glm::vec3& centre, float radius, const glm::vec3& o, const glm::vec3& d, float& t) {
    const glm::vec3 oc = o - centre;
    const float b = glm::dot(oc, d);
    const float c = glm::dot(oc, oc) - radius * radius;
    if (c <= 0.0f) return false;  // starts inside
    const float h = b * b - c;
    // A negative h means the line misses the sphere; a positive b means the ray starts outside and
    // heads away from it.
    if (h < 0.0f || b > 0.0f) return false;
    t = -b - std::sqrt(h);
    return true;
}

// Slab test: the ray is in the box while it is between all three pairs of faces, so the hit is the
// latest entry, provided it comes before the earliest exit. With half 0.5, origin (-2, 0, 0) and
// direction +x, the x slab gives 1.5 and 2.5, so t = 1.5 and the normal is -x.
bool RayBox(const glm::vec3& half, const glm::vec3& o, const glm::vec3& d, float maxDistance, float& t,
            glm::vec3& normal) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (o[i] < -half[i] || o[i] > half[i]) inside = false;
        if (std::abs(d[i]) < k_parallel) {
            // A ray parallel to this slab never crosses its faces: it misses if it starts outside
            // them, and otherwise the axis sets no limit.
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t0 = (-half[i] - o[i]) * inv;
        float t1 = (half[i] - o[i]) * inv;
        float sign = -1.0f;  // entering through the -half face
        // Travelling towards negative i, the ray meets the +half face first, so the times swap and
        // the normal's sign flips.
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
    }
    // The inside flag is needed as well as the sign of enter: an origin exactly on a face and
    // heading inwards gives enter = 0, which would otherwise pass as a hit.
    if (inside || enterAxis < 0 || enter > exit || enter < 0.0f || enter > maxDistance) return false;
    t = enter;
    normal = glm::vec3(0.0f);
    normal[enterAxis] = enterSign;
    return true;
}

// Tests the side and both end spheres and keeps the nearest valid hit. The maximum distance is
// left to the caller.
bool RayCapsule(const ShapeGeometry& s, const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& normal) {
    glm::vec3 a(0.0f), b(0.0f);
    a[s.axis] = -s.halfSegment;
    b[s.axis] = s.halfSegment;
    const float r = s.radius;
    const glm::vec3 onAxis = ClosestOnSegment(a, b, o);
    if (glm::dot(o - onAxis, o - onAxis) <= r * r) return false;  // starts inside

    float best = std::numeric_limits<float>::infinity();
    // The cylinder between the caps.
    const glm::vec3 ba = b - a;
    const float baba = glm::dot(ba, ba);
    // With no straight part there is no side to hit, and the cap tests below handle the shape as a
    // sphere.
    if (baba > 0.0f) {
        const glm::vec3 oa = o - a;
        const float bard = glm::dot(ba, d);
        const float baoa = glm::dot(ba, oa);
        // Equals baba times the squared sine of the angle between ray and axis, hence the
        // threshold scaled by baba. A ray along the axis can only enter through a cap.
        const float qa = baba - bard * bard;
        if (qa > k_parallel * baba) {
            const float qb = baba * glm::dot(d, oa) - baoa * bard;
            const float qc = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
            const float h = qb * qb - qa * qc;
            if (h >= 0.0f) {
                const float tc = (-qb - std::sqrt(h)) / qa;
                // Position of the hit along the axis, scaled by the segment length, so 0 to baba
                // spans the side. Hits outside that range lie on the endless cylinder and not on
                // the capsule.
                const float y = baoa + tc * bard;
                if (tc >= 0.0f && y >= 0.0f && y <= baba) best = tc;
            }
        }
    }
    // The two caps; a cap hit counts only beyond its end of the segment.
    float tc;
    if (RaySphere(a, r, o, d, tc) && tc < best && glm::dot(o + d * tc - a, ba) <= 0.0f) best = tc;
    if (RaySphere(b, r, o, d, tc) && tc < best && glm::dot(o + d * tc - b, ba) >= 0.0f) best = tc;
    if (!std::isfinite(best)) return false;
    t = best;
    const glm::vec3 p = o + d * t;
    // Measuring from the nearest segment point gives the right normal for side and caps alike.
    normal = glm::normalize(p - ClosestOnSegment(a, b, p));
    return true;
}

// Clips the ray against each face plane: planes it faces raise enter, planes it leaves through
// lower exit. What remains is the stretch inside every plane at once.
bool RayHull(const ConvexHull& hull, const glm::vec3& o, const glm::vec3& d, float maxDistance, float& t,
             glm::vec3& normal) {
    float enter = 0.0f;
    // Starting exit at maxDistance makes a hull that lies farther away fail the enter > exit test.
    float exit = maxDistance;
    int enterFace = -1;
    bool inside = true;
    for (std::size_t f = 0; f < hull.planes.size(); ++f) {
        const glm::vec4& pl = hull.planes[f];
        const glm::vec3 n(pl);
        const float dist = glm::dot(n, o) + pl.w;
        const float denom = glm::dot(n, d);
        if (dist > 0.0f) inside = false;
        if (std::abs(denom) < k_parallel) {
            if (dist > 0.0f) return false;
            continue;
        }
        const float tf = -dist / denom;
        if (denom < 0.0f) {
            if (tf > enter) {
                enter = tf;
                enterFace = static_cast<int>(f);
            }
        } else if (tf < exit) {
            exit = tf;
        }
        if (enter > exit) return false;
    }
    if (inside || enterFace < 0) return false;
    t = enter;
    normal = glm::vec3(hull.planes[static_cast<std::size_t>(enterFace)]);
    return true;
}

// The nearest point of one face polygon to p (p outside the face's plane or on it).
glm::vec3 ClosestOnFace(const ConvexHull& hull, std::size_t f, const glm::vec3& p) {
    const glm::vec4& pl = hull.planes[f];
    const glm::vec3 n(pl);
    const glm::vec3 q = p - n * (glm::dot(n, p) + pl.w);
    const std::uint32_t begin = hull.faceStart[f];
    const std::uint32_t end = hull.faceStart[f + 1];
    bool insidePolygon = true;
    for (std::uint32_t i = begin; i < end; ++i) {
        const glm::vec3& v0 = hull.vertices[hull.faceLoops[i]];
        const glm::vec3& v1 = hull.vertices[hull.faceLoops[i + 1 < end ? i + 1 : begin]];
        // Loops run counter-clockwise seen from outside, so a point within the polygon is on the
        // inner side of every edge. A loop wound the other way would reject its own interior.
        if (glm::dot(glm::cross(v1 - v0, q - v0), n) < 0.0f) {
            insidePolygon = false;
            break;
        }
    }
    if (insidePolygon) return q;
    glm::vec3 best = hull.vertices[hull.faceLoops[begin]];
    float bestDist = std::numeric_limits<float>::infinity();
    // The projection fell outside the polygon, so the nearest point is on its boundary; each edge
    // is tried, the last one closing back to the first vertex.
    for (std::uint32_t i = begin; i < end; ++i) {
        const glm::vec3& v0 = hull.vertices[hull.faceLoops[i]];
        const glm::vec3& v1 = hull.vertices[hull.faceLoops[i + 1 < end ? i + 1 : begin]];
        const glm::vec3 c = ClosestOnSegment(v0, v1, p);
        const float dist = glm::dot(c - p, c - p);
        if (dist < bestDist) {
            bestDist = dist;
            best = c;
        }
    }
    return best;
}

glm::vec3 ClosestOnHull(const ConvexHull& hull, const glm::vec3& p) {
    glm::vec3 best = p;
    float bestDist = std::numeric_limits<float>::infinity();
    bool inside = true;
    // The nearest point lies on a face that p sees from outside.
    for (std::size_t f = 0; f < hull.planes.size(); ++f) {
        const glm::vec4& pl = hull.planes[f];
        // Faces that p is behind or level with are skipped; if that holds for every face, p is
        // inside and is returned as it is.
        if (glm::dot(glm::vec3(pl), p) + pl.w <= 0.0f) continue;
        inside = false;
        const glm::vec3 c = ClosestOnFace(hull, f, p);
        const float dist = glm::dot(c - p, c - p);
        if (dist < bestDist) {
            bestDist = dist;
            best = c;
        }
    }
    return inside ? p : best;
}

}  // namespace

std::shared_ptr<const ConvexHull> BuildConvexHull(std::span<const glm::vec3> points) {
    if (points.size() < 3) return nullptr;
    btConvexHullComputer computer;
    computer.compute(&points[0].x, static_cast<int>(sizeof(glm::vec3)), static_cast<int>(points.size()), 0, 0);
    if (computer.faces.size() == 0 || computer.vertices.size() < 3) return nullptr;

    auto hull = std::make_shared<ConvexHull>();
    hull->vertices.reserve(static_cast<std::size_t>(computer.vertices.size()));
    glm::vec3 centroid(0.0f);
    for (int i = 0; i < computer.vertices.size(); ++i) {
        const btVector3& v = computer.vertices[i];
        hull->vertices.emplace_back(v.x(), v.y(), v.z());
        centroid += hull->vertices.back();
    }
    centroid /= static_cast<float>(hull->vertices.size());
    hull->centroid = centroid;

    std::vector<std::uint32_t> loop;
    for (int f = 0; f < computer.faces.size(); ++f) {
        loop.clear();
        const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
        const btConvexHullComputer::Edge* e = first;
        do {
            loop.push_back(static_cast<std::uint32_t>(e->getSourceVertex()));
            // The size check in the loop condition ends the walk even if the edges never lead back
            // to the first one.
            e = e->getNextEdgeOfFace();
        } while (e != first && loop.size() <= hull->vertices.size());
        // Skipped faces add no plane and no start index, so planes and faceStart keep matching by
        // face number.
        if (loop.size() < 3) continue;
        // Newell's normal is robust for the near-degenerate polygons a hull can hold.
        glm::vec3 n(0.0f), faceCentre(0.0f);
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const glm::vec3& a = hull->vertices[loop[i]];
            const glm::vec3& b = hull->vertices[loop[(i + 1) % loop.size()]];
            n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
            faceCentre += a;
        }
        faceCentre /= static_cast<float>(loop.size());
        const float len = glm::length(n);
        if (len <= 0.0f) continue;
        n /= len;
        // A normal pointing towards the centroid is inward. The loop is reversed along with it,
        // because ClosestOnFace needs the winding and the normal to agree.
        if (glm::dot(n, faceCentre - centroid) < 0.0f) {
            n = -n;
            std::reverse(loop.begin(), loop.end());
        }
        // For a face at x = 0.5 with normal +x, w is -0.5, so a point at x = 2 gets the signed
        // distance 1.5.
        hull->planes.emplace_back(n, -glm::dot(n, faceCentre));
        hull->faceStart.push_back(static_cast<std::uint32_t>(hull->faceLoops.size()));
        hull->faceLoops.insert(hull->faceLoops.end(), loop.begin(), loop.end());
    }
    // The closing entry lets the last face read faceStart[f + 1] as its end, like the others.
    hull->faceStart.push_back(static_cast<std::uint32_t>(hull->faceLoops.size()));
    if (hull->planes.empty()) return nullptr;
    return hull;
}

bool RaycastShape(const ShapeGeometry& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, float& distance, glm::vec3& normal) {
    float t = 0;
    switch (shape.type) {
        case ShapeType::Box:
            return RayBox(shape.halfExtents, origin, direction, maxDistance, distance, normal);
        case ShapeType::Sphere:
            // The sphere and capsule helpers know no maximum distance, so it is checked here
            // before the outputs are written.
            if (!RaySphere(glm::vec3(0.0f), shape.radius, origin, direction, t) || t > maxDistance) return false;
            distance = t;
            normal = glm::normalize(origin + direction * t);
            return true;
        case ShapeType::Capsule: {
            glm::vec3 n;
            if (!RayCapsule(shape, origin, direction, t, n) || t > maxDistance) return false;
            distance = t;
            normal = n;
            return true;
        }
        case ShapeType::ConvexHull:
            return shape.hull && RayHull(*shape.hull, origin, direction, maxDistance, distance, normal);
    }
    return false;
}

glm::vec3 ClosestPointOnShape(const ShapeGeometry& shape, const glm::vec3& p) {
    switch (shape.type) {
        case ShapeType::Box:
            return glm::clamp(p, -shape.halfExtents, shape.halfExtents);
        case ShapeType::Sphere: {
            const float len = glm::length(p);
            // The length test also covers p at the centre, where the scaling would divide by zero.
            // With radius 0.5, (3, 0, 0) becomes (0.5, 0, 0).
            return len <= shape.radius ? p : p * (shape.radius / len);
        }
        case ShapeType::Capsule: {
            glm::vec3 a(0.0f), b(0.0f);
            a[shape.axis] = -shape.halfSegment;
            b[shape.axis] = shape.halfSegment;
            const glm::vec3 c = ClosestOnSegment(a, b, p);
            const float len = glm::length(p - c);
            // The same pull to the surface as for the sphere, but from the nearest point of the
            // capsule's segment.
            return len <= shape.radius ? p : c + (p - c) * (shape.radius / len);
        }
        case ShapeType::ConvexHull:
            // Without a hull the answer is the frame's origin, which matches the zero-size box
            // LocalBounds gives.
            return shape.hull ? ClosestOnHull(*shape.hull, p) : glm::vec3(0.0f);
    }
    return p;
}

void LocalBounds(const ShapeGeometry& shape, glm::vec3& min, glm::vec3& max) {
    switch (shape.type) {
        case ShapeType::Box:
            min = -shape.halfExtents;
            max = shape.halfExtents;
            return;
        case ShapeType::Sphere:
            min = glm::vec3(-shape.radius);
            max = glm::vec3(shape.radius);
            return;
        case ShapeType::Capsule: {
            glm::vec3 e(shape.radius);
            // Only the capsule's own axis gains the straight part: radius 0.5 and halfSegment 0.5
            // along y give extents (0.5, 1, 0.5).
            e[shape.axis] += shape.halfSegment;
            min = -e;
            max = e;
            return;
        }
        case ShapeType::ConvexHull:
            if (!shape.hull || shape.hull->vertices.empty()) {
                min = max = glm::vec3(0.0f);
                return;
            }
            min = max = shape.hull->vertices.front();
            for (const glm::vec3& v : shape.hull->vertices) {
                min = glm::min(min, v);
                max = glm::max(max, v);
            }
            return;
    }
}

}  // namespace hex::detail
