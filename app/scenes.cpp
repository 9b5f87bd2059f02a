#include "app/scenes.h"

#include "app/environment.h"
#include "app/game_app.h"
#include "ads/adapters/max_mediation.h"
#include "ads/adapters/max_units.h"
#include "ads/ads_manager.h"
#include "app/round_game.h"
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
    BuildAds(registry, managers);
    managers.RemoteSettings =
        &hex::GameObject::Create("RemoteSettingsManager", &registry.transform()).AddComponent<RemoteSettingsManager>();
    BuildSoundAndHaptics(registry, managers);
    managers.InteractionManager =
        &hex::GameObject::Create("InteractionManager", &registry.transform()).AddComponent<InteractionManager>();

    hex::GameObject::Create("InputManager", &registry.transform()).AddComponent<InputManager>();
    hex::GameObject::Create("MenuManager").AddComponent<MenuManager>();
    hex::GameObject::Create("PoolManager").AddComponent<PoolManager>();
    hex::GameObject::Create("ShopManager").AddComponent<QuorvGamesSDKSlim::Shop::ShopManager>();

    BuildShapeManagers();
    BuildBoard();
    BuildRoundGame();
    hex::RectTransform& screens = BuildMenuScreens();
    BuildScreenLevelCompleted(screens);
    BuildScreenLevelCompletedReward(screens);
    BuildScreenShop(screens);
    if (auto* welcome = screens.gameObject().GetComponentInChildren<Screen_Welcome>(true)) AddOpenShopButton(*welcome);
}

void RegisterScenes() { hex::SceneManager::RegisterScene(kGameSceneName, BuildGameScene); }

}  // namespace hexdrop
