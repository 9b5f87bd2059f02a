#pragma once
// The built-in players of `--bot NAME`. A bot plays as a person would: it looks at the
// screen (ScreenView, app/bot_view.h) and answers with gestures of one finger, which
// BotPlayer (app/bot_player.h) makes through the engine's injected pointer. It never calls
// game code and reads nothing the screen does not show.
//
// Every bot answers the screens as a person would, by what their buttons show (app/ui_probe.h):
// it looks at a screen for k_ReadScreen before it taps, and taps again after k_TapRetry if the
// screen stays. On the run's first welcome screen it looks around (k_LookAround), opens the
// settings with the gear, looks at them (k_LookAround) and closes them; a consent screen is
// accepted; an ad is closed once its Close button shows; a video offer (a revive, the level
// reward's multiplied claim, a won skin) is taken once its button is ready (the random bot
// tosses a coin once per offer and may decline with "No thanks"); a fail screen's restart
// button plays the level again; the rate-us popup is answered (smart: four stars and "YES",
// random: "LATER" or "NO", idle: "LATER"); a welcome screen's start button starts the level.
// The smart bot first goes into the shop when its button shows the notification ("SHOP !"),
// buys a random skin with "UNLOCK RANDOM" once per level and closes the shop when the
// roulette has ended. While a level plays:
//   idle    never draws.
//   random  now and then (after a pause drawn from [4, 16) s, anew after every
//           line) draws a straight line from its group's centre to a random standing tile.
//   smart   while the tutorial asks for a line ("Draw to move players"; again every
//           k_TutorialRetry while the text stays, since a press while the tutorial hand draws
//           is not taken) and again once the sunk tiles of a round are back up, draws a small
//           loop in the middle of the tiles on screen, so its group waits where every target
//           is near; each time a target picture appears at the top it draws over the nearest
//           group of tiles showing it (see SmartStroke).
//
// Randomness: each bot has its own generator seeded from the run's seed, so a seeded run is
// reproducible and the game's own random draws do not depend on which bot plays.

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/bot_view.h"

namespace hexdrop {

// One gesture of the finger: pressed at the first point, moved to each next one frame after
// frame, released at the last. A point is on the board (world; the finger puts it where the
// camera shows it at that frame) or on the screen (pixels, origin bottom left). A gesture of
// one point is a tap.
struct Gesture {
    struct Point {
        glm::vec3 position{0.0f};
        bool onScreen = false;  // position.x, y are pixels
    };
    std::vector<Point> points;

    static Gesture Tap(glm::vec2 screen);
    // A line over the board through `waypoints`, cut into finger steps of at most `step` m.
    static Gesture Stroke(const std::vector<glm::vec3>& waypoints, float step = k_StrokeStep);

    static constexpr float k_StrokeStep = 0.5f;  // [m] of board per frame: a quick, steady finger
};

class Bot {
public:
    static constexpr double k_TapRetry = 0.5;       // [s]
    static constexpr double k_TutorialRetry = 1.0;  // [s]
    static constexpr double k_ReadScreen = 1.0;     // [s] a screen is looked at before a tap
    static constexpr double k_LookAround = 6.0;     // [s] on the first welcome screen and in the settings

    Bot(std::string name, std::uint64_t seed);
    virtual ~Bot() = default;

    const std::string& Name() const { return m_name; }

