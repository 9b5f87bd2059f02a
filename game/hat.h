#pragma once
// Hats: each group of a level is handed a hat from the level settings' Hats list (the
// player's group the first, rival group i the one after). HatHolder sits on a child of the
// stickman with a mesh filter and a mesh renderer; hats are handed out but not shown: the
// holder's renderer stays off and SetHat only remembers the hat (skins carry the visible
// accessories).
//
// HatGenerator hands them out when a level is loaded, once the player's stickmen exist,
// after shuffling the configured list in place. A list shorter than the groups plus one
// leaves the groups past its end without a hat.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/game_config.h"
#include "framework/singleton.h"

namespace hex {
class MeshFilter;
class MeshRenderer;
}  // namespace hex

using Hat = QuorvGamesSDKSlim::Hat;

class HatHolder final : public hex::Behaviour {
public:
    void SetHat(const Hat& hat) { m_Hat = hat; }
    const Hat& hat() const { return m_Hat; }

protected:
    void Awake() override;

private:
    hex::Ref<hex::MeshFilter> m_Filter;
    hex::Ref<hex::MeshRenderer> m_Renderer;
    Hat m_Hat;
};

class HatGenerator final : public QuorvGamesSDKSlim::Singleton<HatGenerator> {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelLoaded();
    hex::Routine Generate();

    hex::ScopedSubscription m_levelLoaded;
    hex::RoutineHandle m_routine;
};
