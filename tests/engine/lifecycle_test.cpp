// The lifecycle contract: the order of hooks on scene load and at run time, activation,
// destruction and Start.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/runtime.h"
#include "support/engine_fixture.h"
#include "support/spy.h"

namespace hex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The spies write a "label.Hook" line to this journal for each hook that runs. The tests compare
// the whole list, so an extra, missing or misplaced hook fails as well.
class LifecycleTest : public EngineTest {
protected:
    Journal journal;
};

// The order numbers run against the order of creation: storage (-300) sits on a child made after
// a0, and camera (101) is added before c0 on the same object, yet storage comes first and camera
// last. The tie at 0 goes to a0, which was made first.
TEST_F(LifecycleTest, SceneLoadWakesByExecutionOrderThenCreationOrderAndStartsBeforeFirstUpdate) {
    SceneManager::RegisterScene("Main", [this](Scene&) {
        auto& a = GameObject::Create("a");
        a.AddComponent<Spy>(journal, "a0", 0, true);
        auto& b = GameObject::Create("b", &a.transform());
        b.AddComponent<Spy>(journal, "storage", -300, true);
        auto& c = GameObject::Create("c");
        c.AddComponent<Spy>(journal, "camera", 101, true);
        c.AddComponent<Spy>(journal, "c0", 0, true);
    });
    ASSERT_TRUE(SceneManager::LoadScene("Main"));

    // Each behaviour gets its OnEnable directly after its own Awake, before the next one wakes. No
    // Start appears yet, as that waits for the first frame.
    EXPECT_THAT(journal.lines, ElementsAre("storage.Awake", "storage.OnEnable", "a0.Awake", "a0.OnEnable", "c0.Awake",
                                           "c0.OnEnable", "camera.Awake", "camera.OnEnable"));
    journal.Clear();
    runtime.Tick(0.02f);  // exactly one fixed step
    // A frame goes through the hooks in phases: each Start, then each FixedUpdate, Update and
    // LateUpdate, with the same order inside each phase.
    EXPECT_THAT(journal.lines,
                ElementsAre("storage.Start", "a0.Start", "c0.Start", "camera.Start", "storage.FixedUpdate",
                            "a0.FixedUpdate", "c0.FixedUpdate", "camera.FixedUpdate", "storage.Update", "a0.Update",
                            "c0.Update", "camera.Update", "storage.LateUpdate", "a0.LateUpdate", "c0.LateUpdate",
                            "camera.LateUpdate"));
}

// Awake depends on the object being active, while OnEnable and Start also need the behaviour to be
// enabled.
TEST_F(LifecycleTest, DisabledBehaviourWakesWithoutOnEnableAndStartsOnlyOnceEnabled) {
    Spy* spy = nullptr;
    SceneManager::RegisterScene("Main", [&](Scene&) {
        spy = &GameObject::Create("a").AddComponent<Spy>(journal, "s");
        // Runs while the scene is still being built, before any Awake, so the spy is already
        // disabled when its turn comes.
        spy->SetEnabled(false);
    });
    SceneManager::LoadScene("Main");
    Frames(2);
    EXPECT_THAT(journal.lines, ElementsAre("s.Awake"));
    spy->SetEnabled(true);
    // OnEnable has run before SetEnabled returns, but Start still waits for a frame.
    EXPECT_THAT(journal.lines, ElementsAre("s.Awake", "s.OnEnable"));
    Frames(1);
    // Switching off and on after the first frame repeats OnDisable and OnEnable but not Start,
    // which runs once in a lifetime.
    spy->SetEnabled(false);
    spy->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(journal.lines, ElementsAre("s.Awake", "s.OnEnable", "s.Start", "s.OnDisable", "s.OnEnable"));
}

