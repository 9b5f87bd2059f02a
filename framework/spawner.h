#pragma once
// Named-template spawners: SpawnerBreeder owns pools by name, Spawner finds (or makes) the
// pool of a template by the template's name and spawns from it.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/pool_manager.h"
#include "framework/singleton.h"

class SpawnerBreeder;
class Spawner;

namespace QuorvGamesSDKSlim {

class SpawnerBreederBase : public MonoSingletonExt<::SpawnerBreeder> {
public:
    SpawnerPool* Create(const std::string& name, const hex::Prefab& prefab);
    SpawnerPool* Get(const std::string& name);
    void Remove(const std::string& name);
    void RemoveAll();

private:
    std::map<std::string, std::unique_ptr<SpawnerPool>> m_pools;
};

class SpawnerBase : public MonoSingletonExt<::Spawner> {
public:
    hex::GameObject* CreateSpawn(const hex::Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                                 const std::function<void(hex::GameObject&)>& action = {});
    void Prespawn(const hex::Prefab& prefab, int count);
    // Returns the object to the pool its name comes from ("<pool> (<n>)"), or destroys it
    // when no such pool is known.
    void Despawn(hex::GameObject& object);

private:
    SpawnerPool* PoolFor(const hex::Prefab& prefab);
    std::map<std::string, SpawnerPool*> m_pools;
};

}  // namespace QuorvGamesSDKSlim

class SpawnerBreeder final : public QuorvGamesSDKSlim::SpawnerBreederBase {};
class Spawner final : public QuorvGamesSDKSlim::SpawnerBase {};
