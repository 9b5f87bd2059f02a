// The animator family: the start phase, stop-completes and reset, the tween ids and what a
// game reset does to each, text blinkers with two texts, and every member's reset.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "app/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/gradient.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/game_manager.h"
#include "framework/tween_ids.h"
#include "presentation/color_animators.h"
#include "presentation/transform_animators.h"
#include "support/game_fixture.h"

namespace {

using namespace QuorvGamesSDKSlim::Animation;

// Allowed distance for positions, scales and colours after tweening, where the summed frame times
// do not land exactly on the expected value.
constexpr float kTolerance = 1e-3f;

bool Near(const glm::vec4& a, const glm::vec4& b) { return glm::length(a - b) <= kTolerance; }
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) <= kTolerance; }

// Lets a rotation go through the same vec4 comparison as the other values. A quaternion and its
// negative are the same turn but lie far apart here, so this suits a check that a stored rotation
// came back as it was.
glm::vec4 AsVec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// The game scene (its level loop performs the reset) with the test's objects beside it.
class AnimatorFamilyTest : public hex::testing::GameTest {
protected:
    // Registers and loads a scene that runs the callback after the game's own objects are built,
    // then plays one frame. The animators take their start values only after the callback has
    // finished, so tests may set fields or move objects after adding the component and the
    // recorded values still include it.
    void Load(std::function<void()> build) {
        // The builder stays registered once Load returns, but the callbacks passed in refer to
        // local variables of the test. The scene must therefore not be loaded again after those
        // have gone.
        hex::SceneManager::RegisterScene("Animators", [build = std::move(build)](hex::Scene& scene) {
            hexdrop::BuildGameScene(scene);
            build();
        });
        hex::SceneManager::LoadScene("Animators");
        Frames(1);
    }
    // Whole headless frames of 1/60 s.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    template <class T>
    static T& Add(const char* name, const glm::vec3& position = glm::vec3(0.0f)) {
        hex::GameObject& go = hex::GameObject::Create(name);
        go.transform().SetPosition(position);
        return go.AddComponent<T>();
    }
    // UI components get an object whose transform is a RectTransform from the start, where Add
    // makes one with a plain transform.
    template <class T>
    static T& AddUI(const char* name) {
        return hex::GameObject::CreateWith<hex::RectTransform>(name).AddComponent<T>();
    }

    static void ResetGame() { GameManager::Instance().ResetGame(); }
};

// Only a phase strictly inside (0, 1) jumps the tween; 0 and 1 both start at the beginning.
TEST_F(AnimatorFamilyTest, StartTimeStrictlyInsideTheCycleStartsThereOtherwiseFromTheBeginning) {
    // A start time and the fraction of the cycle at which the tween is expected to begin.
    struct Case {
        float startTime;
        float phase;
    };
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {0.25f, 0.25f}};
    std::vector<Mover*> movers;
    Load([&] {
        for (const Case& c : cases) {
            Mover& m = Add<Mover>("mover");
            m.IsLocal = true;
            m.FinalPosition = {10, 0, 0};
            m.StartTime = c.startTime;
            movers.push_back(&m);
        }
    });
    for (std::size_t i = 0; i < movers.size(); ++i) {
        SCOPED_TRACE(cases[i].startTime);
        movers[i]->StartAnimation();
        // Checked before any frame has passed, so the jump has to happen inside StartAnimation.
        // With a path of length 10, a phase of 0.25 puts the mover at x = 2.5 at once.
        EXPECT_NEAR(movers[i]->transform().localPosition().x, 10 * cases[i].phase, kTolerance);
    }
    Seconds(0.1f);
    for (std::size_t i = 0; i < movers.size(); ++i) {
        SCOPED_TRACE(cases[i].startTime);
        // Six frames are 0.1 s, a tenth of the default one-second cycle, and the movement is
        // linear: the mover that began at 2.5 is now at 3.5. A jump that merely placed the object
        // without moving the tween along would fall behind here.
        EXPECT_NEAR(movers[i]->transform().localPosition().x, 10 * (cases[i].phase + 0.1f), kTolerance);
        EXPECT_TRUE(movers[i]->Tween.IsPlaying());
    }
}

