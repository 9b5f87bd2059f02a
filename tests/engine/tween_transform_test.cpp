// Transform shortcuts: positions, scales, rotation modes, look-at, punches and shakes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/tween/transform_tweens.h"
#include "tween_test_fixture.h"

namespace hex::testing {
namespace {

// Drives the Transform shortcuts on one subject object and compares its pose with poses worked out
// by hand. Moves, scales and rotations are checked at chosen times, mostly half way and at the
// end, while punches and position shakes are sampled every frame through Track, because their
// limits must hold along the whole path. Tests reuse the same transform for several tweens in a
// row, so each tween has to finish, or the pose has to be reset, before the next begins. The seed
// test at the end stands apart and builds its own runtime for each run.
class TransformTweenTest : public TweenTest {
protected:
    // Initialised after the base classes, so the runtime and its tween manager already exist when
    // the object is created.
    Transform& t = GameObject::Create("subject").transform();

    // Plays `seconds`, sampling the local position after every frame.
    std::vector<vec3> Track(double seconds) {
        std::vector<vec3> samples;
        // The small slack keeps rounding in the summed frame times from adding one more frame at
        // the end.
        const double end = runtime.time().time + seconds - 1e-9;
        while (runtime.time().time < end) {
            runtime.Tick(kFrame);
            samples.push_back(t.localPosition());
        }
        return samples;
    }
};

TEST_F(TransformTweenTest, WorldAndLocalMovesAndSingleAxes) {
    Transform& parent = GameObject::Create("parent").transform();
    parent.SetPosition(vec3(1, 0, 0));
    // false keeps the local pose, so the parent's offset puts the subject at world x = 1. The move
    // to 5 therefore passes 3 half way and ends at local x = 4.
    t.SetParent(&parent, false);
    Tweens::Move(t, vec3(5, 0, 0), 1).SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_TRUE(Vec3::Approximately(t.position(), vec3(3, 0, 0)));
    Seconds(0.5);
    EXPECT_TRUE(Vec3::Approximately(t.position(), vec3(5, 0, 0)));
    EXPECT_TRUE(Vec3::Approximately(t.localPosition(), vec3(4, 0, 0)));

    Tweens::LocalMove(t, vec3(0, 2, 0), 1);
    Seconds(1);
    EXPECT_EQ(t.localPosition(), vec3(0, 2, 0));

    // Two axes tweened at once on the same transform both arrive.
    Tweens::LocalMoveX(t, 3, 1);
    // Ends half way through the x move. The later x writes must leave z at -4, and neither tween
    // may touch the y of 2.
    Tweens::LocalMoveZ(t, -4, 0.5f);
    Seconds(1);
    EXPECT_EQ(t.localPosition(), vec3(3, 2, -4));
}

TEST_F(TransformTweenTest, UniformAndAxisScale) {
    Tweens::Scale(t, 2.0f, 0.5f);
    Seconds(0.5);
    EXPECT_EQ(t.localScale(), vec3(2));
    Tweens::ScaleY(t, 5, 0.5f);
    Seconds(0.5);
    EXPECT_EQ(t.localScale(), vec3(2, 5, 2));
}

// One row of the rotation table. The two add modes start from the roll, the others from identity.
struct RotateCase {
    const char* name;
    RotateMode mode;
    vec3 euler;
    float checkAt;  // fraction of the second
    quat expectedThen;
    quat expectedEnd;
};

TEST_F(TransformTweenTest, RotateModes) {
    // A quarter turn about z makes the object's y axis differ from the world's, so the two add
    // modes cannot pass by giving the same result. Multiplying on the right turns about the
    // object's own axes, on the left about the world's.
    const quat roll = Quat::Euler(0, 0, 90);
    const RotateCase cases[] = {
        // 270 degrees of yaw the short way is -90: half way is -45.
        {"fast", RotateMode::Fast, {0, 270, 0}, 0.5f, Quat::Euler(0, -45, 0), Quat::Euler(0, 270, 0)},
        // Two full turns as numbers: a quarter of the time is 180 degrees.
        {"beyond 360", RotateMode::FastBeyond360, {0, 720, 0}, 0.25f, Quat::Euler(0, 180, 0), Quat::identity},
        // Added around the object's own (rolled) y axis, and around the world's.
        {"local add", RotateMode::LocalAxisAdd, {0, 90, 0}, 0.5f, roll * Quat::Euler(0, 45, 0),
         roll * Quat::Euler(0, 90, 0)},
        {"world add", RotateMode::WorldAxisAdd, {0, 90, 0}, 0.5f, Quat::Euler(0, 45, 0) * roll,
         Quat::Euler(0, 90, 0) * roll},
        // A whole turn added: it spins, and ends where it began.
        {"local add 360", RotateMode::LocalAxisAdd, {0, 360, 0}, 0.5f, roll * Quat::Euler(0, 180, 0), roll},
    };
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool rolled = c.mode == RotateMode::LocalAxisAdd || c.mode == RotateMode::WorldAxisAdd;
        // Each case needs its own start pose, as the previous one leaves the subject at its end
        // rotation.
        t.SetRotation(rolled ? roll : Quat::identity);
        Tweens::Rotate(t, c.euler, 1, c.mode).SetEase(Ease::Linear);
        Seconds(c.checkAt);
        EXPECT_TRUE(Quat::Approximately(t.rotation(), c.expectedThen)) << Quat::Angle(t.rotation(), c.expectedThen);
        Seconds(1.0 - c.checkAt);
        EXPECT_TRUE(Quat::Approximately(t.rotation(), c.expectedEnd)) << Quat::Angle(t.rotation(), c.expectedEnd);
        // The finished tween must be gone, or it could write over the start pose of the next case.
        EXPECT_FALSE(Tweens::IsTweening(t));
    }
}

TEST_F(TransformTweenTest, AddedRotationFromAndQuaternionAndLookAt) {
    const quat start = Quat::Euler(10, 20, 30);
    t.SetLocalRotation(start);
    Tweens::LocalRotate(t, vec3(0, 90, 0), 1, RotateMode::LocalAxisAdd).From();
    // From applies the added turn at once, so the full 90 degrees show before any frame, and the
    // tween then unwinds to the start.
    EXPECT_TRUE(Quat::Approximately(t.localRotation(), start * Quat::Euler(0, 90, 0)));
    Seconds(1);
    EXPECT_TRUE(Quat::Approximately(t.localRotation(), start));

    Tweens::RotateQuaternion(t, Quat::Euler(0, 0, 45), 0.5f);
    Seconds(0.5);
    EXPECT_TRUE(Quat::Approximately(t.rotation(), Quat::Euler(0, 0, 45)));

    t.SetPosition(vec3(1, 0, 1));
    // From (1, 0, 1) to (1, 0, -4) the direction is (0, 0, -5), which normalises to the forward
    // vector checked below.
    Tweens::LookAt(t, vec3(1, 0, -4), 0.5f);
    Seconds(0.5);
    EXPECT_TRUE(Vec3::Approximately(t.forward(), vec3(0, 0, -1)));
}

TEST_F(TransformTweenTest, PunchSwingsAroundTheStartAndEndsOnIt) {
    const vec3 start(1, 1, 1);
    struct Case {
        float elasticity;
        bool swingsBack;
    };
    // With elasticity 1 the swing must pass more than one unit behind the start; with 0 it must
    // never go behind it.
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.elasticity);
        t.SetLocalPosition(start);
        Tweens::PunchPosition(t, vec3(2, 0, 0), 1, 10, c.elasticity);
        const std::vector<vec3> track = Track(1);
        EXPECT_EQ(t.localPosition(), start);
        EXPECT_GT(track.front().x, start.x);  // first towards the punch
        float lo = start.x, hi = start.x;
        for (const vec3& p : track) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
            EXPECT_EQ(p.y, start.y);
        }
        // The punch is 2 units along x from 1, so the peak has to lie above 2.5 and may not pass
        // 3.
        EXPECT_GT(hi, start.x + 1.5f);
        EXPECT_LE(hi, start.x + 2.0f);
        if (c.swingsBack) {
            EXPECT_LT(lo, start.x - 1.0f);
        } else {
            EXPECT_EQ(lo, start.x);
        }
    }

    t.SetLocalScale(vec3(2));
    t.SetLocalRotation(Quat::Euler(0, 30, 0));
    // Scale and rotation are punched together on one transform, and each must return to its own
    // start value.
    Tweens::PunchScale(t, vec3(0.5f), 0.5f);
    Tweens::PunchRotation(t, vec3(0, 0, 25), 0.5f);
    Seconds(0.25);
    EXPECT_NE(t.localScale(), vec3(2));
    Seconds(0.25);
    EXPECT_EQ(t.localScale(), vec3(2));
    EXPECT_TRUE(Quat::Approximately(t.localRotation(), Quat::Euler(0, 30, 0)));
}

