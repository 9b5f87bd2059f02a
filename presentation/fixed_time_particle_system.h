#pragma once
// FixedTimeParticleSystem: drives a particle system (and its children's) in physics steps
// instead of frames, so its particles move by the same fixed amounts whatever the frame rate.
// Play restarts the system at time 0 and leaves it paused; from then on every physics step
// simulates it forward by the fixed step, until Stop. The system's own frame advance is not
// used meanwhile (a simulated system stays paused).

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hex {
class ParticleSystem;
}

namespace QuorvGamesSDKSlim::Animation {

class FixedTimeParticleSystem : public hex::Behaviour {
public:
    // The system driven; none: nothing happens.
    hex::Ref<hex::ParticleSystem> ps;
    // Advanced in physics steps while set.
    bool playing = false;

    void Play();
    // Stops advancing; the particles stay where they are.
    void Stop();

protected:
    void FixedUpdate() override;
};

}  // namespace QuorvGamesSDKSlim::Animation
