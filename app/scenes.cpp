#include "app/scenes.h"

#include "app/environment.h"
#include "app/game_app.h"
#include "ads/adapters/max_mediation.h"
#include "ads/adapters/max_units.h"
#include "ads/ads_interstitial_preview.h"
#include "ads/ad_presentation_layouts.h"
#include "ads/ads_debug_buttons.h"
#include "ads/ads_manager.h"
#include "ads/banner_help_manager.h"
#include "ads/banner_safe_area.h"
#include "ads/cross_promo_vid.h"
#include "ui/fail_screen_layouts.h"
#include "app/round_game.h"
#include "economy/reward_pictures.h"
#include "economy/level_completed_layout.h"
#include "economy/shop_layout.h"
#include "engine/ui/rect_transform.h"
#include "economy/shop_manager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "framework/pool_manager.h"
#include "framework/storage_manager.h"
#include "game/board_builder.h"
#include "presentation/haptic_manager.h"
#include "presentation/sound_manager.h"
#include "services/analytics_manager.h"
#include "services/rate_us_layout.h"
#include "services/rate_us_popup.h"
#include "services/remote_settings_manager.h"
#include "ui/input_manager.h"
#include "ui/interaction_manager.h"
#include "ui/menu_manager.h"
#include "ui/screen_layouts.h"
#include "ui/screen_welcome.h"

