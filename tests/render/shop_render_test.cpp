// The shop screen drawn offscreen over the game scene at three phone sizes: the panel under
// the HUD's coin counter, the tabs, the grid with the owned skin framed, a locked cell's "Lv",
// the green UNLOCK RANDOM with its price, and the welcome screen's SHOP button. With
// HEXDROP_SAVE_PICTURES=<folder> the frames are also written there as
// shop_<common|rare>_<width>x<height>.png and shop_welcome_<width>x<height>.png.

#include <gtest/gtest.h>

#include <string>

#include "ads/reward_video_facade.h"
#include "app/scenes.h"
#include "economy/shop_manager.h"
#include "economy/shop_tab.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "framework/game_config.h"
#include "framework/storage_manager.h"
#include "render/gl_test_support.h"
#include "ui/menu_manager.h"
#include "ui/ui_kit.h"

namespace {

using hex::testing::CountNear;
using hex::testing::Image;
using hex::testing::PixelRect;
using hex::testing::Sample;
using QuorvGamesSDKSlim::Shop::eItemRarity;
using QuorvGamesSDKSlim::Shop::eItemType;
using QuorvGamesSDKSlim::Shop::ShopManager;
using QuorvGamesSDKSlim::Shop::ShopTab;
using QuorvGamesSDKSlim::Shop::ShopTabController;
namespace Video = QuorvGamesSDKSlim::RewardVideoFacade;

// Puts the game scene in a known state before each picture: coins, level, a loaded video and two
// owned skins. Colours are then checked at places computed from the layout's rectangles, so the
// same checks serve each phone size.
class ShopRenderTest : public hex::testing::PhoneSizeGLTest {
protected:
    void SetUp() override {
        GLEngineTest::SetUp();
        // This return ends SetUp alone, which is why the test body repeats the check before it
        // touches the scene.
        if (!renderer) return;
        hex::SceneManager::RegisterScene("ShopDrawn", [](hex::Scene& scene) {
            // The fades are zeroed before the scene is built, so that a picture does not catch a
            // screen half transparent with its colours mixed.
            QuorvGamesSDKSlim::MenuVariablesEditor& menus = GameConfig::Instance()->Menus;
            menus.ScreenFadeInDuration = 0;
            menus.ScreenFadeOutDuration = 0;
            hexdrop::BuildGameScene(scene);
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("ShopDrawn"));
        Frames(3);
        // Not every scene has this prompt, hence the null check. Left active, it could be drawn
        // over the pixels being sampled.
        if (hex::GameObject* prompt = hex::GameObject::Find("TapToPlay")) prompt->SetActive(false);
        Video::TestHook::SetLoaded(true);
        StorageManager::Instance().SetCoinsAmount(250);
        StorageManager::Instance().SetCurrentLevel(5);
        // Owned: the first skin (always) and the level-2 one.
        ShopManager::Instance().GetItems(eItemType::Skin)[1].UnlockItem();
    }
    // Grabs the current frame and offers it for saving under a name with its size: "shop_common"
    // at 540x960 becomes shop_common_540x960.png.
    Image Picture(const std::string& name) {
        Image image = Grab();
        SavePicture(name + "_" + std::to_string(Width()) + "x" + std::to_string(Height()) + ".png");
        return image;
    }
    // Palette colours run from 0 to 1 and pixels from 0 to 255. A channel of 0.5 becomes 127.5, so
    // with the default tolerance it matches values between 87.5 and 167.5; all three channels must
    // match.
    static bool Near(const glm::vec3& seen, const glm::vec4& color, float tolerance = 40) {
        const glm::vec3 d = glm::abs(seen - glm::vec3(color) * 255.0f);
        return d.r < tolerance && d.g < tolerance && d.b < tolerance;
    }
    // Thresholds are shares of this area, so they scale with the screen: 0.03 of a 200x100
    // rectangle asks for more than 600 matching pixels.
    static float Area(const glm::vec4& rect) { return rect.z * rect.w; }
    static constexpr const char* kRoot = "Screens/Screen_Shop/Canvas Group/";
};

TEST_P(ShopRenderTest, TheShopShowsItsTabsGridAndOffersBelowTheCoinCounter) {
    if (!renderer) return;
    // Taken before the shop opens, while the welcome screen and its SHOP button are still showing.
    const Image welcome = Picture("shop_welcome");
    const glm::vec4 shopButton = PixelRect("Screens/Screen_Welcome/Canvas Group/ShopButton/ButtonImage");
    EXPECT_TRUE(Near(Sample(welcome, shopButton, 0.5f, 0.8f), UIKit::Palette::Accent, 50)) << "SHOP button";

    ShopManager::Instance().OpenShop(eItemType::Skin);
    Frames(40);
    const Image image = Picture("shop_common");
    const std::string r = kRoot;
    const glm::vec4 panel = PixelRect(r + "Panel");
    const glm::vec4 coins = PixelRect("Coins HUD/Coins");
    // y grows upwards, so y plus height is the panel's top edge and coins.y the counter's bottom
    // edge. One pixel of overlap is allowed for rounding.
    EXPECT_LE(panel.y + panel.w, coins.y + 1) << "the panel stays below the coin counter";
    const glm::vec4 title = PixelRect(r + "Panel/Title");
    EXPECT_GT(CountNear(image, title, UIKit::Palette::Paper, 40), Area(title) * 0.03f) << "SHOP";
    const glm::vec4 unlock = PixelRect(r + "Panel/Buttons/Unlock Cash Random Button");
    EXPECT_TRUE(Near(Sample(image, unlock, 0.5f, 0.12f), UIKit::Palette::Go)) << "UNLOCK RANDOM body";
    const glm::vec4 selectedFrame = PixelRect(r + "Panel/Grid/Shop Item/Frame Selected Image");
    // A frame colours only the border of its rectangle, so matching pixels are counted over the
    // whole of it instead of sampling one point.
    EXPECT_GT(CountNear(image, selectedFrame, UIKit::Palette::Header, 60), Area(selectedFrame) * 0.03f) << "selected frame";
    // The strip is 170 units of a 1920-unit-high layout; on a 960-pixel screen the button's lower
    // edge must lie above pixel 85.
    EXPECT_GT(unlock.y, Height() * (170.0f / 1920.0f)) << "above the banner strip";

    auto* tabs = hex::GameObject::Find("Screens")->GetComponentInChildren<ShopTabController>(true);
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(tabs->Tab(eItemRarity::Rare), nullptr);
    // Switches tabs by raising the selection event directly, without a simulated tap. The rare
    // page is then only pictured; no colours are checked on it.
    ShopTab::OnSelect.Raise(*tabs->Tab(eItemRarity::Rare));
    Frames(40);
    Picture("shop_rare");
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ShopRenderTest, hex::testing::PhoneSizes(), hex::testing::PhoneSizeName);

}  // namespace
