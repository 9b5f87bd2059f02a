#pragma once
// AIManager: creates the rival groups when a level is loaded: it shuffles the asset's colours
// and names in place and takes AIGroupCount groups from the AIGroup pool, generating each and
// giving group i colour i and name i. Groups stay in the list when all their stickmen are
// dead. The groups are not placed here: each appears where the pool hands it out (see the
// group's template).

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "framework/singleton.h"

class AIAsset;
class AIGroupController;

class AIManager final : public QuorvGamesSDKSlim::Singleton<AIManager> {
public:
    std::vector<hex::Ref<AIGroupController>> Groups;
    // Designer-set: where each group stands when a level starts (world positions).
    std::vector<glm::vec3> StartPlaces;

    // Living rival stickmen: the sum of every group's Bots.
    int AICount() const;
    void Generate();

protected:
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    AIAsset* m_Data = nullptr;  // the loaded asset, owned by the runtime
    hex::ScopedSubscription m_levelLoaded;
};
