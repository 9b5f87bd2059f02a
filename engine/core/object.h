#pragma once
// Object: the base of everything the engine owns and game code refers to (game objects,
// components). Ownership is strict: a Scene owns its GameObjects, a GameObject owns its
// components. Everybody else holds a Ref<T>, a weak handle that reads null from the moment
// the object is destroyed (Destroy marks at once; the memory goes at the end of the frame).

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace hex {

class Object;

namespace detail {
// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct Anchor {
    Object* object;
};
[[noreturn]] void NullRefFailure(const char* type);
}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Unique per object for the life of the process; never reused.
    std::uint64_t GetInstanceID() const { return m_instanceId; }

    // True from the moment Destroy was called on this object (or on its owner).
    bool IsDestroyed() const { return m_destroyed; }

    // Engine systems that keep raw pointers to an object (tweens on a target, say) watch it:
    // the runtime's ObjectDestroyed event is raised for watched objects when they are marked.
    void Watch() { ++m_watchers; }
    void Unwatch() { assert(m_watchers > 0); --m_watchers; }
    bool IsWatched() const { return m_watchers != 0; }

protected:
    explicit Object(std::string name);

private:
    template <class>
    friend class Ref;
    friend class Runtime;

    const std::shared_ptr<detail::Anchor>& GetAnchor() const;
    void MarkDestroyed();

    std::string m_name;
    mutable std::shared_ptr<detail::Anchor> m_anchor;  // made on the first Ref
    std::uint64_t m_instanceId;
    std::uint32_t m_watchers = 0;
    bool m_destroyed = false;
};

// A weak handle to an engine object. Compares equal to nullptr once the object is destroyed,
// so "is the manager still there" is an ordinary null test. Main thread only.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_ptr(object) {
        if (object) m_anchor = static_cast<const Object*>(object)->GetAnchor();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or nullptr when empty or destroyed.
    T* Get() const { return (m_anchor && m_anchor->object) ? m_ptr : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() {
        m_anchor.reset();
        m_ptr = nullptr;
    }

    // A Ref of another type to the same object, or an empty one when it is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& b) const {
        return static_cast<const Object*>(Get()) == static_cast<const Object*>(b.Get());
    }
    bool operator==(const T* b) const { return Get() == b; }

private:
    T* Checked() const {
        T* p = Get();
        if (!p) detail::NullRefFailure(typeid(T).name());
        return p;
    }

    std::shared_ptr<detail::Anchor> m_anchor;
    T* m_ptr = nullptr;
};

}  // namespace hex
