/*
 * Moves a stickman over the tiles and hands it from the navigation agent to the physics body when
 * it loses its footing. SetDestination gives control to the agent, while FixedUpdate watches
 * height and ground and sets the dead flag. Once that flag is set, new destinations and the
 * winning dance are refused until ResetVariables clears it on a level load. The animator is looked
 * up through the selected skin at each use and may be null, so the callers test it.
 */
#include "game/character.h"

#include "economy/skin.h"
#include "economy/skin_selector.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "framework/game_manager.h"
#include "game/camera_manager.h"
#include "game/hat.h"
#include "game/ragdoll_manager.h"
#include "game/round_manager.h"
#include "game/stickman_rig.h"

namespace {
// The lift lets the ray start above the surface even when the position lies on it or slightly
// inside it.
constexpr float k_groundRayLift = 0.3f;    // the ray starts this far above the feet
constexpr float k_groundRayLength = 5.0f;  // so it finds ground up to 4.7 m below them
constexpr float k_danceTurnSeconds = 1.0f;
}  // namespace

void Character::Awake() {
    m_Agent = GetComponent<hex::NavMeshAgent>();
    m_Rigidbody = GetComponent<hex::Rigidbody>();
    m_Collider = GetComponent<hex::Collider>();
    m_Ragdoll = GetComponent<RagdollManager>();
    m_SkinSelector = GetComponent<QuorvGamesSDKSlim::Shop::SkinSelector>();
    m_HatHolder = GetComponentInChildren<HatHolder>(true);
    if (hex::Transform* torso = transform().Find("Hips/Torso")) m_Renderer = torso->gameObject().GetComponent<hex::MeshRenderer>();
}

void Character::OnEnable() {
    m_levelLoaded = QuorvGamesSDKSlim::GameManagerV1::GameManagerBase::OnLevelLoaded.AddScoped([this] { ResetVariables(); });
    m_won = RoundManager::OnWon.AddScoped([this] { OnWon(); });
}

void Character::OnDisable() {
    m_levelLoaded.Reset();
    m_won.Reset();
}

QuorvGamesSDKSlim::Shop::SkinSelector* Character::SkinSelector() const { return m_SkinSelector.Get(); }

hex::Animator* Character::Animator() const {
    QuorvGamesSDKSlim::Shop::SkinSelector* selector = m_SkinSelector.Get();
    QuorvGamesSDKSlim::Shop::Skin* skin = selector ? selector->SelectedSkin() : nullptr;
    return skin ? skin->Animator() : nullptr;
}

void Character::ResetVariables() {
    // The agent is enabled before it gets a destination. Its own position as the goal replaces a
    // target left from the last level, so the stickman does not walk off at the start.
    if (hex::NavMeshAgent* agent = m_Agent.Get()) {
        agent->SetEnabled(true);
        agent->SetDestination(transform().position());
    }
    m_IsDead = false;
    IsMoving = false;
    if (hex::Animator* animator = Animator()) {
        for (std::string_view dance : k_DanceParas) animator->SetBool(dance, false);
        animator->SetBool(k_SwimPara, false);
        animator->SetBool(k_FallPara, false);
    }
    if (hex::Rigidbody* body = m_Rigidbody.Get()) {
        body->SetConstraints(hex::RigidbodyConstraints::FreezeRotation);
        body->SetIsKinematic(true);
    }
    if (hex::Collider* collider = m_Collider.Get()) collider->SetEnabled(true);
    // The limbs are taken back from a drowning of the last level.
    if (RagdollManager* ragdoll = m_Ragdoll.Get(); ragdoll && ragdoll->IsRagdoll) ragdoll->SetRagdoll(false);
}

void Character::SetDestination(const glm::vec3& point) {
    if (m_IsDead) return;
    if (hex::Animator* animator = Animator()) animator->SetApplyRootMotion(true);
    // The body is made kinematic and the agent switched on, which also ends a push: from here the
    // agent moves the stickman, not the physics.
    if (hex::Rigidbody* body = m_Rigidbody.Get()) body->SetIsKinematic(true);
    hex::NavMeshAgent* agent = m_Agent.Get();
    if (!agent) return;
    agent->SetEnabled(true);
    // Tested after enabling, so the answer is that of an active agent. Off the mesh the point is
    // dropped, not kept for later.
    if (agent->isOnNavMesh()) agent->SetDestination(point);
}

