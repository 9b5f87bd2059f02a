/*
 * Keeps one SpawnerPool per template name and routes spawning and despawning through it. The
 * breeder owns the pools, while SpawnerBase holds plain pointers to those it has already used. A
 * spawn looks in that local map first, then asks the breeder, which creates the pool on first use.
 * Despawning works back from the object's name to the pool.
 */
#include "framework/spawner.h"

#include "engine/core/runtime.h"

namespace QuorvGamesSDKSlim {

SpawnerPool* SpawnerBreederBase::Create(const std::string& name, const hex::Prefab& prefab) {
    auto pool = std::make_unique<SpawnerPool>();
    pool->PoolName = name;
    pool->SpawnObj = prefab;
    SpawnerPool* raw = pool.get();
    // A pool already stored under this name is destroyed here and replaced by the new one.
    m_pools[name] = std::move(pool);
    return raw;
}

SpawnerPool* SpawnerBreederBase::Get(const std::string& name) {
    auto it = m_pools.find(name);
    return it == m_pools.end() ? nullptr : it->second.get();
}

void SpawnerBreederBase::Remove(const std::string& name) { m_pools.erase(name); }
void SpawnerBreederBase::RemoveAll() { m_pools.clear(); }

SpawnerPool* SpawnerBase::PoolFor(const hex::Prefab& prefab) {
    if (auto it = m_pools.find(prefab.name()); it != m_pools.end()) return it->second;
    ::SpawnerBreeder* breeder = ::SpawnerBreeder::instance();
    if (!breeder) return nullptr;
    SpawnerPool* pool = breeder->Get(prefab.name());
    if (!pool) pool = breeder->Create(prefab.name(), prefab);
    m_pools[prefab.name()] = pool;
    return pool;
}

hex::GameObject* SpawnerBase::CreateSpawn(const hex::Prefab& prefab, const glm::vec3& position,
                                          const glm::quat& rotation, const std::function<void(hex::GameObject&)>& action) {
    SpawnerPool* pool = PoolFor(prefab);
    return pool ? pool->Spawn(position, rotation, action) : nullptr;
}

void SpawnerBase::Prespawn(const hex::Prefab& prefab, int count) {
    if (SpawnerPool* pool = PoolFor(prefab)) pool->Prespawn(count);
}

void SpawnerBase::Despawn(hex::GameObject& object) {
    const std::string& name = object.name();
    const auto bracket = name.rfind('(');
    // The last bracket counts, so "Crate (big) (3)" gives "Crate (big)"; the extra 1 drops the
    // space before it. A bracket at position 0 is refused because 0 - 1 would wrap around.
    if (bracket != std::string::npos && bracket > 0) {
        const std::string poolName = name.substr(0, bracket - 1);
        if (auto it = m_pools.find(poolName); it != m_pools.end()) {
            it->second->Despawn(&object);
            return;
        }
    }
    hex::Destroy(object);
}

}  // namespace QuorvGamesSDKSlim
