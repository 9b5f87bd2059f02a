#pragma once
// StickmenGenerator: creates the player's group when a level is loaded, from the Stickman
// pool: StickmenCount stickmen scattered within RandomGenerationRadius of the generator's
// position (at its height), each turned by a whole number of degrees, reset and given the
// group's colour. Stickmen lists the living ones; a stickman removes itself when it dies.
// Stickmen are never returned by the round game: the pools take them back on a game reset.

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "framework/pool_manager.h"
#include "framework/singleton.h"

class Player;

class StickmenGenerator final : public QuorvGamesSDKSlim::Singleton<StickmenGenerator> {
public:
    std::vector<hex::Ref<Player>> Stickmen;
    std::shared_ptr<hex::Material> ColorMaterial;  // the player's group colour

    void Generate();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    hex::ScopedSubscription m_levelLoaded;
};

// Takes a stickman of the pool kind and places it where a group's stickmen appear: `centre`
// plus a random point of the unit sphere scaled by RandomGenerationRadius on x and z, at the
// centre's height (set before it is activated, so its agent starts there), turned about y by
// a whole number of degrees from [0, 360). nullptr when the pool gives nothing.
hex::GameObject* TakeStickmanAround(QuorvGamesSDKSlim::ePoolType kind, const glm::vec3& centre);
