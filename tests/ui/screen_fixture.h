#pragma once
// A small screens canvas for tests of the screen manager and of its callers: a root "Screens"
// (overlay canvas, 1080 x 1920 scaler, MenuScreensRefs) with tiny screens built closed, as
// the scene builds them: "<name>" (stretched) with the screen component, inactive, and its
// child "Canvas Group" at alpha 0. A screen may carry a full-screen plain button, so a press
// anywhere on the screen reaches it, or a full-screen ExtendedButton that the screen sets up
// each time it is enabled, as the game's screens do.

#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/extended_button.h"
#include "ui/menu_manager.h"
#include "ui/menu_screen_base.h"

namespace screentest {

using QuorvGamesSDKSlim::MenuManagerV1::MenuManagerBase;
using QuorvGamesSDKSlim::MenuManagerV1::MenuScreenBase;
using QuorvGamesSDKSlim::MenuManagerV1::MenuScreensRefs;

// A screen registered under the name it is given (standing in for its class name), so two
// screens given one name stand for one class found twice.
class TestScreen : public MenuScreenBase {
public:
    explicit TestScreen(std::string name) : m_name(std::move(name)) {}
    std::string ScreenName() const override { return m_name; }

    int openEnds = 0;
    int closeEnds = 0;
    void OnScreenOpenEnd() override {
        MenuScreenBase::OnScreenOpenEnd();
        ++openEnds;
    }
    void OnScreenCloseEnd() override {
        MenuScreenBase::OnScreenCloseEnd();
        ++closeEnds;
    }

    float Alpha() const { return CanvasGroup() ? CanvasGroup()->alpha() : -1.0f; }
    bool Active() const { return gameObject().activeSelf(); }

private:
    std::string m_name;
};

// Sets its extended button up (counting clicks) whenever it is enabled.
class ButtonScreen final : public TestScreen {
public:
    explicit ButtonScreen(std::string name) : TestScreen(std::move(name)) {}
    hex::Ref<QuorvGamesSDKSlim::UI::ExtendedButton> button;
    int clicks = 0;

protected:
    void OnEnable() override {
        if (button) button->Setup([this] { ++clicks; });
    }
};

// A typed screen, for GetMenuScreen<T>().
class Screen_Typed final : public TestScreen {
public:
    static constexpr const char* k_ScreenName = "Screen_Typed";
    Screen_Typed() : TestScreen(k_ScreenName) {}
};

inline void Stretch(hex::GameObject& go) {
    auto& rect = static_cast<hex::RectTransform&>(go.transform());
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
}

// "Screens", without its registry yet (AddRegistry once the screens are built).
inline hex::GameObject& ScreensRoot() {
    hex::GameObject& root = hex::GameObject::CreateWith<hex::RectTransform>("Screens");
    root.AddComponent<hex::Canvas>().SetSortingOrder(20);
    root.AddComponent<hex::CanvasScaler>();
    return root;
}

inline MenuScreensRefs& AddRegistry(hex::GameObject& root) { return root.AddComponent<MenuScreensRefs>(); }

// A closed screen under `parent`: the object named `name`, inactive, with "Canvas Group" at
// alpha 0 below it.
template <class Screen = TestScreen, class... Args>
Screen& AddScreen(hex::Transform& parent, const std::string& objectName, Args&&... args) {
    hex::GameObject& go = hex::GameObject::CreateWith<hex::RectTransform>(objectName, &parent);
    Stretch(go);
    go.SetActive(false);
    Screen& screen = go.template AddComponent<Screen>(std::forward<Args>(args)...);
    hex::GameObject& group = hex::GameObject::CreateWith<hex::RectTransform>("Canvas Group", &go.transform());
    Stretch(group);
    group.AddComponent<hex::CanvasGroup>().SetAlpha(0);
    return screen;
}

inline TestScreen& AddScreen(hex::Transform& parent, const std::string& name) {
    return AddScreen<TestScreen>(parent, name, name);
}

// A full-screen plain button inside the screen's canvas group, counting its clicks.
inline hex::Button& AddPlainButton(MenuScreenBase& screen, const char* name, int* clicks, bool interactable = true) {
    hex::Transform* group = screen.transform().Find("Canvas Group");
    hex::GameObject& go = hex::GameObject::CreateWith<hex::RectTransform>(name, group);
    Stretch(go);
    go.AddComponent<hex::Image>();
    hex::Button& button = go.AddComponent<hex::Button>();
    button.SetInteractable(interactable);
    button.onClick().AddListener([clicks] { ++*clicks; });
    return button;
}

// A full-screen ExtendedButton inside the screen's canvas group; the screen sets it up.
inline QuorvGamesSDKSlim::UI::ExtendedButton& AddExtendedButton(ButtonScreen& screen, const char* name) {
    hex::Transform* group = screen.transform().Find("Canvas Group");
    hex::GameObject& go = hex::GameObject::CreateWith<hex::RectTransform>(name, group);
    Stretch(go);
    go.AddComponent<hex::Image>();
    auto& button = go.AddComponent<QuorvGamesSDKSlim::UI::ExtendedButton>();
    screen.button = &button;
    return button;
}

// The middle of the 540 x 960 headless screen, where every full-screen button is.
inline constexpr glm::vec2 k_Middle{270, 480};

}  // namespace screentest
