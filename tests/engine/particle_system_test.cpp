// Particle systems: emission by rate and bursts, lifetimes, the play / stop / pause / simulate
// states, shapes, gravity, children, and seeded reproducibility.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "support/engine_fixture.h"

namespace hex::testing {
namespace {

// Drives particle systems and checks their count, state and particle data as they advance. A test
// moves time either through engine frames, with Frames and Seconds, or by hand with Simulate,
// which leaves the system paused so that frames no longer advance it. MakeBurst gives an exactly
// known count by switching the steady rate off; tests that need further settings ask it not to
// play, make their changes, then call Play or Simulate. The constructor adds the RenderWorld
// before a test creates its systems.
class ParticleTest : public EngineTest {
protected:
    ParticleTest() { runtime.AddService<RenderWorld>(runtime); }

    // A system that only bursts: `count` particles at time 0 of every cycle.
    ParticleSystem& MakeBurst(int count, float lifetime, bool playOnAwake = true) {
        auto& go = GameObject::Create("Particles");
        // The module is given playOnAwake = false whatever the caller asked, so that lifetime,
        // rate and burst are set before the system first plays. The method's own flag only decides
        // whether Play is called at the end.
        auto& ps = go.AddComponent<ParticleSystem>(ParticleMainModule{.duration = 1.0f, .playOnAwake = false});
        EXPECT_TRUE(ps.isStopped());
        ps.main().startLifetime = lifetime;
        ps.emission().rateOverTime = 0.0f;
        ps.emission().SetBurst(0, ParticleBurst{.time = 0, .count = static_cast<float>(count)});
        if (playOnAwake) ps.Play();
        return ps;
    }
};

TEST_F(ParticleTest, BurstFiresOnceEachCycle) {
    ParticleSystem& ps = MakeBurst(12, 10.0f);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0) << "nothing before the first advance";
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 12);
    Seconds(0.5);
    EXPECT_EQ(ps.particleCount(), 12) << "no more within the cycle";
    Seconds(0.6);
    EXPECT_EQ(ps.particleCount(), 24) << "the loop fires the burst again";

    ps.main().maxParticles = 30;
    // The clock passes 2.0 s and a third burst is due. With a lifetime of 10 s nothing has died,
    // so 24 + 12 would make 36 and the cap cuts it to 30.
    Seconds(1.0);
    EXPECT_EQ(ps.particleCount(), 30) << "capped at maxParticles";
}

TEST_F(ParticleTest, BurstCyclesAndRateAddUp) {
    auto& ps = GameObject::Create("P").AddComponent<ParticleSystem>(
        ParticleMainModule{.duration = 1.0f, .loop = false, .playOnAwake = false});
    ps.main().startLifetime = 5.0f;
    ps.emission().rateOverTime = 20.0f;
    ps.emission().SetBurst(0, ParticleBurst{.time = 0.5f, .count = 3, .cycleCount = 4, .repeatInterval = 0.1f});
    // Particles live 5 s, so none dies in the simulated second and the count is the total emitted.
    ps.Simulate(1.0f);
    // 20 per second for a second, and four bursts of 3 at 0.5, 0.6, 0.7 and 0.8 s.
    EXPECT_NEAR(ps.particleCount(), 20 + 12, 1);
}

TEST_F(ParticleTest, EveryParticleDiesWithinTheLongestLifetime) {
    ParticleSystem& ps = MakeBurst(50, 0.0f, false);
    // Replaces the lifetime of 0 passed to MakeBurst with a range, from which each particle draws
    // its own value.
    ps.main().startLifetime = MinMaxCurve(0.5f, 1.0f);
    ps.main().loop = false;
    ps.Play();
    Frames(1);
    ASSERT_EQ(ps.particleCount(), 50);
    for (const Particle& p : ps.particles()) {
        EXPECT_GE(p.startLifetime, 0.5f);
        EXPECT_LE(p.startLifetime, 1.0f);
    }
    Seconds(0.4);
    EXPECT_EQ(ps.particleCount(), 50) << "none is shorter-lived than the minimum";
    // Brings the age to just over 1.05 s, past the longest lifetime, and the clock past the 1 s
    // duration. Both matter for the stop: no more emission is due and no particle is left.
    Seconds(0.65);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped()) << "a finished non-looping system stops by itself";
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleTest, StopLetsParticlesDieOrClearsThem) {
    ParticleSystem& ps = MakeBurst(5, 0.5f);
    Frames(1);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.IsAlive());
    const glm::vec3 before = ps.particles()[0].position;
    Frames(1);
    EXPECT_NE(ps.particles()[0].position, before) << "stopped, yet the live particles still move";
    Seconds(0.6);
    EXPECT_EQ(ps.particleCount(), 0);

    // Play after a full stop starts a new cycle, so the burst at time 0 fires again, unlike Play
    // after Pause.
    ps.Play();
    Frames(1);
    ASSERT_EQ(ps.particleCount(), 5);
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, PauseFreezesAndPlayResumes) {
    ParticleSystem& ps = MakeBurst(3, 5.0f);
    Frames(2);
    ps.Pause();
    EXPECT_TRUE(ps.isPaused());
    const float t = ps.time();
    const glm::vec3 p = ps.particles()[0].position;
    Frames(10);
    // Exact comparison is meant: a paused system must not change its clock or its particles at
    // all.
    EXPECT_EQ(ps.time(), t);
    EXPECT_EQ(ps.particles()[0].position, p);
    ps.Play();
    Frames(1);
    EXPECT_GT(ps.time(), t);
    EXPECT_EQ(ps.particleCount(), 3) << "resuming does not restart the cycle";
}

