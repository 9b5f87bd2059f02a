/*
 * Implements two independent object pools. The manager keeps an available and an active list per
 * kind: waking either builds the object tree or reads the lists back from an existing one, Take
 * moves an object from available to active, and Queue moves it back, deactivated. A game reset
 * sends the active objects through Queue. SpawnerPool instead records what it made in one list and
 * keeps the idle ones on a stack, so an object is in use when it is not on that stack.
 */
#include "framework/pool_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "framework/game_manager.h"

namespace QuorvGamesSDKSlim {

// These strings also name the holder objects, and RebuildTablesFromTree finds a holder by
// comparing against them, so a changed string no longer matches a tree that was built earlier.
const char* ToString(ePoolType type) {
    switch (type) {
        case ePoolType::CoinUI: return "CoinUI";
        case ePoolType::CollectableUI: return "CollectableUI";
        case ePoolType::CollectableEarnMessage: return "CollectableEarnMessage";
        case ePoolType::Stickman: return "Stickman";
        case ePoolType::AIGroup: return "AIGroup";
        case ePoolType::WaterSplash: return "WaterSplash";
        case ePoolType::AIStickman: return "AIStickman";
    }
    return "?";
}

namespace {
std::string PooledName(ePoolType type) { return std::string(ToString(type)) + " Pool "; }

bool Contains(const SceneObjectList& list, const hex::GameObject& object) {
    return std::any_of(list.List.begin(), list.List.end(), [&](const auto& r) { return r.Get() == &object; });
}
}  // namespace

void PoolManagerBase::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    // An existing tree is kept when it has one holder per defined kind: with 7 kinds, 7 holders
    // are reused, while 6 lead to a fresh build. With no kinds defined the else branch runs and
    // leaves the tables empty.
    const bool treeMatches = PoolHolder && PoolHolder->childCount() == static_cast<int>(PoolItemsDefinition.Count());
    if (!PoolItemsDefinition.Empty() && !treeMatches) {
        // A stale or missing tree: start over.
        for (hex::Transform* child : transform().children()) hex::Destroy(child->gameObject());
        AvailableObjects.Clear();
        ActiveObjects.Clear();
        PoolHolderType.Clear();
        BuildTree();
    } else {
        RebuildTablesFromTree();
    }
}

void PoolManagerBase::OnEnable() {
    // The callback captures this, so the subscription is held only while the component is enabled;
    // OnDisable drops it.
    m_resetSubscription = GameManagerV1::GameManagerBase::OnGameReset.AddScoped([this] { OnCoreLoop_Reset(); });
}

void PoolManagerBase::OnDisable() { m_resetSubscription.Reset(); }

hex::GameObject* PoolManagerBase::MakeInstance(const hex::Prefab& prefab, ePoolType type, const std::string& name) {
    // BuildTree must store the kind's holder before it makes instances, or they would get no
    // parent here.
    hex::Transform* holder = PoolHolderType.Find(type) ? PoolHolderType.Find(type)->Get() : nullptr;
    hex::GameObject* instance = prefab.Instantiate(holder);
    if (!instance) return nullptr;
    instance->SetName(name);
    return instance;
}

void PoolManagerBase::BuildTree() {
    hex::GameObject& holder = hex::GameObject::Create(k_PoolHolderName, &transform());
    PoolHolder = &holder.transform();
    for (auto& [type, config] : PoolItemsDefinition) {
        hex::GameObject& kindHolder = hex::GameObject::Create(ToString(type), &holder.transform());
        PoolHolderType.Set(type, &kindHolder.transform());
        SceneObjectList available;
        // With UseList the quantity counts per template: InitialQuantity 3 with 2 templates makes
        // 6 objects, and each number appears in two names.
        for (int n = 0; n < config.InitialQuantity; ++n) {
            const std::string name = std::string(ToString(type)) + " Pool " + std::to_string(n);
            auto add = [&](const hex::Prefab& prefab) {
                if (hex::GameObject* instance = MakeInstance(prefab, type, name)) {
                    // Pre-built objects wait inactive; Take activates them when they are handed
                    // out.
                    instance->SetActive(false);
                    available.List.emplace_back(instance);
                }
            };
            if (config.UseList) {
                for (const hex::Prefab& prefab : config.TemplateList) {
                    if (prefab) add(prefab);
                }
            } else if (config.Template) {
                add(config.Template);
            }
        }
        AvailableObjects.Set(type, std::move(available));
        ActiveObjects.Set(type, {});
    }
}

