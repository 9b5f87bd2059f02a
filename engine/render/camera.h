#pragma once
// Camera: a view into the world. It looks along its transform's forward (+z) with y up.
// Screen coordinates are pixels with the origin at the bottom left; viewport coordinates
// run 0..1. The main camera is the first enabled camera tagged "MainCamera".

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ray.h"

namespace hex {

class Camera : public Behaviour {
public:
    Camera() = default;

    // Degrees, vertical.
    float fieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return m_near; }
    void SetNearClipPlane(float distance) { m_near = distance; }
    float farClipPlane() const { return m_far; }
    void SetFarClipPlane(float distance) { m_far = distance; }
    bool orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    // Half the vertical size of the view in world units, when orthographic.
    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    // Lower draws first.
    float depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    glm::vec4 backgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const glm::vec4& c) { m_backgroundColor = c; }
    // Layers this camera draws.
    std::uint32_t cullingMask() const { return m_cullingMask; }
    void SetCullingMask(std::uint32_t mask) { m_cullingMask = mask; }

    // The screen this camera renders to, in pixels: the Screen service's size, or the size
    // set here (render targets, tests).
    int pixelWidth() const;
    int pixelHeight() const;
    void SetTargetSize(int width, int height);
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

    // World to camera space (right-handed, looking down -z as GL expects) and projection.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // A ray from the near plane through a screen point (z is ignored).
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
    Ray ViewportPointToRay(const glm::vec3& viewportPoint) const;
    // Screen pixels, with z the distance in front of the camera along its forward.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The world point at screen (x, y) and distance z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;

    // The six planes of the view volume (left, right, bottom, top, near, far), normals inward.
    std::array<Plane, 6> FrustumPlanes() const;

    // The first enabled camera tagged "MainCamera", in creation order; nullptr if none.
    static Camera* main();
    // Every enabled camera, by depth (equal depths in enabling order).
    static std::vector<Camera*> allCameras();
    // The same into `out` (cleared first), which keeps its capacity: per-frame callers.
    static void GetAllCameras(std::vector<Camera*>& out);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_fieldOfView = 60;
    float m_near = 0.3f;
    float m_far = 1000;
    float m_orthographicSize = 5;
    float m_depth = 0;
    glm::vec4 m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    std::uint32_t m_cullingMask = 0xFFFFFFFFu;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    bool m_orthographic = false;
};

// Tests an axis-aligned box against frustum planes (inward normals).
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const glm::vec3& min, const glm::vec3& max);

}  // namespace hex