TEST_F(ParticleTest, SimulateInFixedStepsLeavesTheSystemPaused) {
    ParticleSystem& ps = MakeBurst(4, 1.0f, false);
    ps.main().startSpeed = 1.0f;
    // The last argument is the restart flag. A step of zero length puts the system at the start of
    // its cycle without firing the burst at time 0; the first step that moves time fires it. Later
    // steps pass false, or each would begin the cycle again.
    ps.Simulate(0.0f, true, true);  // how a fixed-step driver starts a system
    EXPECT_TRUE(ps.isPaused());
    EXPECT_EQ(ps.particleCount(), 0);
    Frames(5);
    EXPECT_EQ(ps.particleCount(), 0) << "a paused system is not advanced by frames";
    ps.Simulate(0.02f, true, false);
    EXPECT_EQ(ps.particleCount(), 4);
    const float afterOne = ps.particles()[0].remainingLifetime;
    ps.Simulate(0.02f, true, false);
    EXPECT_NEAR(ps.particles()[0].remainingLifetime, afterOne - 0.02f, 1e-5f);
    EXPECT_EQ(ps.particleCount(), 4);
    // Takes the clock from 0.04 to 1.54 s. The first four particles reach their lifetime of 1 s on
    // the way, and the burst of the cycle that starts at 1 s adds four that are about half a
    // second old at the end.
    ps.Simulate(1.5f, true, false);
    EXPECT_EQ(ps.particleCount(), 4) << "the next cycle's burst replaced the dead ones";
}

TEST_F(ParticleTest, SimulateWithAFixedSeedRepeatsItself) {
    auto make = [&](std::uint32_t seed) -> ParticleSystem& {
        auto& ps = GameObject::Create("P").AddComponent<ParticleSystem>(ParticleMainModule{.playOnAwake = false});
        ps.main().startLifetime = MinMaxCurve(1, 3);
        ps.main().startSpeed = MinMaxCurve(1, 5);
        ps.main().startSize = MinMaxCurve(0.1f, 0.4f);
        ps.shape().shapeType = ParticleSystemShapeType::Sphere;
        // The automatic seed has to be off for the given one to be the seed that counts when
        // Simulate restarts the system.
        ps.SetUseAutoRandomSeed(false);
        ps.SetRandomSeed(seed);
        return ps;
    };
    // Flattens five values per particle in list order, so equal snapshots mean the same particles
    // in the same order, to the last bit.
    auto snapshot = [](const ParticleSystem& ps) {
        std::vector<float> out;
        for (const Particle& p : ps.particles()) {
            out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.startSize.x, p.remainingLifetime});
        }
        return out;
    };
    ParticleSystem& a = make(7);
    ParticleSystem& b = make(7);
    ParticleSystem& c = make(8);
    a.Simulate(0.75f);
    b.Simulate(0.75f);
    c.Simulate(0.75f);
    ASSERT_GT(a.particleCount(), 0);
    EXPECT_EQ(snapshot(a), snapshot(b));
    EXPECT_NE(snapshot(a), snapshot(c));
    const auto first = snapshot(a);
    a.Simulate(0.75f);  // restarts
    EXPECT_EQ(snapshot(a), first);
}

TEST_F(ParticleTest, AutoSeedsComeFromTheEngineGenerator) {
    // Two runs of the same seeded engine draw the same seeds, different systems differ.
    auto seedsAfterReseed = [&] {
        // Puts the shared generator back to the same state, so the seeds depend on the order in
        // which systems are created. The first pair of systems still exists during the second run
        // and must not affect it.
        runtime.random().Seed(99);
        auto& a = GameObject::Create("A").AddComponent<ParticleSystem>();
        auto& b = GameObject::Create("B").AddComponent<ParticleSystem>();
        return std::pair(a.randomSeed(), b.randomSeed());
    };
    const auto first = seedsAfterReseed();
    const auto second = seedsAfterReseed();
    EXPECT_EQ(first, second);
    EXPECT_NE(first.first, first.second);
}