// The stop completes the tween (all its loops) before the kill; the reset then restores.
TEST_F(AnimatorFamilyTest, StoppingARunningScalerLeavesTheEndValueAndResetValuesRestoresTheRecordedScale) {
    Scaler* scaler = nullptr;
    Load([&] {
        scaler = &Add<Scaler>("scaler");
        // The scale is changed after the component was added but still while the scene is being
        // built, so 1.5 is the value recorded and later restored.
        scaler->transform().SetLocalScale(glm::vec3(1.5f));
        scaler->FinalScale = glm::vec3(3.0f);
        scaler->LoopCount = 3;
        // Each loop reverses the last one, so three of them run 1.5 to 3, back to 1.5, and to 3
        // again. An odd count ends at the final value, an even one would end at the start.
        scaler->LoopType = hex::LoopType::Yoyo;
    });
    scaler->StartAnimation();
    Seconds(1.25f);  // in the second loop, on the way back
    // At 1.25 s the scale is a quarter of the way back, about 3 - 0.25 * 1.5 = 2.625. The asserts
    // make sure it is strictly between the two ends, or the jump made by the stop could not be
    // seen.
    ASSERT_TRUE(scaler->IsPlaying());
    ASSERT_GT(scaler->transform().localScale().x, 1.5f);
    ASSERT_LT(scaler->transform().localScale().x, 3.0f);

    scaler->StopAnimation();
    EXPECT_FALSE(scaler->IsPlaying());
    // The stop has to release the tween as well as mark the animator as not playing.
    EXPECT_FALSE(scaler->Tween.IsActive());
    EXPECT_TRUE(Near(scaler->transform().localScale(), glm::vec3(3.0f)));  // three loops end forwards

    // The restore is a step of its own: a stop by itself leaves the object at the end value.
    scaler->ResetValues();
    EXPECT_TRUE(Near(scaler->transform().localScale(), glm::vec3(1.5f)));
}

// Which id a tween gets, and whether a game reset kills it and resets the object: the reset
// kills every tween but the reserved ones, and resets every member but those under the two
// ids of TweenIDsBase::IdsBase.
TEST_F(AnimatorFamilyTest, TweenIdsDecideWhatAGameResetKillsAndResets) {
    struct Case {
        const char* what;
        // Chooses the source of the id. When true, TweenID is used and Id is ignored, as in the
        // case with an Id of 7 that still expects -100. When false, Id is used, and k_NoId there
        // means the tween gets none.
        bool useTweenID;
        int id;
        std::optional<int> tweenID;  // none: the default
        int expectedId;  // k_NoId: none
        // Survival of the tween and sparing of the object are listed apart because two different
        // rules decide them: one looks at the reserved ids, the other at the smaller set in
        // IdsBase.
        bool tweenSurvives;
        bool objectKept;
    };
    const Case cases[] = {
        {"no id", false, AnimatorBase::k_NoId, std::nullopt, AnimatorBase::k_NoId, false, false},
        {"reserved default", true, AnimatorBase::k_NoId, std::nullopt, -80, false, false},
        {"free id", false, 7, std::nullopt, 7, false, false},
        {"reserved -100", true, 7, -100, -100, true, true},
        {"id -90", false, -90, std::nullopt, -90, true, true},
        // Survives the kill, but only IdsBase spares the object: the reset stops and resets it.
        {"game's reserved id", false, TweenIDs::Example, std::nullopt, TweenIDs::Example, false, false},
    };
    std::vector<Scaler*> scalers;
    Load([&] {
        for (const Case& c : cases) {
            Scaler& s = Add<Scaler>(c.what);
            s.FinalScale = glm::vec3(2.0f);
            s.UseTweenID = c.useTweenID;
            s.Id = c.id;
            if (c.tweenID) s.TweenID = *c.tweenID;
            scalers.push_back(&s);
        }
    });
    for (std::size_t i = 0; i < scalers.size(); ++i) {
        scalers[i]->StartAnimation();
        SCOPED_TRACE(cases[i].what);
        if (cases[i].expectedId != AnimatorBase::k_NoId) {
            EXPECT_TRUE(hex::Tweens::IsTweening(cases[i].expectedId));
        }
    }
    // The first scaler is running without an id, yet k_NoId finds nothing: that value stands for
    // having no id and is never given to a tween as one.
    EXPECT_FALSE(hex::Tweens::IsTweening(AnimatorBase::k_NoId));
    Seconds(0.5f);

    ResetGame();
    for (std::size_t i = 0; i < scalers.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Scaler& s = *scalers[i];
        EXPECT_EQ(s.Tween.IsActive(), cases[i].tweenSurvives);
        // The spared animators must still be playing through the reset, not just hold on to their
        // tween.
        EXPECT_EQ(s.IsPlaying(), cases[i].objectKept);
        if (cases[i].objectKept) {
            // Half a second into a one-second tween from 1 to 2 the scale is 1.5. The tolerance is
            // a little wider than the 1/60 or so by which one frame moves it.
            EXPECT_NEAR(s.transform().localScale().x, 1.5f, 0.02f);
        } else {
            // Compared exactly, because a reset writes the recorded scale back and does not
            // calculate a new one.
            EXPECT_EQ(s.transform().localScale(), glm::vec3(1.0f));
        }
    }
    EXPECT_FALSE(hex::Tweens::IsTweening(-80));
    Seconds(0.5f);
    // Index 3 is the case with the reserved -100. Another half second completes its cycle, which
    // shows that the reset neither stopped nor restarted it. The index depends on the order of the
    // table above.
    EXPECT_TRUE(Near(scalers[3]->transform().localScale(), glm::vec3(2.0f)));  // played on to its end
}

