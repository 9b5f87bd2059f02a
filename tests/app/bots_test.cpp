// The built-in players' decisions on screens made up for the test: the smart bot's line stays
// on the nearest group of tiles showing the target, every bot taps "Tap to play", and a bot's
// choices follow its own seed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include <glm/geometric.hpp>

#include "app/bots.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite.h"
#include "ui/ui_kit.h"

namespace hexdrop {
namespace {

constexpr float k_radius = 1.05f;  // tile centre to corner, as on the board
const float k_pitch = k_radius * std::sqrt(3.0f);

// A pointy-top hexagon board of `rings` rings around the origin, every tile standing and
// blank; tiles are looked up by axial coordinate.
struct Board {
    ScreenView view;
    std::map<std::pair<int, int>, std::size_t> index;

    explicit Board(int rings) {
        for (int q = -rings; q <= rings; ++q) {
            for (int r = std::max(-rings, -q - rings); r <= std::min(rings, -q + rings); ++r) {
                index[{q, r}] = view.tiles.size();
                view.tiles.push_back({At(q, r), nullptr, true});
            }
        }
    }
    static glm::vec3 At(int q, int r) {
        return {k_pitch * (static_cast<float>(q) + static_cast<float>(r) * 0.5f), 0.0f, k_radius * 1.5f * static_cast<float>(r)};
    }
    ScreenView::Tile& Tile(int q, int r) { return view.tiles[index.at({q, r})]; }
    void Show(const hex::Texture* picture, std::initializer_list<std::pair<int, int>> tiles) {
        for (auto [q, r] : tiles) Tile(q, r).picture = picture;
    }
    void GroupAt(const glm::vec3& centre) {
        view.group.clear();
        for (int i = 0; i < 15; ++i) view.group.push_back(centre + glm::vec3(std::cos(i) * 0.8f, 0.0f, std::sin(i) * 0.8f));
    }
};

// Stand-ins for two pictures: only their addresses are compared.
const auto* const k_star = reinterpret_cast<const hex::Texture*>(0x10);
const auto* const k_heart = reinterpret_cast<const hex::Texture*>(0x20);

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The tile of `board` under a point of the line, if it is within a tile's inner circle.
const ScreenView::Tile* TileUnder(const Board& board, const glm::vec3& p) {
    for (const auto& tile : board.view.tiles) {
        if (Flat(tile.position, p) <= k_pitch * 0.5f + 1e-3f) return &tile;
    }
    return nullptr;
}

TEST(SmartStrokeTest, RunsOverEveryTileOfTheNearestTargetGroupAndNothingElse) {
    Board board(4);
    board.view.target = k_star;
    // A far group of four, a near group of three bent round a corner, a decoy group of
    // hearts nearer still, and a star tile that is sinking right next to the group.
    board.Show(k_star, {{3, 0}, {3, -1}, {2, 0}, {2, 1}});
    board.Show(k_star, {{-2, 2}, {-1, 1}, {-2, 1}});
    board.Show(k_heart, {{-3, 3}, {-3, 2}});
    board.Tile(-3, 1).picture = k_star;
    board.Tile(-3, 1).standing = false;
    board.GroupAt(Board::At(-3, 3));

    const std::vector<glm::vec3> line = SmartStroke(board.view);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(TileUnder(board, line.front()), &board.Tile(-2, 2)) << "starts on the target tile nearest the group";
    std::set<const ScreenView::Tile*> passed;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const ScreenView::Tile* tile = TileUnder(board, line[i]);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->picture, k_star);
        EXPECT_TRUE(tile->standing);
        passed.insert(tile);
        // Consecutive points are neighbours: the straight stretch between them never leaves
        // the two tiles.
        if (i > 0) {
            EXPECT_LE(Flat(line[i - 1], line[i]), k_pitch * 1.01f);
        }
    }
    EXPECT_THAT(passed, ::testing::UnorderedElementsAre(&board.Tile(-2, 2), &board.Tile(-1, 1), &board.Tile(-2, 1)));
}

TEST(SmartStrokeTest, ATargetGroupWhoseTilesOnlyMeetThroughItsMiddleIsCrossedThroughIt) {
    Board board(3);
    board.view.target = k_star;
    // Three spokes around a middle tile: from one spoke to the next goes back over the middle.
    board.Show(k_star, {{0, 0}, {1, 0}, {-1, 1}, {0, -1}});
    board.GroupAt(Board::At(2, 0));
    const std::vector<glm::vec3> line = SmartStroke(board.view);
    std::vector<const ScreenView::Tile*> passed;
    for (const glm::vec3& p : line) passed.push_back(TileUnder(board, p));
    // (1, 0), the middle, one spoke, back over the middle, the other spoke.
    ASSERT_EQ(passed.size(), 5u);
    EXPECT_EQ(passed[0], &board.Tile(1, 0));
    EXPECT_EQ(passed[1], &board.Tile(0, 0));
    EXPECT_EQ(passed[3], &board.Tile(0, 0));
    EXPECT_THAT((std::vector{passed[2], passed[4]}),
                ::testing::UnorderedElementsAre(&board.Tile(-1, 1), &board.Tile(0, -1)));
}