TEST_F(ParticleTest, ConeTurnedUpEmitsUpwardsWithinItsAngle) {
    ParticleSystem& ps = MakeBurst(200, 5.0f, false);
    ps.main().simulationSpace = ParticleSystemSimulationSpace::World;
    ps.main().startSpeed = MinMaxCurve(2, 4);
    ps.shape().angle = 30;
    ps.shape().radius = 0.5f;
    // The offset is in the emitter's own space. Its forward axis is turned to world up, so 0.25
    // along z becomes height: 1 + 0.25 = 1.25 in world y.
    ps.shape().position = {0, 0, 0.25f};
    ps.transform().SetPosition({3, 1, 0});
    ps.transform().SetRotation(Quat::LookRotation({0, 1, 0}, {0, 0, 1}));  // forward is world up
    ps.Play();
    Frames(1);
    ASSERT_EQ(ps.particleCount(), 200);
    for (const Particle& p : ps.particles()) {
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 4.0f + 1e-4f);
        EXPECT_LE(Vec3::Angle(p.velocity, {0, 1, 0}), 30.0f + 1e-3f);
        // Born on the disc 0.25 above the emitter; it has not moved yet.
        EXPECT_NEAR(p.position.y, 1.25f, 1e-4f);
        EXPECT_LE(glm::length(glm::vec2(p.position.x - 3, p.position.z)), 0.5f + 1e-4f);
    }
}

TEST_F(ParticleTest, GravityPullsWorldParticlesDown) {
    ParticleSystem& ps = MakeBurst(1, 5.0f, false);
    ps.main().simulationSpace = ParticleSystemSimulationSpace::World;
    ps.main().startSpeed = 0.0f;
    ps.main().gravityModifier = 1.0f;
    ps.Simulate(0.02f);
    ASSERT_EQ(ps.particleCount(), 1);
    ps.Simulate(0.5f, true, false);
    // The clock has run for 0.52 s, but only the second call accelerates the particle: 9.81 * 0.5
    // = 4.905. The 0.02 s step in which it is born adds nothing, or the speed would be about 5.10.
    EXPECT_NEAR(ps.particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);
}

TEST_F(ParticleTest, ChildrenFollowThePlayAndStopOfTheirParent) {
    ParticleSystem& parent = MakeBurst(2, 5.0f, false);
    auto& childGo = GameObject::Create("Sparks", &parent.transform());
    auto& child = childGo.AddComponent<ParticleSystem>(ParticleMainModule{.playOnAwake = false});
    parent.Play(false);
    EXPECT_FALSE(child.isPlaying());
    // The parent is already playing here, and the call must still reach the child that Play(false)
    // left out.
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    parent.Stop();
    EXPECT_FALSE(child.isPlaying());
}

TEST_F(ParticleTest, DeactivatingClearsAndReactivatingPlaysOnAwake) {
    auto& go = GameObject::Create("P");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.main().startLifetime = 5.0f;
    EXPECT_TRUE(ps.isPlaying()) << "playOnAwake";
    Seconds(0.5);
    EXPECT_GT(ps.particleCount(), 0);
    go.SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
    go.SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleTest, EmitWorksOnAStoppedSystemAndTheParticlesStillAge) {
    ParticleSystem& ps = MakeBurst(0, 0.2f, false);
    ps.Emit(7);
    // Emit adds its particles at once, without waiting for a frame. The burst has a count of 0, so
    // these seven are the only ones.
    EXPECT_EQ(ps.particleCount(), 7);
    EXPECT_TRUE(ps.isStopped());
    Seconds(0.25);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, RendererBoundsCoverTheParticlesAndCull) {
    auto& camGo = GameObject::Create("Main Camera");
    camGo.SetTag(std::string(Tags::MainCamera));
    camGo.transform().SetPosition({0, 0, -10});
    camGo.AddComponent<Camera>().SetTargetSize(540, 960);

    ParticleSystem& ps = MakeBurst(10, 5.0f, false);
    auto& renderer = ps.gameObject().AddComponent<ParticleSystemRenderer>();
    ps.main().startSpeed = 0.0f;
    ps.main().startSize = 1.0f;
    // Without a shape or speed the particles stay at the system's origin, so size 1 gives bounds
    // that reach 0.5 to each side, as far as the point tested below.
    ps.shape().enabled = false;
    EXPECT_FALSE(renderer.hasBounds());
    ps.Play();
    Frames(1);
    ASSERT_TRUE(renderer.hasBounds());
    EXPECT_TRUE(renderer.bounds().Contains({0.5f, 0.5f, 0}));
    EXPECT_TRUE(renderer.isVisible());
    ps.transform().SetPosition({0, 0, -50});  // local particles move with the system, behind the camera
    Frames(1);
    EXPECT_FALSE(renderer.isVisible());
}

}  // namespace
}  // namespace hex::testing