TEST_F(AnimatorFamilyTest, TextBlinkerAnimatesThePlainTextWhenItHasOneOtherwiseTheRichText) {
    const glm::vec4 initial{1, 1, 1, 1};
    const glm::vec4 final{1, 0, 0, 1};
    // Blue is neither the start, the end nor the middle of the tween, so any write to a text that
    // should be left alone shows up.
    const glm::vec4 untouched{0, 0, 1, 1};
    // Midway between white and red, (1, 0.5, 0.5, 1), where a linear one-second tween stands after
    // half a second.
    const glm::vec4 half = (initial + final) * 0.5f;
    TextBlinker* both = nullptr;
    TextBlinker* richOnly = nullptr;
    hex::Text *plain = nullptr, *rich = nullptr, *lonelyRich = nullptr;
    Load([&] {
        plain = &AddUI<hex::Text>("plain");
        rich = &AddUI<hex::Text>("rich");
        lonelyRich = &AddUI<hex::Text>("lonely rich");
        // All three are painted first, so a text that has Initial afterwards can only have got it
        // from its blinker.
        for (hex::Text* t : {plain, rich, lonelyRich}) t->SetColor(untouched);
        both = &Add<TextBlinker>("both");
        both->Text = plain;
        both->RichText = rich;
        richOnly = &Add<TextBlinker>("rich only");
        richOnly->RichText = lonelyRich;
        for (TextBlinker* b : {both, richOnly}) {
            b->Initial = initial;
            b->Final = final;
        }
    });
    // Creation put Initial on the animated text only.
    EXPECT_EQ(plain->color(), initial);
    EXPECT_EQ(rich->color(), untouched);
    EXPECT_EQ(lonelyRich->color(), initial);

    both->StartAnimation();
    richOnly->StartAnimation();
    Seconds(0.5f);
    EXPECT_TRUE(Near(plain->color(), half));
    // Compared without tolerance: the rich text must not have been written to at all.
    EXPECT_EQ(rich->color(), untouched);
    EXPECT_TRUE(Near(lonelyRich->color(), half));
}

