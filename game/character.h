#pragma once
// Character: a stickman, the base of Player (the player's group) and AIPlayer (a rival
// group's). It walks on its navigation agent towards destinations a drawn line gives it,
// checks every physics step whether there is still ground under it, drops into the water
// when its cell has sunk, and reports its death to its group and to the round manager.
//
// Physics step (FixedUpdate), in this order:
//   1. "Run" = IsMoving as computed in the previous step and not dead; then IsMoving = agent
//      enabled, on the mesh, more than its stopping distance to go, with a path, not dead.
//   2. CheckIfDead(): at or below DeathYPosition a living character gets zero velocity,
//      "Swim", a dynamic body and is dead; the derived classes then report the death once.
//   3. Ground: a ray from 0.3 m above the position, 5 m down against GroundMask; no hit:
//      agent off, body dynamic with gravity, dead. (Every step, dead or alive.)
//   4. A dead character's collider goes off, "Fall" is set and its ragdoll switched on.
// A loss of ground is reported in the next step's CheckIfDead, so every death is reported
// exactly once, by the derived class's list test.
//
// States: standing or walking (agent on, body kinematic, collider on); pushed (agent off,
// body dynamic without gravity, for PushDuration); dead (agent off, body dynamic, collider
// off) until ResetVariables. Its animator is always the selected skin's, so a change of skin
// changes which animator gets the parameters.
//
// Subscribes to OnLevelLoaded (ResetVariables) and RoundManager::OnWon (dance) while enabled.

#include <array>
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "framework/game_config.h"

namespace hex {
class Animator;
class Collider;
class NavMeshAgent;
class Renderer;
class Rigidbody;
}  // namespace hex
namespace QuorvGamesSDKSlim::Shop {
class SkinSelector;
}
class HatHolder;
class RagdollManager;

using Hat = QuorvGamesSDKSlim::Hat;

class Character : public hex::Behaviour {
public:
    static constexpr const char* k_RunPara = "Run";
    static constexpr const char* k_SwimPara = "Swim";
    static constexpr const char* k_FallPara = "Fall";
    const std::array<std::string_view, 2> k_DanceParas{"Dance1", "Dance2"};

    // Walking along a path; recomputed every physics step.
    bool IsMoving = false;

    // Back to a living, standing stickman where it is.
    void ResetVariables();
    // Walk to the point; ignored when dead or off the navigation mesh.
    void SetDestination(const glm::vec3& point);
    void ShowHat(const Hat& hat);
    // The group's colour, shown by the ring on the ground around the stickman's feet.
    void SetColor(const std::shared_ptr<hex::Material>& material);

    QuorvGamesSDKSlim::Shop::SkinSelector* SkinSelector() const;
    // The selected skin's animator, or nullptr.
    hex::Animator* Animator() const;
    bool IsDead() const { return m_IsDead; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    virtual void CheckIfDead();
    void OnWon();

    hex::Ref<HatHolder> m_HatHolder;
    hex::Ref<hex::NavMeshAgent> m_Agent;
    hex::Ref<hex::Rigidbody> m_Rigidbody;
    hex::Ref<hex::Renderer> m_Renderer;
    hex::Ref<RagdollManager> m_Ragdoll;
    hex::Ref<QuorvGamesSDKSlim::Shop::SkinSelector> m_SkinSelector;
    hex::Ref<hex::Collider> m_Collider;
    bool m_IsDead = false;

private:
    hex::ScopedSubscription m_levelLoaded;
    hex::ScopedSubscription m_won;
};
