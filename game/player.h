#pragma once
// Player: a stickman of the player's group. Its group's living members are
// StickmenGenerator::Stickmen; it leaves that list (and reports to the round manager) when it
// dies. Running into a rival that stands still may kick it: with KickProbability the
// "Kick" trigger fires and the rival is pushed.

#include "game/character.h"

class Player final : public Character {
public:
    static constexpr const char* k_KickTrigger = "Kick";

protected:
    void CheckIfDead() override;
    void OnTriggerEnter(hex::Collider& other) override;
};
