#pragma once
// AIPlayer: a stickman of a rival group. It leaves its group's Bots (and reports to the
// round manager) when it dies. Push() shoves a standing rival forward: agent off, body
// dynamic without gravity, the "Push" trigger, one continuous force along its own axes that
// cancels its sideways and forward velocity and adds PushForce forward; PushDuration seconds
// later it stands again (unless it died meanwhile: a stickman pushed off the board keeps
// falling). A kick from a player stickman and a press of the pointer on it both push.

#include <string_view>

#include "engine/core/routine.h"
#include "game/character.h"

class AIGroupController;

class AIPlayer final : public Character {
public:
    static constexpr const char* k_PushTrigger = "Push";

    void SetGroup(AIGroupController* group);
    AIGroupController* Group() const { return m_Group.Get(); }
    // Shows the skin of that name (SkinSelector::SelectSkinByName).
    void SelectSkin(std::string_view name);
    // Nothing when the rival is walking or dead.
    void Push();

protected:
    void CheckIfDead() override;
    void OnPointerDownOnCollider() override { Push(); }

private:
    hex::Routine StandAfterPush(float seconds);

    hex::Ref<AIGroupController> m_Group;
    hex::RoutineHandle m_push;
};
