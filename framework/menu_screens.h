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

namespace hex {
class Component;
}

namespace QuorvGamesSDKSlim {

class IMenuScreens {
public:
    virtual void OpenMenuScreen(const std::string& i_MenuScreen) = 0;
    virtual bool IsScreenOpened(const std::string& i_MenuScreen) const = 0;

    // The registered screens, or nullptr.
    static IMenuScreens* Registered();
    // Registers `screens`, which lives as long as `owner` (the screen manager itself).
    static void Register(IMenuScreens& screens, hex::Component& owner);

protected:
    IMenuScreens() = default;
    IMenuScreens(const IMenuScreens&) = default;
    IMenuScreens& operator=(const IMenuScreens&) = default;
    ~IMenuScreens() = default;
};

}  // namespace QuorvGamesSDKSlim