TEST(SmartStrokeTest, OneTileGetsALoopInsideItAndNoTargetNoLine) {
    Board board(2);
    board.view.target = k_star;
    board.GroupAt(Board::At(0, 0));
    EXPECT_TRUE(SmartStroke(board.view).empty()) << "no tile shows the target";
    board.Tile(1, 1).picture = k_star;
    const std::vector<glm::vec3> loop = SmartStroke(board.view);
    ASSERT_GE(loop.size(), 3u);
    for (const glm::vec3& p : loop) EXPECT_LT(Flat(p, Board::At(1, 1)), k_pitch * 0.5f);
    board.view.group.clear();
    EXPECT_TRUE(SmartStroke(board.view).empty()) << "nobody left to send";
}

TEST(GestureTest, AStrokeMovesInEvenStepsNoLongerThanTheStepAndEndsOnEachWaypoint) {
    const Gesture g = Gesture::Stroke({{0, 0, 0}, {1, 0, 0}, {1, 0, 0.1f}}, 0.25f);
    ASSERT_EQ(g.points.size(), 1u + 4u + 1u);
    EXPECT_EQ(g.points[4].position, glm::vec3(1, 0, 0));
    EXPECT_EQ(g.points.back().position, glm::vec3(1, 0, 0.1f));
    for (std::size_t i = 1; i < g.points.size(); ++i) {
        EXPECT_LE(glm::distance(g.points[i - 1].position, g.points[i].position), 0.25f + 1e-6f);
        EXPECT_FALSE(g.points[i].onScreen);
    }
}

// Plays a bot over a sequence of screens, one a frame of 1/60 s, and records what it does.
struct Session {
    std::unique_ptr<Bot> bot;
    double now = 0;
    std::vector<std::pair<double, Gesture>> gestures;

    explicit Session(const char* name, std::uint64_t seed = 1) : bot(MakeBot(name, seed)) {}
    void Play(const ScreenView& view, double seconds) {
        for (const double end = now + seconds; now < end; now += 1.0 / 60.0) {
            if (auto g = bot->Decide(view, now)) gestures.emplace_back(now, std::move(*g));
        }
    }
};

TEST(BotTest, EveryBotLooksAtAScreenBeforeItTapsAndTapsAgainOnlyIfItStays) {
    ScreenView welcome;
    SeenButton start;
    start.centre = glm::vec2(270, 180);
    start.label = "TAP TO START";
    welcome.buttons = {start};
    for (const char* name : {"idle", "random", "smart"}) {
        Session s(name);
        s.Play(welcome, 2.2);
        ASSERT_EQ(s.gestures.size(), 3u) << name << ": after looking, then every " << Bot::k_TapRetry << " s";
        EXPECT_NEAR(s.gestures[0].first, Bot::k_ReadScreen, 1.0 / 60.0);
        EXPECT_NEAR(s.gestures[1].first - s.gestures[0].first, Bot::k_TapRetry, 1.0 / 60.0);
        for (const auto& [t, g] : s.gestures) {
            ASSERT_EQ(g.points.size(), 1u) << name;
            EXPECT_TRUE(g.points[0].onScreen);
            EXPECT_EQ(glm::vec2(g.points[0].position), glm::vec2(270, 180));
        }
    }
    EXPECT_EQ(MakeBot("clever", 1), nullptr);
}

TEST(BotTest, AConsentScreenIsAcceptedAndUnknownButtonsAreLeftAlone) {
    SeenButton accept;
    accept.centre = glm::vec2(270, 300);
    accept.label = "Accept";
    SeenButton other;
    other.centre = glm::vec2(100, 800);
    other.label = "Terms of Service";
    ScreenView consent;
    consent.buttons = {other, accept};
    Session s("idle");
    s.Play(consent, 1.1);
    ASSERT_EQ(s.gestures.size(), 1u);
    EXPECT_EQ(glm::vec2(s.gestures[0].second.points[0].position), glm::vec2(270, 300));

    ScreenView unknown;
    unknown.buttons = {other};
    Session plays("smart");
    plays.Play(unknown, 3);
    EXPECT_TRUE(plays.gestures.empty()) << "a button it does not know is not a screen to answer";
}