// Every member records its start value at creation; after playing for a while a game reset
// stops it and brings that value back. A disabled member is not listening: disabling left it
// at its end value, and the reset leaves it there.
TEST_F(AnimatorFamilyTest, AGameResetStopsEveryEnabledMemberAndRestoresItsRecordedValue) {
    struct Case {
        std::string what;
        AnimatorBase* animator = nullptr;
        // Reads whatever the member animates as a vec4, so that positions, scales, rotations and
        // colours can go through one loop with one comparison.
        std::function<glm::vec4()> read;
    };
    std::vector<Case> cases;
    // Kept out of the table because it must do the opposite of the others and stay where it is on
    // a reset.
    Mover* disabled = nullptr;
    hex::Gradient redToBlue = hex::Gradient::TwoColor({1, 0, 0, 1}, {0, 0, 1, 1});
    Load([&] {
        // Builds a reader for either the local or the world position. It holds a reference to the
        // transform, which the scene keeps alive for the length of the test. The fourth component
        // is only filler and is zero in every reading.
        auto position = [](hex::Transform& t, bool local) {
            return [&t, local] { return glm::vec4(local ? t.localPosition() : t.position(), 0); };
        };
        {
            Mover& m = Add<Mover>("mover", {1, 2, 3});
            m.FinalPosition = {4, 0, 0};
            cases.push_back({"Mover", &m, position(m.transform(), false)});
        }
        {
            hex::GameObject& parent = hex::GameObject::Create("parent");
            // Moving the parent away from the origin makes local and world positions differ, so a
            // local mover that recorded or restored the wrong one would be noticed.
            parent.transform().SetPosition({5, 0, 0});
            hex::GameObject& child = hex::GameObject::Create("local mover", &parent.transform());
            child.transform().SetLocalPosition({0, 1, 0});
            Mover& m = child.AddComponent<Mover>();
            m.IsLocal = true;
            m.IsRelative = true;
            m.FinalPosition = {0, 2, 0};
            cases.push_back({"Mover local, relative", &m, position(m.transform(), true)});
        }
        {
            auto& go = hex::GameObject::CreateWith<hex::RectTransform>("anchor mover");
            // The cast is valid because the object was created with a RectTransform as its
            // transform.
            auto* rect = static_cast<hex::RectTransform*>(&go.transform());
            rect->SetAnchoredPosition3D({10, 20, 0});
            AnchorMover& m = go.AddComponent<AnchorMover>();
            m.FinalPosition = {100, 0, 0};
            cases.push_back({"AnchorMover", &m, [rect] { return glm::vec4(rect->anchoredPosition3D(), 0); }});
        }
        {
            Rotator& r = Add<Rotator>("rotator");
            r.transform().SetLocalEulerAngles({0, 30, 0});
            r.FinalLocalRotation = {0, 90, 0};
            hex::Transform* t = &r.transform();
            cases.push_back({"Rotator", &r, [t] { return AsVec4(t->localRotation()); }});
        }
        {
            Scaler& s = Add<Scaler>("scaler");
            s.FinalScale = glm::vec3(2.0f);
            hex::Transform* t = &s.transform();
            cases.push_back({"Scaler", &s, [t] { return glm::vec4(t->localScale(), 0); }});
        }
        {
            // The text sits on another object than its blinker, which reaches it through the Text
            // field alone.
            hex::Text& text = AddUI<hex::Text>("label");
            TextBlinker& b = Add<TextBlinker>("blinker");
            b.Text = &text;
            b.Initial = {1, 1, 1, 1};
            b.Final = {1, 1, 1, 0};
            cases.push_back({"TextBlinker", &b, [&text] { return text.color(); }});
        }
        {
            // The same component serves a sprite here and a UI image in the next block. Either one
            // is added to the object before the colour changer.
            hex::GameObject& go = hex::GameObject::Create("sprite");
            auto& sprite = go.AddComponent<hex::SpriteRenderer>();
            auto& c = go.AddComponent<SpriteColorChanger>();
            c.m_Gradient = redToBlue;
            cases.push_back({"SpriteColorChanger on a sprite", &c, [&sprite] { return sprite.color(); }});
        }
        {
            hex::GameObject& go = hex::GameObject::CreateWith<hex::RectTransform>("image");
            auto& image = go.AddComponent<hex::Image>();
            auto& c = go.AddComponent<SpriteColorChanger>();
            c.m_Gradient = redToBlue;
            cases.push_back({"SpriteColorChanger on an image", &c, [&image] { return image.color(); }});
        }
        disabled = &Add<Mover>("disabled mover");
        disabled->FinalPosition = {0, 0, 9};
    });

    std::vector<glm::vec4> recorded;
    for (Case& c : cases) {
        // Read before the start, because starting may already write to the object.
        recorded.push_back(c.read());
        c.animator->StartAnimation();
    }
    disabled->StartAnimation();
    // Half of a one-second cycle, so the tweens are caught well away from both ends.
    Seconds(0.5f);
    disabled->SetEnabled(false);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_TRUE(cases[i].animator->IsPlaying());
        // Without this, the check after the reset would also pass for a member that never moved.
        EXPECT_FALSE(Near(cases[i].read(), recorded[i]));
    }
    const glm::vec3 disabledAt = disabled->transform().position();
    // Half a second earlier it was still on its way, so it is disabling that took the mover to its
    // end at (0, 0, 9).
    EXPECT_EQ(disabledAt, glm::vec3(0, 0, 9));

    ResetGame();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_FALSE(cases[i].animator->IsPlaying());
        // An animator that only cleared its playing flag would let the tween overwrite the
        // restored value in the next frame, so the tween must be gone too.
        EXPECT_FALSE(cases[i].animator->Tween.IsActive());
        EXPECT_TRUE(Near(cases[i].read(), recorded[i]));
    }
    // The position noted before the reset is still there, since a disabled member does not hear
    // the event.
    EXPECT_EQ(disabled->transform().position(), disabledAt);
}