    // Asked once a frame while the finger is free, with the screen as drawn and the time on
    // the player's own clock in seconds (unscaled: it runs on while the game stands still
    // under an ad); returns the next gesture or nothing.
    std::optional<Gesture> Decide(const ScreenView& view, double now);

protected:
    // What the bot does once the level plays (nothing asks for a tap).
    virtual std::optional<Gesture> Play(const ScreenView& view, double now) = 0;
    // A tap on the start button: the state of the last level is forgotten.
    virtual void NewLevel() {}
    // Asked once per video offer, when its button is first ready: take it (watch the video)
    // or decline.
    virtual bool WantsVideo() { return true; }
    // Asked on a welcome screen whose shop button says a random unlock is affordable: go in
    // and buy one (at most once per level).
    virtual bool WantsToShop() { return false; }
    // The answer to the rate-us popup, asked once each time it shows: the star to tap
    // (1..5, 0 for none) and the button.
    enum class RateAnswer { Yes, No, Later };
    struct Rating {
        int stars = 0;
        RateAnswer answer = RateAnswer::Later;
        bool starTapped = false;
    };
    virtual Rating Rate() { return {}; }

    double Uniform(double min, double max);  // [min, max)
    int Range(int min, int max);              // [min, max), min when empty

private:
    // The tap that answers the screen shown, once it has been looked at long enough; nothing
    // while the bot is still looking. Empty optional and false when no known screen shows.
    std::optional<Gesture> AnswerScreen(const ScreenView& view, double now, bool& onScreen);

    std::string m_name;
    std::mt19937_64 m_random;
    double m_nextTap = -1.0;
    std::string m_screen;       // what the screen shown looks like (its buttons), to notice a change
    double m_screenSince = 0.0; // when it appeared
    bool m_visitedSettings = false;
    bool m_shoppedThisLevel = false;
    bool m_boughtThisLevel = false;
    std::optional<bool> m_takesVideo;  // the answer to the video offer showing
    std::optional<Rating> m_rating;    // the answer to the rate-us popup showing
};

// What a button shows, as the bots tell buttons apart.
bool IsStartButton(const SeenButton& button);     // a label with "START"
bool IsAcceptButton(const SeenButton& button);    // the label "ACCEPT"
bool IsSettingsButton(const SeenButton& button);  // shows the gear picture
bool IsCloseButton(const SeenButton& button);     // shows the cross picture
bool IsAdCloseButton(const SeenButton& button);   // the label "CLOSE" (an ad that has played)
// A video offer: a label with "REVIVE", "CLAIM" or "GET IT".
bool IsVideoOfferButton(const SeenButton& button);
bool IsNoThanksButton(const SeenButton& button);  // a label with "NO THANKS"
bool IsRestartButton(const SeenButton& button);   // a label with "RESTART"
// The rate-us popup: a star (the star picture, no text), "YES", "NO", "LATER".
bool IsStarButton(const SeenButton& button);
bool IsRateYesButton(const SeenButton& button);
bool IsRateNoButton(const SeenButton& button);
bool IsRateLaterButton(const SeenButton& button);
// The shop button while it shows its notification ("SHOP" with "!"), and the shop's random
// unlock for coins ("UNLOCK RANDOM"; it reacts only while the coins are enough).
bool IsShopOfferButton(const SeenButton& button);
bool IsUnlockRandomButton(const SeenButton& button);

// The names `--bot` takes, and "idle, random or smart" for messages.
bool IsBotName(std::string_view name);
std::string BotNameList();
// A bot by name, or nullptr for an unknown name.
std::unique_ptr<Bot> MakeBot(std::string_view name, std::uint64_t seed);

// The centre of the player's group, or nothing when it has no stickman left.
std::optional<glm::vec3> GroupCentre(const ScreenView& view);

// The smart bot's line at a highlight: the standing tiles showing `view.target` are joined
// into groups of neighbours (tiles closer than 1.3 times the smallest distance between two
// tiles on screen); of these the one with the tile nearest the group's centre is taken, and
// the line runs from that tile over every tile of the group, neighbour to neighbour (through
// tiles already passed where two are not neighbours), so the whole line lies on tiles that
// stay up: the stickmen are sent to points spread over the line's length, and any stretch
// of it elsewhere would put some of them on tiles that sink. A group of one tile gets a
// small loop inside it. Empty when nothing shows the target or the group is gone.
std::vector<glm::vec3> SmartStroke(const ScreenView& view);

}  // namespace hexdrop
