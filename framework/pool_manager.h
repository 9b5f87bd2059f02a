#pragma once
// PoolManagerBase / PoolManager: per pool kind, a list of inactive objects ready to hand out
// and a list of objects in use. Objects are made from the kind's template(s) when the manager
// wakes and whenever a kind runs dry; a game reset takes every object in use back.
//
// Object tree: the manager's object -> "Pool Holder" -> one holder per kind, named after the
// kind -> that kind's objects, named "<kind> Pool <n>" when pre-built and "<kind> Pool " when
// made on demand or returned.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "framework/execution_order.h"
#include "framework/serialized_dictionary.h"
#include "framework/singleton.h"

class PoolManager;

namespace QuorvGamesSDKSlim {

enum class ePoolType {
    CoinUI = 0,
    CollectableUI = 1,
    CollectableEarnMessage = 2,
    Stickman = 3,
    AIGroup = 4,
    WaterSplash = 5,
    AIStickman = 6,
};
const char* ToString(ePoolType type);

struct PoolConfig {
    bool UseList = false;
    hex::Prefab Template;
    std::vector<hex::Prefab> TemplateList;
    int InitialQuantity = 0;
};

struct SceneObjectList {
    std::vector<hex::Ref<hex::GameObject>> List;
};

using DictionaryPoolTypeListPoolConfig = SerializedDictionary<ePoolType, PoolConfig>;
using DictionaryPoolTypeListSceneObject = SerializedDictionary<ePoolType, SceneObjectList>;
using DictionaryPoolTypeListTransform = SerializedDictionary<ePoolType, hex::Ref<hex::Transform>>;

class PoolManagerBase : public Singleton<::PoolManager> {
public:
    static constexpr const char* k_PoolHolderName = "Pool Holder";

    int ExecutionOrder() const override { return eExecutionOrderBase::PoolManager; }

    // Designer data: which kinds exist and how they are filled. Set before the manager wakes.
    DictionaryPoolTypeListPoolConfig PoolItemsDefinition;
    DictionaryPoolTypeListSceneObject AvailableObjects;
    DictionaryPoolTypeListSceneObject ActiveObjects;
    hex::Ref<hex::Transform> PoolHolder;
    DictionaryPoolTypeListTransform PoolHolderType;

    // An object of the kind, active, or nullptr when the kind has no template to make one
    // from. A kind missing from PoolItemsDefinition is a configuration error (logged).
    hex::GameObject* Dequeue(ePoolType i_type);
    // The same, placed at a world position before it is activated.
    hex::GameObject* Dequeue(ePoolType i_type, const glm::vec3& position);
    // Returns an object to the kind's pool; a second return changes nothing.
    void Queue(ePoolType i_Type, hex::GameObject& object);
    // Takes every object in use back (on a game reset).
    virtual void OnCoreLoop_Reset();

protected:
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    hex::GameObject* Take(ePoolType type, const glm::vec3* position);
    void BuildTree();
    void RebuildTablesFromTree();
    hex::GameObject* MakeInstance(const hex::Prefab& prefab, ePoolType type, const std::string& name);

    hex::ScopedSubscription m_resetSubscription;
};

// Named-template spawning (a second, smaller pooling mechanism).
class SpawnerPool {
public:
    std::string PoolName;
    hex::Prefab SpawnObj;
    std::vector<hex::Ref<hex::GameObject>> SpawnedObjects;

    hex::GameObject* Spawn(const glm::vec3& position, const glm::quat& rotation,
                           const std::function<void(hex::GameObject&)>& action = {});
    void Prespawn(int count);
    void Despawn(hex::GameObject* object);
    void DespawnList(const std::vector<hex::GameObject*>& objects);
    void DespawnAll();
    void ClearPool();
    std::vector<hex::GameObject*> GetActiveSpawns() const;

private:
    std::vector<hex::Ref<hex::GameObject>> m_available;  // a stack
};

}  // namespace QuorvGamesSDKSlim

class PoolManager final : public QuorvGamesSDKSlim::PoolManagerBase {};