void PoolManagerBase::RebuildTablesFromTree() {
    AvailableObjects.Clear();
    ActiveObjects.Clear();
    PoolHolderType.Clear();
    for (auto& [type, config] : PoolItemsDefinition) {
        (void)config;
        // The holder is the descendant named after the kind.
        hex::Transform* holder = nullptr;
        // Depth-first search from the manager's own transform, ending at the first exact name
        // match. Pooled objects do not match, since "CoinUI Pool 0" differs from "CoinUI".
        std::vector<hex::Transform*> stack{&transform()};
        while (!stack.empty() && !holder) {
            hex::Transform* t = stack.back();
            stack.pop_back();
            for (hex::Transform* c : t->children()) {
                if (c->gameObject().name() == ToString(type)) {
                    holder = c;
                    break;
                }
                stack.push_back(c);
            }
        }
        SceneObjectList available;
        if (holder) {
            PoolHolderType.Set(type, holder);
            for (hex::Transform* c : holder->children()) {
                if (c != PoolHolder.Get()) available.List.emplace_back(&c->gameObject());
            }
        }
        // Whatever sits under the holder starts as available, whether active or not, and nothing
        // starts as in use. A kind without a holder still gets two empty lists.
        AvailableObjects.Set(type, std::move(available));
        ActiveObjects.Set(type, {});
    }
}

hex::GameObject* PoolManagerBase::Take(ePoolType type, const glm::vec3* position) {
    const PoolConfig* config = PoolItemsDefinition.Find(type);
    if (!config) {
        hex::Log::Error("PoolManager: the pool kind ", ToString(type), " is not defined");
        return nullptr;
    }
    // Both references stay valid together because they point into different tables; adding a key
    // to one table can move that table's entries.
    SceneObjectList& available = AvailableObjects[type];
    SceneObjectList& active = ActiveObjects[type];
    // Objects destroyed behind the pool's back are forgotten.
    std::erase_if(available.List, [](const auto& r) { return !r; });

    hex::GameObject* object = nullptr;
    if (available.List.empty()) {
        hex::Prefab prefab;
        if (config->UseList) {
            if (!config->TemplateList.empty()) {
                prefab = config->TemplateList[static_cast<std::size_t>(
                    hex::Random::Range(0, static_cast<int>(config->TemplateList.size())))];
            }
        } else {
            prefab = config->Template;
        }
        // Reached with an empty prefab when the kind has no template or its template list is
        // empty; the caller then gets nullptr without a log line.
        if (!prefab) return nullptr;
        object = MakeInstance(prefab, type, PooledName(type));
        if (!object) return nullptr;
    } else {
        // List kinds pick at random to vary the templates. Other kinds take the last entry, so the
        // object returned latest goes out first: of pre-built 0, 1, 2, number 2 leaves first.
        const std::size_t index = config->UseList ? static_cast<std::size_t>(hex::Random::Range(
                                                        0, static_cast<int>(available.List.size())))
                                                  : available.List.size() - 1;
        object = available.List[index].Get();
        available.List.erase(available.List.begin() + static_cast<std::ptrdiff_t>(index));
    }
    active.List.emplace_back(object);
    // Placed before activation, so code that runs on enabling already sees the final position.
    // Without a position the object stays where it is, which after a Queue is the world origin.
    if (position) object->transform().SetPosition(*position);
    object->SetActive(true);
    return object;
}

hex::GameObject* PoolManagerBase::Dequeue(ePoolType i_type) { return Take(i_type, nullptr); }

hex::GameObject* PoolManagerBase::Dequeue(ePoolType i_type, const glm::vec3& position) { return Take(i_type, &position); }