TEST(BotTest, AdsAreClosedRevivesTakenOrDeclinedAndFailedLevelsRestarted) {
    const auto button = [](const char* label, float y) {
        SeenButton b;
        b.centre = glm::vec2(270, y);
        b.label = label;
        return b;
    };
    const auto firstTap = [](Session& s) { return glm::vec2(s.gestures.at(0).second.points.at(0).position); };
    struct Case {
        const char* bot;
        std::vector<SeenButton> buttons;
        float tapped;  // the y of the button tapped first; 0: none in the time
    } cases[] = {
        // An ad's Close wins over everything under it.
        {"idle", {button("TAP TO START", 100), button("Close", 900)}, 900},
        {"smart", {button("REVIVE", 500), button("No thanks", 300)}, 500},
        {"smart", {button("No thanks", 300)}, 300},  // no video: the revive button does not react
        {"idle", {button("TAP TO RESTART", 200)}, 200},
    };
    for (const Case& c : cases) {
        ScreenView view;
        view.buttons = c.buttons;
        Session s(c.bot);
        s.Play(view, 1.2);
        ASSERT_FALSE(s.gestures.empty()) << c.bot << " " << c.buttons[0].label;
        EXPECT_EQ(firstTap(s).y, c.tapped) << c.bot << " " << c.buttons[0].label;
    }
    // The random bot decides once per offer: over seeds it both takes and declines, and it
    // keeps its answer while the offer shows.
    int takes = 0, declines = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        ScreenView offer;
        offer.buttons = {button("REVIVE", 500), button("No thanks", 300)};
        Session s("random", seed);
        s.Play(offer, 3);
        ASSERT_GE(s.gestures.size(), 2u);
        const float first = firstTap(s).y;
        for (const auto& [t, g] : s.gestures) EXPECT_EQ(glm::vec2(g.points[0].position).y, first) << seed;
        (first == 500 ? takes : declines) += 1;
    }
    EXPECT_GT(takes, 0);
    EXPECT_GT(declines, 0);
}

TEST(BotTest, IdleNeverDrawsAndSmartDrawsOncePerTargetAndWhileTheTutorialAsks) {
    Board board(3);
    board.GroupAt(Board::At(-2, 0));
    board.Show(k_star, {{2, 0}, {2, -1}, {1, 0}});

    Session idle("idle");
    board.view.target = k_star;
    board.view.tutorialText = "Draw to move players";
    idle.Play(board.view, 10);
    EXPECT_TRUE(idle.gestures.empty());

    Session smart("smart");
    board.view.target = nullptr;
    smart.Play(board.view, 2.5);  // the tutorial asks: a line now, and again each second
    ASSERT_EQ(smart.gestures.size(), 3u);
    EXPECT_NEAR(smart.gestures[1].first - smart.gestures[0].first, Bot::k_TutorialRetry, 1.0 / 60.0);
    board.view.tutorialText.clear();
    smart.gestures.clear();
    board.view.target = k_star;
    smart.Play(board.view, 5);  // one target shown: one line over it, however long it stays
    ASSERT_EQ(smart.gestures.size(), 1u);
    EXPECT_GT(smart.gestures[0].second.points.size(), 4u);
    board.view.target = nullptr;
    smart.Play(board.view, 1);
    board.view.target = k_star;
    smart.Play(board.view, 1);
    EXPECT_EQ(smart.gestures.size(), 2u) << "the next round's target gets its own line";

    // The board sinks and rises: once every tile is up again, one loop in the board's middle.
    smart.gestures.clear();
    board.view.target = nullptr;
    board.Tile(0, 0).standing = false;
    smart.Play(board.view, 2);
    EXPECT_TRUE(smart.gestures.empty()) << "nowhere to go while tiles are down";
    board.Tile(0, 0).standing = true;
    smart.Play(board.view, 3);
    ASSERT_EQ(smart.gestures.size(), 1u);
    for (const auto& p : smart.gestures[0].second.points) EXPECT_LT(Flat(p.position, Board::At(0, 0)), k_pitch);
}

TEST(BotTest, TheRandomBotDrawsNowAndThenAsItsSeedSays) {
    Board board(3);
    board.GroupAt(Board::At(0, 0));
    const auto lines = [&board](std::uint64_t seed) {
        Session s("random", seed);
        s.Play(board.view, 120);
        std::vector<std::pair<double, glm::vec3>> ends;
        for (const auto& [t, g] : s.gestures) ends.emplace_back(t, g.points.back().position);
        return ends;
    };
    const auto first = lines(7);
    ASSERT_GE(first.size(), 120u / 16u);
    ASSERT_LE(first.size(), 120u / 4u);
    for (std::size_t i = 1; i < first.size(); ++i) {
        EXPECT_GE(first[i].first - first[i - 1].first, 4.0 - 1e-9);
        EXPECT_LT(first[i].first - first[i - 1].first, 16.0 + 1.0 / 60.0);
    }
    for (const auto& [t, end] : first) EXPECT_NE(TileUnder(board, end), nullptr);
    EXPECT_EQ(lines(7), first);
    EXPECT_NE(lines(8), first);
}

}  // namespace
}  // namespace hexdrop

