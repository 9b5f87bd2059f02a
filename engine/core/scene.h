#pragma once
// Scenes are built in code: a builder registered under a name creates the scene's objects.
// Loading replaces the active scene (objects marked DontDestroyOnLoad survive in their own
// scene). A load requested during a frame takes place at the end of that frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace hex {

class GameObject;
class Transform;

class Scene {
public:
    explicit Scene(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return m_name; }
    bool isLoaded() const { return m_loaded; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(m_roots.size()); }
    // Every object of the scene in creation order, destroyed ones included until frame end.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }

private:
    friend class GameObject;
    friend class Transform;
    friend class Runtime;
    friend class SceneManager;

    GameObject& NewObject(std::string name, std::unique_ptr<Transform> transform = nullptr);

    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Transform*> m_roots;
    bool m_loaded = false;
};

// The progress of a background scene load. Progress climbs to 0.9 while the scene is being
// prepared and stays there until activation is allowed; the switch then happens at the end
// of a frame, after which progress is 1 and isDone true.
class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowSceneActivation() const { return m_allowActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }
    Event<> completed;

private:
    friend class SceneManager;
    std::string m_sceneName;
    int m_framesPrepared = 0;
    float m_progress = 0;
    bool m_allowActivation = true;
    bool m_done = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// Static face of the running runtime's scenes.
class SceneManager {
public:
    explicit SceneManager(class Runtime& runtime);
    ~SceneManager();

    static void RegisterScene(std::string name, SceneBuilder builder);
    static bool HasScene(std::string_view name);
    // False (logged) for an unknown name. Outside a frame the load happens at once.
    static bool LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static Scene& GetActiveScene();
    // Keeps a root object (and its children) alive across scene loads; a child is refused.
    static void DontDestroyOnLoad(GameObject& object);

    // Raised after a scene was built and woken, before its first frame.
    static Event<const std::string&>& sceneLoaded();

    // Internal: used by the runtime.
    Scene& ActiveScene() { return *m_active; }
    Scene& PersistentScene() { return *m_persistent; }
    void ForEachScene(const std::function<void(Scene&)>& fn);
    void ProcessPendingLoad();     // end of frame
    void AdvanceAsyncLoads();      // end of frame, before ProcessPendingLoad
    bool LoadNow(std::string_view name);
    void UnloadAll();

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    const Entry* FindEntry(std::string_view name) const;

    Runtime& m_runtime;
    std::vector<Entry> m_builders;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::string m_pendingLoad;
    std::vector<std::shared_ptr<AsyncOperation>> m_asyncLoads;
    Event<const std::string&> m_sceneLoaded{"scene.loaded"};
};

}  // namespace hex
