#include "app/round_game.h"

#include "app/leaderboard_view.h"
#include "app/player_line.h"
#include "app/round_hud.h"
#include "app/stickman_prefab.h"
#include "app/tutorial_hand.h"
#include "economy/coin_container.h"
#include "economy/collectable_container.h"
#include "economy/collectable_manager.h"
#include "economy/collectable_prefabs.h"
#include "economy/earn_object_ui.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/synth.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/prefab.h"
#include "engine/physics/physics.h"
#include "framework/game_config.h"
#include "framework/pool_manager.h"
#include "game/ai_manager.h"
#include "game/camera_follow.h"
#include "game/camera_manager.h"
#include "game/camera_shaker.h"
#include "game/hat.h"
#include "game/round_manager.h"
#include "game/round_text_controller.h"
#include "game/stickman_art.h"
#include "game/stickmen_generator.h"
#include "presentation/transform_animators.h"
#include "ui/hud_manager.h"
#include "ui/hud_layout.h"

namespace hexdrop {
namespace {

// The follow and the shake move the main camera's own object (the world's "Main Camera").
void AddCameraComponents() {
    hex::GameObject* camera = hex::GameObject::FindWithTag(hex::Tags::MainCamera);
    if (!camera) return;
    camera->AddComponent<CameraFollow>();
    camera->AddComponent<CameraShaker>();
}

// The HUD's coin counter follows the stored coins in either coin mode: the collectable
// counter (the default target of collectable flights, with its bursts) and the coin counter
// (the landing place of coin flights) share its text, icon and move target. Its icon pops.
void AddCoinCounter(HUDManager& hud) {
    hex::RectTransform* target = hud.DefaultCoinsTarget();
    if (!target || !target->parent()) return;
    hex::GameObject& counter = target->parent()->gameObject();
    if (hex::Transform* icon = counter.transform().Find("CoinIcon")) {
        auto& pop = icon->gameObject().AddComponent<QuorvGamesSDKSlim::Animation::Scaler>();
        pop.SetInitialScaleStart = true;
        pop.InitialScale = glm::vec3(1.0f);
        pop.FinalScale = glm::vec3(1.22f);
        pop.Duration = 0.08f;
        pop.Ease = hex::Ease::OutQuad;
        pop.LoopCount = 2;
        pop.LoopType = hex::LoopType::Yoyo;
    }
    counter.AddComponent<QuorvGamesSDKSlim::Collectable::CollectableUpdater>();
    counter.AddComponent<QuorvGamesSDKSlim::Collectable::CoinUpdater>();
}

}  // namespace

void BuildRoundGame() {
    using QuorvGamesSDKSlim::ePoolType;
    using QuorvGamesSDKSlim::PoolConfig;
    hex::Physics::IgnoreLayerCollision(hex::Layers::Character, hex::Layers::Ground);

    const std::vector<std::string> skins = CatalogueSkinNames();
    const hex::Prefab stickman = StickmanPrefab(true, skins);
    const hex::Prefab rival = StickmanPrefab(false, skins);
    const hex::Prefab group = AIGroupPrefab();
    for (const hex::Prefab& prefab : {stickman, rival, group}) {
        if (!hex::Prefabs::Find(prefab.name())) hex::Prefabs::Register(prefab);
    }

    const int perGroup = GameConfig::Instance()->Levels.StickmenCount;
    const int groups = GameConfig::Instance()->GamePlay.AIGroupCount;
    PoolManager& pools = PoolManager::Instance();
    const auto pool = [](const hex::Prefab& prefab, int quantity) {
        PoolConfig config;
        config.Template = prefab;
        config.InitialQuantity = quantity;
        return config;
    };
    pools.PoolItemsDefinition.Set(ePoolType::Stickman, pool(stickman, perGroup));
    pools.PoolItemsDefinition.Set(ePoolType::AIGroup, pool(group, groups));
    pools.PoolItemsDefinition.Set(ePoolType::AIStickman, pool(rival, perGroup * groups));
    // Enough flying coins for a level's reward and the counter's burst at once.
    pools.PoolItemsDefinition.Set(ePoolType::CollectableUI, pool(QuorvGamesSDKSlim::Collectable::CollectableUIPrefab(), 24));
    pools.PoolItemsDefinition.Set(ePoolType::CollectableEarnMessage,
                                  pool(QuorvGamesSDKSlim::Collectable::CollectableEarnMessagePrefab(), 2));
    pools.PoolItemsDefinition.Set(ePoolType::CoinUI, pool(QuorvGamesSDKSlim::Collectable::CoinUIPrefab(), 12));

    hex::GameObject& generatorObject = hex::GameObject::Create("StickmenGenerator");
    generatorObject.transform().SetPosition(kPlayerStart);
    auto& generator = generatorObject.AddComponent<StickmenGenerator>();
    generator.ColorMaterial = StickmanArt::RingMaterial("PlayerColor", glm::vec4(1.0f, 1.0f, 1.0f, 0.95f));

    auto& ai = hex::GameObject::Create("AIManager").AddComponent<AIManager>();
    ai.StartPlaces.assign(kRivalStarts.begin(), kRivalStarts.end());

    const int rate = hex::AudioMixer::ClipRate();
    auto& rounds = hex::GameObject::Create("RoundManager").AddComponent<RoundManager>();
    rounds.m_FallSFX = hex::synth::Splash(rate);
    rounds.m_WinSFX = hex::synth::Win(rate);
    rounds.m_LoseSFX = hex::synth::Lose(rate);
    hex::GameObject::Create("HatGenerator").AddComponent<HatGenerator>();
    hex::GameObject::Create("CameraManager").AddComponent<CameraManager>();
    BuildPlayerLine();
    AddCameraComponents();

    hex::RectTransform& hud = BuildRoundHud();
    // The countdown: big numbers in the upper middle, below the target shape.
    hex::Text& countdown = AddHudText("CountDownText", hud, {0.5f, 1.0f}, {0.0f, -420.0f}, {400.0f, 300.0f}, "", 240);
    static_cast<hex::RectTransform&>(countdown.transform()).SetPivot({0.5f, 0.5f});  // scales about its middle
    countdown.gameObject().AddComponent<RoundTextController>().m_TickSFX = hex::synth::Tick(rate);
    BuildLeaderboard(hud);
    BuildTutorialHand(hud);
    HUDManager& hudManager = BuildHudManager(hud);  // its full-screen input catcher goes first, under every other HUD piece
    AddCoinCounter(hudManager);
    // Flights from any point of the screen start on the counter's canvas; the manager finds
    // the counter, the sender and the HUD once they exist.
    if (hex::RectTransform* coins = hudManager.DefaultCoinsTarget()) {
        if (auto* canvas = coins->GetComponentInParent<hex::Canvas>(true)) {
            QuorvGamesSDKSlim::Collectable::AddUniversalCollectableSender(static_cast<hex::RectTransform&>(canvas->transform()));
        }
    }
    QuorvGamesSDKSlim::Collectable::BuildCollectableManager().SetRefs();
}

}  // namespace hexdrop
