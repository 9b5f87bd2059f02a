// The rate-us popup as the player meets it: which levels offer it and how often (over the
// persisted black list and the allowed flag, across restarts), the remote switch, the stars
// and the three answers tapped on screen, the store page of a five-star Yes and the refusal of
// a store id that is not a package name; the feedback rule.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/image.h"
#include "framework/game_settings.h"
#include "framework/managers.h"
#include "framework/storage_manager.h"
#include "services/analytics_manager.h"
#include "services/feedback.h"
#include "services/rate_us_layout.h"
#include "services/rate_us_popup.h"
#include "services/remote_settings_manager.h"
#include "services/store_links.h"
#include "support/game_fixture.h"
#include "support/tap.h"
#include "support/trace_capture.h"
#include "ui/interaction_manager.h"
#include "ui/ui_kit.h"

namespace {

using QuorvGamesSDKSlim::ePopupMode;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The popup as the game scene has it (its canvas, held by the interaction manager), over the
// registry, storage and, unless told otherwise, the remote settings.
class RateUsTest : public hex::testing::GameTest {
protected:
    // Registers the scene again on each call, so the flags of this call decide which managers
    // exist. The two frames after loading let the components start before a test uses them.
    void Load(bool withRemoteSettings = true, bool withAnalytics = false) {
        // The flags are captured by value, while this is needed because the builder stores the new
        // interaction manager in the fixture.
        hex::SceneManager::RegisterScene("RateUsUnderTest", [this, withRemoteSettings, withAnalytics](hex::Scene&) {
            hex::GameObject& registry = hex::GameObject::Create("Managers");
            Managers& managers = registry.AddComponent<Managers>();
            managers.Storage = &hex::GameObject::Create("StorageManager", &registry.transform()).AddComponent<StorageManager>();
            if (withAnalytics) {
                managers.Analytics =
                    &hex::GameObject::Create("AnalyticsManager", &registry.transform()).AddComponent<AnalyticsManager>();
            }
            if (withRemoteSettings) {
                managers.RemoteSettings = &hex::GameObject::Create("RemoteSettingsManager", &registry.transform())
                                               .AddComponent<RemoteSettingsManager>();
            }
            interaction = &hex::GameObject::Create("InteractionManager", &registry.transform()).AddComponent<InteractionManager>();
            managers.InteractionManager = interaction;
            interaction->RateUsPopup = &BuildRateUsPopup();
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("RateUsUnderTest"));
        Frames(2);
    }
    // Stored preferences survive this, scene objects do not. References taken from Popup() before
    // the call must be fetched again afterwards.
    void Relaunch(bool withRemoteSettings = true) {
        Restart();
        Load(withRemoteSettings);
    }

    RateUsPopUp& Popup() { return *interaction->RateUsPopup; }
    // Returns the popup's own decision, then runs a frame so that a following tap meets the
    // updated screen. A shown popup stays open until the test closes it.
    bool Offer(int level, ePopupMode mode = ePopupMode::LevelComplete) {
        const bool shown = Popup().TryShowRateUsOnSpecificLevel(level, mode);
        Frames(1);
        return shown;
    }
    ::testing::AssertionResult Tap(const std::string& element) {
        // Returns the result instead of asserting, so a test can also read the message of a tap
        // that was refused.
        return hex::testing::Tap("RateUs/" + element, [this] { Frames(1); });
    }
    // Which star images show the lit star, as "11100".
    std::string Lit() {
        // Compares sprites with the selected schema's lit star, so it reads what the player sees
        // and not the stored star count.
        std::string lit;
        for (const auto& star : Popup().Stars) lit += star->sprite() == Popup().SelectedSchema->StarOn ? '1' : '0';
        return lit;
    }

    // Set by the scene builder, so it is valid only after Load and points to a new object after
    // each one.
    hex::Ref<InteractionManager> interaction;
};

TEST_F(RateUsTest, EachListedLevelOffersThePopupOncePerInstallAtTheConfiguredMoment) {
    // Created before the first Load and kept through the relaunch, so it collects the offers of
    // both runs.
    hex::testing::TraceCapture trace;
    Load();
    ASSERT_FALSE(Popup().IsShown()) << "built hidden";
    struct Case {
        int level;
        ePopupMode mode;
        bool shown;
    };
    // The rows run in order over one black list. Level 6 is first refused at LevelLoad and then
    // shown at LevelComplete, which proves that a refusal at the wrong moment does not list the
    // level.
    const Case firstRun[] = {
        {5, ePopupMode::LevelComplete, false},  {6, ePopupMode::LevelLoad, false},      // not the configured moment
        {6, ePopupMode::LevelComplete, true},   {6, ePopupMode::LevelComplete, false},  // after Later: black-listed
        {7, ePopupMode::LevelComplete, false},  {15, ePopupMode::LevelComplete, true},
        {16, ePopupMode::LevelComplete, false}, {60, ePopupMode::LevelComplete, false},
    };
    for (const Case& c : firstRun) {
        EXPECT_EQ(Offer(c.level, c.mode), c.shown) << "level " << c.level;
        EXPECT_EQ(Popup().IsShown(), c.shown) << "level " << c.level;
        if (Popup().IsShown()) {
            // The popup has to be closed here, or the IsShown check of the next row would see the
            // one left open.
            ASSERT_TRUE(Tap("LaterButton"));
            EXPECT_FALSE(Popup().IsShown());
        }
    }
    // Each level is written with an underscore on both sides, so 6 and then 15 give a doubled
    // underscore between them.
    EXPECT_EQ(hex::Prefs::GetString("RateUsLevelsBlackList"), "_6__15_");

    // A relaunch keeps what was offered: 6 and 15 stay quiet, 25 is still to come.
    Relaunch();
    EXPECT_FALSE(Offer(6));
    EXPECT_FALSE(Offer(15));
    EXPECT_TRUE(Offer(25));
    EXPECT_EQ(hex::Prefs::GetString("RateUsLevelsBlackList"), "_6__15__25_");
    std::vector<int> shownAt;
    // Takes the levels from the trace, so an offer that was shown without being expected would
    // appear here as well.
    for (const auto& line : trace.Events("rateus.shown")) shownAt.push_back(line["level"].get<int>());
    EXPECT_THAT(shownAt, ElementsAre(6, 15, 25));
}

TEST_F(RateUsTest, TheBlackListMatchesWholeLevelNumbers) {
    Load();
    struct Case {
        const char* stored;
        bool shown;
    };
    // The search has to include the underscores. The text _16_ contains 6_ but not _6_, so level 6
    // is still offered; _15__6_ contains _6_ and blocks it, wherever it stands in the list.
    const Case cases[] = {{"_16_", true}, {"_26__60_", true}, {"_66_", true}, {"_15__6_", false}, {"_6_", false}};
    for (const Case& c : cases) {
        Popup().SetRateUsLevelsBlackList(c.stored);
        EXPECT_EQ(Offer(6), c.shown) << c.stored;
        if (c.shown) {
            // A new level is added at the end and the stored entries stay as they were: _16_
            // becomes _16__6_.
            EXPECT_EQ(Popup().RateUsLevelsBlackList(), std::string(c.stored) + "_6_");
        }
        // Hides the popup before the next row without answering it, so offers stay allowed and the
        // later rows can still show it.
        Popup().CloseRateUs();
    }
}

// Yes or No ends every offer for good, across a relaunch; the stored flag is the integer 0.
TEST_F(RateUsTest, YesOrNoEndsAllOffersAcrossARestart) {
    for (const char* answer : {"NoButton", "YesButton"}) {
        SCOPED_TRACE(answer);
        Load();
        ASSERT_TRUE(Offer(6));
        // Yes cannot be tapped until a star is chosen, while No needs none.
        if (std::string(answer) == "YesButton") {
            ASSERT_TRUE(Tap("Star2"));
        }
        ASSERT_TRUE(Tap(answer));
        EXPECT_FALSE(Popup().IsShown());
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(hex::Prefs::GetInt("IsAllowedToShow", -1), 0);
        Relaunch();
        EXPECT_FALSE(Popup().IsAllowedToShow());
        // Levels 15 and 25 are listed levels that were not offered yet, so only the cleared flag
        // can keep them quiet.
        EXPECT_FALSE(Offer(15));
        EXPECT_FALSE(Offer(25));
        EXPECT_EQ(Popup().RateUsLevelsBlackList(), "_6_") << "nothing more was offered";
        // The next answer needs a first install again: the preferences are emptied before the
        // restart so that the new runtime does not see the cleared flag.
        hex::Prefs::DeleteAll();
        Restart();
    }
}

TEST_F(RateUsTest, TheRemoteSwitchSuppressesOffersWhileADirectShowStillWorks) {
    Load();
    // One call has two effects, both checked below: it writes the preference and changes the
    // default held by the remote settings.
    Popup().SetIsRateUsEnabled(false);
    EXPECT_EQ(hex::Prefs::GetInt("IsRateUsEnabled", -1), 0) << "stored under the remote key";
    auto& handle = Managers::Instance().RemoteSettings->FirebaseRemoteConfig().IsRateUsEnabled;
    EXPECT_FALSE(handle.m_DefaultValue) << "and made the remote default";
    EXPECT_FALSE(Offer(6));
    EXPECT_EQ(Popup().RateUsLevelsBlackList(), "") << "a suppressed offer black-lists nothing";
    // A direct show does not go through the offer rules, so the switch, the level and the black
    // list have no say in it.
    interaction->ShowRateUsPopup();
    EXPECT_TRUE(Popup().IsShown());
    interaction->CloseRateUsPopup();
    EXPECT_FALSE(Popup().IsShown());

    // A value the remote service stored is read at each offer, with or without the manager.
    hex::Prefs::SetInt("IsRateUsEnabled", 1);
    // Level 6 can still be offered because neither the suppressed offer nor the direct show put it
    // on the list.
    EXPECT_TRUE(Offer(6));
    Relaunch(false);
    hex::Prefs::SetInt("IsRateUsEnabled", 0);
    // Level 15 is not on the list yet and offers are still allowed, so the refusal comes from the
    // stored 0 alone, read without a remote settings manager.
    EXPECT_FALSE(Offer(15));
}

TEST_F(RateUsTest, YesWaitsForAStarAndLogsTheStarsChosen) {
    hex::testing::TraceCapture trace;
    Load();
    ASSERT_TRUE(Offer(6));
    EXPECT_EQ(Lit(), "00000");
    // The tap is meant to fail here; its message tells a disabled button from one that was not
    // found.
    EXPECT_THAT(std::string(Tap("YesButton").message()), HasSubstr("not interactable"));
    ASSERT_TRUE(Tap("Star5"));
    EXPECT_EQ(Lit(), "11111");
    EXPECT_TRUE(Popup().IsFiveStars());
    ASSERT_TRUE(Tap("Star3"));  // a change of mind dims the last two again
    EXPECT_EQ(Lit(), "11100");
    EXPECT_EQ(Popup().NumberOfStars(), 3);
    EXPECT_FALSE(Popup().IsFiveStars());
    ASSERT_TRUE(Tap("YesButton"));
    EXPECT_FALSE(Popup().IsShown());
    const auto answers = trace.Events("rateus.answer");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["result"], "Yes");
    // The answer carries the last choice, 3, and not the 5 tapped before it.
    EXPECT_EQ(answers[0]["stars"], 3);
    EXPECT_TRUE(trace.Events("app.open_url").empty()) << "three stars open no store page";
}

TEST_F(RateUsTest, FiveStarsOpenTheGamesStorePage) {
    hex::testing::TraceCapture trace;
    Load();
    ASSERT_TRUE(Offer(6));
    ASSERT_TRUE(Tap("Star5"));
    ASSERT_TRUE(Tap("YesButton"));
    const auto opened = trace.Events("app.open_url");
    ASSERT_EQ(opened.size(), 1u);
    // The first check ties the link to the settings, the second pins the id itself, so a changed
    // setting is noticed too.
    EXPECT_EQ(opened[0]["url"], "market://details?id=" + GameSettings::Instance()->General.GooglePlayId);
    EXPECT_EQ(opened[0]["url"], "market://details?id=com.quorvgames.hexdrop");
}

// A store id that is not a package name never reaches a link: one error line, nothing opened,
// and the five-star Yes only closes the popup (as with an empty id, which logs nothing).
TEST_F(RateUsTest, AStoreIdThatIsNotAPackageNameIsRefused) {
    Load();
    struct Case {
        std::string id;
        bool opens;
        bool error;
    };
    // The accepted ids show that digits, underscores and capitals may follow the first letter of a
    // part. The refused ones cover foreign characters, empty parts, a part that starts with a
    // digit, and a 256-character id without a dot.
    const Case cases[] = {
        {"com.quorvgames.hexdrop", true, false},
        {"a.b_2.C3", true, false},
        {"", false, false},
        {"com.x&id=other.app", false, true},
        {"com.x;reboot", false, true},
        {"com.x id", false, true},
        {"com.x\nother", false, true},
        {"../../etc", false, true},
        {"com..x", false, true},
        {".com.x", false, true},
        {"com.x.", false, true},
        {"1com.x", false, true},
        {"com.1x", false, true},
        {std::string(256, 'a'), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A new capture for each id keeps the counts apart. Both store functions are called, so an
        // accepted id gives two opened pages and a malformed one gives two errors.
        hex::testing::TraceCapture trace;
        EXPECT_EQ(QuorvGamesSDKSlim::OpenUrlStore(c.id, "1600000001"), c.opens);
        EXPECT_EQ(QuorvGamesSDKSlim::OpenCrossPromoUrlStore(c.id, ""), c.opens);
        EXPECT_EQ(trace.Events("app.open_url").size(), c.opens ? 2u : 0u);
        const auto errors = trace.StopAndTakeErrors();
        if (c.error) {
            ASSERT_EQ(errors.size(), 2u);
            EXPECT_THAT(errors[0], HasSubstr("OpenUrlStore: refused Google Play id"));
            EXPECT_THAT(errors[1], HasSubstr("OpenCrossPromoUrlStore: refused Google Play id"));
            // Matters for the id with a line break in it: the message must not carry the break
            // into the log, where it would look like a second entry.
            EXPECT_EQ(errors[0].find('\n'), std::string::npos) << "one line";
        } else {
            EXPECT_TRUE(errors.empty());
        }
    }

    hex::testing::TraceCapture trace;
    // Changed after the scene is loaded, which works because the id is read when Yes is tapped.
    GameSettings::Instance()->General.GooglePlayId = "com.x&id=other.app";
    ASSERT_TRUE(Offer(6));
    ASSERT_TRUE(Tap("Star5"));
    ASSERT_TRUE(Tap("YesButton"));
    EXPECT_FALSE(Popup().IsShown());
    EXPECT_TRUE(trace.Events("app.open_url").empty());
    // One error and not two, since the popup's Yes goes through a single store function.
    EXPECT_EQ(trace.StopAndTakeErrors().size(), 1u);
}

// With an analytics manager in the scene every answer and the opened store page are logged;
// a refused store id logs nothing.
TEST_F(RateUsTest, AnswersAndTheOpenedStorePageGoToAnalytics) {
    hex::testing::TraceCapture trace;
    Load(true, true);
    // Reads the whole trace at each call, so the expected lists below grow and repeat the earlier
    // entries. The name filter leaves out unrelated events, such as those of the launch and the
    // levels.
    const auto events = [&trace] {
        std::vector<std::string> seen;
        for (const auto& line : trace.Events("analytics.event")) {
            const std::string name = line["name"].get<std::string>();
            if (name.starts_with("RateUs") || name.starts_with("OpenStoreURL") || name == "rate_us") {
                seen.push_back(line["service"].get<std::string>() + " " + name);
            }
        }
        return seen;
    };
    ASSERT_TRUE(Offer(6));
    ASSERT_TRUE(Tap("LaterButton"));
    EXPECT_THAT(events(), ElementsAre("GameAnalytics RateUs:Later:None", "AppMetrica rate_us"));

    ASSERT_TRUE(Offer(15));
    ASSERT_TRUE(Tap("Star5"));
    ASSERT_TRUE(Tap("YesButton"));
    // Yes adds one record per service, as Later did, and the opened page adds a third that goes to
    // GameAnalytics only.
    EXPECT_THAT(events(), ElementsAre("GameAnalytics RateUs:Later:None", "AppMetrica rate_us", "GameAnalytics RateUs:Yes:None",
                                      "AppMetrica rate_us", "GameAnalytics OpenStoreURL:com.quorvgames.hexdrop:None"));

    // The count is taken just before the refused call, so the comparison covers that call alone.
    const std::size_t before = events().size();
    EXPECT_FALSE(QuorvGamesSDKSlim::OpenUrlStore("com.x&id=other.app", ""));
    EXPECT_EQ(events().size(), before);
}

// The handlers are attached once per enabling: a popup disabled and enabled again answers once.
TEST_F(RateUsTest, ReEnablingThePopupDoesNotDoubleItsHandlers) {
    hex::testing::TraceCapture trace;
    Load();
    // Disabling has to detach the handlers and enabling attach them again; if the first half were
    // missing, each button would hold two.
    Popup().SetEnabled(false);
    Popup().SetEnabled(true);
    ASSERT_TRUE(Offer(6));
    EXPECT_THAT(std::string(Tap("YesButton").message()), HasSubstr("not interactable")) << "enabling reset Yes";
    ASSERT_TRUE(Tap("Star1"));
    ASSERT_TRUE(Tap("LaterButton"));
    // With doubled handlers the one tap on Later would log two answers.
    EXPECT_EQ(trace.Events("rateus.answer").size(), 1u);

    // Without handlers the buttons do nothing.
    ASSERT_TRUE(Offer(15));
    // Disabled only after the offer, so the popup is open and its buttons can still be tapped, but
    // nothing listens.
    Popup().SetEnabled(false);
    ASSERT_TRUE(Tap("Star4"));
    // The single lit star is left from the Star1 tap above; with its handler attached, Star4 would
    // have given 11110.
    EXPECT_EQ(Lit(), "10000");
    ASSERT_TRUE(Tap("NoButton"));
    // A working No would have closed the popup and ended all offers, so both checks show that the
    // tap had no effect.
    EXPECT_TRUE(Popup().IsShown());
    EXPECT_TRUE(Popup().IsAllowedToShow());
}

// The popup's pieces keep the size rules and stay on the reference canvas; the bots find the
// five stars by their picture and the answers by their words.
TEST_F(RateUsTest, TheLayoutKeepsTheSizeRulesAndTheLabelsTheBotsRead) {
    Load();
    interaction->ShowRateUsPopup();
    // The canvas needs a frame after the show before positions and sizes are read.
    Frames(1);
    const std::vector<hexdrop::SeenButton> seen = hexdrop::SeenButtons();
    std::vector<std::string> labels;
    int stars = 0;
    // Stars are told from the answers by the texture they draw, so this must be the same texture
    // object the popup's stars use.
    const auto* starTexture = UIKit::IconSprite(UIKit::Icon::Star)->texture().get();
    float lastX = -1;
    for (const auto& button : seen) {
        if (std::find(button.pictures.begin(), button.pictures.end(), starTexture) != button.pictures.end()) {
            ++stars;
            EXPECT_GT(button.centre.x, lastX) << "left to right";
            lastX = button.centre.x;
        } else {
            // Holds the label of each button without a star picture. YES is missing at first
            // because it cannot be pressed yet.
            labels.push_back(button.label);
        }
    }
    EXPECT_EQ(stars, 5);
    EXPECT_THAT(labels, ElementsAre("NO", "LATER")) << "YES waits for a star";
    ASSERT_TRUE(Tap("Star5"));
    labels.clear();
    for (const auto& button : hexdrop::SeenButtons()) {
        // The stars have no label, so leaving out empty labels is enough to keep only the answers.
        if (!button.label.empty()) labels.push_back(button.label);
    }
    EXPECT_THAT(labels, ElementsAre("YES", "NO", "LATER"));

    hex::GameObject& canvas = *hex::GameObject::Find("RateUs");
    // World corners are in screen pixels while the size rules are in reference units, so the scale
    // factor converts between them.
    const float scale = canvas.GetComponent<hex::Canvas>()->scaleFactor();
    const glm::vec2 screenSize = UIKit::k_ReferenceResolution * scale;
    for (hex::Text* text : canvas.GetComponentsInChildren<hex::Text>()) {
        // A best-fit text may shrink to its minimum size, so that size is compared; a fixed text
        // is judged by its font size.
        EXPECT_GE(text->resizeTextForBestFit() ? text->resizeTextMinSize() : text->fontSize(), UIKit::Type::Caption)
            << text->gameObject().name();
    }
    for (hex::Graphic* graphic : canvas.GetComponentsInChildren<hex::Graphic>()) {
        if (graphic->gameObject().name() == "Shadow") continue;  // a soft edge may bleed
        // Corners 0 and 2 are opposite ones. Taking the smaller and larger of each pair keeps the
        // check right for a mirrored graphic, and half a pixel is allowed for rounding.
        const auto c = graphic->rectTransform()->GetWorldCorners();
        const std::string& what = graphic->gameObject().name();
        EXPECT_GE(std::min(c[0].x, c[2].x), -0.5f) << what;
        EXPECT_GE(std::min(c[0].y, c[2].y), -0.5f) << what;
        EXPECT_LE(std::max(c[0].x, c[2].x), screenSize.x + 0.5f) << what;
        EXPECT_LE(std::max(c[0].y, c[2].y), screenSize.y + 0.5f) << what;
    }
    for (hex::Button* button : canvas.GetComponentsInChildren<hex::Button>()) {
        const auto c = static_cast<hex::RectTransform&>(button->transform()).GetWorldCorners();
        // Divided by the scale to get back to reference units: at a scale of 0.5, a button 50
        // pixels wide counts as 100.
        const glm::vec2 size = (glm::vec2(c[2]) - glm::vec2(c[0])) / scale;
        EXPECT_GE(size.x, UIKit::k_MinTouch - 0.5f) << button->gameObject().name();
        EXPECT_GE(size.y, UIKit::k_MinTouch - 0.5f) << button->gameObject().name();
    }
}

TEST_F(RateUsTest, TheFeedbackRuleSaysYesOncePerListedLevel) {
    Load();
    QuorvGamesSDKSlim::FeedbackPopupOpenBasicLogic rule;
    rule.OpenOnLevels = {0, 3, 5};
    struct Step {
        int level;
        bool opens;
    };
    // 0 equals the stored default, so it never opens; a level opens again after another did.
    const Step steps[] = {{0, false}, {3, true}, {3, false}, {4, false}, {5, true}, {3, true}};
    for (const Step& s : steps) {
        // The rule takes no level itself; it reads the current one from storage, so that has to be
        // set first.
        StorageManager::Instance().SetCurrentLevel(s.level);
        // Level 3 is refused while it is the last level shown, and opens again once 5 has taken
        // that place.
        EXPECT_EQ(rule.ShouldOpen(), s.opens) << "level " << s.level;
    }
    // Only the latest shown level is stored, unlike the rate-us black list, which keeps every
    // level offered.
    EXPECT_EQ(hex::Prefs::GetInt("FeedbackPopupOpenBasicLogic_LastLevelShown"), 3);
}

}  // namespace
