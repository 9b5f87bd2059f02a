// The leaderboard in the game scene: its rows list the groups best first by living stickmen
// (a tie keeps the player's row above, rivals keep their creation order, an emptied group
// keeps its row at 0), each tinted with its group's colour; without rival groups the rows stay
// as they were; the panel slides onto the screen when the level starts, clear of the target
// shape and the countdown, and off it when the level ends either way. A win shows the final counts.

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/game_manager.h"
#include "game/leaderboard_manager.h"
#include "game/round_game_fixture.h"
#include "game/round_manager.h"
#include "game/shape_manager.h"

namespace hexdrop::testing {
namespace {

class LeaderboardTest : public RoundGameTest {
protected:
    static LeaderboardManager& Board() { return LeaderboardManager::Instance(); }
    static std::vector<std::string> RowTexts() {
        std::vector<std::string> texts;
        for (const LeaderboardBlock& row : Board().Blocks()) texts.push_back(row.PlayerName->text());
        return texts;
    }
    // The sliding part's rectangle in screen pixels (an overlay canvas' world space).
    static hex::Rect ScreenRect(const hex::RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }
    static const hex::RectTransform& Slid() {
        return static_cast<const hex::RectTransform&>(*Board().transform().Find("Board"));
    }
    // Keeps `count` of the player's stickmen in the list (the others are simply no longer
    // counted) and `bots[i]` of group i's.
    static void SetCounts(int player, const std::array<int, 3>& bots) {
        Stickmen().resize(static_cast<std::size_t>(player));
        for (std::size_t i = 0; i < bots.size(); ++i) Groups().at(i)->Bots.resize(static_cast<std::size_t>(bots[i]));
    }
};

TEST_F(LeaderboardTest, RowsShowEveryGroupInItsColourAndTheFullCountsOnceTheLevelStarts) {
    Load();
    ASSERT_EQ(Board().Blocks().size(), 4u) << "the player's row and one per rival group";
    GameManager::Instance().StartGame();
    const std::vector<std::string> expected{"You - 15", Groups()[0]->Data.GroupName + " - 15",
                                            Groups()[1]->Data.GroupName + " - 15", Groups()[2]->Data.GroupName + " - 15"};
    EXPECT_EQ(RowTexts(), expected) << "all tied: the player first, then the rivals in creation order";
    EXPECT_EQ(Board().Blocks()[0].BlockImage->color(), glm::vec4(1.0f)) << "the player's row is white";
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Board().Blocks()[i + 1].BlockImage->color(), Groups()[i]->Data.ColorMaterial->color()) << i;
        EXPECT_GE(Board().Blocks()[i + 1].PlayerName->resizeTextMaxSize(), 34) << "readable on a phone";
    }
}