// A start begins from the recorded value for members that reset in their start (Mover), and
// from wherever the object is for the others (Rotator: the previous turn is completed first,
// then the next one is added). ResetValues brings back the recorded value either way.
TEST_F(AnimatorFamilyTest, StartingAgainRestartsAMoverButAddsAnotherTurnToARotator) {
    Mover* mover = nullptr;
    Rotator* rotator = nullptr;
    Load([&] {
        mover = &Add<Mover>("mover", {1, 0, 0});
        mover->FinalPosition = {3, 0, 0};
        rotator = &Add<Rotator>("rotator");
        rotator->FinalLocalRotation = {0, 90, 0};
    });
    // The element type is spelled out because the two pointers have different types, from which
    // the loop could not work out a common one.
    for (AnimatorBase* a : std::initializer_list<AnimatorBase*>{mover, rotator}) a->StartAnimation();
    Seconds(0.5f);
    // Halfway from 1 to 3. The mover must be away from its start, or the second StartAnimation
    // would have nothing to undo.
    ASSERT_NEAR(mover->transform().position().x, 2.0f, kTolerance);
    for (AnimatorBase* a : std::initializer_list<AnimatorBase*>{mover, rotator}) a->StartAnimation();
    EXPECT_NEAR(mover->transform().position().x, 1.0f, kTolerance);
    // The first turn was only at 45 degrees. The second start completes it to 90 and goes on from
    // there, so the full second that follows ends at 180.
    EXPECT_NEAR(rotator->transform().localEulerAngles().y, 90.0f, 0.05f);
    Seconds(1.0f);
    EXPECT_NEAR(mover->transform().position().x, 3.0f, kTolerance);
    const glm::quat turned = rotator->transform().localRotation();
    // Two unit quaternions describe the same turn when their dot product is 1 or -1, hence the
    // absolute value. Angles read back near 180 degrees can come out in more than one form, which
    // makes them a poor check here.
    EXPECT_NEAR(std::abs(glm::dot(turned, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)))), 1.0f, 1e-4f);

    mover->ResetValues();
    rotator->ResetValues();
    EXPECT_EQ(mover->transform().position(), glm::vec3(1, 0, 0));
    // This constructor takes w first, so the value is the identity. Both turns are undone at once,
    // because the recorded rotation dates from creation and not from the latest start.
    EXPECT_EQ(rotator->transform().localRotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
