/*
 * Keeps one active scene that loads replace and one persistent scene that outlives them, plus a
 * list of named builders that fill a new scene. The static functions work on the current runtime's
 * manager, so a runtime must exist. A load asked for during a frame is stored as a pending name,
 * and an async load as a queued operation; ProcessPendingLoad and AdvanceAsyncLoads carry them out
 * later. Both end in LoadNow, which tears down the old scene before building the next.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace hex {

Scene::Scene(std::string name) : m_name(std::move(name)) {}
Scene::~Scene() = default;

// Returns a copy, so LoadNow and UnloadAll can destroy roots while walking it. Roots already
// marked destroyed are left out.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_roots.size());
    for (Transform* t : m_roots) {
        if (!t->gameObject().IsDestroyed()) out.push_back(&t->gameObject());
    }
    return out;
}

// The scene owns the object through m_objects, while m_roots holds a plain pointer to its
// transform. The object lives on the heap, so the returned reference survives growth of the
// vector.
GameObject& Scene::NewObject(std::string name, std::unique_ptr<Transform> transform) {
    m_objects.push_back(std::make_unique<GameObject>(GameObject::Key{}, std::move(name), *this, std::move(transform)));
    GameObject& go = *m_objects.back();
    m_roots.push_back(&go.transform());
    return go;
}

SceneManager::SceneManager(Runtime& runtime)
    : m_runtime(runtime),
      m_active(std::make_unique<Scene>("Untitled")),
      m_persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {
    m_active->m_loaded = true;
    m_persistent->m_loaded = true;
}

SceneManager::~SceneManager() = default;

namespace {
SceneManager& Current() { return Runtime::Current().scenes(); }
}  // namespace

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    SceneManager& self = Current();
    // Registering a name again replaces its builder, so names stay unique in the list.
    for (auto& e : self.m_builders) {
        if (e.name == name) {
            e.builder = std::move(builder);
            return;
        }
    }
    self.m_builders.push_back({std::move(name), std::move(builder)});
}

bool SceneManager::HasScene(std::string_view name) { return Current().FindEntry(name) != nullptr; }

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
    for (const auto& e : m_builders) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

bool SceneManager::LoadScene(std::string_view name) {
    SceneManager& self = Current();
    if (!self.FindEntry(name)) {
        Log::Error("LoadScene: no scene named '", name, "' is registered");
        return false;
    }
    // Inside a frame, true means accepted, not loaded. There is one pending slot: asking for "A"
    // and then "B" in the same frame loads just "B".
    if (self.m_runtime.InFrame()) {
        self.m_pendingLoad = std::string(name);
        return true;
    }
    return self.LoadNow(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    SceneManager& self = Current();
    auto op = std::make_shared<AsyncOperation>();
    if (!self.FindEntry(name)) {
        Log::Error("LoadSceneAsync: no scene named '", name, "' is registered");
        // An unknown name yields an operation that is already done and is not queued, so a caller
        // polling it does not wait forever.
        op->m_done = true;
        return op;
    }
    op->m_sceneName = std::string(name);
    self.m_asyncLoads.push_back(op);
    return op;
}

Scene& SceneManager::GetActiveScene() { return Current().ActiveScene(); }

Event<const std::string&>& SceneManager::sceneLoaded() { return Current().m_sceneLoaded; }

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    SceneManager& self = Current();
    if (object.transform().parent()) {
        Log::Error("DontDestroyOnLoad: '", object.name(), "' is not a root object; detach it first");
        return;
    }
    if (&object.scene() == self.m_persistent.get()) return;
    // A root moves into the persistent scene together with its children.
    Scene& from = object.scene();
    std::vector<Transform*> stack{&object.transform()};
    std::erase(from.m_roots, &object.transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& node = t->gameObject();
        auto it = std::find_if(from.m_objects.begin(), from.m_objects.end(),
                               [&](const auto& p) { return p.get() == &node; });
        // Moving the pointer keeps the object's address, so transforms and other references to it
        // stay valid; the erase then removes an empty slot.
        if (it != from.m_objects.end()) {
            self.m_persistent->m_objects.push_back(std::move(*it));
            from.m_objects.erase(it);
        }
        node.m_scene = self.m_persistent.get();
        for (Transform* c : t->children()) stack.push_back(c);
    }
    self.m_persistent->m_roots.push_back(&object.transform());
}

// The active scene comes first, so its matches lead in FindObjectsOfType.
void SceneManager::ForEachScene(const std::function<void(Scene&)>& fn) {
    fn(*m_active);
    fn(*m_persistent);
}

void SceneManager::AdvanceAsyncLoads() {
    if (m_asyncLoads.empty()) return;
    // Scenes are built in code and cheap to prepare: progress climbs over a few frames to
    // the held point, 0.9, and the switch waits there for permission.
    for (auto& op : m_asyncLoads) {
        if (op->m_progress < 0.9f) {
            ++op->m_framesPrepared;
            // Successive calls give 0.3, 0.6 and 0.9; the cap makes the third exactly 0.9f, so the
            // test below can pass in that same call.
            op->m_progress = std::min(0.9f, 0.3f * static_cast<float>(op->m_framesPrepared));
        }
    }
    for (std::size_t i = 0; i < m_asyncLoads.size(); ++i) {
        // This copy keeps the operation, and the name passed to LoadNow, alive after the erase.
        // Erasing first matters because code run by the load may queue further operations.
        auto op = m_asyncLoads[i];
        if (op->m_progress >= 0.9f && op->m_allowActivation) {
            m_asyncLoads.erase(m_asyncLoads.begin() + static_cast<std::ptrdiff_t>(i));
            LoadNow(op->m_sceneName);
            op->m_progress = 1.0f;
            op->m_done = true;
            op->completed.Raise();
            return;  // one switch per frame
        }
    }
}

void SceneManager::ProcessPendingLoad() {
    if (m_pendingLoad.empty()) return;
    // The slot is emptied before loading, so a request made during the load is kept for the next
    // call.
    std::string name = std::move(m_pendingLoad);
    m_pendingLoad.clear();
    LoadNow(name);
}

bool SceneManager::LoadNow(std::string_view name) {
    const Entry* entry = FindEntry(name);
    if (!entry) return false;
    SceneBuilder builder = entry->builder;  // the builder may register scenes

    // Unload: every root of the active scene is destroyed (OnDisable now, OnDestroy and
    // release in the flush).
    for (GameObject* root : m_active->GetRootGameObjects()) m_runtime.Destroy(*root, 0);
    // Must run before m_active is replaced, so the old objects get their callbacks while their
    // scene still exists.
    m_runtime.FlushDestroyed();
    m_active->m_loaded = false;

    m_active = std::make_unique<Scene>(std::string(name));
    {
        // The new scene is already the active one while the builder runs, but not yet marked
        // loaded. Unless an outer scope is open, its behaviours wake when this block closes,
        // before sceneLoaded is raised.
        ConstructionScope scope;
        builder(*m_active);
    }
    m_active->m_loaded = true;
    m_sceneLoaded.Raise(m_active->name());
    return true;
}

void SceneManager::UnloadAll() {
    m_asyncLoads.clear();
    m_pendingLoad.clear();
    for (GameObject* root : m_active->GetRootGameObjects()) m_runtime.Destroy(*root, 0);
    for (GameObject* root : m_persistent->GetRootGameObjects()) m_runtime.Destroy(*root, 0);
    m_runtime.FlushDestroyed();
}

}  // namespace hex
