/*
 * Takes a dead stickman off the group's list before the round manager checks the round, and
 * decides on trigger contact whether a rival gets kicked.
 */
#include "game/player.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "game/ai_player.h"
#include "game/round_manager.h"
#include "game/stickmen_generator.h"

void Player::CheckIfDead() {
    Character::CheckIfDead();
    if (!m_IsDead) return;
    auto& stickmen = StickmenGenerator::Instance().Stickmen;
    const auto it = std::find(stickmen.begin(), stickmen.end(), this);
    // A stickman already removed ends here, so a repeated call does not cause another round check.
    if (it == stickmen.end()) return;
    stickmen.erase(it);
    RoundManager::Instance().Check();
}

void Player::OnTriggerEnter(hex::Collider& other) {
    if (!other.gameObject().CompareTag(hex::Tags::Player)) return;
    AIPlayer* rival = other.gameObject().GetComponent<AIPlayer>();
    if (!rival || rival->IsMoving) return;
    // With a probability of 0.3, a draw of 0.2 kicks and a draw of 0.3 does not. The push happens
    // even without an animator.
    if (hex::Random::value() < GameConfig::Instance()->GamePlay.KickProbability) {
        if (hex::Animator* animator = Animator()) animator->SetTrigger(k_KickTrigger);
        rival->Push();
    }
}