namespace hexdrop {

// The sound manager with its three sources (the music loop plays from the start, quietly,
// under the sound effects) and the haptic gate, both under the registry.
static void BuildSoundAndHaptics(hex::GameObject& registry, Managers& managers) {
    const int rate = hex::AudioMixer::ClipRate();
    hex::GameObject& soundObject = hex::GameObject::Create("SoundManager", &registry.transform());
    SoundManager& sound = soundObject.AddComponent<SoundManager>();
    auto& music = soundObject.AddComponent<hex::AudioSource>();
    music.SetClip(hex::synth::MusicLoop(rate));
    music.SetLoop(true);
    music.SetVolume(0.3f);
    music.SetPlayOnAwake(true);
    sound.MusicSource = &music;
    sound.SFXGameAudioSource = &soundObject.AddComponent<hex::AudioSource>();
    sound.SFXUIAudioSource = &soundObject.AddComponent<hex::AudioSource>();
    sound.UIClickSFX = hex::synth::Click(rate);

    managers.HapticManager = &hex::GameObject::Create("HapticManager", &registry.transform()).AddComponent<HapticManager>();
}

// The ads manager with the adapter it binds: the MAX root and its three units below it.
static void BuildAds(hex::GameObject& registry, Managers& managers) {
    using namespace QuorvGamesSDKSlim::Ads;
    hex::GameObject& ads = hex::GameObject::Create("AdsManager", &registry.transform());
    hex::GameObject& max = hex::GameObject::Create("MAXMediation", &ads.transform());
    max.AddComponent<MAXMediation>();
    hex::GameObject::Create("MAXBanner", &max.transform()).AddComponent<MAXBanner>();
    hex::GameObject::Create("MAXInterstitial", &max.transform()).AddComponent<MAXInterstitial>();
    hex::GameObject::Create("MAXRewardVideo", &max.transform()).AddComponent<MAXRewardVideo>();
    managers.Ads = &ads.AddComponent<AdsManager>();
}

// The ad presentation around the ads manager: the interstitial count-down it shows before an
// ad, the dummy ad screens, the hidden test panel (opened by quick taps on the settings
// screen's heading), the strip behind the banner with the room the screens and the HUD make
// for it, and the cross-promotion card on the welcome screen.
static void BuildAdPresentation(hex::GameObject& registry, Managers& managers) {
    using namespace QuorvGamesSDKSlim::Ads;
    hex::GameObject::Create("BannerHelpManager", &registry.transform()).AddComponent<BannerHelpManager>();
    if (managers.Ads) managers.Ads->m_AdsInterstitialPreview = &BuildAdsInterstitialPreview();
    BuildAdsScreensDummy();
    AdsDebugButtons& debug = BuildAdsDebugButtons();
    // The screens are built closed: their pieces are found from the active roots down.
    auto find = [](const char* root, const char* path) -> hex::Transform* {
        hex::GameObject* top = hex::GameObject::Find(root);
        return top ? top->transform().Find(path) : nullptr;
    };
    if (hex::Transform* heading = find("Screens", "Screen_Settings/Canvas Group/Panel/Heading")) {
        AddTestSuiteTrigger(*heading, debug);
    }
    BuildAdsBannerBgPanel();

    auto room = [&find](const char* root, const char* path, BannerSafeArea::eMode mode, float alreadyClear) {
        hex::Transform* piece = find(root, path);
        if (!piece) return;
        auto& area = piece->gameObject().AddComponent<BannerSafeArea>();
        area.m_Mode = mode;
        area.m_AlreadyClear = alreadyClear;
    };
    room("Screens", "Screen_Welcome/Canvas Group/Tap To Start Button/TapCue", BannerSafeArea::eMode::Move, 0);
    room("Screens", "Screen_LevelFailed/Canvas Group/Tap To Restart", BannerSafeArea::eMode::RaiseBottom,
         FailScreenLayout::k_BannerClearance);
    room("HUD", "ProgressBar", BannerSafeArea::eMode::Move, 0);

    if (hex::Transform* welcome = find("Screens", "Screen_Welcome/Canvas Group")) {
        BuildCrossPromoVid(*welcome).gameObject().AddComponent<BannerSafeArea>();  // stays above the raised cue
    }
}

// The game scene: the world (sky, sea, camera, sun), the registry object with its service
// managers as children, the input and screen managers, the pools, the shop, the board with its
// shape managers, the round game (stickmen, groups, the HUD) and the screens. Every component
// wakes by its start-up priority once the whole scene exists.
void BuildGameScene(hex::Scene&) {
    BuildSeaAndSky();

    hex::GameObject& registry = hex::GameObject::Create("Managers");
    Managers& managers = registry.AddComponent<Managers>();

    StorageManager& storage = hex::GameObject::Create("StorageManager", &registry.transform()).AddComponent<StorageManager>();
    GameManager& game = hex::GameObject::Create("GameManager", &registry.transform()).AddComponent<GameManager>();
    managers.Storage = &storage;
    managers.GameManager = &game;
    managers.Analytics =
        &hex::GameObject::Create("AnalyticsManager", &registry.transform()).AddComponent<AnalyticsManager>();
    BuildAds(registry, managers);
    managers.RemoteSettings =
        &hex::GameObject::Create("RemoteSettingsManager", &registry.transform()).AddComponent<RemoteSettingsManager>();
    BuildSoundAndHaptics(registry, managers);
    managers.InteractionManager =
        &hex::GameObject::Create("InteractionManager", &registry.transform()).AddComponent<InteractionManager>();

    hex::GameObject::Create("InputManager", &registry.transform()).AddComponent<InputManager>();
    hex::GameObject::Create("MenuManager").AddComponent<MenuManager>();
    hex::GameObject::Create("PoolManager").AddComponent<PoolManager>();
    hex::GameObject& shop = hex::GameObject::Create("ShopManager");
    shop.AddComponent<QuorvGamesSDKSlim::Shop::ShopManager>();
    shop.AddComponent<RewardPictures::Warmer>();  // the shop's pictures, a frame each, before it opens

    BuildShapeManagers();
    BuildBoard();
    BuildRoundGame();
    hex::RectTransform& screens = BuildMenuScreens();
    BuildScreenLevelCompleted(screens);
    BuildScreenLevelCompletedReward(screens);
    BuildScreenShop(screens);
    if (auto* welcome = screens.gameObject().GetComponentInChildren<Screen_Welcome>(true)) AddOpenShopButton(*welcome);
    BuildAdPresentation(registry, managers);
    // The rate-us popup on its canvas above the screens and the coin counter, hidden.
    RateUsPopUp& rateUs = BuildRateUsPopup();
    managers.InteractionManager->RateUsPopup = &rateUs;
    managers.InteractionManager->SelectedSchema = rateUs.SelectedSchema;
}

void RegisterScenes() { hex::SceneManager::RegisterScene(kGameSceneName, BuildGameScene); }

}  // namespace hexdrop
