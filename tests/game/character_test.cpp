// The stickmen's rules in the game scene: death by a sunk cell (reported once), the reach of
// the ground test, sinking below the death height, kicks and pushes and who can get them,
// the won dance, the rivals' skins and the line that sends a group walking.

#include <gtest/gtest.h>

#include <algorithm>

#include "economy/shop_manager.h"
#include "economy/skin.h"
#include "economy/skin_selector.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "game/line_contoller.h"
#include "game/my_extensions.h"
#include "game/round_game_fixture.h"
#include "game/round_manager.h"

namespace hexdrop::testing {
namespace {

// Sets up one situation at a time in the full game scene and checks what the stickmen make of it.
// The helpers skip the usual route to each situation: a slab stands in for a tile, a stickman is
// carried off its agent, and a trigger contact is delivered by a direct call. Step then runs the
// physics steps in which deaths are found, while Frames and Seconds also let animations, turns and
// pushes play. Results are read from the group lists, the animator and the agent and rigidbody
// flags.
class CharacterTest : public RoundGameTest {
protected:
    void SetUp() override {
        Load();
        Seconds(1.5);  // the groups settle: agents pushed apart at the start come to rest
    }
    // A Ground-layer slab whose top is at `top`, under the point.
    static void GroundAt(const glm::vec3& p, float top) {
        auto& go = hex::GameObject::Create("Slab");
        go.SetLayer(hex::Layers::Ground);
        // The box is 0.1 thick and centred 0.05 under `top`, so its upper face lies exactly there:
        // a top of 2 gives a slab from 1.9 to 2.
        go.transform().SetPosition({p.x, top - 0.05f, p.z});
        go.AddComponent<hex::BoxCollider>().SetSize({2, 0.1f, 2});
    }
    // Takes the stickman off its agent and puts it somewhere, as a push would.
    static void Carry(Character& c, const glm::vec3& to) {
        // The agent goes off first, because an enabled one drives the transform and would work
        // against the new position.
        c.GetComponent<hex::NavMeshAgent>()->SetEnabled(false);
        c.transform().SetPosition(to);
    }
    static bool Pushed(const Character& c) {
        // Both halves are needed: Carry alone also turns the agent off, but only a body that is
        // not kinematic is moved by physics.
        return !c.GetComponent<hex::NavMeshAgent>()->enabled() && !c.GetComponent<hex::Rigidbody>()->isKinematic();
    }
    static void Touch(Player& player, Character& other) {
        // Delivers the contact without any overlap, so two stickmen can meet wherever they stand.
        // The player is the one that receives it.
        hex::BehaviourHooks::TriggerEnter(player, *other.GetComponent<hex::Collider>());
    }
};

TEST_F(CharacterTest, AStickmanOnASunkCellDiesInTheNextStepAndLeavesItsListOnce) {
    Player& victim = *Stickmen().front();
    Cell* cell = CellUnder(victim.transform().position());
    ASSERT_NE(cell, nullptr);
    int onCell = 0;
    // Stickmen crowd together, so several may share the victim's cell and die with it. With 3 on
    // the cell, the list must shrink by 3.
    for (const auto& s : Stickmen()) onCell += CellUnder(s->transform().position()) == cell ? 1 : 0;
    const std::size_t before = Stickmen().size();
    // Only the layer changes and the tile stays where it is, which shows that the ground test goes
    // by layer and not by height.
    cell->gameObject().SetLayer(hex::Layers::Default);
    Step(1);
    EXPECT_TRUE(victim.IsDead());
    EXPECT_EQ(Stickmen().size(), before) << "the death is reported in the next step";
    Step(1);
    EXPECT_EQ(std::count(Stickmen().begin(), Stickmen().end(), &victim), 0);
    EXPECT_EQ(Stickmen().size(), before - static_cast<std::size_t>(onCell));
    EXPECT_TRUE(AnimatorOf(victim).GetBool("Fall"));
    EXPECT_FALSE(victim.GetComponent<hex::Collider>()->enabled());
    Step(10);
    EXPECT_EQ(Stickmen().size(), before - static_cast<std::size_t>(onCell)) << "reported once";
    // The level load brings it back to life.
    victim.ResetVariables();
    EXPECT_FALSE(victim.IsDead());
    EXPECT_FALSE(AnimatorOf(victim).GetBool("Fall"));
}

TEST_F(CharacterTest, TheGroundTestReachesFourPointSevenMetresDown) {
    struct Case {
        float groundBelow;
        bool dies;
    };
    const glm::vec3 away{40, 0, 0};
    int i = 0;
    // The two cases lie 0.1 m either side of the 4.7 m reach.
    for (const Case c : {Case{4.6f, false}, Case{4.8f, true}}) {
        AIPlayer& rival = Rival(0, static_cast<std::size_t>(i));
        // The index is raised only here, after it has picked the rival: rival 0 goes to x = 40 and
        // rival 1 to x = 50, too far apart to stand on each other's slab.
        const glm::vec3 at = away + glm::vec3(10.0f * static_cast<float>(i++), 0, 0);
        GroundAt(at, at.y - c.groundBelow);
        Carry(rival, at);
        // A kinematic body does not fall, so the distance to the slab stays as set during the
        // steps.
        rival.GetComponent<hex::Rigidbody>()->SetIsKinematic(true);
        Step(2);
        EXPECT_EQ(rival.IsDead(), c.dies) << "ground " << c.groundBelow << " m below";
    }
}

TEST_F(CharacterTest, SinkingBelowTheDeathHeightAboveGroundSwimsAndLeavesTheGroup) {
    AIPlayer& rival = Rival(1, 0);
    AIGroupController& group = *Groups()[1];
    const glm::vec3 at{30, GamePlay().DeathYPosition - 0.5f, 30};
    // Ground 1 m below is well within reach of the ground test, so only the height rule can cause
    // this death.
    GroundAt(at, at.y - 1.0f);
    Carry(rival, at);
    Step(1);
    EXPECT_TRUE(rival.IsDead());
    EXPECT_TRUE(AnimatorOf(rival).GetBool("Swim"));
    EXPECT_EQ(std::count(group.Bots.begin(), group.Bots.end(), &rival), 0);
    // The group starts with 15. The rival has left the list after a single step, where the
    // player's sunk-cell death above takes a second one.
    EXPECT_EQ(group.Bots.size(), 14u);
}

TEST_F(CharacterTest, OnlyAStandingLivingRivalIsKickedOrPushed) {
    // With the chance at 1, a kick that does not happen is down to the rules and not to luck.
    GamePlay().KickProbability = 1.0f;
    Player& kicker = *Stickmen().front();
    AIPlayer& walker = Rival(0, 0);
    AIPlayer& stander = Rival(0, 1);
    AIPlayer& dead = Rival(0, 2);
    Player& friendly = *Stickmen().back();

    walker.SetDestination(walker.transform().position() + glm::vec3(1.5f, 0, 0));
    // The walk needs these frames and a step to get going before IsMoving can be relied on.
    Frames(2);
    Step(1);
    ASSERT_TRUE(walker.IsMoving);
    Touch(kicker, walker);
    walker.Push();
    EXPECT_FALSE(Pushed(walker)) << "a walking rival";

    Carry(dead, {50, 0, 50});
    // Nothing was placed under this spot, so the rival dies for lack of ground.
    Step(3);
    ASSERT_TRUE(dead.IsDead());
    dead.Push();
    // A push switches gravity off, as the standing rival shows below, so gravity still on means
    // that this one was ignored. Pushed() would not settle it, since Carry has already disabled
    // the agent.
    EXPECT_TRUE(dead.GetComponent<hex::Rigidbody>()->useGravity()) << "a dead rival keeps falling, unpushed";

    Touch(kicker, friendly);
    EXPECT_FALSE(Pushed(friendly)) << "a team mate";
    Frames(1);
    // Checked before the one valid kick, so the "Kick" state found further down can come only from
    // that contact.
    EXPECT_NE(AnimatorOf(kicker).GetCurrentAnimatorStateInfo().name, "Kick");

    Touch(kicker, stander);
    EXPECT_TRUE(Pushed(stander));
    EXPECT_FALSE(stander.GetComponent<hex::Rigidbody>()->useGravity());
    Frames(1);
    EXPECT_EQ(AnimatorOf(kicker).GetCurrentAnimatorStateInfo().name, "Kick");
    EXPECT_EQ(AnimatorOf(stander).GetCurrentAnimatorStateInfo().name, "Push");
    const glm::vec3 from = stander.transform().position();
    Seconds(GamePlay().PushDuration + 0.1);
    EXPECT_GT(glm::length(stander.transform().position() - from), 0.2f) << "the push moved it";
    // The push may carry the rival off the board, and a dead one does not stand up again.
    if (!stander.IsDead()) {
        EXPECT_FALSE(Pushed(stander)) << "it stands again after PushDuration";
    }
}

TEST_F(CharacterTest, RunningIntoAStandingRivalKicksIt) {
    GamePlay().KickProbability = 1.0f;
    Player& player = *Stickmen().front();
    AIPlayer& rival = Rival(0, 0);
    const glm::vec3 at = rival.transform().position();
    // The player starts 1.5 m to one side of the rival and is sent 1.5 m past it, so the straight
    // way leads through it.
    player.GetComponent<hex::NavMeshAgent>()->Warp(at + glm::vec3(-1.5f, 0, 0));
    Frames(2);
    player.SetDestination(at + glm::vec3(1.5f, 0, 0));
    bool pushed = false;
    // Looks after every frame, for at most 120, because a pushed rival stands again after
    // PushDuration and a single late look could miss it.
    for (int i = 0; i < 120 && !pushed; ++i) {
        Frames(1);
        pushed = Pushed(rival);
    }
    EXPECT_TRUE(pushed) << "the trigger of the player stickman met the rival";
}

TEST_F(CharacterTest, APressOnARivalPushesIt) {
    AIPlayer& rival = Rival(2, 3);
    hex::BehaviourHooks::PointerDownOnCollider(rival);
    EXPECT_TRUE(Pushed(rival));
}

TEST_F(CharacterTest, OnAWinTheLivingDanceFacingTheCameraAndTheDeadDoNot) {
    Player& alive = *Stickmen().front();
    AIPlayer& rival = Rival(0, 0);
    Player& dead = *Stickmen().back();
    Carry(dead, {60, 0, 0});
    // The death has to come before the win is raised, so that the win finds this stickman already
    // dead.
    Step(2);
    ASSERT_TRUE(dead.IsDead());
    const glm::quat deadTurn = dead.transform().rotation();
    RoundManager::OnWon.Raise();
    Seconds(1.1);
    for (Character* c : {static_cast<Character*>(&alive), static_cast<Character*>(&rival)}) {
        hex::Animator& a = AnimatorOf(*c);
        // Exactly one of the two dances must be on; both or neither fails.
        EXPECT_NE(a.GetBool("Dance1"), a.GetBool("Dance2")) << c->name();
        glm::vec3 toCamera = hex::Camera::main()->transform().position() - c->transform().position();
        // Height is dropped from both directions, so only the heading is compared and the camera's
        // raised position does not add to the angle.
        toCamera.y = 0;
        glm::vec3 facing = c->transform().forward();
        facing.y = 0;
        EXPECT_LT(hex::Vec3::Angle(facing, toCamera), 3.0f) << c->name();
    }
    EXPECT_FALSE(AnimatorOf(dead).GetBool("Dance1") || AnimatorOf(dead).GetBool("Dance2"));
    EXPECT_TRUE(hex::Quat::Approximately(dead.transform().rotation(), deadTurn));
}

TEST_F(CharacterTest, RivalGroupsNeverWearThePlayersSkin) {
    using QuorvGamesSDKSlim::Shop::ShopManager;
    const std::string players = ShopManager::Instance().GetSelectedItem(QuorvGamesSDKSlim::Shop::eItemType::Skin)->Name;
    EXPECT_EQ(Stickmen().front()->SkinSelector()->SelectedSkin()->Name(), players);
    // One generation could miss the player's skin by chance, so every group is generated 20 times.
    for (int round = 0; round < 20; ++round) {
        for (const auto& group : Groups()) {
            group->Generate();
            EXPECT_NE(group->SkinName(), players);
            for (const auto& bot : group->Bots) EXPECT_EQ(bot->SkinSelector()->SelectedSkin()->Name(), group->SkinName());
        }
    }
}

TEST_F(CharacterTest, FinishedDrawingSendsTheFirstCharacterToTheLineEnd) {
    AIGroupController& group = *Groups()[0];
    LineContoller& line = *group.Line();
    const glm::vec3 start = group.Bots[0]->transform().position();
    line.ResetLine();
    line.FinishedDrawing(group.Bots);  // no line: nobody moves
    EXPECT_FALSE(group.Bots[0]->GetComponent<hex::NavMeshAgent>()->hasPath());
    const std::vector<glm::vec3> raw{start, start + glm::vec3(0.6f, 0, 0), start + glm::vec3(1.2f, 0, 0.3f)};
    for (const glm::vec3& p : raw) line.AddPoint(p);
    std::vector<hex::Ref<AIPlayer>> three(group.Bots.begin(), group.Bots.begin() + 3);
    line.FinishedDrawing(three);
    // Read after FinishedDrawing, so the expected places are worked out on the line as the
    // renderer holds it then, not on the raw points.
    std::vector<glm::vec3> smooth(line.Renderer()->GetPositions().begin(), line.Renderer()->GetPositions().end());
    for (std::size_t i = 0; i < three.size(); ++i) {
        // The group is spread back from the line's end: for three characters the fractions are 1,
        // 2/3 and 1/3, so nobody is sent to its start.
        const glm::vec3 expected = MyExtensions::LerpOverDistance(smooth, 1.0f - static_cast<float>(i) / 3.0f);
        const glm::vec3 destination = three[i]->GetComponent<hex::NavMeshAgent>()->destination();
        // The raw line is about 1.27 m long, which puts the places some 0.42 m apart, a little
        // more than the tolerance.
        EXPECT_NEAR(destination.x, expected.x, 0.35f) << i;
        EXPECT_NEAR(destination.z, expected.z, 0.35f) << i;
    }
}

}  // namespace
}  // namespace hexdrop::testing
