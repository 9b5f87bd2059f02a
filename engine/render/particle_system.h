#pragma once
// ParticleSystem: an emitter and its particles. The modules are plain structs reached by
// reference (ps.main().startLifetime = {0.5f, 1.0f}); changes take effect for particles
// emitted afterwards.
//
// States: Stopped, Playing or Paused.
//   Play: from Stopped, restarts at time 0 and emits; from Paused, resumes.
//   Stop: stops emitting at once (isPlaying is false from then on); the particles alive keep
//     moving until they die, unless StopEmittingAndClear removes them.
//   Pause: freezes everything; Play resumes.
//   Simulate(t, withChildren, restart): with restart, clears and starts over at time 0;
//     then advances t seconds (in steps of at most the engine's fixed step, so a long
//     simulation is as fine-grained as a played one) as if playing, and leaves the system
//     Paused. Calling it once per fixed step drives a system in fixed time.
//   Emit(n): n particles now, whatever the state (a stopped system still moves them).
// A playing system advances once per frame in the RenderWorld's particle pass, by the
// frame's game delta (or unscaled delta with main().useUnscaledTime). A non-looping system
// stops emitting after main().duration and becomes Stopped when its last particle dies.
// Disabling the component (or deactivating its object) stops and clears it; enabling it plays
// it again when main().playOnAwake. Outside a construction scope AddComponent enables the
// component before returning, so pass the main module to the constructor to have
// playOnAwake (and the rest) in place by then.
//
// Emission: rateOverTime particles per second, plus bursts at given times of each cycle
// (a burst at time 0 fires on the first advance of every cycle). Bursts whose time lies in
// [previous time, new time) fire, each cycle of a burst once.
//
// Randomness: each system has its own generator, reseeded from randomSeed() whenever it
// starts over (Play from Stopped, Simulate with restart). With useAutoRandomSeed (the
// default) a fresh seed is drawn from the engine's Random::Generator() each time, so a
// seeded run is reproducible; with it off the same seed replays the same particles.
//
// Particles live in one flat array in simulation space (world positions for World, local to
// the system's transform for Local), capped at main().maxParticles; dead particles are
// swap-removed, so order is not stable. version() is bumped whenever the array changes.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/render/bounds.h"
#include "engine/render/gradient.h"
#include "engine/render/render_world.h"

namespace hex {

// A constant, or a value drawn uniformly between two constants.
struct MinMaxCurve {
    float min = 0;
    float max = 0;

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : min(constant), max(constant) {}  // implicit: a number is a constant
    MinMaxCurve(float lo, float hi) : min(lo), max(hi) {}
    bool isConstant() const { return min == max; }
    float Evaluate(RandomGenerator& rng) const { return isConstant() ? min : rng.Range(min, max); }
    float largest() const { return min > max ? min : max; }
};

// A constant colour, or one drawn between two (a single blend factor for all channels).
struct MinMaxGradient {
    glm::vec4 min{1.0f};
    glm::vec4 max{1.0f};

    MinMaxGradient() = default;
    MinMaxGradient(const glm::vec4& constant) : min(constant), max(constant) {}  // implicit, as above
    MinMaxGradient(const glm::vec4& a, const glm::vec4& b) : min(a), max(b) {}
    glm::vec4 Evaluate(RandomGenerator& rng) const { return min == max ? min : min + (max - min) * rng.value(); }
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleSystemShapeType { Cone, Sphere, Hemisphere, Circle, Box };

struct ParticleMainModule {
    float duration = 5.0f;  // seconds of one cycle
    bool loop = true;
    MinMaxCurve startDelay = 0.0f;
    MinMaxCurve startLifetime = 5.0f;
    MinMaxCurve startSpeed = 5.0f;
    // With startSize3D the three axes are drawn separately; otherwise startSize on all.
    bool startSize3D = false;
    MinMaxCurve startSize = 1.0f;
    MinMaxCurve startSizeX = 1.0f;
    MinMaxCurve startSizeY = 1.0f;
    MinMaxCurve startSizeZ = 1.0f;
    MinMaxCurve startRotation = 0.0f;  // degrees about the view axis
    MinMaxGradient startColor{};
    // Times the world's gravity (0, -9.81, 0).
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
};

struct ParticleBurst {
    float time = 0.0f;       // seconds into the cycle
    MinMaxCurve count = 30;  // rounded to whole particles
    int cycleCount = 1;      // repeats within one system cycle; 0 repeats until the cycle ends
    float repeatInterval = 0.01f;
    float probability = 1.0f;
};

struct ParticleEmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts{};