namespace hexdrop {
namespace {

SeenButton Labelled(const char* label, glm::vec2 at) {
    SeenButton b;
    b.centre = at;
    b.label = label;
    return b;
}

SeenButton Star(float x) {
    SeenButton b;
    b.centre = glm::vec2(x, 600);
    b.pictures = {UIKit::IconSprite(UIKit::Icon::Star)->texture().get()};
    return b;
}

std::vector<glm::vec2> Taps(const std::vector<std::pair<double, Gesture>>& gestures) {
    std::vector<glm::vec2> taps;
    for (const auto& [t, g] : gestures) {
        const glm::vec2 at(g.points.at(0).position);
        if (taps.empty() || taps.back() != at) taps.push_back(at);
    }
    return taps;
}

TEST(BotTest, TheRateUsPopupIsAnsweredStarsFirstAndItCoversTheScreenUnderIt) {
    hex::Runtime runtime(hex::RuntimeConfig{.seed = 1, .seeded = true});  // the kit's pictures
    const SeenButton yes = Labelled("YES", {270, 400}), no = Labelled("NO", {150, 300}),
                     later = Labelled("LATER", {390, 300}), claim = Labelled("CLAIM x2", {270, 200});
    ScreenView before;  // Yes does not react before a star is chosen
    ScreenView after;
    for (float x : {100.0f, 180.0f, 260.0f, 340.0f, 420.0f}) {
        before.buttons.push_back(Star(x));
        after.buttons.push_back(Star(x));
    }
    before.buttons.insert(before.buttons.end(), {no, later, claim});
    after.buttons.insert(after.buttons.end(), {yes, no, later, claim});

    Session smart("smart");
    smart.Play(before, 1.2);
    smart.Play(after, 1.5);
    EXPECT_THAT(Taps(smart.gestures), ::testing::ElementsAre(glm::vec2(340, 600), yes.centre))
        << "four stars, then Yes once it reacts";

    Session idle("idle");
    idle.Play(before, 1.2);
    EXPECT_THAT(Taps(idle.gestures), ::testing::ElementsAre(later.centre));

    std::set<float> randomAnswers;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        Session random("random", seed);
        random.Play(before, 1.2);
        ASSERT_EQ(Taps(random.gestures).size(), 1u);
        randomAnswers.insert(Taps(random.gestures)[0].x);
    }
    EXPECT_EQ(randomAnswers, (std::set<float>{no.centre.x, later.centre.x})) << "later or never, over seeds";
}

TEST(BotTest, TheSmartBotBuysARandomSkinOncePerLevelWhenTheShopSaysItCan) {
    hex::Runtime runtime(hex::RuntimeConfig{.seed = 1, .seeded = true});
    const SeenButton start = Labelled("TAP TO START", {270, 200}), shopOffer = Labelled("SHOP !", {480, 700}),
                     shopPlain = Labelled("SHOP", {480, 700}), unlock = Labelled("UNLOCK RANDOM 200", {270, 300});
    SeenButton close;
    close.centre = glm::vec2(480, 900);
    close.pictures = {UIKit::IconSprite(UIKit::Icon::Close)->texture().get()};

    ScreenView welcome, welcomePlain, shop, roulette;
    welcome.buttons = {shopOffer, start};
    welcomePlain.buttons = {shopPlain, start};
    shop.buttons = {close, unlock};
    roulette.buttons = {};  // nothing reacts while the roulette runs

    Session smart("smart");
    smart.Play(welcome, 1.2);
    smart.Play(shop, 1.2);
    smart.Play(roulette, 1.0);
    smart.Play(shop, Bot::k_LookAround + 0.2);  // still affordable: it does not buy twice
    smart.Play(welcome, 1.2);                   // back on the welcome screen: it starts
    EXPECT_THAT(Taps(smart.gestures), ::testing::ElementsAre(shopOffer.centre, unlock.centre, close.centre, start.centre));

    Session plain("smart");
    plain.Play(welcomePlain, 1.2);
    EXPECT_THAT(Taps(plain.gestures), ::testing::ElementsAre(start.centre)) << "no notification, no visit";
    Session idle("idle");
    idle.Play(welcome, 1.2);
    EXPECT_THAT(Taps(idle.gestures), ::testing::ElementsAre(start.centre));
}

}  // namespace
}  // namespace hexdrop
