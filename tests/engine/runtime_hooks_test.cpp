// Phase hooks changed while hooks run: a hook that removes itself keeps its closure until it
// returns, removals take effect at once, additions wait for the next pass of their phase.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "support/engine_fixture.h"

namespace hex::testing {
namespace {

using ::testing::ElementsAre;

// Captured by a hook: says when the closure holding it is destroyed.
struct Witness {
    explicit Witness(bool& destroyed) : m_destroyed(destroyed) {}
    Witness(const Witness&) = delete;
    ~Witness() { m_destroyed = true; }
    bool& m_destroyed;
};

class RuntimeHooksTest : public EngineTest {
protected:
    // A hook that writes `name` into the journal, then runs `extra`.
    Runtime::HookId Add(Phase phase, int priority, std::string name, std::function<void()> extra = {}) {
        return runtime.AddHook(phase, priority, [this, name = std::move(name), extra = std::move(extra)] {
            journal.push_back(name);
            if (extra) extra();
        });
    }
    std::vector<std::string> journal;
};

TEST_F(RuntimeHooksTest, HookThatRemovesItselfKeepsItsClosureUntilThePassIsOver) {
    bool destroyed = false;
    std::vector<bool> destroyedDuringCall;
    Runtime::HookId self = 0;
    // The closure owns a string, read after the removal, and a witness that tells when the
    // closure dies.
    self = runtime.AddHook(Phase::AfterUpdate, 0,
                           [this, &self, &destroyed, &destroyedDuringCall, text = std::string(64, 'x'),
                            witness = std::make_shared<Witness>(destroyed)] {
                               runtime.RemoveHook(self);
                               destroyedDuringCall.push_back(destroyed);
                               journal.push_back("self " + std::to_string(text.size()));
                           });
    Add(Phase::AfterUpdate, 1, "after");
    Frames(2);
    EXPECT_THAT(destroyedDuringCall, ElementsAre(false));
    EXPECT_TRUE(destroyed);
    EXPECT_THAT(journal, ElementsAre("self 64", "after", "after"));
}

TEST_F(RuntimeHooksTest, RemovingAnotherHookDuringAPassStopsItAtOnce) {
    Runtime::HookId before = 0, after = 0, otherPhase = 0, pending = 0;
    bool afterDestroyed = false;
    before = Add(Phase::AfterUpdate, -1, "before");
    Add(Phase::AfterUpdate, 0, "remover", [&] {
        if (runtime.time().frameCount != 1) return;
        runtime.RemoveHook(before);      // already ran in this pass
        runtime.RemoveHook(after);       // not yet: must not run
        runtime.RemoveHook(otherPhase);  // a later phase of the same frame
        pending = Add(Phase::AfterUpdate, 5, "pending");
        runtime.RemoveHook(pending);  // added and removed in one pass: never runs
        runtime.RemoveHook(12345);    // unknown ids are ignored
        EXPECT_FALSE(afterDestroyed);
    });
    after = runtime.AddHook(Phase::AfterUpdate, 1,
                            [this, witness = std::make_shared<Witness>(afterDestroyed)] { journal.push_back("after"); });
    otherPhase = Add(Phase::Render, 0, "render");
    Frames(2);
    EXPECT_TRUE(afterDestroyed);
    EXPECT_THAT(journal, ElementsAre("before", "remover", "remover"));
}

TEST_F(RuntimeHooksTest, HooksAddedDuringAPassRunFromTheNextPassOfTheirPhaseByPriority) {
    Add(Phase::AfterUpdate, 0, "adder", [&] {
        if (runtime.time().frameCount != 1) return;
        Add(Phase::AfterUpdate, -10, "early");   // would sort first: waits for the next frame
        Add(Phase::AfterUpdate, 10, "late");     // would sort after: waits too
        Add(Phase::Render, 0, "render");         // its phase has not run yet this frame
        Add(Phase::Input, 0, "input");           // its phase is over for this frame
        Add(Phase::AfterUpdate, 0, "same", [&] { journal.push_back("nested add"); });
    });
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("adder", "render"));
    journal.clear();
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("input", "early", "adder", "same", "nested add", "late", "render"));
}

TEST_F(RuntimeHooksTest, ClosureWhoseDestructorRemovesHooksIsSafeToDrop) {
    // An owner that unhooks a partner when its own hook dies (a service torn down with its
    // closure, say): the runtime must not be walking its list at that moment.
    const Runtime::HookId partner = Add(Phase::AfterUpdate, 1, "partner");
    struct Unhooker {
        Unhooker(Runtime& r, Runtime::HookId p) : runtime(r), partner(p) {}
        Unhooker(const Unhooker&) = delete;
        ~Unhooker() { runtime.RemoveHook(partner); }
        Runtime& runtime;
        Runtime::HookId partner;
    };
    Runtime::HookId self = 0;
    self = runtime.AddHook(Phase::AfterUpdate, 0, [this, &self, u = std::make_shared<Unhooker>(runtime, partner)] {
        journal.push_back("self");
        runtime.RemoveHook(self);
    });
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("self", "partner"));
}

}  // namespace
}  // namespace hex::testing
