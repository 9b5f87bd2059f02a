/*
 * Handlers subscribed in OnEnable drive the board: hiding and showing go through SetAnimate, round
 * events go straight to Check, and a level start does both. Check gathers the counts from the
 * stickmen generator and the rival groups into m_Data, sorts it and writes it to the HUD rows.
 * Hiding touches neither the entries nor the row texts.
 */
#include "game/leaderboard_manager.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/trace.h"
#include "framework/game_manager.h"
#include "game/ai_group_controller.h"
#include "game/ai_manager.h"
#include "game/round_manager.h"
#include "game/stickmen_generator.h"

namespace {
using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;
}

void LeaderboardManager::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    m_Animator = GetComponent<hex::Animator>();
}

void LeaderboardManager::OnEnable() {
    // Starting from an empty list keeps a handler from being subscribed twice.
    m_subscriptions.clear();
    m_subscriptions.push_back(GameManagerBase::OnLevelStarted.AddScoped([this] { ShowLeaderboard(); }));
    m_subscriptions.push_back(GameManagerBase::OnLevelLoaded.AddScoped([this] { HideLeaderboard(); }));
    m_subscriptions.push_back(GameManagerBase::OnLevelCompleted.AddScoped([this] { HideLeaderboard(); }));
    m_subscriptions.push_back(GameManagerBase::OnLevelFailedNoContinue.AddScoped([this] { HideLeaderboard(); }));
    m_subscriptions.push_back(RoundManager::OnCellsFall.AddScoped([this] { Check(); }));
    m_subscriptions.push_back(RoundManager::OnRoundEnded.AddScoped([this] { Check(); }));
    // A win stops the round before OnRoundEnded: without this the celebration would show the
    // counts from before the cells fell.
    m_subscriptions.push_back(RoundManager::OnWon.AddScoped([this] { Check(); }));
}

void LeaderboardManager::OnDisable() { m_subscriptions.clear(); }

void LeaderboardManager::SetAnimate(bool show) {
    // The lookup is repeated while the reference is empty; with no animator on the object the call
    // does nothing.
    if (!m_Animator) m_Animator = GetComponent<hex::Animator>();
    if (hex::Animator* animator = m_Animator.Get()) animator->SetBool(k_AnimatePara, show);
}

void LeaderboardManager::ShowLeaderboard() {
    SetAnimate(true);
    Check();
}

void LeaderboardManager::HideLeaderboard() { SetAnimate(false); }

std::string LeaderboardManager::RowText(const LeaderboardData& entry) {
    return entry.GroupName + " - " + std::to_string(entry.Count);
}

void LeaderboardManager::Check() {
    m_Data.clear();
    // Only the count is overwritten, so the colour and name given at set-up survive each refresh.
    m_PlayerData.Count = static_cast<int>(StickmenGenerator::Instance().Stickmen.size());
    m_Data.push_back(m_PlayerData);

    // This has to come before the loop below, which copies each group's Data: raised later, the
    // copies would hold the previous counts.
    OnCheck.Raise();
    const auto& groups = AIManager::Instance().Groups;
    // On this path m_Data holds just the player's entry.
    if (groups.empty()) return;
    for (const auto& group : groups) {
        if (const AIGroupController* g = group.Get()) m_Data.push_back(g->Data);
    }
    // With the player at 5 and rivals at 7 and 5, the order becomes 7, player, 5; std::sort would
    // not guarantee that for the equal pair.
    std::stable_sort(m_Data.begin(), m_Data.end(),
                     [](const LeaderboardData& a, const LeaderboardData& b) { return a.Count > b.Count; });

    // The smaller size keeps both indexes in range: 4 rows and 3 entries write rows 0 to 2.
    const std::size_t rows = std::min(m_Blocks.size(), m_Data.size());
    for (std::size_t i = 0; i < rows; ++i) {
        const LeaderboardData& entry = m_Data[i];
        // A missing image or material skips only the tint; the text is still written.
        if (hex::Image* image = m_Blocks[i].BlockImage.Get(); image && entry.ColorMaterial) {
            image->SetColor(entry.ColorMaterial->color());
        }
        if (hex::Text* text = m_Blocks[i].PlayerName.Get()) text->SetText(RowText(entry));
    }

    if (hex::Trace::IsOn()) {
        std::string shown;
        for (const LeaderboardData& entry : m_Data) {
            if (!shown.empty()) shown += ", ";
            shown += RowText(entry);
        }
        hex::Trace::Line("leaderboard.refresh").Field("rows", shown);
    }
}
