#pragma once
// LeaderboardManager: the leaderboard on the HUD. It lists every group, the player's and the
// rivals', with its colour and its living stickmen, best first.
//
// A refresh (Check) rebuilds m_Data: the player's entry with the size of
// StickmenGenerator::Stickmen, then, after raising OnCheck so that every rival group writes
// its Bots count into its LeaderboardData, every group of AIManager::Groups in creation order;
// the list is then sorted by count, highest first, keeping that order among equal counts (so
// the player's row wins a tie and rivals keep their creation order). Row i of m_Blocks then
// shows entry i: the image takes the main colour of its material, the text reads
// "<GroupName> - <Count>". Without rival groups the rows are left as they were. Rows without
// an entry (fewer groups than rows) are left as they were too; entries beyond the rows are not
// shown.
//
// Refreshes run when the level starts, when the cells start to fall (before their stickmen
// die), when a round has ended, and on a win (which ends the level before its round does, so
// the celebration shows the final counts). The board is shown through the animator on the same object
// (bool k_AnimatePara true) when the level starts and hidden when a level loads, completes or
// fails for good. Subscriptions are made in OnEnable and dropped in OnDisable.

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/static_state.h"
#include "framework/singleton.h"
#include "game/leaderboard_block.h"
#include "game/leaderboard_data.h"

namespace hex {
class Animator;
}

class LeaderboardManager final : public QuorvGamesSDKSlim::Singleton<LeaderboardManager> {
public:
    static constexpr const char* k_AnimatePara = "Animate";

    static inline hex::StaticEvent<> OnCheck{"LeaderboardManager.OnCheck"};

    // The refresh described above.
    void Check();
    // "Animate" false: the board slides away.
    void HideLeaderboard();
    // "Animate" true, then a refresh (the level-started handler).
    void ShowLeaderboard();

    // Designer set-up (the HUD builder): the rows, top row first, and the player's colour and
    // name. The rows should be no more than the groups (the player's plus AIGroupCount).
    void SetBlocks(std::vector<LeaderboardBlock> blocks) { m_Blocks = std::move(blocks); }
    const std::vector<LeaderboardBlock>& Blocks() const { return m_Blocks; }
    void SetPlayerData(LeaderboardData data) { m_PlayerData = std::move(data); }
    const LeaderboardData& PlayerData() const { return m_PlayerData; }
    // The entries of the last refresh, in display order (copies taken at that refresh).
    const std::vector<LeaderboardData>& Data() const { return m_Data; }

    // The text a row shows for an entry.
    static std::string RowText(const LeaderboardData& entry);

protected:
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetAnimate(bool show);

    hex::Ref<hex::Animator> m_Animator;
    std::vector<LeaderboardBlock> m_Blocks;
    LeaderboardData m_PlayerData;
    std::vector<LeaderboardData> m_Data;
    std::vector<hex::ScopedSubscription> m_subscriptions;
};
