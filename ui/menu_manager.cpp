/*
 * Keeps a map of screens by name and routes open, close and reset requests to them. The registry
 * fills the map on waking and hands itself to the manager, which looks screens up there on each
 * request. Screens report back through the four OnMenu_ hooks, and only the two end hooks change
 * OpenedScreens. That list holds game object names while the map is keyed by ScreenName(), so a
 * query has to go through the screen itself.
 */
#include "ui/menu_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "framework/game_manager.h"

namespace QuorvGamesSDKSlim::MenuManagerV1 {

// Registry ---------------------------------------------------------------------------------

void MenuScreensRefs::Awake() {
    MenuManagerBase::Instance().SetMenuScreensRefs(this);
    ScreensList.clear();
    MenuScreenList.clear();
    // Depth first in hierarchy order, inactive screens included (they are built closed).
    for (MenuScreenBase* screen : GetComponentsInChildren<MenuScreenBase>(true)) {
        // Only direct children enter this list; screens nested deeper are found through the map
        // alone.
        if (screen->transform().parent() == &transform()) ScreensList.emplace_back(screen);
        // What the authoring step would have stored with the scene; a screen that is not
        // registered (its name is taken) still gets its references.
        screen->SetRefs();
        MenuScreenList.try_emplace(screen->ScreenName(), screen);
    }
}

// Manager ----------------------------------------------------------------------------------

void MenuManagerBase::OnAwakeEvent() { IMenuScreens::Register(*this, *this); }

// The manager hears game resets only while enabled.
void MenuManagerBase::OnEnable() {
    m_reset = GameManagerV1::GameManagerBase::OnGameReset.AddScoped([this] { OnCoreLoop_Reset(); });
}

void MenuManagerBase::OnDisable() { m_reset.Reset(); }

// A silent lookup, used for queries. Open and close requests go through Requested instead, which
// traces a name that is not found.
MenuScreenBase* MenuManagerBase::GetMenuScreen(const std::string& i_MenuScreen) const {
    MenuScreensRefs* refs = m_MenuScreensRefs.Get();
    if (!refs) return nullptr;
    const auto found = refs->MenuScreenList.find(i_MenuScreen);
    return found == refs->MenuScreenList.end() ? nullptr : found->second.Get();
}

MenuScreenBase* MenuManagerBase::Requested(const std::string& i_MenuScreen, const char* action) const {
    MenuScreenBase* screen = GetMenuScreen(i_MenuScreen);
    if (!screen && hex::Trace::IsOn()) {
        hex::Trace::Line("screen.unknown").Field("name", i_MenuScreen).Field("action", action);
    }
    return screen;
}

void MenuManagerBase::OpenMenuScreen(const std::string& i_MenuScreen) {
    if (MenuScreenBase* screen = Requested(i_MenuScreen, "open")) screen->Open();
}

void MenuManagerBase::OpenMenuScreen(const std::string& i_MenuScreen, bool i_Animate) {
    if (MenuScreenBase* screen = Requested(i_MenuScreen, "open")) screen->Open(i_Animate);
}

void MenuManagerBase::CloseMenuScreen(const std::string& i_MenuScreen) {
    if (MenuScreenBase* screen = Requested(i_MenuScreen, "close")) screen->Close();
}

void MenuManagerBase::CloseMenuScreen(const std::string& i_MenuScreen, bool i_Animate) {
    if (MenuScreenBase* screen = Requested(i_MenuScreen, "close")) screen->Close(i_Animate);
}

// Asks each registered screen to close, whether open or not, in the map's alphabetical order
// rather than the order of opening.
void MenuManagerBase::CloseAll() {
    MenuScreensRefs* refs = m_MenuScreensRefs.Get();
    if (!refs) return;
    // A copy: a screen's Close may open another (the settings screen reopens the welcome).
    const auto screens = refs->MenuScreenList;
    for (const auto& [name, screen] : screens) {
        if (screen) screen->Close();
    }
}

// The answer changes only when a transition ends: a screen still opening counts as closed, and one
// still closing counts as opened.
bool MenuManagerBase::IsScreenOpened(const std::string& i_MenuScreen) const {
    const MenuScreenBase* screen = GetMenuScreen(i_MenuScreen);
    return screen && std::find(OpenedScreens.begin(), OpenedScreens.end(), screen->gameObject().name()) !=
                         OpenedScreens.end();
}

void MenuManagerBase::OnCoreLoop_Reset() {
    // Cleared before the screens are reset, and even without a registry, so an opening that
    // completes during a Reset is recorded in the fresh list.
    OpenedScreens.clear();
    MenuScreensRefs* refs = m_MenuScreensRefs.Get();
    if (!refs) return;
    // Iterating over a copy keeps the loop valid if a Reset changes the registry.
    const auto screens = refs->MenuScreenList;
    for (const auto& [name, screen] : screens) {
        if (screen) screen->Reset();
    }
}

void MenuManagerBase::OnMenu_ScreenOpenStart(MenuScreenBase& screen) {
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("screen.open").Field("name", screen.ScreenName()).Field("animate", screen.m_AnimateOnOpen());
    }
}

void MenuManagerBase::OnMenu_ScreenOpenEnd(MenuScreenBase& screen) {
    // Duplicates are not filtered: two completed openings without a closing leave two entries, and
    // the screen counts as opened until both are removed.
    OpenedScreens.push_back(screen.gameObject().name());
    if (hex::Trace::IsOn()) hex::Trace::Line("screen.opened").Field("name", screen.ScreenName());
}

void MenuManagerBase::OnMenu_ScreenCloseStart(MenuScreenBase& screen) {
    if (hex::Trace::IsOn()) {
        hex::Trace::Line("screen.close").Field("name", screen.ScreenName()).Field("animate", screen.m_AnimateOnClose());
    }
}

void MenuManagerBase::OnMenu_ScreenCloseEnd(MenuScreenBase& screen) {
    const auto found = std::find(OpenedScreens.begin(), OpenedScreens.end(), screen.gameObject().name());
    // Removes a single entry, matching the one added per opening. Finding none is normal, for
    // instance when a closing completes after a game reset has emptied the list.
    if (found != OpenedScreens.end()) OpenedScreens.erase(found);
    if (hex::Trace::IsOn()) hex::Trace::Line("screen.closed").Field("name", screen.ScreenName());
}

}  // namespace QuorvGamesSDKSlim::MenuManagerV1

// The check avoids a second opening, which would add a second entry to OpenedScreens. If no such
// screen is registered, the request only leaves a trace line.
void MenuManager::Start() {
    if (!IsScreenOpened("Screen_Welcome")) OpenMenuScreen("Screen_Welcome");
}