    int burstCount() const { return static_cast<int>(bursts.size()); }
    // Sets burst `index`, adding empty bursts up to it.
    void SetBurst(int index, const ParticleBurst& burst);
};

// Where particles start and which way they go, in the shape's frame: the system's transform,
// then position / rotation (Euler degrees) / scale here.
//   Cone: from a disc of `radius` in the xy plane, heading along +z, spreading outwards up to
//     `angle` degrees at the rim.
//   Sphere / Hemisphere (z >= 0): from inside the ball, heading outwards.
//   Circle: from a disc in the xy plane, heading outwards within it.
//   Box: from inside a unit box (scaled by `scale`), heading along +z.
// radiusThickness: 1 fills the volume, 0 uses only the rim / surface.
struct ParticleShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f;
    float radius = 1.0f;
    float radiusThickness = 1.0f;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
};

struct ParticleColorOverLifetimeModule {
    bool enabled = false;
    Gradient color{};  // multiplies the start colour, over normalized age
};

struct ParticleSizeOverLifetimeModule {
    bool enabled = false;
    AnimationCurve size = AnimationCurve::Constant(0, 1, 1.0f);  // multiplies the start size
};

struct Particle {
    glm::vec3 position{0.0f};  // in simulation space
    glm::vec3 velocity{0.0f};
    glm::vec3 startSize{1.0f};
    glm::vec4 startColor{1.0f};
    float rotation = 0.0f;  // degrees
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    std::uint32_t randomSeed = 0;

    // 0 when born, 1 when it dies.
    float normalizedAge() const {
        return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f;
    }
};

class ParticleSystem final : public Behaviour {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(const ParticleMainModule& main) : m_main(main) {}
    ~ParticleSystem() override;

    ParticleMainModule& main() { return m_main; }
    const ParticleMainModule& main() const { return m_main; }
    ParticleEmissionModule& emission() { return m_emission; }
    const ParticleEmissionModule& emission() const { return m_emission; }
    ParticleShapeModule& shape() { return m_shape; }
    const ParticleShapeModule& shape() const { return m_shape; }
    ParticleColorOverLifetimeModule& colorOverLifetime() { return m_colorOverLifetime; }
    ParticleSizeOverLifetimeModule& sizeOverLifetime() { return m_sizeOverLifetime; }

    // withChildren also acts on the particle systems of every descendant object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Simulate(float t, bool withChildren = true, bool restart = true);
    void Emit(int count);

    bool isPlaying() const { return m_state == State::Playing; }
    bool isPaused() const { return m_state == State::Paused; }
    bool isStopped() const { return m_state == State::Stopped; }
    bool isEmitting() const { return m_state != State::Stopped && m_emitting; }
    // Particles alive, or more to come.
    bool IsAlive() const { return !m_particles.empty() || isEmitting(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return m_time; }

    std::uint32_t randomSeed() const { return m_seed; }
    void SetRandomSeed(std::uint32_t seed) { m_seed = seed; }
    bool useAutoRandomSeed() const { return m_autoSeed; }
    void SetUseAutoRandomSeed(bool automatic) { m_autoSeed = automatic; }

    std::span<const Particle> particles() const { return m_particles; }
    // Current size and colour of a particle, with the over-lifetime modules applied.
    glm::vec3 CurrentSize(const Particle& p) const;
    glm::vec4 CurrentColor(const Particle& p) const;
    // World box around the live particles (false when there are none).
    bool ComputeWorldBounds(Bounds& out) const;

    std::uint32_t version() const { return m_version; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    enum class State { Stopped, Playing, Paused };

    template <class Fn>
    void ForEachSystem(bool withChildren, Fn&& fn);
    void FrameUpdate();
    void Restart();
    void Advance(float dt);
    void EmitBursts(float from, float to);
    void EmitOne();
    void UpdateParticles(float dt);
    glm::vec3 Gravity() const;

    ParticleMainModule m_main;
    ParticleEmissionModule m_emission;
    ParticleShapeModule m_shape;
    ParticleColorOverLifetimeModule m_colorOverLifetime;
    ParticleSizeOverLifetimeModule m_sizeOverLifetime;

    std::vector<Particle> m_particles;
    RandomGenerator m_rng;
    detail::RegistrySlot m_slot;
    State m_state = State::Stopped;
    bool m_emitting = false;
    bool m_autoSeed = true;
    std::uint32_t m_seed = 0;
    float m_time = 0.0f;
    float m_delayLeft = 0.0f;
    float m_emitCarry = 0.0f;  // fraction of a particle owed by the rate
    std::uint32_t m_version = 1;
};

}  // namespace hex
