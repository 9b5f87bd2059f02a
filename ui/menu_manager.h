#pragma once
// The screen registry and the screen manager.
//
// MenuScreensRefs (priority MenuScreenRef, -55) sits on the object whose descendants are the
// screens; when it wakes it hands itself to the manager and registers every MenuScreenBase
// below it (inactive ones included, hierarchy order) under its ScreenName(); the first screen
// of a name wins.
//
// MenuManagerBase (a Singleton of itself, priority MenuManager, -60) opens and closes screens
// by name, keeps OpenedScreens (one entry per completed opening, removed by a completed
// closing) and puts every screen in its resting state on a game reset. Unknown names and a
// missing registry do nothing (IsScreenOpened is false). MenuManager opens "Screen_Welcome"
// on its first frame unless it is open.
//
// Trace: `screen.open {name, animate}` and `screen.close {name, animate}` when an opening or
// closing starts, `screen.opened {name}` / `screen.closed {name}` when it ends (name: the
// screen's ScreenName()), `screen.unknown {name, action}` for an open or close request
// naming no registered screen (action "open" or "close"; also when there is no registry).
// The start and end lines are written by the four OnMenu_ hooks: overrides call the base.
//
// Callers outside the screens (the game loop, the shop) reach the manager only when one is
// registered (IsInstanceNull), so a scene without screens never gets one made for it.

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "framework/execution_order.h"
#include "framework/menu_screens.h"
#include "framework/singleton.h"
#include "ui/menu_screen_base.h"

namespace QuorvGamesSDKSlim::MenuManagerV1 {

class MenuManagerBase;

class MenuScreensRefs final : public hex::Behaviour {
public:
    int ExecutionOrder() const override { return eExecutionOrderBase::MenuScreenRef; }

    std::vector<hex::Ref<MenuScreenBase>> ScreensList;  // authoring list; not used at run time
    std::map<std::string, hex::Ref<MenuScreenBase>> MenuScreenList;

protected:
    void Awake() override;
};

class MenuManagerBase : public Singleton<MenuManagerBase>, public IMenuScreens {
public:
    int ExecutionOrder() const override { return eExecutionOrderBase::MenuManager; }

    hex::Ref<MenuScreensRefs> m_MenuScreensRefs;
    std::vector<std::string> OpenedScreens;

    void SetMenuScreensRefs(MenuScreensRefs* refs) { m_MenuScreensRefs = refs; }

    void OpenMenuScreen(const std::string& i_MenuScreen) override;
    void OpenMenuScreen(const std::string& i_MenuScreen, bool i_Animate);
    void CloseMenuScreen(const std::string& i_MenuScreen);
    void CloseMenuScreen(const std::string& i_MenuScreen, bool i_Animate);
    void CloseAll();
    bool IsScreenOpened(const std::string& i_MenuScreen) const override;
    // The registered screen of that name, or nullptr.
    MenuScreenBase* GetMenuScreen(const std::string& i_MenuScreen) const;
    template <class T>
    T* GetMenuScreen() const {
        return dynamic_cast<T*>(GetMenuScreen(T::k_ScreenName));
    }

    virtual void OnCoreLoop_Reset();
    virtual void OnMenu_ScreenOpenStart(MenuScreenBase& screen);
    virtual void OnMenu_ScreenOpenEnd(MenuScreenBase& screen);
    virtual void OnMenu_ScreenCloseStart(MenuScreenBase& screen);
    virtual void OnMenu_ScreenCloseEnd(MenuScreenBase& screen);

protected:
    // Registers the live manager as the framework's screens (framework/menu_screens.h).
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The registered screen of that name; traces `screen.unknown` when there is none.
    MenuScreenBase* Requested(const std::string& i_MenuScreen, const char* action) const;

    hex::ScopedSubscription m_reset;
};

}  // namespace QuorvGamesSDKSlim::MenuManagerV1

class MenuManager final : public QuorvGamesSDKSlim::MenuManagerV1::MenuManagerBase {
protected:
    void Start() override;
};