struct OrderCase {
    const char* name;
    int player;
    std::array<int, 3> bots;
    // Indices into {"You", group 0, group 1, group 2}, top row first.
    std::array<int, 4> order;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class LeaderboardOrderTest : public LeaderboardTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(LeaderboardOrderTest, CellsFallingRefreshTheRowsBestFirst) {
    const OrderCase& c = GetParam();
    Load();
    GameManager::Instance().StartGame();
    SetCounts(c.player, c.bots);
    RoundManager::OnCellsFall.Raise();
    const std::array<std::string, 4> names{"You", Groups()[0]->Data.GroupName, Groups()[1]->Data.GroupName,
                                           Groups()[2]->Data.GroupName};
    const std::array<int, 4> counts{c.player, c.bots[0], c.bots[1], c.bots[2]};
    std::vector<std::string> expected;
    for (int k : c.order) expected.push_back(names[k] + " - " + std::to_string(counts[k]));
    EXPECT_EQ(RowTexts(), expected);
    ASSERT_EQ(Board().Data().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Board().Data()[i].Count, counts[c.order[i]]);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaderboardOrderTest,
                         ::testing::Values(OrderCase{"PlayerLeads", 12, {3, 9, 6}, {0, 2, 3, 1}},
                                           OrderCase{"TieWithARivalKeepsThePlayerAbove", 9, {4, 9, 12}, {3, 0, 2, 1}},
                                           OrderCase{"TiedRivalsKeepCreationOrder", 2, {7, 3, 7}, {1, 3, 2, 0}},
                                           OrderCase{"AnEmptiedGroupKeepsItsRowAtZero", 5, {0, 5, 1}, {0, 2, 3, 1}},
                                           OrderCase{"EveryoneAtZero", 0, {0, 0, 0}, {0, 1, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaderboardTest, WithoutRivalGroupsTheRowsKeepWhatTheyShowed) {
    Load();
    GameManager::Instance().StartGame();
    SetCounts(11, {4, 8, 2});
    RoundManager::OnRoundEnded.Raise();
    const std::vector<std::string> shown = RowTexts();
    ASSERT_EQ(shown.front(), "You - 11");

    Groups().clear();
    Stickmen().resize(3);
    RoundManager::OnCellsFall.Raise();
    EXPECT_EQ(RowTexts(), shown);
    ASSERT_EQ(Board().Data().size(), 1u) << "only the player's entry was gathered";
    EXPECT_EQ(Board().Data()[0].Count, 3);
}

// The win ends the level before its round ends, so the win itself refreshes the rows.
TEST_F(LeaderboardTest, AWinShowsTheFinalCountsDuringTheCelebration) {
    Load();
    GameManager::Instance().StartGame();
    for (const auto& group : Groups()) {
        for (const auto& bot : std::vector<hex::Ref<AIPlayer>>(group->Bots)) {
            bot->transform().SetPosition(bot->transform().position() + glm::vec3(0, -8, 0));  // into the water
        }
    }
    Seconds(0.5);
    ASSERT_EQ(AIManager::Instance().AICount(), 0);
    const std::vector<std::string> expected{"You - 15", Groups()[0]->Data.GroupName + " - 0",
                                            Groups()[1]->Data.GroupName + " - 0", Groups()[2]->Data.GroupName + " - 0"};
    EXPECT_EQ(RowTexts(), expected);
}

// Each way a level ends hides the board again; the next level's load keeps it hidden until
// that level starts.
TEST_F(LeaderboardTest, SlidesOnScreenWhenTheLevelStartsAndAwayWhenItEnds) {
    Load();
    const hex::RectTransform& slid = Slid();
    hex::Image* shape = ShapeManager::Instance().ShapeHolder();
    ASSERT_NE(shape, nullptr);
    shape->transform().SetLocalScale(glm::vec3(1.0f));  // as large as it shows
    const hex::Rect target = ScreenRect(*shape->rectTransform());
    hex::GameObject* countdownObject = hex::GameObject::Find("CountDownText");
    ASSERT_NE(countdownObject, nullptr);
    const hex::Rect countdown = ScreenRect(static_cast<const hex::RectTransform&>(countdownObject->transform()));

    for (const char* ending : {"completed", "failed"}) {
        SCOPED_TRACE(ending);
        Seconds(0.5);
        EXPECT_FALSE(Board().GetComponent<hex::Animator>()->GetBool(LeaderboardManager::k_AnimatePara));
        EXPECT_LT(ScreenRect(slid).max().x, 0.0f) << "hidden off the left edge before the level starts";

        GameManager::Instance().StartGame();
        Seconds(0.5);
        const hex::Rect shown = ScreenRect(slid);
        EXPECT_GE(shown.min().x, 0.0f);
        EXPECT_LE(shown.max().y, 960.0f);
        EXPECT_GT(shown.min().y, 960.0f * 0.6f) << "in the top part of the screen";
        EXPECT_LT(shown.max().x, target.min().x) << "left of the target shape";
        EXPECT_GT(shown.min().y, countdown.max().y) << "above the countdown";

        if (std::string(ending) == "completed") {
            GameManager::Instance().LevelCompleted();
        } else {
            GameManager::Instance().GameOver(true);
        }
        Seconds(0.5);
        EXPECT_LT(ScreenRect(slid).max().x, 0.0f);
        GameManager::Instance().ResetGame();
    }
}

}  // namespace
}  // namespace hexdrop::testing
