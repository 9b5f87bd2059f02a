// Single-instance bases: registration, duplicates, creation on demand, config assets.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "framework/singleton.h"
#include "support/engine_fixture.h"

namespace {

// Checks the two single-instance bases through small subclasses that count their own
// initialisation. Radio covers registration during Awake, removal of a second copy, lookup before
// Awake and survival across scene loads, while Breeder covers creation on demand and the shutdown
// flag. In both cases the first access decides: it finds a live instance or makes a new object,
// and later calls return that same one.
class Radio;
class Radio final : public QuorvGamesSDKSlim::Singleton<Radio> {
public:
    int awakeEvents = 0;

protected:
    void OnAwakeEvent() override {
        // The base version runs first; the count then shows how often a copy got as far as
        // initialising.
        Singleton::OnAwakeEvent();
        ++awakeEvents;
    }
};

class Breeder final : public QuorvGamesSDKSlim::MonoSingletonExt<Breeder> {
public:
    int inits = 0;

protected:
    // Runs once, when the instance is first made, and not on later lookups.
    void Init() override { ++inits; }
};

// The shutdown flag a test leaves set goes back to false with the next test's runtime.
class SingletonTest : public hex::testing::EngineTest {};

TEST_F(SingletonTest, TheSecondCopyDestroysItsObjectWithoutInitialising) {
    Radio* first = nullptr;
    Radio* second = nullptr;
    hex::SceneManager::RegisterScene("S", [&](hex::Scene&) {
        first = &hex::GameObject::Create("one").AddComponent<Radio>();
        second = &hex::GameObject::Create("two").AddComponent<Radio>();
    });
    hex::SceneManager::LoadScene("S");
    EXPECT_EQ(&Radio::Instance(), first);
    EXPECT_EQ(first->awakeEvents, 1);
    // The second copy finds another instance registered and destroys its object before its own
    // hook is reached.
    EXPECT_EQ(second->awakeEvents, 0);
    EXPECT_TRUE(second->gameObject().IsDestroyed());
    // The object is marked destroyed at once; the lookup by name is checked after a frame has
    // passed.
    Frames(1);
    EXPECT_EQ(hex::GameObject::Find("two"), nullptr);
}

TEST_F(SingletonTest, InstanceCreatesANamedObjectOnceAndFindsOnesNotAwakeYet) {
    EXPECT_TRUE(Radio::IsInstanceNull());
    Radio& made = Radio::Instance();
    EXPECT_EQ(made.gameObject().name(), "[Singleton] (anonymous namespace)::Radio");
    EXPECT_EQ(&Radio::Instance(), &made);
    EXPECT_EQ(made.awakeEvents, 1);
    EXPECT_FALSE(Radio::IsInstanceNull());
    hex::Destroy(made.gameObject());
    // Destroying the object also clears the registration, so the scene below starts without an
    // instance.
    EXPECT_TRUE(Radio::IsInstanceNull());

    // Reached from an earlier Awake, a later manager is found before its own Awake; that
    // Awake then sees itself registered and initialises normally.
    struct Early : hex::Behaviour {
        Radio* seen = nullptr;
        // A lower order wakes first, so this component asks for the Radio before the Radio's own
        // Awake has run.
        int ExecutionOrder() const override { return -100; }
        void Awake() override { seen = &Radio::Instance(); }
    };
    Early* early = nullptr;
    Radio* placed = nullptr;
    hex::SceneManager::RegisterScene("S", [&](hex::Scene&) {
        early = &hex::GameObject::Create("early").AddComponent<Early>();
        placed = &hex::GameObject::Create("radio").AddComponent<Radio>();
    });
    hex::SceneManager::LoadScene("S");
    // Getting the placed component proves that the scene was searched before a new object was
    // made; a second Radio would cause the placed one to destroy itself.
    EXPECT_EQ(early->seen, placed);
    EXPECT_EQ(placed->awakeEvents, 1);
    EXPECT_FALSE(placed->gameObject().IsDestroyed());
}

TEST_F(SingletonTest, DontDestroyLoadKeepsTheManagerAcrossSceneLoads) {
    hex::SceneManager::RegisterScene("A", [](hex::Scene&) {
        auto& parent = hex::GameObject::Create("parent");
        auto& radio = hex::GameObject::Create("radio", &parent.transform()).AddComponent<Radio>();
        // Set while the scene is being built, so it is in place before Awake acts on it.
        radio.DontDestroyLoad = true;
    });
    hex::SceneManager::RegisterScene("B", [](hex::Scene&) {});
    hex::SceneManager::LoadScene("A");
    Radio& radio = Radio::Instance();
    // The manager has left its parent and become a root object, so that it does not go away with
    // the parent when scene B loads.
    EXPECT_EQ(radio.transform().parent(), nullptr);
    hex::SceneManager::LoadScene("B");
    EXPECT_FALSE(Radio::IsInstanceNull());
    EXPECT_EQ(&Radio::Instance(), &radio);
}

TEST_F(SingletonTest, MonoSingletonExtIsMadeOnDemandAndEmptyOnceQuitting) {
    Breeder* b = Breeder::instance();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->gameObject().name(), "Temp Instance of (anonymous namespace)::Breeder");
    EXPECT_EQ(b->inits, 1);
    EXPECT_EQ(Breeder::instance(), b);
    runtime.BroadcastApplicationQuit();
    // Counted after the quit broadcast, so the last check can show that asking for the instance
    // now adds no object.
    const auto objects = runtime.scenes().ActiveScene().objects().size();
    EXPECT_EQ(Breeder::instance(), nullptr);
    EXPECT_EQ(runtime.scenes().ActiveScene().objects().size(), objects);
}

}  // namespace