// The kind is taken from the caller and not checked against the object, so it must be the one the
// object was dequeued with.
void PoolManagerBase::Queue(ePoolType i_Type, hex::GameObject& object) {
    SceneObjectList& active = ActiveObjects[i_Type];
    std::erase_if(active.List, [&](const auto& r) { return r.Get() == &object; });
    SceneObjectList& available = AvailableObjects[i_Type];
    // A duplicate entry would let two Dequeue calls hand out the same object.
    if (Contains(available, object)) return;
    available.List.emplace_back(&object);
    if (auto* holder = PoolHolderType.Find(i_Type); holder && *holder) object.transform().SetParent(holder->Get());
    // Reset after the parent change, so the world position and rotation end up the same under any
    // holder.
    object.transform().SetPosition(glm::vec3(0.0f));
    object.transform().SetRotation(hex::Quat::identity);
    object.SetName(PooledName(i_Type));
    object.SetActive(false);
}

void PoolManagerBase::OnCoreLoop_Reset() {
    for (auto& [type, list] : ActiveObjects) {
        // Copy: Queue edits the list.
        const std::vector<hex::Ref<hex::GameObject>> inUse = list.List;
        // Going backwards keeps the order of use: active A, B, C are returned as C, B, A, so A
        // ends up last in the available list and a kind without a template list hands it out first
        // again.
        for (auto it = inUse.rbegin(); it != inUse.rend(); ++it) {
            if (hex::GameObject* go = it->Get()) Queue(type, *go);
        }
    }
}

// SpawnerPool ----------------------------------------------------------------------------

hex::GameObject* SpawnerPool::Spawn(const glm::vec3& position, const glm::quat& rotation,
                                    const std::function<void(hex::GameObject&)>& action) {
    hex::GameObject* object = nullptr;
    // Entries whose object was destroyed read as null and are dropped until a live one turns up or
    // the stack is empty.
    while (!m_available.empty() && !object) {
        object = m_available.back().Get();
        m_available.pop_back();
    }
    if (object) {
        object->transform().SetPositionAndRotation(position, rotation);
    } else {
        object = SpawnObj.Instantiate(position, rotation);
        if (!object) return nullptr;
        // The number is the count before this object is added, so the first one is "(0)".
        object->SetName(PoolName + " (" + std::to_string(SpawnedObjects.size()) + ")");
        SpawnedObjects.emplace_back(object);
    }
    object->SetActive(true);
    // Runs on reused and new objects alike, after they are placed and active.
    if (action) action(*object);
    return object;
}

void SpawnerPool::Prespawn(int count) {
    // Objects are collected first, because despawning inside the loop would let the next Spawn
    // reuse the same one. Idle objects count too: Prespawn(5) with 2 idle makes 3 new ones.
    std::vector<hex::GameObject*> made;
    for (int i = 0; i < count; ++i) {
        if (hex::GameObject* o = Spawn(glm::vec3(0.0f), hex::Quat::identity)) made.push_back(o);
    }
    DespawnList(made);
}

void SpawnerPool::Despawn(hex::GameObject* object) {
    // DespawnAll relies on this check, since destroyed objects reach it as null.
    if (!object) return;
    if (std::any_of(m_available.begin(), m_available.end(), [&](const auto& r) { return r.Get() == object; })) return;
    m_available.emplace_back(object);
    object->SetActive(false);
}

void SpawnerPool::DespawnList(const std::vector<hex::GameObject*>& objects) {
    for (hex::GameObject* o : objects) Despawn(o);
}

void SpawnerPool::DespawnAll() {
    for (const auto& r : SpawnedObjects) Despawn(r.Get());
}

// The objects are deactivated and forgotten but not destroyed; the next Spawn makes a new one and
// numbering restarts at 0.
void SpawnerPool::ClearPool() {
    DespawnAll();
    SpawnedObjects.clear();
    m_available.clear();
}

std::vector<hex::GameObject*> SpawnerPool::GetActiveSpawns() const {
    std::vector<hex::GameObject*> out;
    for (const auto& r : SpawnedObjects) {
        // Tests the object's own active flag, so one that other code deactivated is left out even
        // though it was never despawned.
        if (r && r->activeSelf()) out.push_back(r.Get());
    }
    return out;
}

}  // namespace QuorvGamesSDKSlim