// The child is active itself and is held back only by its parent. Until the parent becomes active
// it does not even get Awake.
TEST_F(LifecycleTest, BehaviourOnInactiveObjectWakesWhenItFirstBecomesActive) {
    GameObject* parent = nullptr;
    SceneManager::RegisterScene("Main", [&](Scene&) {
        parent = &GameObject::Create("parent");
        parent->SetActive(false);
        auto& child = GameObject::Create("child", &parent->transform());
        child.AddComponent<Spy>(journal, "child");
    });
    SceneManager::LoadScene("Main");
    Frames(1);
    EXPECT_THAT(journal.lines, IsEmpty());
    EXPECT_FALSE(parent->transform().GetChild(0)->gameObject().activeInHierarchy());

    parent->SetActive(true);
    EXPECT_THAT(journal.lines, ElementsAre("child.Awake", "child.OnEnable"));
    Frames(1);
    EXPECT_THAT(journal.lines, ElementsAre("child.Awake", "child.OnEnable", "child.Start"));
}

// Outside the building of a scene there is nothing to wait for, so AddComponent returns with Awake
// and OnEnable already done.
TEST_F(LifecycleTest, AddComponentAtRunTimeWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto& go = GameObject::Create("live");
    auto& spy = go.AddComponent<Spy>(journal, "s", 0, true);
    EXPECT_THAT(journal.lines, ElementsAre("s.Awake", "s.OnEnable"));
    EXPECT_TRUE(spy.isActiveAndEnabled());
    runtime.Tick(0.01f);  // no fixed step in this frame
    EXPECT_THAT(journal.lines, ElementsAre("s.Awake", "s.OnEnable", "s.Start", "s.Update", "s.LateUpdate"));
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
    auto& host = GameObject::Create("host");
    auto& spawner = host.AddComponent<Spy>(journal, "spawner");
    bool spawned = false;
    spawner.onUpdate = [&] {
        // The callback runs each frame; without this guard the second Tick would spawn another
        // object and add its lines.
        if (spawned) return;
        spawned = true;
        GameObject::Create("late").AddComponent<Spy>(journal, "late", 0, true);
    };
    runtime.Tick(0.005f);  // short frames: no fixed step
    // The new behaviour wakes inside the running Update but gets neither Start nor LateUpdate in
    // that frame; both come with the next one.
    EXPECT_THAT(journal.lines, ElementsAre("spawner.Awake", "spawner.OnEnable", "spawner.Start", "late.Awake",
                                           "late.OnEnable"));
    journal.Clear();
    runtime.Tick(0.005f);
    EXPECT_THAT(journal.lines, ElementsAre("late.Start", "late.Update", "late.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatingDisablesDescendantsAndReactivatingEnablesThem) {
    auto& root = GameObject::Create("root");
    auto& mid = GameObject::Create("mid", &root.transform());
    auto& leaf = GameObject::Create("leaf", &mid.transform());
    root.AddComponent<Spy>(journal, "root");
    mid.AddComponent<Spy>(journal, "mid");
    auto& leafSpy = leaf.AddComponent<Spy>(journal, "leaf");
    // Switched off by itself, so no change of its ancestors may give it a hook in the checks that
    // follow.
    leafSpy.SetEnabled(false);
    journal.Clear();

    root.SetActive(false);
    EXPECT_THAT(journal.lines, ElementsAre("root.OnDisable", "mid.OnDisable"));
    EXPECT_FALSE(leaf.activeInHierarchy());
    // Deactivating an ancestor leaves activeSelf alone; only activeInHierarchy takes the parents
    // into account.
    EXPECT_TRUE(leaf.activeSelf());

    journal.Clear();
    mid.SetActive(false);  // under an inactive parent: no hooks
    root.SetActive(true);
    // The mid object was switched off while its parent was inactive, so bringing the parent back
    // enables only the root.
    EXPECT_THAT(journal.lines, ElementsAre("root.OnEnable"));
    journal.Clear();
    mid.SetActive(true);
    EXPECT_THAT(journal.lines, ElementsAre("mid.OnEnable"));
}

// Destruction has two steps: references and lookups read null at once, while OnDestroy and the
// freeing wait for the end of the frame, so code still running on the object does not lose it.
TEST_F(LifecycleTest, DestroyReadsNullAtOnceAndFreesAtEndOfFrame) {
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.transform());
    auto& parentSpy = parent.AddComponent<Spy>(journal, "parent", 0, true);
    child.AddComponent<Spy>(journal, "child", 0, true);
    Ref<GameObject> parentRef(parent);
    Ref<Spy> spyRef(parentSpy);
    Ref<Transform> childTransform(child.transform());
    runtime.Tick(0.005f);  // short frames: no fixed step
    journal.Clear();

    // The object destroys itself from its own Update, which is the case that needs the delayed
    // freeing.
    parentSpy.onUpdate = [&] { Destroy(parent); };
    runtime.Tick(0.005f);
    // Destroyed during Update: OnDisable at once, so no LateUpdate; OnDestroy at frame end.
    EXPECT_THAT(journal.lines, ElementsAre("parent.Update", "parent.OnDisable", "child.OnDisable",
                                           "parent.OnDestroy", "child.OnDestroy"));
    EXPECT_TRUE(parentRef == nullptr);
    // The references to the spy and to the child's transform read null as well, though only the
    // parent object was passed to Destroy.
    EXPECT_FALSE(spyRef);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(GameObject::Find("parent"), nullptr);
    EXPECT_TRUE(runtime.scenes().ActiveScene().objects().empty());
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObjectAtFrameEnd) {
    auto& go = GameObject::Create("go");
    auto& spy = go.AddComponent<Spy>(journal, "s");
    Destroy(spy);
    EXPECT_EQ(go.GetComponent<Spy>(), nullptr);
    // Two entries are the Transform and the spy: GetComponent already hides the destroyed one, but
    // it stays in the list until the frame ends.
    EXPECT_EQ(go.components().size(), 2u);
    Frames(1);
    EXPECT_EQ(go.components().size(), 1u);
    // There is no Start, because the spy was destroyed before its first frame.
    EXPECT_THAT(journal.lines, ElementsAre("s.Awake", "s.OnEnable", "s.OnDisable", "s.OnDestroy"));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    auto& go = GameObject::Create("go");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // 0.45 s is short of the 0.5 s delay; the next 0.1 s brings the total to 0.55 s and past it.
    Seconds(0.45);
    EXPECT_TRUE(ref);
    Seconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DuplicateDestroyedInItsAwakeNeverEnables) {
    // The pattern of single-instance managers: a second copy removes itself in Awake.
    SceneManager::RegisterScene("Main", [&](Scene&) {
        for (const char* label : {"first", "second"}) {
            auto& go = GameObject::Create(label);
            auto& spy = go.AddComponent<Spy>(journal, label);
            // The label is captured by value because the loop variable is gone when Awake runs,
            // after the builder has returned.
            spy.onAwake = [&spy, label] {
                if (std::string(label) == "second") Destroy(spy.gameObject());
            };
            go.AddComponent<Spy>(journal, std::string(label) + "-sibling");
        }
    });
    SceneManager::LoadScene("Main");
    Frames(1);
    // The second object's sibling leaves no line at all, since a behaviour that never woke gets no
    // OnDestroy. The second spy itself woke, so it gets OnDestroy, but no OnDisable, as it was
    // never enabled.
    EXPECT_THAT(journal.lines, ElementsAre("first.Awake", "first.OnEnable", "first-sibling.Awake",
                                           "first-sibling.OnEnable", "second.Awake", "first.Start",
                                           "first-sibling.Start", "second.OnDestroy"));
}

TEST_F(LifecycleTest, FindObjectsOfTypeSeesBehavioursWhoseAwakeHasNotRun) {
    std::vector<Spy*> seenFromAwake;
    SceneManager::RegisterScene("Main", [&](Scene&) {
        auto& early = GameObject::Create("early").AddComponent<Spy>(journal, "early", -10);
        // With order -10 this Awake runs before the one of the late spy (10), so the search
        // happens while that one has not woken yet.
        early.onAwake = [&] { seenFromAwake = FindObjectsOfType<Spy>(); };
        GameObject::Create("late").AddComponent<Spy>(journal, "late", 10);
        auto& hidden = GameObject::Create("hidden");
        hidden.SetActive(false);
        hidden.AddComponent<Spy>(journal, "hidden");
    });
    SceneManager::LoadScene("Main");
    // The early and the late spy; the one on the inactive object is left out unless the search is
    // told to include it, as the count of 3 below shows.
    ASSERT_EQ(seenFromAwake.size(), 2u);
    EXPECT_EQ(seenFromAwake[1]->name(), "late");
    EXPECT_EQ(FindObjectsOfType<Spy>(true).size(), 3u);
    EXPECT_EQ(FindObjectOfType<Spy>()->name(), "early");
}

TEST_F(LifecycleTest, SceneLoadUnloadsTheOldSceneButKeepsPersistentObjects) {
    SceneManager::RegisterScene("One", [&](Scene&) {
        GameObject::Create("plain").AddComponent<Spy>(journal, "plain");
        auto& keeper = GameObject::Create("keeper");
        keeper.AddComponent<Spy>(journal, "keeper");
        SceneManager::DontDestroyOnLoad(keeper);
    });
    SceneManager::RegisterScene("Two", [&](Scene&) { GameObject::Create("fresh").AddComponent<Spy>(journal, "fresh"); });
    SceneManager::LoadScene("One");
    Frames(1);
    journal.Clear();
    std::string loaded;
    // The subscription lasts as long as this object, so it has to be kept in a variable until the
    // load is over.
    auto sub = SceneManager::sceneLoaded().AddScoped([&](const std::string& n) { loaded = n; });

    SceneManager::LoadScene("Two");
    // The old scene is taken down completely before the new one wakes. The keeper adds no line: it
    // is neither disabled nor woken a second time.
    EXPECT_THAT(journal.lines, ElementsAre("plain.OnDisable", "plain.OnDestroy", "fresh.Awake", "fresh.OnEnable"));
    EXPECT_EQ(loaded, "Two");
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("plain"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
}

TEST_F(LifecycleTest, LoadRequestedDuringAFrameHappensAtItsEnd) {
    SceneManager::RegisterScene("Two", [&](Scene&) { GameObject::Create("fresh").AddComponent<Spy>(journal, "fresh"); });
    auto& go = GameObject::Create("old");
    auto& spy = go.AddComponent<Spy>(journal, "old", 0, true);
    bool asked = false;
    spy.onUpdate = [&] {
        if (asked) return;
        asked = true;
        SceneManager::LoadScene("Two");
        // Written straight after LoadScene returns. In the list below it comes before the old
        // scene's OnDisable, which shows that the call only left a request.
        journal.Add("requested");
    };
    runtime.Tick(0.01f);
    // The old spy still gets its LateUpdate, as the frame is finished before the scenes are
    // exchanged.
    EXPECT_THAT(journal.lines, ElementsAre("old.Awake", "old.OnEnable", "old.Start", "old.Update", "requested",
                                           "old.LateUpdate", "old.OnDisable", "old.OnDestroy", "fresh.Awake",
                                           "fresh.OnEnable"));
}

TEST_F(LifecycleTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::RegisterScene("Next", [&](Scene&) { GameObject::Create("next").AddComponent<Spy>(journal, "next"); });
    auto op = SceneManager::LoadSceneAsync("Next");
    op->SetAllowSceneActivation(false);
    Frames(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    // Ten frames have passed, but no object of the new scene has woken: 0.9 means ready and
    // waiting for permission.
    EXPECT_THAT(journal.lines, IsEmpty());
    op->SetAllowSceneActivation(true);
    // Permission alone does not finish the load; that happens within the next frame.
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_THAT(journal.lines, ElementsAre("next.Awake", "next.OnEnable"));
}

TEST_F(LifecycleTest, UnknownSceneIsRefused) {
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // An unknown name still gives an operation to hold, already done, so code that waits for
    // isDone() does not wait for ever.
    EXPECT_TRUE(SceneManager::LoadSceneAsync("Nowhere")->isDone());
}

// Without the scope, AddComponent would wake the first spy at once, before its onAwake was set and
// before the second one existed.
TEST_F(LifecycleTest, PrefabBuiltInAConstructionScopeWakesAfterAllItsComponentsExist) {
    GameObject* root = nullptr;
    Spy* first = nullptr;
    std::size_t componentsSeenInAwake = 0;
    {
        ConstructionScope scope;
        root = &GameObject::Create("prefab");
        first = &root->AddComponent<Spy>(journal, "first");
        first->onAwake = [&] { componentsSeenInAwake = root->components().size(); };
        root->AddComponent<Spy>(journal, "second");
        EXPECT_THAT(journal.lines, IsEmpty());
    }
    // Three components: the Transform and both spies. Awake ran when the scope closed and saw them
    // all.
    EXPECT_EQ(componentsSeenInAwake, 3u);
    EXPECT_THAT(journal.lines, ElementsAre("first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"));
}

TEST_F(LifecycleTest, ApplicationPauseAndQuitReachAwakeBehavioursOnActiveObjects) {
    GameObject::Create("on").AddComponent<Spy>(journal, "on");
    auto& off = GameObject::Create("off");
    off.AddComponent<Spy>(journal, "off");
    // Deactivated only after it has woken, so it is the inactive object, not a missing Awake, that
    // keeps the broadcasts away. The OnDisable this causes is cleared with the rest.
    off.SetActive(false);
    journal.Clear();
    runtime.BroadcastApplicationPause(true);
    runtime.BroadcastApplicationQuit();
    EXPECT_THAT(journal.lines, ElementsAre("on.Pause", "on.Quit"));
}

TEST_F(LifecycleTest, TeardownDisablesAndDestroysEverything) {
    Journal outer;
    {
        Runtime* current = &runtime;
        (void)current;
        GameObject::Create("go").AddComponent<Spy>(outer, "go");
        outer.Clear();
        // Outside a frame the teardown does not wait for one: both hooks have run when the call
        // returns.
        runtime.scenes().UnloadAll();
    }
    EXPECT_THAT(outer.lines, ElementsAre("go.OnDisable", "go.OnDestroy"));
}

}  // namespace
}  // namespace hex::testing

namespace hex::testing {
namespace {

TEST_F(LifecycleTest, PrefabInstancesWakeOnceCompleteAndAreFoundByName) {
    Prefabs::Register(Prefab("Stickman", [this](GameObject& root) {
        root.AddComponent<Spy>(journal, "body");
        auto& hat = GameObject::Create("Hat", &root.transform());
        // The order of -5 puts the hat before the body although it is created later and on a
        // child, so an instance follows the same order as a loaded scene.
        hat.AddComponent<Spy>(journal, "hat", -5);
    }));
    const Prefab prefab = Prefabs::Find("Stickman");
    ASSERT_TRUE(prefab);
    // An unknown name gives an empty prefab, which tests as false; instantiating an empty one
    // returns null, as the last check shows.
    EXPECT_FALSE(Prefabs::Find("Nothing"));
    GameObject* a = prefab.Instantiate(glm::vec3(1, 2, 3), Quat::identity);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Stickman");
    EXPECT_EQ(a->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_NE(a->transform().Find("Hat"), nullptr);
    // Checked before the second instance is made, because that one adds its own lines to the same
    // journal.
    EXPECT_THAT(journal.lines, ElementsAre("hat.Awake", "hat.OnEnable", "body.Awake", "body.OnEnable"));
    GameObject* b = prefab.Instantiate(&a->transform());
    EXPECT_EQ(b->transform().parent(), &a->transform());
    EXPECT_EQ(Prefab().Instantiate(), nullptr);
}

}  // namespace
}  // namespace hex::testing
