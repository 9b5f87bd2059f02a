/*
 * Simulates particles on the CPU in one unordered array. Advance ages and moves the living ones,
 * then turns the elapsed time into new ones by rate and by bursts; FrameUpdate calls it once per
 * frame, Simulate in small slices. A Stopped, Playing or Paused state and an emitting flag steer
 * it, and particles can outlive emission: a stopped system keeps moving those it has left. EmitOne
 * builds a particle from the main and shape settings, drawing from a generator that Restart seeds.
 * Position and velocity are kept in the chosen simulation space.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace hex {
namespace {
constexpr glm::vec3 k_gravity{0.0f, -9.81f, 0.0f};
constexpr float k_minDuration = 0.0001f;

// A radius fraction in [1 - thickness, 1] spread evenly over an annulus (dim 2) or a shell
// (dim 3).
float ShellFraction(float u, float thickness, int dim) {
    // Area grows with the square of the radius and volume with the cube, so the root undoes the
    // crowding near the centre. With thickness 1 and dim 2, u = 0.25 gives 0.5: a quarter of the
    // samples fall in the inner half, which has a quarter of the area. Thickness 0 gives 1, the
    // rim alone.
    const float inner = 1.0f - std::clamp(thickness, 0.0f, 1.0f);
    if (dim == 2) return std::sqrt(inner * inner + u * (1.0f - inner * inner));
    const float inner3 = inner * inner * inner;
    return std::cbrt(inner3 + u * (1.0f - inner3));
}
}  // namespace

void ParticleEmissionModule::SetBurst(int index, const ParticleBurst& burst) {
    if (index < 0) return;
    // An index past the end grows the list, and the entries in between are default bursts.
    if (static_cast<std::size_t>(index) >= bursts.size()) bursts.resize(static_cast<std::size_t>(index) + 1);
    bursts[static_cast<std::size_t>(index)] = burst;
}

ParticleSystem::~ParticleSystem() {
    if (m_slot.world) m_slot.world->Remove(*this, m_slot);
}

void ParticleSystem::Awake() { m_seed = Random::Generator().NextU32(); }

void ParticleSystem::OnEnable() {
    if (RenderWorld* world = RenderWorld::Find()) world->Add(*this, m_slot);
    if (m_main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    if (m_slot.world) m_slot.world->Remove(*this, m_slot);
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

// Calls fn on this system first, then on those of the objects below it, parents before children.
// Other systems on this same object are not visited. An inactive or destroyed child is skipped
// together with its whole subtree.
template <class Fn>
void ParticleSystem::ForEachSystem(bool withChildren, Fn&& fn) {
    fn(*this);
    if (!withChildren) return;
    // Walks the hierarchy by index: the calls change no structure, and a walk allocates nothing.
    auto visit = [&fn](auto& self, const Transform& node) -> void {
        for (Transform* child : node.children()) {
            GameObject& go = child->gameObject();
            if (go.IsDestroyed() || !go.activeInHierarchy()) continue;
            for (const auto& c : go.components()) {
                if (c->IsDestroyed()) continue;
                if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) fn(*ps);
            }
            self(self, *child);
        }
    };
    visit(visit, transform());
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& ps) {
        // A paused system resumes where it was. A stopped one starts over, but particles still
        // alive from the last run are kept.
        if (ps.m_state == State::Stopped) ps.Restart();
        ps.m_state = State::Playing;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& ps) {
        ps.m_state = State::Stopped;
        ps.m_emitting = false;
        ps.m_time = 0.0f;
        // With the other behavior the particles stay, and FrameUpdate goes on moving them until
        // they die.
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear && !ps.m_particles.empty()) {
            ps.m_particles.clear();
            ++ps.m_version;
        }
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& ps) {
        if (ps.m_state == State::Playing) ps.m_state = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& ps) {
        ps.m_particles.clear();
        ++ps.m_version;
    });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    Runtime* runtime = Runtime::TryCurrent();
    // The step must be positive, or the loop in Simulate would not end; 0.02 stands in when there
    // is no runtime or no usable delta.
    const float step = runtime && runtime->time().fixedDeltaTime > 0 ? runtime->time().fixedDeltaTime : 0.02f;
    ForEachSystem(withChildren, [t, restart, step](ParticleSystem& ps) {
        if (restart) {
            ps.m_particles.clear();
            ps.Restart();
        } else if (ps.m_state == State::Stopped) {
            ps.Restart();
        }
        // Paused is set before the loop because Advance emits nothing while Stopped, and it leaves
        // the system frozen at the result. With step 0.02, t = 0.05 runs as 0.02, 0.02 and about
        // 0.01. simulationSpeed is not applied here.
        ps.m_state = State::Paused;
        for (float left = std::max(0.0f, t); left > 0.0f; left -= step) ps.Advance(std::min(left, step));
        ++ps.m_version;
    });
}

void ParticleSystem::Emit(int count) {
    // The state is not checked: a stopped system emits too, and its particles then live out their
    // time. Past maxParticles, EmitOne does nothing.
    for (int i = 0; i < count; ++i) EmitOne();
    if (count > 0) ++m_version;
}

void ParticleSystem::Restart() {
    if (m_autoSeed) m_seed = Random::Generator().NextU32();
    // Seeding comes before the delay is drawn, so the start delay follows from the seed as well.
    m_rng.Seed(m_seed);
    m_time = 0.0f;
    m_emitCarry = 0.0f;
    m_delayLeft = std::max(0.0f, m_main.startDelay.Evaluate(m_rng));
    m_emitting = true;
}

void ParticleSystem::FrameUpdate() {
    const bool dying = m_state == State::Stopped && !m_particles.empty();
    if (m_state != State::Playing && !dying) return;
    const TimeState& t = Runtime::Current().time();
    Advance((m_main.useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * m_main.simulationSpeed);
}

void ParticleSystem::Advance(float dt) {
    if (dt <= 0.0f) return;
    // Existing particles move before new ones are emitted, so a new particle is first aged and
    // moved in the next step.
    UpdateParticles(dt);
    if (m_state != State::Stopped && m_emitting) {
        float left = dt;
        if (m_delayLeft > 0.0f) {
            const float wait = std::min(m_delayLeft, left);
            m_delayLeft -= wait;
            left -= wait;
        }
        // The minimum makes each pass below use up some time; a looping system of duration 0 would
        // otherwise spin forever.
        const float duration = std::max(m_main.duration, k_minDuration);
        while (left > 0.0f && m_emitting) {
            // A step is cut at the end of the cycle so that bursts see no range crossing it. With
            // duration 1, time 0.9 and 0.3 left, a looping system covers 0.9 to 1.0, then 0 to
            // 0.2.
            const float step = std::min(left, duration - m_time);
            const float from = m_time, to = m_time + step;
            if (m_emission.enabled) {
                // The fraction is carried over, so low rates still emit. At 10 per second and
                // steps of 0.016 the carry grows by 0.16; the seventh step reaches 1.12, emits one
                // and keeps 0.12.
                m_emitCarry += std::max(0.0f, m_emission.rateOverTime.Evaluate(m_rng)) * step;
                const int n = static_cast<int>(m_emitCarry);
                m_emitCarry -= static_cast<float>(n);
                for (int i = 0; i < n; ++i) EmitOne();
                EmitBursts(from, to);
            }
            m_time = to;
            left -= step;
            // The tolerance absorbs rounding that would leave the time a hair short of the end.
            if (m_time >= duration - 1e-6f) {
                if (m_main.loop) {
                    m_time = 0.0f;
                } else {
                    m_time = duration;
                    m_emitting = false;
                }
            }
        }
    }
    // A system that does not loop stops by itself, but not before its last particle has died.
    if (m_state == State::Playing && !m_emitting && m_particles.empty()) m_state = State::Stopped;
    ++m_version;
}

void ParticleSystem::EmitBursts(float from, float to) {
    const float duration = std::max(m_main.duration, k_minDuration);
    for (const ParticleBurst& b : m_emission.bursts) {
        const bool unlimited = b.cycleCount <= 0;
        const float interval = unlimited ? std::max(b.repeatInterval, 0.001f) : std::max(b.repeatInterval, 0.0f);
        // Fires the repeats whose time lies in [from, to), so one on the border of two steps fires
        // once. With time 0, interval 0.5 and the range 0.4 to 0.6, k = 0 is too early, k = 1
        // fires and k = 2 ends the loop. Without a cycle limit the interval is at least 0.001, so
        // `at` does reach the end.
        for (int k = 0; unlimited || k < b.cycleCount; ++k) {
            const float at = b.time + static_cast<float>(k) * interval;
            if (at >= to || at >= duration) break;
            if (at < from) continue;
            if (b.probability < 1.0f && m_rng.value() > b.probability) continue;
            const int n = static_cast<int>(std::lround(std::max(0.0f, b.count.Evaluate(m_rng))));
            for (int i = 0; i < n; ++i) EmitOne();
        }
    }
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(m_particles.size()) >= std::max(0, m_main.maxParticles)) return;
    // The check above has ruled out a maxParticles of 0 or less, so the cast cannot wrap.
    // Reserving the full number once spares later reallocations.
    if (m_particles.capacity() < static_cast<std::size_t>(m_main.maxParticles)) {
        m_particles.reserve(static_cast<std::size_t>(m_main.maxParticles));
    }
    Particle p;
    p.startLifetime = std::max(0.0f, m_main.startLifetime.Evaluate(m_rng));
    p.remainingLifetime = p.startLifetime;
    const float speed = m_main.startSpeed.Evaluate(m_rng);
    p.startSize = m_main.startSize3D
                      ? glm::vec3(m_main.startSizeX.Evaluate(m_rng), m_main.startSizeY.Evaluate(m_rng),
                                  m_main.startSizeZ.Evaluate(m_rng))
                      : glm::vec3(m_main.startSize.Evaluate(m_rng));
    p.rotation = m_main.startRotation.Evaluate(m_rng);
    p.startColor = m_main.startColor.Evaluate(m_rng);
    p.randomSeed = m_rng.NextU32();

    glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
    if (m_shape.enabled) {
        const float radius = std::max(0.0f, m_shape.radius);
        switch (m_shape.shapeType) {
            case ParticleSystemShapeType::Cone: {
                const float phi = m_rng.Range(0.0f, 2.0f * Mathf::PI);
                const float f = ShellFraction(m_rng.value(), m_shape.radiusThickness, 2);
                // The tilt grows with the distance from the axis: at angle 30, a particle halfway
                // out (f = 0.5) leaves at 15 degrees and one on the rim at 30.
                const float spread = std::clamp(m_shape.angle, 0.0f, 90.0f) * f * Mathf::Deg2Rad;
                pos = {f * radius * std::cos(phi), f * radius * std::sin(phi), 0.0f};
                dir = {std::sin(spread) * std::cos(phi), std::sin(spread) * std::sin(phi), std::cos(spread)};
                break;
            }
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                dir = m_rng.onUnitSphere();
                if (m_shape.shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::abs(dir.z);
                pos = dir * (ShellFraction(m_rng.value(), m_shape.radiusThickness, 3) * radius);
                break;
            }
            case ParticleSystemShapeType::Circle: {
                const float phi = m_rng.Range(0.0f, 2.0f * Mathf::PI);
                const float f = ShellFraction(m_rng.value(), m_shape.radiusThickness, 2);
                dir = {std::cos(phi), std::sin(phi), 0.0f};
                pos = dir * (f * radius);
                break;
            }
            case ParticleSystemShapeType::Box:
                pos = {m_rng.Range(-0.5f, 0.5f), m_rng.Range(-0.5f, 0.5f), m_rng.Range(-0.5f, 0.5f)};
                break;
        }
        const glm::quat r = Quat::Euler(m_shape.rotation);
        pos = m_shape.position + r * (pos * m_shape.scale);
        dir = Vec3::Normalized(r * (dir * m_shape.scale));
        // A zero in the scale can wipe out the direction; the shape's own +z axis then takes its
        // place.
        if (dir == glm::vec3(0.0f)) dir = r * glm::vec3(0, 0, 1);
    }
    // World particles are placed once, here, and do not follow the object afterwards. Local ones
    // stay in its space, and their bounds are transformed when asked for.
    if (m_main.simulationSpace == ParticleSystemSimulationSpace::World) {
        pos = transform().TransformPoint(pos);
        dir = transform().TransformDirection(dir);
    }
    p.position = pos;
    p.velocity = dir * speed;
    m_particles.push_back(p);
}

glm::vec3 ParticleSystem::Gravity() const {
    const glm::vec3 g = k_gravity * m_main.gravityModifier;
    if (m_main.simulationSpace == ParticleSystemSimulationSpace::World || g == glm::vec3(0.0f)) return g;
    // Local velocities need gravity in local axes, or particles of a tilted object would fall
    // along its own y.
    return transform().InverseTransformDirection(g);
}

void ParticleSystem::UpdateParticles(float dt) {
    if (m_particles.empty()) return;
    const glm::vec3 dv = Gravity() * dt;
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. i stays put because the one moved in has not been updated yet.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        // Velocity changes first, so the new speed already counts for this step's movement.
        p.velocity += dv;
        p.position += p.velocity * dt;
        ++i;
    }
}

glm::vec3 ParticleSystem::CurrentSize(const Particle& p) const {
    if (!m_sizeOverLifetime.enabled) return p.startSize;
    return p.startSize * m_sizeOverLifetime.size.Evaluate(p.normalizedAge());
}

glm::vec4 ParticleSystem::CurrentColor(const Particle& p) const {
    if (!m_colorOverLifetime.enabled) return p.startColor;
    return p.startColor * m_colorOverLifetime.color.Evaluate(p.normalizedAge());
}

bool ParticleSystem::ComputeWorldBounds(Bounds& out) const {
    if (m_particles.empty()) return false;
    glm::vec3 lo(0.0f), hi(0.0f);
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        const Particle& p = m_particles[i];
        // Absolute values keep a negative size from turning the box inside out. For a size of 1
        // the margin below is about 0.707 on each axis.
        const glm::vec3 s = glm::abs(CurrentSize(p));
        // A billboard may turn any way: its half diagonal bounds it.
        const float half = 0.5f * std::max({s.x, s.y, s.z}) * 1.41421356f;
        const glm::vec3 a = p.position - glm::vec3(half), b = p.position + glm::vec3(half);
        lo = i == 0 ? a : glm::min(lo, a);
        hi = i == 0 ? b : glm::max(hi, b);
    }
    const Bounds local = Bounds::FromMinMax(lo, hi);
    out = m_main.simulationSpace == ParticleSystemSimulationSpace::World
              ? local
              : local.Transformed(transform().localToWorldMatrix());
    return true;
}

}  // namespace hex
