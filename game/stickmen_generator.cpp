/*
 * Fills the player's group from the pool each time a level loads. Generate asks TakeStickmanAround
 * for one placed object at a time and keeps those that carry a Player.
 */
#include "game/stickmen_generator.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/pool_manager.h"
#include "game/player.h"

hex::GameObject* TakeStickmanAround(QuorvGamesSDKSlim::ePoolType kind, const glm::vec3& centre) {
    const float radius = GameConfig::Instance()->Levels.RandomGenerationRadius;
    // Only x and z are used, so the offset stays within the radius horizontally.
    const glm::vec3 r = hex::Random::insideUnitSphere();
    hex::GameObject* object =
        PoolManager::Instance().Dequeue(kind, {centre.x + r.x * radius, centre.y, centre.z + r.z * radius});
    // Drawn even if the pool gave nothing, so a failed take uses up the same random numbers as a
    // successful one.
    const auto degrees = static_cast<float>(hex::Random::Range(0, 360));
    if (object) object->transform().SetRotation(hex::Quat::Euler(0.0f, degrees, 0.0f));
    return object;
}

void StickmenGenerator::OnEnable() {
    m_levelLoaded = QuorvGamesSDKSlim::GameManagerV1::GameManagerBase::OnLevelLoaded.AddScoped([this] { Generate(); });
}

void StickmenGenerator::OnDisable() { m_levelLoaded.Reset(); }

void StickmenGenerator::Generate() {
    // Drops only the references to the previous group.
    Stickmen.clear();
    const int count = GameConfig::Instance()->Levels.StickmenCount;
    const glm::vec3 centre = transform().position();
    for (int i = 0; i < count; ++i) {
        hex::GameObject* object = TakeStickmanAround(QuorvGamesSDKSlim::ePoolType::Stickman, centre);
        Player* stickman = object ? object->GetComponent<Player>() : nullptr;
        // A failed take is not retried, so the group can end up smaller than StickmenCount.
        if (!stickman) continue;
        stickman->ResetVariables();
        stickman->SetColor(ColorMaterial);
        Stickmen.emplace_back(stickman);
    }
}
