// Camera projections: rays through screen points, points back onto the screen, the frustum.

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "support/camera_support.h"
#include "support/engine_fixture.h"

namespace hex::testing {
namespace {

using CameraTest = EngineTest;

TEST_F(CameraTest, ScreenToRayAndWorldToScreenAgree) {
    Camera& cam = MakeMainCamera();
    const glm::vec3 points[] = {{0, 0, 0}, {2, 0, 3}, {-3, 1, 1}, {1, -1, 6}};
    for (const glm::vec3& p : points) {
        const glm::vec3 screen = cam.WorldToScreenPoint(p);
        EXPECT_GT(screen.z, 0.0f);
        const Ray ray = cam.ScreenPointToRay(screen);
        // The ray passes through the point.
        const glm::vec3 toPoint = p - ray.origin;
        const glm::vec3 closest = ray.origin + ray.direction * glm::dot(toPoint, ray.direction);
        EXPECT_LT(glm::length(closest - p), 1e-3f) << p.x << "," << p.y << "," << p.z;
        EXPECT_TRUE(glm::length(cam.ScreenToWorldPoint(screen) - p) < 1e-3f);
    }
    // The screen centre looks straight along the camera's forward.
    const Ray centre = cam.ScreenPointToRay({270, 480, 0});
    EXPECT_TRUE(Vec3::Approximately(centre.direction, cam.transform().forward()));
}

TEST_F(CameraTest, MainCameraIsTheTaggedEnabledOne) {
    auto& other = GameObject::Create("Camera UI").AddComponent<Camera>();
    (void)other;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& cam = MakeMainCamera();
    EXPECT_EQ(Camera::main(), &cam);
    cam.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, FrustumKeepsWhatIsInFrontAndInsideTheView) {
    Camera& cam = MakeMainCamera();
    const auto planes = cam.FrustumPlanes();
    EXPECT_TRUE(TestPlanesAABB(planes, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(TestPlanesAABB(planes, {-0.5f, 20, -20}, {0.5f, 21, -19}));  // behind the camera
    EXPECT_FALSE(TestPlanesAABB(planes, {40, 0, 0}, {41, 1, 1}));             // far to the side
}

}  // namespace
}  // namespace hex::testing
