/*
 * Keeps a camera trained on the player's stickmen. Each late update gathers their positions into a
 * box, eases the camera towards the box's centre and, while zooming, fits the field of view to its
 * spread. Waking records the starting view and position that ResetVariables later restores, so it
 * has to happen before the first reset. The public getters make their own pass over the stickmen
 * and do not feed LateUpdate.
 */
#include "game/camera_follow.h"

#include <algorithm>
#include <limits>

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "game/camera_manager.h"
#include "game/player.h"
#include "game/stickmen_generator.h"

namespace {

using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

// Starts inverted, with min at the largest float and max at the lowest, so the first point
// replaces both corners. While count is 0 the corners hold those extremes and must not be used as
// positions.
struct Box {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    int count = 0;
    glm::vec3 first{0.0f};
};

// The box around the player's living stickmen.
Box PlayerBox() {
    Box box;
    for (const auto& stickman : StickmenGenerator::Instance().Stickmen) {
        const Player* p = stickman.Get();
        // Handles that no longer resolve are skipped, so count can be lower than the size of the
        // list.
        if (!p) continue;
        const glm::vec3 position = p->transform().position();
        if (box.count++ == 0) box.first = position;
        box.min = glm::min(box.min, position);
        box.max = glm::max(box.max, position);
    }
    return box;
}

}  // namespace

void CameraFollow::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    m_Camera = GetComponent<hex::Camera>();
    // A camera on this object takes precedence; the manager is asked only when there is none.
    if (!m_Camera) m_Camera = CameraManager::Instance().MainCamera();
    if (const hex::Camera* camera = m_Camera.Get()) m_StartFOV = camera->fieldOfView();
    m_StartPosition = transform().position();
}

void CameraFollow::OnEnable() {
    // Dropping the old handles first keeps a repeated enable from running ResetVariables twice per
    // event.
    m_subscriptions.clear();
    m_subscriptions.push_back(GameManagerBase::OnLevelLoaded.AddScoped([this] { ResetVariables(); }));
    m_subscriptions.push_back(GameManagerBase::OnGameReset.AddScoped([this] { ResetVariables(); }));
}

void CameraFollow::OnDisable() { m_subscriptions.clear(); }

void CameraFollow::ResetVariables() {
    IsZooming = false;
    if (hex::Camera* camera = m_Camera.Get()) {
        camera->SetFieldOfView(m_StartFOV);
        camera->transform().SetPosition(m_StartPosition);
    }
}

glm::vec3 CameraFollow::GetCenterPoint() const {
    const Box box = PlayerBox();
    if (box.count == 0) return glm::vec3(0.0f);
    if (box.count == 1) return box.first;
    // This is the middle of the extent, not the average position: stickmen at x = 0, 1 and 8 give
    // 4, not 3. One straggler can therefore shift the view noticeably.
    return (box.min + box.max) * 0.5f;
}

float CameraFollow::GetGreatestDistance() const {
    const Box box = PlayerBox();
    if (box.count < 2) return 0.0f;
    const glm::vec3 size = box.max - box.min;
    // Height is left out, so a falling stickman does not widen the spread by its drop.
    return std::max(size.x, size.z);
}

void CameraFollow::LateUpdate() {
    const Box box = PlayerBox();
    // Must precede any use of the box, whose corners are still the inverted extremes when it is
    // empty.
    if (box.count == 0) return;  // no stickman left: the camera stays
    const auto& settings = GameConfig::Instance()->Camera;
    const float dt = hex::Time::deltaTime();

    const glm::vec3 centre = box.count == 1 ? box.first : (box.min + box.max) * 0.5f;
    hex::Transform& self = transform();
    self.SetPosition(hex::Vec3::SmoothDamp(self.position(), centre + settings.CameraCurrentOffset, m_Velocity,
                                           settings.SmoothTime, std::numeric_limits<float>::infinity(), dt));

    // The follow step above has already run, so a missing camera or zoom being off stops only the
    // field of view change.
    if (!IsZooming) return;
    hex::Camera* camera = m_Camera.Get();
    if (!camera) return;
    const glm::vec3 size = box.max - box.min;
    const float spread = box.count < 2 ? 0.0f : std::max(size.x, size.z);
    // A limiter of 0 (or less) reaches the widest view at any spread.
    const float ratio = settings.ZoomLimiter > 0.0f ? hex::Mathf::Clamp01(spread / settings.ZoomLimiter)
                                                    : (spread > 0.0f ? 1.0f : 0.0f);
    // For example, with MaximumZoom 20, MinimumZoom 60 and ZoomLimiter 10, a spread of 5 gives
    // ratio 0.5 and a target of 40 degrees.
    const float target = settings.MaximumZoom + (settings.MinimumZoom - settings.MaximumZoom) * ratio;
    const float fov = camera->fieldOfView();
    // Each frame covers part of the remaining gap, so the zoom slows as it nears the target: from
    // 60 towards 40 with dt = 0.02 the next value is 59.6. The cap keeps a frame longer than a
    // second from overshooting.
    camera->SetFieldOfView(fov + (target - fov) * std::min(dt, 1.0f));
}
