#pragma once
// Small shared helpers many components call; their exact behaviour matters.

#include <functional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"

namespace hex {
class AudioSource;
}

namespace QuorvGamesSDKSlim {

struct ExtensionMethods {
    // A descendant by name: first the parent's own child lookup (a name with slashes is a
    // path below it), then each child's subtree in order, depth first. nullptr if none.
    static hex::Transform* FindDeepChild(hex::Transform* parent, std::string_view name);

    // FindDeepChild, then the object itself (T = GameObject) or its component T.
    template <class T>
    static T* FindDeepChild(hex::Transform* parent, std::string_view name) {
        hex::Transform* t = FindDeepChild(parent, name);
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, hex::GameObject>) {
            return &t->gameObject();
        } else if constexpr (std::is_same_v<T, hex::Transform>) {
            return t;
        } else {
            return t->gameObject().GetComponent<T>();
        }
    }

    // Calls the handler when it is set.
    template <class... Args>
    static void InvokeSafe(const std::function<void(Args...)>& handler, Args... args) {
        if (handler) handler(args...);
    }

    template <class T>
    static void ForEach2(std::span<T> items, const std::function<void(T&)>& handler) {
        if (!handler) return;
        for (T& item : items) handler(item);
    }

    // An element at a uniformly random index; the list must not be empty.
    template <class T>
    static T& GetRandomItem(std::vector<T>& items) {
        return items[static_cast<std::size_t>(hex::Random::Range(0, static_cast<int>(items.size())))];
    }

    // The element at `index`, or nullptr when the index is outside the list.
    template <class T>
    static T* GetItem(std::vector<T>& items, int index) {
        if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
        return &items[static_cast<std::size_t>(index)];
    }

    // Whether a non-empty entry equals `item`; false for an empty item. "Empty" is a null
    // pointer or an empty Ref.
    template <class T>
    static bool Contains(std::span<const T> items, const T& item) {
        if (!item) return false;
        for (const T& entry : items) {
            if (entry && entry == item) return true;
        }
        return false;
    }
};

struct Utils {
    // Mutes every playing, unmuted audio source and remembers exactly those.
    static void MuteAllAudioSources();
    // Unmutes the remembered sources that still exist; everything else stays as it was.
    static void UnMuteAllAudioSources();
    // Opens the store page of another app by its package id; nothing for an empty id.
    static void OpenCrossPromoUrlStore(std::string_view androidPackageId, std::string_view iosStoreId);
};

}  // namespace QuorvGamesSDKSlim