void Character::ShowHat(const Hat& hat) {
    if (HatHolder* holder = m_HatHolder.Get()) holder->SetHat(hat);
}

void Character::SetColor(const std::shared_ptr<hex::Material>& material) {
    if (!material) return;
    if (StickmanRig* rig = GetComponent<StickmanRig>()) rig->SetRingMaterial(material);
}

void Character::FixedUpdate() {
    hex::Animator* animator = Animator();
    // 1. Moving check.
    if (animator) animator->SetBool(k_RunPara, IsMoving && !m_IsDead);
    const hex::NavMeshAgent* agent = m_Agent.Get();
    // The order counts: the distance and path are asked for only once the agent is known to be
    // enabled and on the mesh. A remaining distance equal to the stopping distance counts as
    // arrived.
    IsMoving = agent && agent->enabled() && agent->isOnNavMesh() && agent->remainingDistance() > agent->stoppingDistance() &&
               agent->hasPath() && !m_IsDead;

    // 2. Sunk below the death height.
    CheckIfDead();

    // 3. Ground under the feet.
    const GameConfig& config = *GameConfig::Instance();
    const glm::vec3 origin = transform().position() + glm::vec3(0.0f, k_groundRayLift, 0.0f);
    // With the feet at height 0 the ray runs from 0.3 down to -4.7. A tile that has just begun to
    // sink is still within that reach; the ground is lost because Cell::Fall has moved the tile to
    // the "Default" layer, not because of its depth.
    if (!hex::Physics::Raycast(origin, hex::Vec3::down, k_groundRayLength, config.GamePlay.GroundMask)) {
        // The agent goes off before the body turns dynamic, so that the two do not both drive the
        // transform.
        if (hex::NavMeshAgent* a = m_Agent.Get()) a->SetEnabled(false);
        if (hex::Rigidbody* body = m_Rigidbody.Get()) {
            body->SetIsKinematic(false);
            body->SetUseGravity(true);
        }
        m_IsDead = true;
    }

    // 4. A dead stickman drops through the water with its limbs loose.
    if (m_IsDead) {
        // This block runs in each step while the stickman is dead, so the collider and ragdoll are
        // tested first and switched once. A death found by CheckIfDead reaches this point in the
        // same step.
        if (hex::Collider* collider = m_Collider.Get(); collider && collider->enabled()) collider->SetEnabled(false);
        if (animator) animator->SetBool(k_FallPara, true);
        if (RagdollManager* ragdoll = m_Ragdoll.Get(); ragdoll && !ragdoll->IsRagdoll) ragdoll->SetRagdoll(true);
    }
}

void Character::CheckIfDead() {
    const GameConfig& config = *GameConfig::Instance();
    // A height exactly equal to DeathYPosition counts as sunk. A character already marked dead by
    // the ground check returns here, so this version does not set "Swim" for it.
    if (transform().position().y > config.GamePlay.DeathYPosition || m_IsDead) return;
    hex::Rigidbody* body = m_Rigidbody.Get();
    // Speed is cleared before the body turns dynamic, so the drop starts from rest.
    if (body) body->SetVelocity(glm::vec3(0.0f));
    m_IsDead = true;
    if (hex::Animator* animator = Animator()) animator->SetBool(k_SwimPara, true);
    if (body) body->SetIsKinematic(false);
}

void Character::OnWon() {
    if (m_IsDead) return;
    if (hex::Animator* animator = Animator()) {
        // The upper bound is excluded, so the draw is 0 or 1, matching the two dance names.
        animator->SetBool(k_DanceParas[static_cast<std::size_t>(hex::Random::Range(0, 2))], true);
    }
    hex::Camera* camera = CameraManager::Instance().MainCamera();
    // Without a camera the dance still plays, just without the turn.
    if (!camera) return;
    hex::Transform& t = transform();
    const glm::quat look = hex::Quat::LookRotation(camera->transform().position() - t.position());
    // Mixing parts of two rotations breaks the unit length, hence the normalize below. For
    // example, w and y of 0.6 with x and z of 0 have length 0.85 and become 0.71 each, a quarter
    // turn about the vertical.
    const glm::quat current = t.rotation();
    // Turned about the vertical only: y and w of the look, x and z as they are.
    hex::Tweens::RotateQuaternion(t, glm::normalize(glm::quat(look.w, current.x, look.y, current.z)), k_danceTurnSeconds);
}
