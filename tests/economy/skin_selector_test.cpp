// Skins on characters and showcases: following the shop, highlights on previews only, manual
// and random choices, copies made from templates, the dance and the animator lookup.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "economy/preview_selector.h"
#include "economy/shop_manager.h"
#include "economy/skin.h"
#include "economy/skin_selector.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/platform/prefs.h"
#include "presentation/transform_animators.h"
#include "shop_test_support.h"
#include "support/game_fixture.h"

namespace {

using namespace QuorvGamesSDKSlim::Shop;
using shoptest::Catalogue;
using shoptest::Item;

// Stands in for the showcase's rotator: the preview only enables or disables it.

class SkinSelectorTest : public hex::testing::GameTest {
protected:
    void SetUp() override {
        shoptest::Use(Catalogue({Item("A"), Item("B"), Item("Video", "Common", 0, "WatchAD", 2)}));
    }
    const ItemData& SkinItem(int index) {
        return ShopManager::Instance().GetItems(eItemType::Skin)[static_cast<std::size_t>(index)];
    }

    // A character (or showcase) whose selector of type Selector has one in-place skin per name,
    // built as a prefab so everything exists before it wakes.
    template <class Selector>
    Selector& Build(const std::string& name, std::vector<std::string> skins, bool manual = false) {
        Selector* made = nullptr;
        hex::Prefab(name, [&](hex::GameObject& root) {
            made = &root.AddComponent<Selector>();
            made->m_IsManualSelection = manual;
            for (const std::string& skin : skins) {
                hex::GameObject::Create("model", &root.transform()).AddComponent<Skin>().SetItemName(skin);
            }
        }).Instantiate();
        return *made;
    }

