/*
 * Two Simulate calls share the work: Play's restarts the system with a zero step, and
 * FixedUpdate's continues it while the playing flag, which Stop clears, is set.
 */
#include "presentation/fixed_time_particle_system.h"

#include "engine/core/time.h"
#include "engine/render/particle_system.h"

namespace QuorvGamesSDKSlim::Animation {

void FixedTimeParticleSystem::Play() {
    if (hex::ParticleSystem* system = ps.Get()) system->Simulate(0.0f, true, true);
    playing = true;
}

void FixedTimeParticleSystem::Stop() { playing = false; }

void FixedTimeParticleSystem::FixedUpdate() {
    if (!playing) return;
    if (hex::ParticleSystem* system = ps.Get()) system->Simulate(hex::Time::fixedDeltaTime(), true, false);
}

}  // namespace QuorvGamesSDKSlim::Animation
