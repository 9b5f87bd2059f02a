// The stickman's body: a triangle budget, meshes and materials shared between stickmen, and
// the procedural poses the skin's animator parameters call for.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/stickman_prefab.h"
#include "economy/skin_selector.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "game/character.h"
#include "game/skin_looks.h"
#include "game/stickman_poser.h"
#include "game/stickman_rig.h"
#include "support/game_fixture.h"

namespace hexdrop {
namespace {

class StickmanBodyTest : public hex::testing::GameTest {
protected:
    // Builds a stickman from the same prefab the game uses, then takes away the part that needs a
    // board. The scene owns the object, so the reference is good until the object is destroyed.
    hex::GameObject& Make(const std::string& skin, const glm::vec3& at = glm::vec3(0.0f)) {
        // A rival's template: its skin is chosen by name, whatever the shop has selected.
        hex::GameObject* go = StickmanPrefab(false, {skin}).Instantiate(at, hex::Quat::identity);
        go->GetComponent<QuorvGamesSDKSlim::Shop::SkinSelector>()->SelectSkinByName(skin);
        // No board here: the character's rules (which would find no ground) stay out of it.
        go->GetComponent<Character>()->SetEnabled(false);
        return *go;
    }
    // Keeps what would really be drawn: renderers that are switched on and have a mesh. Parts
    // present in the prefab but turned off for the chosen skin therefore do not count against the
    // triangle budget.
    static std::vector<hex::MeshRenderer*> Drawn(hex::GameObject& stickman) {
        std::vector<hex::MeshRenderer*> out;
        for (hex::MeshRenderer* r : stickman.GetComponentsInChildren<hex::MeshRenderer>()) {
            if (r->isActiveAndEnabled() && r->meshFilter() && r->meshFilter()->sharedMesh()) out.push_back(r);
        }
        return out;
    }
    static hex::Animator& AnimatorOf(hex::GameObject& stickman) { return *stickman.GetComponentInChildren<hex::Animator>(); }
    static StickmanPoser& PoserOf(hex::GameObject& stickman) { return *stickman.GetComponentInChildren<StickmanPoser>(); }
    // How far forward (+z, degrees) a limb hanging from its joint points.
    static float Forward(hex::GameObject& stickman, const char* limb) {
        // The path starts below the stickman's root, and a wrong one would leave nothing to
        // dereference. Using the local rotation gives the angle against the parent joint, so
        // turning the whole stickman does not change it.
        const hex::Transform& t = *stickman.transform().Find(limb);
        const glm::vec3 down = t.localRotation() * glm::vec3(0, -1, 0);
        // A limb at rest points to (0, -1, 0), which gives atan2(0, 1), or 0 degrees. One
        // stretched straight ahead points to (0, 0, 1), giving atan2(1, 0), or 90. A swing
        // backwards comes out negative.
        return hex::Mathf::Rad2Deg * std::atan2(down.z, -down.y);
    }
};

TEST_F(StickmanBodyTest, EveryLookStaysWithinItsTriangleBudget) {
    for (const SkinLook& look : SkinLooks::Instance()->Skins) {
        hex::GameObject& stickman = Make(look.Name);
        int triangles = 0;
        std::set<std::string> parts;
        for (hex::MeshRenderer* r : Drawn(stickman)) {
            // Summed over the renderers, so a mesh drawn by two parts counts twice, as it does
            // when the stickman is rendered.
            triangles += r->meshFilter()->sharedMesh()->triangleCount();
            parts.insert(r->gameObject().name());
        }
        EXPECT_LE(triangles, 400) << look.Name;
        // A round head, a body, two arms, two legs.
        for (const char* part : {"Head", "Torso", "ArmL", "ArmR", "LegL", "LegR"}) {
            EXPECT_TRUE(parts.count(part)) << look.Name << " has no " << part;
        }
        hex::Destroy(stickman);
    }
}

TEST_F(StickmanBodyTest, StickmenOfOneLookShareMeshesAndMaterials) {
    hex::GameObject& a = Make("Skin_Rare_0");
    hex::GameObject& b = Make("Skin_Rare_0", {2, 0, 0});
    hex::GameObject& other = Make("Skin_Common_1", {4, 0, 0});
    // A few frames pass first so that the skins are in place before the renderers are collected.
    Frames(2);
    const auto ra = Drawn(a), rb = Drawn(b), ro = Drawn(other);
    // The loop below pairs the parts by index, so the lists must be equally long. It also relies
    // on both stickmen listing their parts in the same order, which holds because they come from
    // one prefab with one skin.
    ASSERT_EQ(ra.size(), rb.size());
    for (std::size_t i = 0; i < ra.size(); ++i) {
        // These are pointer comparisons: an equal but separate mesh or material would fail, as it
        // would undo the sharing.
        EXPECT_EQ(ra[i]->meshFilter()->sharedMesh(), rb[i]->meshFilter()->sharedMesh()) << ra[i]->gameObject().name();
        EXPECT_EQ(ra[i]->sharedMaterial(), rb[i]->sharedMaterial()) << ra[i]->gameObject().name();
    }
    const auto torso = [](const std::vector<hex::MeshRenderer*>& rs) {
        // The result is dereferenced without a check, so each list passed in must contain a Torso.
        return *std::find_if(rs.begin(), rs.end(), [](auto* r) { return r->gameObject().name() == "Torso"; });
    };
    // Two different skins still use the same torso mesh. What sets the torsos apart is the
    // material alone.
    EXPECT_EQ(torso(ra)->meshFilter()->sharedMesh(), torso(ro)->meshFilter()->sharedMesh());
    EXPECT_NE(torso(ra)->sharedMaterial(), torso(ro)->sharedMaterial());
}

TEST_F(StickmanBodyTest, RunningSwingsTheLegsInTurnAndAKickSnapsOneForward) {
    hex::GameObject& stickman = Make("Skin_Common_0");
    Frames(2);
    EXPECT_STREQ(PoserOf(stickman).mode(), "Idle");
    AnimatorOf(stickman).SetBool("Run", true);
    float minL = 0, maxL = 0, sumLR = 0;
    for (int i = 0; i < 60; ++i) {
        // The body moves along with the flag, 2/60 of a unit per frame or 2 units per second, so
        // the poser sees a stickman that is really travelling forward.
        stickman.transform().SetPosition(stickman.transform().position() + glm::vec3(0, 0, 2.0f / 60.0f));
        Frames(1);
        const float l = Forward(stickman, "Hips/LegL"), r = Forward(stickman, "Hips/LegR");
        minL = std::min(minL, l);
        maxL = std::max(maxL, l);
        // Keeps the worst frame. Legs in perfect opposition add up to zero: 30 and -28 give 2,
        // while two legs swinging together at 30 would give 60.
        sumLR = std::max(sumLR, std::abs(l + r));
    }
    EXPECT_STREQ(PoserOf(stickman).mode(), "Run");
    EXPECT_GT(maxL, 25.0f);
    EXPECT_LT(minL, -25.0f);
    EXPECT_LT(sumLR, 12.0f) << "the legs swing against each other";

    // Run is cleared first, so that once the kick is over nothing keeps the poser from going back
    // to Idle.
    AnimatorOf(stickman).SetBool("Run", false);
    AnimatorOf(stickman).SetTrigger("Kick");
    float kick = 0;
    bool kicked = false;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // The flag stays set once Kick has been seen, because the pose may end before the half
        // second of this loop does. Wrapping mode() in a string compares the text and not the
        // pointer.
        kicked = kicked || std::string(PoserOf(stickman).mode()) == "Kick";
        kick = std::max(kick, Forward(stickman, "Hips/LegR"));
    }
    EXPECT_TRUE(kicked);
    EXPECT_GT(kick, 60.0f);
    // One second after the trigger the kick has to be over and the leg back near its resting
    // angle.
    Frames(30);
    EXPECT_STREQ(PoserOf(stickman).mode(), "Idle");
    EXPECT_LT(std::abs(Forward(stickman, "Hips/LegR")), 10.0f);
}

TEST_F(StickmanBodyTest, AFallingStickmanLetsItsLimbsGoLooseAndLosesItsRing) {
    hex::GameObject& stickman = Make("Skin_Common_2", {0, 5, 0});
    Frames(2);
    AnimatorOf(stickman).SetBool("Fall", true);
    for (int i = 0; i < 45; ++i) {
        // Each step is 0.005 times i, so the drop speeds up from nothing to 0.22 units in the last
        // frame. The steps add up to 0.005 * 990 = 4.95, which takes the stickman from a height of
        // 5 almost to zero.
        stickman.transform().SetPosition(stickman.transform().position() - glm::vec3(0, 0.05f * static_cast<float>(i) / 10.0f, 0));
        Frames(1);
    }
    EXPECT_STREQ(PoserOf(stickman).mode(), "Loose");
    // The arms float up and out as the body drops: each far from hanging down.
    for (const char* arm : {"Hips/Torso/ArmL", "Hips/Torso/ArmR"}) {
        const glm::vec3 along = stickman.transform().Find(arm)->localRotation() * glm::vec3(0, -1, 0);
        // This measures the angle from hanging straight down in any direction: a hanging arm has
        // along.y at -1 and gives 0 degrees, a level one gives 90. Forward() would not do, as it
        // ignores movement to the side.
        EXPECT_GT(hex::Mathf::Rad2Deg * std::acos(-along.y), 70.0f) << arm;
    }
    // Only the renderer is switched off. The Ring object itself is still there, so Find succeeds.
    EXPECT_FALSE(stickman.transform().Find("Ring")->gameObject().GetComponent<hex::MeshRenderer>()->enabled());
}

}  // namespace
}  // namespace hexdrop
