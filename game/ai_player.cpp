/*
 * Handles a rival stickman's death and its reaction to a shove. A push hands movement from the
 * navigation agent to the physics body, and a timed routine hands it back. Death runs through
 * CheckIfDead, and m_IsDead then blocks both new pushes and a pending recovery.
 */
#include "game/ai_player.h"

#include <algorithm>

#include "economy/skin_selector.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "game/ai_group_controller.h"
#include "game/round_manager.h"

void AIPlayer::SetGroup(AIGroupController* group) { m_Group = group; }

void AIPlayer::SelectSkin(std::string_view name) {
    if (QuorvGamesSDKSlim::Shop::SkinSelector* selector = SkinSelector()) selector->SelectSkinByName(name);
}

void AIPlayer::CheckIfDead() {
    // The base check goes first because m_IsDead is read right after it.
    Character::CheckIfDead();
    AIGroupController* group = m_Group.Get();
    if (!m_IsDead || !group) return;
    auto& bots = group->Bots;
    const auto it = std::find(bots.begin(), bots.end(), this);
    // Only the call that still finds the stickman in Bots goes on, so repeated calls after death
    // do not trigger another round check.
    if (it == bots.end()) return;
    bots.erase(it);
    // Comes after the erase, so the round is judged without this stickman.
    RoundManager::Instance().Check();
}

void AIPlayer::Push() {
    if (IsMoving || m_IsDead) return;
    const auto& play = GameConfig::Instance()->GamePlay;
    if (hex::NavMeshAgent* agent = m_Agent.Get()) agent->SetEnabled(false);
    hex::Rigidbody* body = m_Rigidbody.Get();
    if (body) {
        body->SetUseGravity(false);
        body->SetIsKinematic(false);
    }
    hex::Animator* animator = Animator();
    if (animator) {
        animator->SetApplyRootMotion(false);
        animator->SetTrigger(k_PushTrigger);
    }
    if (body) {
        const glm::vec3 v = body->velocity();
        // The y part is zero, so the push adds no lift along the body's own up axis.
        body->AddRelativeForce({-v.x, 0.0f, play.PushForce - v.z}, hex::ForceMode::Force);
    }
    // Stopping the earlier timer gives a second push its full PushDuration; otherwise the first
    // recovery would end it early.
    StopRoutine(m_push);
    m_push = StartRoutine(StandAfterPush(play.PushDuration));
}

hex::Routine AIPlayer::StandAfterPush(float seconds) {
    co_await hex::Wait(seconds);
    if (m_IsDead) co_return;
    if (hex::Animator* animator = Animator()) animator->SetApplyRootMotion(true);
    // The body turns kinematic before the agent returns, the reverse of Push, so physics and
    // navigation do not both drive the stickman.
    if (hex::Rigidbody* body = m_Rigidbody.Get()) body->SetIsKinematic(true);
    if (hex::NavMeshAgent* agent = m_Agent.Get()) agent->SetEnabled(true);
}
