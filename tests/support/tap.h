#pragma once
// Tap("Path/To/Button"): a finger's tap on a named UI element, for tests that drive the game
// through its screens. The path is a root object's name, then names below it (each segment
// may be any descendant: "Screens/Tap To Start Button" finds it at any depth below "Screens").
// The tap goes through the engine's injected pointer at the centre of what shows of the
// element (app/ui_probe.h), pressed in one frame and released in the next, so it reaches the
// game exactly as a person's tap would. It fails, naming the reason, when the element is
// missing, inactive, shows nothing, is covered by another element or is not interactable.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "app/ui_probe.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/input.h"
#include "engine/ui/selectable.h"
#include "framework/extension_methods.h"

namespace hex::testing {

// The element at `path`, or nullptr.
inline GameObject* FindUiElement(std::string_view path) {
    std::size_t slash = path.find('/');
    GameObject* at = GameObject::Find(path.substr(0, slash));
    while (at && slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        Transform* child = QuorvGamesSDKSlim::ExtensionMethods::FindDeepChild(&at->transform(), path.substr(0, slash));
        at = child ? &child->gameObject() : nullptr;
    }
    return at;
}

// Taps the element; `frame` runs one frame of the game.
inline ::testing::AssertionResult Tap(std::string_view path, const std::function<void()>& frame) {
    GameObject* element = FindUiElement(path);
    if (!element) return ::testing::AssertionFailure() << "Tap(\"" << path << "\"): no such element";
    if (!element->activeInHierarchy()) return ::testing::AssertionFailure() << "Tap(\"" << path << "\"): hidden (inactive)";
    auto* selectable = element->GetComponent<Selectable>();
    if (!selectable) return ::testing::AssertionFailure() << "Tap(\"" << path << "\"): not a button";
    const std::optional<glm::vec2> at = hexdrop::TapPointOf(*selectable);
    if (!at) return ::testing::AssertionFailure() << "Tap(\"" << path << "\"): hidden (nothing of it shows)";
    const hexdrop::PressTarget target = hexdrop::PressTargetAt(*at);
    if (target.selectable != selectable) {
        return ::testing::AssertionFailure() << "Tap(\"" << path << "\"): covered by \""
                                             << (target.hit ? target.hit->name() : std::string("nothing")) << "\"";
    }
    if (!target.interactable) return ::testing::AssertionFailure() << "Tap(\"" << path << "\"): not interactable";
    Input::InjectPointerDown(*at);
    frame();
    Input::InjectPointerUp(*at);
    frame();
    return ::testing::AssertionSuccess();
}

}  // namespace hex::testing
