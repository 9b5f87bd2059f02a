/*
 * Computes a camera's matrices and, from them, the conversions between world, viewport and screen
 * points, picking rays and culling planes. Nothing is cached: each call rebuilds its matrices from
 * the transform, the lens settings and the current pixel size. The second half keeps a per-runtime
 * list of enabled cameras, which OnEnable and OnDisable maintain and which main() and
 * GetAllCameras read.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/core/small_sort.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"

namespace hex {

// The limits keep the tangent of the half angle above zero and finite, which glm::perspective
// divides by.
void Camera::SetFieldOfView(float degrees) { m_fieldOfView = std::clamp(degrees, 0.01f, 179.0f); }

int Camera::pixelWidth() const {
    // A positive target size wins over the Screen service. Each axis is decided separately, so
    // SetTargetSize(0, 0) returns the camera to the screen's size.
    if (m_targetWidth > 0) return m_targetWidth;
    Runtime* r = Runtime::TryCurrent();
    return r && r->FindService<Screen>() ? Screen::width() : Screen::kDefaultWidth;
}

int Camera::pixelHeight() const {
    if (m_targetHeight > 0) return m_targetHeight;
    Runtime* r = Runtime::TryCurrent();
    return r && r->FindService<Screen>() ? Screen::height() : Screen::kDefaultHeight;
}

void Camera::SetTargetSize(int width, int height) {
    m_targetWidth = width;
    m_targetHeight = height;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The camera's pose without scale, inverted, then z flipped: +z forward becomes -z.
    const Transform& t = transform();
    // Built from position and rotation only, so a scaled object or parent does not stretch the
    // view.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    if (m_orthographic) {
        // The size is half the height, and the width follows the aspect: size 5 on a 540x960
        // screen spans 5 up and 5 * 0.5625 = 2.8125 to each side.
        const float h = m_orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, m_near, m_far);
    }
    return glm::perspective(glm::radians(m_fieldOfView), aspect(), m_near, m_far);
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewportPoint) const {
    const glm::mat4 inv = glm::inverse(viewProjectionMatrix());
    // Maps 0..1 to GL's -1..1, so the viewport centre 0.5 becomes 0. The same x and y are then
    // unprojected at depth -1 (near plane) and 1 (far plane).
    const glm::vec2 ndc(viewportPoint.x * 2.0f - 1.0f, viewportPoint.y * 2.0f - 1.0f);
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    // Undoes the perspective: after the inverse matrix, a point is only in world units once
    // divided by its w.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return Ray(glm::vec3(nearPoint), glm::vec3(farPoint - nearPoint));
}

Ray Camera::ScreenPointToRay(const glm::vec3& screenPoint) const {
    return ViewportPointToRay(glm::vec3(screenPoint.x / static_cast<float>(pixelWidth()),
                                        screenPoint.y / static_cast<float>(pixelHeight()), 0.0f));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    // View space looks down -z, so the negated z is the distance in front. Behind a perspective
    // camera w is negative and x and y come out mirrored, so callers must check that z is positive
    // before using them.
    return glm::vec3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return glm::vec3(v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    const Ray ray = ScreenPointToRay(screenPoint);
    // The ray starts on the near plane; walk along it until the depth along forward is z.
    const glm::vec3 forward = transform().forward();
    const float cosine = glm::dot(ray.direction, forward);
    const float nearDepth = glm::dot(ray.origin - transform().position(), forward);
    // Converts depth along forward into length along the slanted ray. With the near plane at 0.3,
    // z = 10 and a cosine of 0.97, it walks 9.7 / 0.97 = 10. A z nearer than the near plane gives
    // a negative step, back towards the camera.
    const float along = cosine > 1e-6f ? (screenPoint.z - nearDepth) / cosine : 0.0f;
    return ray.GetPoint(along);
}

std::array<Plane, 6> Camera::FrustumPlanes() const {
    // Gribb-Hartmann: planes from the rows of the view-projection matrix.
    const glm::mat4 m = glm::transpose(viewProjectionMatrix());
    // A visible point has -w <= x, y, z <= w in clip space, so each sum or difference of rows is
    // non-negative inside. The transpose is needed because glm indexes columns, and m[i] must be
    // row i here.
    const glm::vec4 rows[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        // Dividing all four parts by the normal's length makes the plane's distances true world
        // units.
        const float len = glm::length(glm::vec3(rows[i]));
        planes[static_cast<std::size_t>(i)].normal = glm::vec3(rows[i]) / len;
        planes[static_cast<std::size_t>(i)].distance = rows[i].w / len;
    }
    return planes;
}

bool TestPlanesAABB(const std::array<Plane, 6>& planes, const glm::vec3& min, const glm::vec3& max) {
    for (const Plane& p : planes) {
        // The box corner furthest along the normal; if even it is behind, the box is out.
        const glm::vec3 corner(p.normal.x >= 0 ? max.x : min.x, p.normal.y >= 0 ? max.y : min.y,
                               p.normal.z >= 0 ? max.z : min.z);
        // A corner exactly on a plane counts as inside. The test errs towards true: a box outside
        // the volume but not wholly behind any single plane still passes.
        if (p.GetDistanceToPoint(corner) < 0.0f) return false;
    }
    return true;
}

namespace {
// Enabled cameras in the order they were enabled, so main() needs no scene search.
struct CameraList final : Service {
    // Not owned. A camera is listed only between its OnEnable and OnDisable, which keeps these
    // pointers valid.
    std::vector<Camera*> cameras;
};

// Creates the list when first needed. The queries below use FindService instead, so asking for
// cameras never adds the service.
CameraList& Cameras() {
    Runtime& r = Runtime::Current();
    if (auto* list = r.FindService<CameraList>()) return *list;
    return r.AddService<CameraList>();
}

// Instance ids stand for creation order here.
bool ComesFirst(const Camera* a, const Camera* b) {
    return a->gameObject().GetInstanceID() < b->gameObject().GetInstanceID();
}
}  // namespace

void Camera::OnEnable() {
    auto& list = Cameras().cameras;
    // Kept in creation order of the objects, whatever order they were enabled in.
    list.insert(std::upper_bound(list.begin(), list.end(), this, ComesFirst), this);
}

// Erasing keeps the remaining cameras in order, which the binary search in OnEnable relies on.
void Camera::OnDisable() { std::erase(Cameras().cameras, this); }

Camera* Camera::main() {
    Runtime* r = Runtime::TryCurrent();
    CameraList* list = r ? r->FindService<CameraList>() : nullptr;
    if (!list) return nullptr;
    for (Camera* c : list->cameras) {
        // The tag is compared on each call, so retagging an enabled camera takes effect at once.
        if (c->CompareTag(Tags::MainCamera)) return c;
    }
    return nullptr;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
    out.clear();
    Runtime* r = Runtime::TryCurrent();
    if (CameraList* list = r ? r->FindService<CameraList>() : nullptr) out = list->cameras;
    // Sorts the copy, leaving the shared list in id order for OnEnable. Being stable, it keeps
    // equal depths in that order: depths 1, 0, 1 give the second camera, then the first, then the
    // third.
    SmallStableSort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    GetAllCameras(out);
    return out;
}

}  // namespace hex