TEST_F(TransformTweenTest, ShakeStaysWithinStrengthFadesAndEndsOnTheStart) {
    const vec3 start(0.5f, 0.25f, 0);
    t.SetLocalPosition(start);
    Tweens::ShakePosition(t, 1, vec3(2, 2, 0));
    const std::vector<vec3> track = Track(1);
    EXPECT_EQ(t.localPosition(), start);
    float moved = 0, lateMoved = 0;
    for (std::size_t n = 0; n < track.size(); ++n) {
        // Offsets are measured from the start, so the strength (2, 2, 0) is a limit per axis and z
        // may not move at all.
        const vec3 o = track[n] - start;
        EXPECT_LE(std::fabs(o.x), 2.0f + 1e-4f);
        EXPECT_LE(std::fabs(o.y), 2.0f + 1e-4f);
        EXPECT_EQ(o.z, 0.0f);
        moved = std::max(moved, glm::length(o));
        // Looks at the samples from 80 percent of the run onwards. By then the fade leaves at most
        // 0.2 of the strength, 0.2 * 2 = 0.4 on each axis, so the axes are compared one by one and
        // not by length.
        if (n >= track.size() * 8 / 10) lateMoved = std::max(lateMoved, std::max(std::fabs(o.x), std::fabs(o.y)));
    }
    EXPECT_GT(moved, 0.5f);
    EXPECT_LE(lateMoved, 0.4f + 1e-4f);  // the last fifth is faded to a fifth of the strength

    // Snapped offsets are whole units, however fractional the start is.
    Tweens::ShakePosition(t, 1, 3.0f, 10, 90, true);
    for (const vec3& p : Track(1)) {
        const vec3 o = p - start;
        // The exact comparison works because 0.5 and 0.25 are binary fractions: adding a small
        // whole offset and subtracting the start again loses nothing.
        EXPECT_EQ(o, glm::round(o));
    }
    EXPECT_EQ(t.localPosition(), start);

    const quat turned = Quat::Euler(0, 45, 0);
    t.SetLocalRotation(turned);
    const vec3 scale = t.localScale();
    Tweens::ShakeRotation(t, 0.5f, 30.0f);
    Tweens::ShakeScale(t, 0.5f, 0.5f, 10, 90, false);
    Seconds(0.25);
    EXPECT_FALSE(Quat::Approximately(t.localRotation(), turned));
    Seconds(0.25);
    EXPECT_TRUE(Quat::Approximately(t.localRotation(), turned));
    EXPECT_EQ(t.localScale(), scale);
}

// The shake's waypoints come from the runtime's generator: the same seed, the same shake.
std::vector<vec3> ShakeTrack(std::uint64_t seed) {
    // Each call has its own runtime, so the generator starts from the given seed and no earlier
    // test can have drawn from it.
    Runtime runtime(RuntimeConfig{.seed = seed, .seeded = true});
    runtime.AddService<TweenManager>(runtime);
    Transform& t = GameObject::Create("shaken").transform();
    Tweens::ShakePosition(t, 0.5f, 1.0f);
    std::vector<vec3> track;
    for (int i = 0; i < 30; ++i) {
        runtime.Tick(kFrame);
        track.push_back(t.localPosition());
    }
    runtime.scenes().UnloadAll();
    return track;
}

// Equal seeds must give equal positions in all 30 sampled frames, bit for bit. The second seed
// shows that the seed matters at all.
TEST(TweenShake, SameSeedSameShake) {
    const std::vector<vec3> first = ShakeTrack(42);
    EXPECT_EQ(first, ShakeTrack(42));
    EXPECT_NE(first, ShakeTrack(43));
}

}  // namespace
}  // namespace hex::testing
