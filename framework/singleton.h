#pragma once
// The single-instance bases of the framework.
//
// Singleton<T>: a component of which one instance is live per running scene, reached through
// T::Instance(). Its creation hook (Awake) registers it, destroys a duplicate's whole object,
// and calls OnAwakeEvent, where every manager does its own initialisation.
//
// SingletonConfigAsset<T>: a designer-data asset loaded once from the resource folder and
// reached through T::Instance().
//
// MonoSingletonExt<T>: a lighter component base, created on demand as "Temp Instance of ...".

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "engine/core/trace.h"

namespace QuorvGamesSDKSlim {

// The readable C++ name of T, with its namespaces ("QuorvGamesSDKSlim::PoolManagerBase").
template <class T>
std::string FullTypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}

class ISingelton {
public:
    virtual ~ISingelton() = default;
    virtual bool IsSingletonLogsEnabled() const = 0;
    virtual void SetIsSingletonLogsEnabled(bool enabled) = 0;
};

template <class T>
class SingletonBase : public hex::Behaviour {
protected:
    // The creation hook; runs when the component wakes.
    void Awake() override {}
};

template <class T>
class Singleton : public SingletonBase<T>, public ISingelton {
public:
    static constexpr const char* STR_SingletonPrefix = "[Singleton] ";

    // The live instance: registered, else found in the scene (even before its own Awake),
    // else created on a new object "[Singleton] <type>". Never empty.
    static T& Instance() {
        if (T* live = s_Instance.Get()) return *live;
        if (T* found = hex::FindObjectOfType<T>()) {
            s_Instance = found;
            return *found;
        }
        hex::GameObject& go = hex::GameObject::Create(STR_SingletonPrefix + FullTypeName<T>());
        T& created = go.AddComponent<T>();
        s_Instance = &created;
        return created;
    }

    // Whether no instance is registered (or the registered one was destroyed); finds and
    // creates nothing.
    static bool IsInstanceNull() { return s_Instance == nullptr; }

    bool IsSingletonLogsEnabled() const override { return m_IsSingletonLogsEnabled; }
    void SetIsSingletonLogsEnabled(bool enabled) override { m_IsSingletonLogsEnabled = enabled; }

    // Designer setting: keep the object alive across scene loads.
    bool DontDestroyLoad = false;

    void setDontDestroyOnLoad() {
        DontDestroyLoad = true;
        this->transform().SetParent(nullptr);
        hex::SceneManager::DontDestroyOnLoad(this->gameObject());
    }

protected:
    void Awake() final {
        T* self = static_cast<T*>(this);
        if (s_Instance == nullptr) {
            s_Instance = self;
        } else if (s_Instance.Get() != self) {
            // A second copy removes its whole object silently and does not initialise.
            m_IsDestroyed = true;
            hex::Destroy(this->gameObject());
            return;
        }
        if (DontDestroyLoad) setDontDestroyOnLoad();
        if (hex::Trace::IsOn()) hex::Trace::Line("singleton.awake").Field("type", FullTypeName<T>());
        OnAwakeEvent();
    }

    // Every manager initialises here; overrides call the base first.
    virtual void OnAwakeEvent() {}

    bool m_IsSingletonLogsEnabled = false;
    bool m_IsDestroyed = false;

private:
    static inline hex::Ref<T> s_Instance;
};

// A loaded designer-data asset of type T, held by the running runtime so that every test's
// fresh runtime loads (or is given) its own.
template <class T>
class LoadedAsset final : public hex::Service {
public:
    explicit LoadedAsset(std::unique_ptr<T> asset) : value(std::move(asset)) {}
    std::unique_ptr<T> value;
};

// T provides `static std::unique_ptr<T> Load()`, which reads its asset from the resource
// folder and throws hex::AssetError (one line naming file and field) when it is broken.
template <class T>
class SingletonConfigAsset {
public:
    // The asset, loaded on first use. A missing or broken asset file throws hex::AssetError,
    // which the program reports in one line before it stops.
    static T* Instance() {
        hex::Runtime& runtime = hex::Runtime::Current();
        if (auto* held = runtime.FindService<LoadedAsset<T>>()) return held->value.get();
        auto& held = runtime.AddService<LoadedAsset<T>>(T::Load());
        return held.value.get();
    }

    // Replaces the asset of the running runtime (tests, tools).
    static T* SetInstance(std::unique_ptr<T> asset) {
        hex::Runtime& runtime = hex::Runtime::Current();
        if (auto* held = runtime.FindService<LoadedAsset<T>>()) {
            held->value = std::move(asset);
            return held->value.get();
        }
        return runtime.AddService<LoadedAsset<T>>(std::move(asset)).value.get();
    }
};

template <class T>
class MonoSingletonExt : public hex::Behaviour {
public:
    static constexpr const char* STR_TempInstanceOf = "Temp Instance of ";

    // The live instance, found or created on "Temp Instance of <type>", or nullptr once the
    // application is quitting.
    static T* instance() {
        RegisterReset();
        if (IsShuttingDown) return nullptr;
        if (!m_Instance) {
            T* found = hex::FindObjectOfType<T>();
            if (!found) {
                hex::GameObject& go = hex::GameObject::Create(STR_TempInstanceOf + FullTypeName<T>());
                found = &go.AddComponent<T>();
            }
            if (!m_Instance) {
                m_Instance = found;
                static_cast<MonoSingletonExt*>(found)->Init();
            }
        }
        return m_Instance.Get();
    }

    // Set when the application quits; false again when the next runtime starts (see
    // engine/core/static_state.h), so a restarted game makes its instance again.
    static inline bool IsShuttingDown = false;

protected:
    virtual void Init() {}

    void Awake() override {
        RegisterReset();
        if (!m_Instance) {
            m_Instance = static_cast<T*>(this);
            Init();
        }
    }

    void OnApplicationQuit() override {
        RegisterReset();
        IsShuttingDown = true;
        m_Instance.Reset();
    }

    static inline hex::Ref<T> m_Instance;

private:
    // Once per instantiation, on first use: the flag and the handle go back to their start
    // values at every runtime boundary.
    static void RegisterReset() {
        static const bool registered = [] {
            hex::RuntimeBoundary::OnReset([] {
                IsShuttingDown = false;
                m_Instance.Reset();
            });
            return true;
        }();
        (void)registered;
    }
};

}  // namespace QuorvGamesSDKSlim
