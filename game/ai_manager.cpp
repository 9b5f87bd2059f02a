/*
 * While the manager is enabled, its level-loaded subscription runs Generate, which rebuilds Groups
 * from pooled objects. AICount reads the same list on demand, so its result follows whatever each
 * group's Bots holds at that moment. Disabling drops the subscription but leaves Groups as it is.
 */
#include "game/ai_manager.h"

#include "engine/core/game_object.h"
#include "framework/game_config.h"
#include "framework/game_manager.h"
#include "framework/pool_manager.h"
#include "game/ai_asset.h"
#include "game/ai_group_controller.h"
#include "game/my_extensions.h"

void AIManager::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    m_Data = AIAsset::Instance();
}

void AIManager::OnEnable() {
    m_levelLoaded = QuorvGamesSDKSlim::GameManagerV1::GameManagerBase::OnLevelLoaded.AddScoped([this] { Generate(); });
}

void AIManager::OnDisable() { m_levelLoaded.Reset(); }

int AIManager::AICount() const {
    int count = 0;
    for (const auto& group : Groups) {
        // A handle may no longer resolve, so it is tested before its Bots are read.
        if (const AIGroupController* g = group.Get()) count += static_cast<int>(g->Bots.size());
    }
    return count;
}

void AIManager::Generate() {
    Groups.clear();
    // Retries the asset if waking got none, since the shuffles below dereference it.
    if (!m_Data) m_Data = AIAsset::Instance();
    MyExtensions::Shuffle(m_Data->Colors);
    MyExtensions::Shuffle(m_Data->Usernames);
    const int count = GameConfig::Instance()->GamePlay.AIGroupCount;
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // With 2 start places and 3 groups, groups 0 and 1 get StartPlaces[0] and [1], and group 2
        // is dequeued without a position.
        hex::GameObject* object =
            index < StartPlaces.size()
                ? PoolManager::Instance().Dequeue(QuorvGamesSDKSlim::ePoolType::AIGroup, StartPlaces[index])
                : PoolManager::Instance().Dequeue(QuorvGamesSDKSlim::ePoolType::AIGroup);
        AIGroupController* group = object ? object->GetComponent<AIGroupController>() : nullptr;
        // A skipped group leaves Groups shorter than count, so a position in Groups need not equal
        // i.
        if (!group) continue;
        group->Generate();
        if (index < m_Data->Colors.size()) group->SetMaterial(m_Data->Colors[index]);
        if (index < m_Data->Usernames.size()) group->Data.GroupName = m_Data->Usernames[index];
        Groups.emplace_back(group);
    }
}
