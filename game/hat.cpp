/*
 * A level load starts a routine that waits for the player's stickmen and then passes one hat per
 * group to its members through ShowHat.
 */
#include "game/hat.h"

#include "engine/render/mesh_renderer.h"
#include "framework/game_manager.h"
#include "game/ai_group_controller.h"
#include "game/ai_manager.h"
#include "game/ai_player.h"
#include "game/my_extensions.h"
#include "game/player.h"
#include "game/stickmen_generator.h"

void HatHolder::Awake() {
    m_Filter = GetComponent<hex::MeshFilter>();
    m_Renderer = GetComponent<hex::MeshRenderer>();
}

void HatGenerator::OnEnable() {
    m_levelLoaded = QuorvGamesSDKSlim::GameManagerV1::GameManagerBase::OnLevelLoaded.AddScoped([this] { OnLevelLoaded(); });
}

void HatGenerator::OnDisable() { m_levelLoaded.Reset(); }

void HatGenerator::OnLevelLoaded() {
    // A routine from an earlier load may still be waiting for stickmen; stopping it keeps two
    // hand-outs from running side by side.
    StopRoutine(m_routine);
    m_routine = StartRoutine(Generate());
}

hex::Routine HatGenerator::Generate() {
    co_await hex::WaitUntil([] { return !StickmenGenerator::Instance().Stickmen.empty(); });
    std::vector<Hat>& hats = GameConfig::Instance()->Levels.Hats;
    MyExtensions::Shuffle(hats);
    // The hats[0] below needs at least one entry.
    if (hats.empty()) co_return;
    for (const auto& stickman : StickmenGenerator::Instance().Stickmen) {
        if (Player* player = stickman.Get()) player->ShowHat(hats[0]);
    }
    const auto& groups = AIManager::Instance().Groups;
    // With 3 hats and 4 groups, groups 0 and 1 get hats[1] and hats[2], and the bound on i + 1
    // ends the loop there.
    for (std::size_t i = 0; i < groups.size() && i + 1 < hats.size(); ++i) {
        AIGroupController* group = groups[i].Get();
        if (!group) continue;
        for (const auto& bot : group->Bots) {
            if (AIPlayer* ai = bot.Get()) ai->ShowHat(hats[i + 1]);
        }
    }
}
