// Shared helpers whose exact behaviour other components rely on.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "framework/extension_methods.h"
#include "support/engine_fixture.h"

namespace {

using QuorvGamesSDKSlim::ExtensionMethods;
using QuorvGamesSDKSlim::Utils;

// Exercises the static helpers for deep child search, lists, callbacks and audio muting on small
// scenes and vectors built inside each test. The tests share nothing but the engine fixture, so
// their order does not matter. Muting and unmuting work as a pair: the unmute call depends on what
// the earlier mute call changed, and the last test alters the scene between the two.
class ExtensionMethodsTest : public hex::testing::EngineTest {};

TEST_F(ExtensionMethodsTest, FindDeepChildPrefersDirectChildrenThenSearchesDepthFirst) {
    auto& root = hex::GameObject::Create("root");
    auto& a = hex::GameObject::Create("a", &root.transform());
    auto& b = hex::GameObject::Create("b", &root.transform());
    auto& deepInA = hex::GameObject::Create("target", &hex::GameObject::Create("a1", &a.transform()).transform());
    auto& inB = hex::GameObject::Create("target", &b.transform());
    // Neither direct child matches, so the search goes down through a and a1 before it looks under
    // b. A breadth-first search would return inB, which is one level nearer the root.
    EXPECT_EQ(ExtensionMethods::FindDeepChild(&root.transform(), "target"), &deepInA.transform());
    auto& direct = hex::GameObject::Create("target", &root.transform());
    // The new child comes last among its siblings but still wins over the deeper match under a.
    EXPECT_EQ(ExtensionMethods::FindDeepChild(&root.transform(), "target"), &direct.transform());
    // A slash makes the name a path, which picks the target under b although two other objects
    // have that name.
    EXPECT_EQ(ExtensionMethods::FindDeepChild(&root.transform(), "b/target"), &inB.transform());
    EXPECT_EQ(ExtensionMethods::FindDeepChild(&root.transform(), "missing"), nullptr);
    EXPECT_EQ(ExtensionMethods::FindDeepChild(nullptr, "target"), nullptr);
    EXPECT_EQ(ExtensionMethods::FindDeepChild<hex::GameObject>(&root.transform(), "b"), &b);
    // The object b is found, but it has no AudioSource, so the typed search gives null.
    EXPECT_EQ(ExtensionMethods::FindDeepChild<hex::AudioSource>(&root.transform(), "b"), nullptr);
}

TEST_F(ExtensionMethodsTest, ListHelpersAreBoundsAndNullSafe) {
    std::vector<int> items{4, 5, 6};
    EXPECT_EQ(ExtensionMethods::GetItem(items, -1), nullptr);
    EXPECT_EQ(ExtensionMethods::GetItem(items, 3), nullptr);
    EXPECT_EQ(*ExtensionMethods::GetItem(items, 2), 6);
    for (int i = 0; i < 20; ++i) {
        const int v = ExtensionMethods::GetRandomItem(items);
        EXPECT_TRUE(v >= 4 && v <= 6);
    }
    int x = 1, y = 2;
    const std::vector<int*> pointers{nullptr, &x};
    EXPECT_TRUE(ExtensionMethods::Contains<int*>(pointers, &x));
    EXPECT_FALSE(ExtensionMethods::Contains<int*>(pointers, &y));
    // The list does hold a null at index 0, yet asking for null answers false.
    EXPECT_FALSE(ExtensionMethods::Contains<int*>(pointers, nullptr));
    int calls = 0;
    // Calling an empty std::function directly would throw; here nothing happens and calls stays 0
    // until the next line adds 3.
    ExtensionMethods::InvokeSafe<int>(std::function<void(int)>(), 3);
    ExtensionMethods::InvokeSafe<int>(std::function<void(int)>([&](int v) { calls += v; }), 3);
    EXPECT_EQ(calls, 3);
}

TEST_F(ExtensionMethodsTest, MuteForAnAdRestoresOnlyWhatItMuted) {
    auto clip = std::make_shared<hex::AudioClip>("tone", 100, std::vector<float>(1000, 0.0f));
    auto make = [&](const char* name, bool playing, bool muted) -> hex::AudioSource& {
        auto& s = hex::GameObject::Create(name).AddComponent<hex::AudioSource>();
        s.SetClip(clip);
        s.SetLoop(true);
        if (playing) s.Play();
        s.SetMute(muted);
        return s;
    };
    auto& music = make("music", true, false);
    // Muted before the mute call, so unmuting must leave it muted.
    auto& mutedByPlayer = make("sfx", true, true);
    auto& silent = make("idle", false, false);
    Utils::MuteAllAudioSources();
    EXPECT_TRUE(music.mute());
    // A source that is not playing is passed over.
    EXPECT_FALSE(silent.mute());
    // Unmuting has to cope with a source that was destroyed after the mute call.
    hex::Destroy(silent.gameObject());
    Utils::UnMuteAllAudioSources();
    EXPECT_FALSE(music.mute());
    EXPECT_TRUE(mutedByPlayer.mute());
}

}  // namespace