    static std::string Shown(const SkinSelector& selector) {
        std::string shown;
        for (const auto& skin : selector.Skins) {
            if (skin->gameObject().activeSelf()) shown += (shown.empty() ? "" : "+") + skin->Name();
        }
        return shown;
    }
};

TEST_F(SkinSelectorTest, ARandomSkinNameIsNeverThePlayersWhileThereIsAnother) {
    auto& rivals = Build<SkinSelector>("Rivals", {"A", "B"}, true);
    std::set<std::string> names;
    for (int i = 0; i < 40; ++i) names.insert(rivals.GetRandomSkinName());
    EXPECT_EQ(names, std::set<std::string>{"B"});  // the player wears A, the stored selection

    hex::Prefs::SetInt("Skin", 1);
    names.clear();
    for (int i = 0; i < 40; ++i) names.insert(rivals.GetRandomSkinName());
    EXPECT_EQ(names, std::set<std::string>{"A"});

    auto& lonely = Build<SkinSelector>("Lonely", {"B"}, true);
    EXPECT_EQ(lonely.GetRandomSkinName(), "B");
    EXPECT_TRUE(lonely.SelectSkinByName(lonely.GetRandomSkinName()));
    EXPECT_EQ(Shown(lonely), "B");
    EXPECT_FALSE(lonely.SelectSkinByName("Nobody"));
    EXPECT_EQ(Shown(lonely), "B");  // an unknown name changes nothing
}

TEST_F(SkinSelectorTest, CharactersFollowUnlocksAtOnceWhileOnlyThePreviewShowsHighlights) {
    hex::Prefs::SetInt("Skin", 7);  // stored by a longer catalogue: reads as the first item
    auto& character = Build<SkinSelector>("Stickman", {"A", "B", "Video"});
    auto& preview = Build<PreviewSelector>("Showcase", {"A", "B", "Video"});
    auto& rival = Build<SkinSelector>("Rival", {"A", "B", "Video"}, true);
    rival.SelectSkinByName("Video");
    std::vector<std::string> selected;
    auto subscription = character.OnSelected.AddScoped([&](Skin& s) { selected.push_back(s.Name()); });
    EXPECT_EQ(Shown(character), "A");  // the selection, applied when it woke
    EXPECT_EQ(Shown(preview), "A");

    ShopManager::Instance().UnlockItem(SkinItem(1));
    EXPECT_EQ(Shown(character), "B");
    EXPECT_EQ(character.SelectedSkin()->Name(), "B");
    EXPECT_EQ(Shown(preview), "B");
    EXPECT_THAT(selected, ::testing::ElementsAre("B"));

    ShopManager::Instance().SelectItem(SkinItem(2), true);  // a locked video item, highlighted
    EXPECT_EQ(Shown(preview), "Video");
    EXPECT_EQ(Shown(character), "B");
    ShopManager::Instance().ResetSelection();
    EXPECT_EQ(Shown(preview), "B");
    EXPECT_EQ(Shown(rival), "Video");  // manual selectors keep their look

    // A character out of play misses selections and wears the current one when it is back.
    character.gameObject().SetActive(false);
    ShopManager::Instance().SelectItem(SkinItem(0), false);
    EXPECT_EQ(character.SelectedSkin()->Name(), "B");
    character.gameObject().SetActive(true);
    EXPECT_EQ(Shown(character), "A");
}

TEST_F(SkinSelectorTest, TemplatesAreCopiedUnderTheSelectorAndTheOldCopyGoes) {
    auto makeTemplate = [](const std::string& item) {
        return hex::Prefab("Model_" + item, [](hex::GameObject& root) { root.AddComponent<Skin>(); });
    };
    SkinSelector* selector = nullptr;
    hex::Prefab("Showcase", [&](hex::GameObject& root) {
        root.transform().SetPosition({3, 0, 1});
        selector = &root.AddComponent<SkinSelector>();
        selector->m_IsInsteate = true;
        selector->SkinTemplates = {{"A", makeTemplate("A")}, {"B", makeTemplate("B")}};
    }).Instantiate();
    ASSERT_NE(selector->SelectedSkin(), nullptr);
    hex::Ref<Skin> first = selector->SelectedSkin();
    EXPECT_EQ(first->Name(), "A");  // a copy without a name takes the template's
    EXPECT_EQ(first->transform().parent(), &selector->transform());
    EXPECT_EQ(first->transform().localPosition(), glm::vec3(0));
    EXPECT_EQ(first->transform().position(), glm::vec3(3, 0, 1));

    ShopManager::Instance().UnlockItem(SkinItem(1));
    EXPECT_EQ(first, nullptr);  // destroyed
    ASSERT_NE(selector->SelectedSkin(), nullptr);
    EXPECT_EQ(selector->SelectedSkin()->Name(), "B");
    Frames(1);
    EXPECT_EQ(selector->transform().children().size(), 1u);

    selector->DisableAllItems();
    EXPECT_EQ(selector->SelectedSkin(), nullptr);
}

TEST_F(SkinSelectorTest, APreviewDancesOnSelectionAndSwitchesItsRotatorWithIsRotate) {
    auto controller = std::make_shared<hex::AnimatorController>("Preview");
    controller->AddParameter("Dance", hex::AnimatorParameterType::Trigger);
    controller->AddParameter("DanceType", hex::AnimatorParameterType::Int);
    PreviewSelector* preview = nullptr;
    QuorvGamesSDKSlim::Animation::Rotator* spinner = nullptr;
    hex::Prefab("Showcase", [&](hex::GameObject& root) {
        // Found by the preview itself among the showcase's objects.
        spinner = &hex::GameObject::Create("Turntable", &root.transform()).AddComponent<QuorvGamesSDKSlim::Animation::Rotator>();
        preview = &root.AddComponent<PreviewSelector>();
        preview->IsDanceOnSelect = true;
        preview->m_DanceClips = {3, 7};
        // A carries its animator on its own object (before the one of its child), B below it.
        auto& a = hex::GameObject::Create("A", &root.transform());
        a.AddComponent<Skin>().SetItemName("A");
        a.AddComponent<hex::Animator>(controller);
        hex::GameObject::Create("Extra", &a.transform()).AddComponent<hex::Animator>(controller);
        auto& b = hex::GameObject::Create("B", &root.transform());
        b.AddComponent<Skin>().SetItemName("B");
        hex::GameObject::Create("Rig", &b.transform()).AddComponent<hex::Animator>(controller);
    }).Instantiate();
    EXPECT_FALSE(spinner->enabled());  // IsRotate is off

    hex::Animator* own = preview->SelectedSkin()->Animator();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->gameObject().name(), "A");
    EXPECT_THAT(own->GetInteger("DanceType"), ::testing::AnyOf(3, 7));

    ShopManager::Instance().SelectItem(SkinItem(1), false);
    hex::Animator* rig = preview->SelectedSkin()->Animator();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->gameObject().name(), "Rig");
    EXPECT_THAT(rig->GetInteger("DanceType"), ::testing::AnyOf(3, 7));
}

// Skins under a character share its animator (the nearest above them).
TEST_F(SkinSelectorTest, ASkinWithoutItsOwnAnimatorUsesTheNearestAbove) {
    auto controller = std::make_shared<hex::AnimatorController>("Stickman");
    Skin* skin = nullptr;
    hex::Prefab("Stickman", [&](hex::GameObject& root) {
        root.AddComponent<hex::Animator>(controller);
        auto& body = hex::GameObject::Create("Body", &root.transform());
        body.AddComponent<hex::Animator>(controller);
        skin = &hex::GameObject::Create("A", &body.transform()).AddComponent<Skin>();
    }).Instantiate();
    ASSERT_NE(skin->Animator(), nullptr);
    EXPECT_EQ(skin->Animator()->gameObject().name(), "Body");
}

}  // namespace
