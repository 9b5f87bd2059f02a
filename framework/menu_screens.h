#pragma once
// IMenuScreens: the screen requests of the game loop (open a screen by name, ask whether one
// is open). The screen manager (ui/menu_manager.h) implements it and registers itself when it
// wakes, so the framework reaches the screens without depending on the screen code. With no
// screen manager registered (a scene without screens, tests of the loop) a request does
// nothing and no screen counts as open; nothing is made on demand.
//
// The registration belongs to the running runtime (a service) and ends with the registered
// component: a destroyed manager reads as none.

#include <string>

#include "framework/registered_interface.h"

namespace QuorvGamesSDKSlim {

// Registered() / Register(screens, owner) come from RegisteredInterface.
class IMenuScreens : public RegisteredInterface<IMenuScreens> {
public:
    virtual void OpenMenuScreen(const std::string& i_MenuScreen) = 0;
    virtual bool IsScreenOpened(const std::string& i_MenuScreen) const = 0;

protected:
    IMenuScreens() = default;
    IMenuScreens(const IMenuScreens&) = default;
    IMenuScreens& operator=(const IMenuScreens&) = default;
    ~IMenuScreens() = default;
};

}  // namespace QuorvGamesSDKSlim
