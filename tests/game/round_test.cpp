// The rounds of a level: the timeline, the outcome decided by Check(), and the countdown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/game_manager.h"
#include "framework/storage_manager.h"
#include "game/camera_follow.h"
#include "game/round_manager.h"
#include "game/round_text_controller.h"
#include "game/round_game_fixture.h"
#include "game/shape_manager.h"

namespace hexdrop::testing {
namespace {

using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

// Every round and level event with the game time it was raised at.
struct Timeline {
    struct Entry {
        std::string event;
        double t;
    };
    std::vector<Entry> entries;
    // Every callback below captures this, so a Timeline has to stay where it was built: a copy or
    // a move would leave the events writing into the old object. Being declared after entries, the
    // subscriptions are also destroyed before the vector that their callbacks append to.
    std::vector<hex::ScopedSubscription> subscriptions;

    Timeline() {
        Watch(RoundManager::OnHighlighted, "OnHighlighted");
        Watch(RoundManager::OnCellsFall, "OnCellsFall");
        Watch(RoundManager::OnRoundEnded, "OnRoundEnded");
        Watch(RoundManager::OnWon, "OnWon");
        Watch(GameManagerBase::OnLevelCompleted, "OnLevelCompleted");
        Watch(GameManagerBase::OnLevelFailedNoContinue, "OnLevelFailedNoContinue");
    }
    void Watch(hex::StaticEvent<>& event, std::string name) {
        // The name is captured by value because the parameter is gone once Watch returns, while
        // the callback runs much later.
        subscriptions.push_back(event.AddScoped([this, name] { entries.push_back({name, hex::Runtime::Current().time().time}); }));
    }
    // Times come back in the order the event was raised, and the result is empty when it never
    // was. A caller that indexes it therefore relies on the event having happened.
    std::vector<double> TimesOf(const std::string& name) const {
        std::vector<double> times;
        for (const Entry& e : entries) {
            if (e.event == name) times.push_back(e.t);
        }
        return times;
    }
    std::size_t Count(const std::string& name) const { return TimesOf(name).size(); }
};

class RoundTest : public RoundGameTest {
protected:
    void StartLevel() {
        // The clock is read before the level starts, so a time minus m_start is the time since the
        // start, the origin the round test below measures its first highlight from.
        m_start = runtime().time().time;
        // Past the tutorial level, whose first round waits for the player's own line.
        StorageManager::Instance().SetCurrentLevel(2);
        GameManager::Instance().StartGame();
    }
    // Sends stickmen off the board: their next ground test misses and they die.
    static void Drown(Character& c) { c.transform().SetPosition(c.transform().position() + glm::vec3(0, -8, 0)); }
    // The loop runs over a copy of the list. A dead stickman leaves the live list, so walking that
    // one directly would depend on no death being handled while the loop is still running.
    void DrownPlayers() {
        for (const auto& s : std::vector<hex::Ref<Player>>(Stickmen())) Drown(*s);
    }
    // Each group's Bots are copied for the same reason. The groups themselves can be walked
    // directly, since a group stays on the board even when it has lost all its stickmen.
    void DrownRivals() {
        for (const auto& g : Groups()) {
            for (const auto& b : std::vector<hex::Ref<AIPlayer>>(g->Bots)) Drown(*b);
        }
    }
    // Start of the current measurement, in game seconds. StartLevel sets it, and the countdown
    // test moves it by hand.
    double m_start = 0;
};

TEST_F(RoundTest, TwoHighlightsAreFifteenAndAHalfSecondsApartAtTheDefaults) {
    // The cells are cleared after Load because loading the level is what fills the list.
    Load();
    // Without cells to sink nobody drowns, so the level runs round after round.
    CellsManager::Instance().Cells.clear();
    Timeline timeline;
    StartLevel();
    // The first highlight is due at 4 s and the next ones 15.5 s apart, at 19.5 s and 35 s, so 36
    // s covers two whole rounds and the start of a third.
    Seconds(36.0);

    const std::vector<double> highlights = timeline.TimesOf("OnHighlighted");
    // An assertion that ends the test here keeps the indexing of highlights[1] below within the
    // vector.
    ASSERT_GE(highlights.size(), 2u);
    // Events are raised on whole frames, so an interval can be off by up to one frame of 1/60 s.
    // The extra millionth absorbs rounding in the summed clock.
    const double frame = 1.0 / 60.0 + 1e-6;
    EXPECT_NEAR(highlights[0] - m_start, 3.0 + 1.0, frame);
    EXPECT_NEAR(highlights[1] - highlights[0], 15.5, frame);
    EXPECT_NEAR(timeline.TimesOf("OnCellsFall")[0] - highlights[0], 5.0, frame);
    // The round ends 8.5 s after its highlight. Taken from the 15.5 s between highlights, that
    // leaves 7 s before the next one.
    EXPECT_NEAR(timeline.TimesOf("OnRoundEnded")[0] - highlights[0], 5.0 + 3.0 + 0.5, frame);
    // Both sides are still alive, so after 36 s nothing has decided the level.
    EXPECT_TRUE(RoundManager::Instance().IsPlayingRounds());
}

TEST_F(RoundTest, TheDeathThatDecidesEndsTheLevelMidRound) {
    struct Case {
        const char* name;
        bool playersDie;
        const char* outcome;
    };
    for (const Case c : {Case{"the last rival dies", false, "OnLevelCompleted"},
                         Case{"the last player dies", true, "OnLevelFailedNoContinue"}}) {
        SCOPED_TRACE(c.name);
        // Each case needs a new game, or the second would begin with the stickmen drowned and the
        // level decided by the first.
        Restart();
        Load();
        // Built inside the loop so that its counts start from zero for each case, and before
        // StartLevel so that no event of the level is missed.
        Timeline timeline;
        StartLevel();
        while (timeline.Count("OnHighlighted") == 0) Frames(1);
        // The side is drowned in the frame where the first highlight is seen, 5 s before the cells
        // would fall, so the level has to be decided by the deaths and not by the end of a round.
        if (c.playersDie) DrownPlayers(); else DrownRivals();
        Seconds(1.0);
        EXPECT_TRUE(RoundManager::Instance().IsChecked());
        EXPECT_FALSE(RoundManager::Instance().IsPlayingRounds());
        EXPECT_EQ(ShapeManager::Instance().ShapeHolder()->transform().localScale().x, 0.0f) << "the target is hidden";
        // Read before the level flow resets into the next level, whose load ends the zoom.
        EXPECT_EQ(CameraFollow::Instance().IsZooming, !c.playersDie);
        Seconds(2.5);
        EXPECT_EQ(timeline.Count(c.outcome), 1u);
        EXPECT_EQ(timeline.Count("OnCellsFall"), 0u) << "no further event of the round";
        // OnWon belongs to a win alone: one when the rivals drown, none when the players do.
        EXPECT_EQ(timeline.Count("OnWon"), c.playersDie ? 0u : 1u);
    }
}

TEST_F(RoundTest, AWinStandsWhenThePlayerDiesDuringTheCelebration) {
    Load();
    Timeline timeline;
    StartLevel();
    while (timeline.Count("OnHighlighted") == 0) Frames(1);
    DrownRivals();
    while (timeline.Count("OnWon") == 0) Frames(1);
    // The win has been announced but OnLevelCompleted has not come yet. Drowning the players in
    // this gap checks that a decided level is not judged again.
    DrownPlayers();
    // The wait has to be longer than CelebrationDuration, or OnLevelCompleted would not have been
    // raised when it is counted.
    Seconds(3.0);
    EXPECT_EQ(timeline.Count("OnLevelCompleted"), 1u);
    EXPECT_EQ(timeline.Count("OnLevelFailedNoContinue"), 0u);
    const double celebration = timeline.TimesOf("OnLevelCompleted")[0] - timeline.TimesOf("OnWon")[0];
    EXPECT_NEAR(celebration, GamePlay().CelebrationDuration, 1.0 / 60.0 + 1e-6);
}

TEST_F(RoundTest, WithoutRivalsTheLevelIsDecidedBeforeAnyRound) {
    // Changed before Load, which puts the groups on the board from this setting. A later change
    // would leave the rivals standing.
    GameConfig::Instance()->GamePlay.AIGroupCount = 0;
    Load();
    Timeline timeline;
    StartLevel();
    Frames(2);
    EXPECT_EQ(timeline.Count("OnWon"), 1u);
    EXPECT_EQ(RoundTextController::Instance().m_Text->text(), "") << "no countdown";
    Seconds(2.5);
    EXPECT_EQ(timeline.Count("OnHighlighted"), 0u);
    EXPECT_EQ(timeline.Count("OnLevelCompleted"), 1u);
}

TEST_F(RoundTest, ACountdownShowsOneNumberASecondAndANewOneReplacesIt) {
    Load();
    RoundTextController& countdown = RoundTextController::Instance();
    // Here t counts from m_start, and only the time still missing is stepped: after a look at 0.3,
    // asking for 1.3 runs one more second. Times must therefore rise between calls. The lambda
    // reads m_start anew each time, so assigning it starts a new count.
    const auto textAt = [&](double t) {
        Seconds(t - (runtime().time().time - m_start));
        return countdown.m_Text->text();
    };
    m_start = runtime().time().time;
    countdown.CountDown(3);
    // CountDown itself shows no number, as the first one appears only in a later frame.
    EXPECT_EQ(countdown.m_Text->text(), "");
    // Each look comes 0.3 s into a second, well away from the moment the number changes, so one
    // frame more or less does not matter.
    EXPECT_EQ(textAt(0.3), "3");
    EXPECT_EQ(textAt(1.3), "2");
    EXPECT_EQ(textAt(2.3), "1");
    EXPECT_EQ(textAt(3.3), "");

    m_start = runtime().time().time;
    countdown.CountDown(5);
    EXPECT_EQ(textAt(0.3), "5");
    // Started while "5" is still on screen. Had the old countdown gone on, its "4" would turn up
    // among the new numbers.
    countdown.CountDown(2);
    EXPECT_EQ(countdown.m_Text->text(), "") << "blank in between";
    m_start = runtime().time().time;
    EXPECT_EQ(textAt(0.3), "2");
    EXPECT_EQ(textAt(1.3), "1");
}

}  // namespace
}  // namespace hexdrop::testing
