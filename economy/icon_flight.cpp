/*
 * Puts an icon on its starting rectangle and draws the random offset of a burst, which
 * BuildSendFlight then uses as a relative anchored move. Swapping the two draws would change what
 * a seeded run gives.
 */
#include "economy/icon_flight.h"

#include <glm/gtc/quaternion.hpp>

namespace QuorvGamesSDKSlim::Collectable {

void PlaceIconAtLaunch(hex::RectTransform& icon, const hex::RectTransform& launch) {
    icon.SetPosition(launch.position());
    icon.SetSizeDelta(launch.rect().size());
    icon.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    icon.SetLocalScale(glm::vec3(1.0f));
}

glm::vec2 BurstDisplacement(bool isLimitAngle, float angleMin, float angleMax, float radius, float thickness,
                            const glm::vec2& offset) {
    const float angle = isLimitAngle ? hex::Random::Range(angleMin, angleMax) : hex::Random::Range(0.0f, 360.0f);
    // With radius 200 and thickness 0.25 the distance falls between 150 and 200.
    const float distance = hex::Random::Range(radius * (1.0f - thickness), radius);
    const float radians = glm::radians(angle);
    return glm::vec2(std::cos(radians), std::sin(radians)) * distance + offset;
}

}  // namespace QuorvGamesSDKSlim::Collectable
