#include "app/bots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <cctype>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/render/sprite.h"
#include "ui/ui_kit.h"

namespace hexdrop {
namespace {

constexpr std::array<std::string_view, 3> k_names{"idle", "random", "smart"};
constexpr const char* k_drawTutorial = "Draw to move players";
// Two tiles closer than this many times the smallest tile distance are neighbours.
constexpr float k_neighbourFactor = 1.3f;
// The smart bot's lines shorter than this make a loop instead, so the line has a length.
constexpr float k_minLine = 0.5f;  // [m]

// Distance on the board's plane (tiles and stickmen stand at nearly the same height).
float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

std::vector<glm::vec3> Loop(const glm::vec3& centre, float radius) {
    std::vector<glm::vec3> points;
    constexpr int k_points = 12;
    for (int i = 0; i <= k_points; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / k_points;
        points.push_back(centre + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * radius);
    }
    return points;
}

// The smallest distance between two tiles on screen: one tile's width across.
float TilePitch(const std::vector<ScreenView::Tile>& tiles) {
    float pitch = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        for (std::size_t j = i + 1; j < tiles.size(); ++j) {
            const float d = FlatDistance(tiles[i].position, tiles[j].position);
            if (d > 1e-3f) pitch = std::min(pitch, d);
        }
    }
    return pitch;
}

// Tiles (indices into `positions`) on the shortest neighbour-to-neighbour route from `from`
// to `to`, without `from`; empty when `to` cannot be reached.
std::vector<std::size_t> Route(const std::vector<glm::vec3>& positions, float neighbour, std::size_t from,
                               std::size_t to) {
    std::vector<std::size_t> previous(positions.size(), positions.size());
    std::deque<std::size_t> open{from};
    previous[from] = from;
    while (!open.empty() && previous[to] == positions.size()) {
        const std::size_t at = open.front();
        open.pop_front();
        for (std::size_t next = 0; next < positions.size(); ++next) {
            if (previous[next] != positions.size() || FlatDistance(positions[at], positions[next]) > neighbour) continue;
            previous[next] = at;
            open.push_back(next);
        }
    }
    std::vector<std::size_t> route;
    if (previous[to] == positions.size()) return route;
    for (std::size_t at = to; at != from; at = previous[at]) route.push_back(at);
    std::reverse(route.begin(), route.end());
    return route;
}

class IdleBot final : public Bot {
public:
    using Bot::Bot;

protected:
    std::optional<Gesture> Play(const ScreenView&, double) override { return std::nullopt; }
};

class RandomBot final : public Bot {
public:
    using Bot::Bot;

protected:
    void NewLevel() override { m_nextLine.reset(); }
    bool WantsVideo() override { return Range(0, 2) == 0; }
    // Asked later, or never again.
    Rating Rate() override { return {0, Range(0, 2) == 0 ? RateAnswer::Later : RateAnswer::No}; }
    std::optional<Gesture> Play(const ScreenView& view, double now) override {
        if (!m_nextLine) m_nextLine = now + Uniform(k_minPause, k_maxPause);
        if (now < *m_nextLine) return std::nullopt;
        m_nextLine = now + Uniform(k_minPause, k_maxPause);
        const std::optional<glm::vec3> centre = GroupCentre(view);
        std::vector<const ScreenView::Tile*> standing;
        for (const ScreenView::Tile& tile : view.tiles) {
            if (tile.standing) standing.push_back(&tile);
        }
        if (!centre || standing.empty()) return std::nullopt;
        const ScreenView::Tile& to = *standing[static_cast<std::size_t>(Range(0, static_cast<int>(standing.size())))];
        return Gesture::Stroke({*centre, to.position});
    }

private:
    static constexpr double k_minPause = 4.0, k_maxPause = 16.0;  // [s]
    std::optional<double> m_nextLine;
};

class SmartBot final : public Bot {
public:
    using Bot::Bot;

protected:
    // Spends its coins on a random skin whenever the shop button says one is affordable.
    bool WantsToShop() override { return true; }
    // Likes the game, but not quite enough for the store page.
    Rating Rate() override { return {4, RateAnswer::Yes}; }
    void NewLevel() override {
        m_sawTarget = false;
        m_sawFall = false;
        m_allStandingSince.reset();
        m_nextTutorialLine = -1.0;
    }
    std::optional<Gesture> Play(const ScreenView& view, double now) override {
        if (!view.target) {
            m_sawTarget = false;
        } else if (!m_sawTarget) {
            m_sawTarget = true;
            std::vector<glm::vec3> line = SmartStroke(view);
            if (!line.empty()) return Gesture::Stroke(line);
        }
        if (view.tutorialText == k_drawTutorial && now >= m_nextTutorialLine) {
            m_nextTutorialLine = now + k_TutorialRetry;
            return ToTheMiddle(view);
        }
        // Once the sunk tiles are back (and have settled), back to the middle, where the next
        // target is nearest whichever it is.
        const bool allStanding =
            std::all_of(view.tiles.begin(), view.tiles.end(), [](const ScreenView::Tile& t) { return t.standing; });
        if (!allStanding) {
            m_sawFall = true;
            m_allStandingSince.reset();
        } else if (m_sawFall && !view.target) {
            if (!m_allStandingSince) m_allStandingSince = now;
            if (now - *m_allStandingSince >= k_SettleTime) {
                m_sawFall = false;
                return ToTheMiddle(view);
            }
        }
        return std::nullopt;
    }

private:
    static constexpr double k_SettleTime = 0.3;  // [s] after the last tile is up, before walking on
    static constexpr float k_MiddleLoop = 1.2f;  // [m] radius of the loop drawn in the middle

    // A small loop in the middle of the tiles on screen, so the group gathers there.
    static std::optional<Gesture> ToTheMiddle(const ScreenView& view) {
        const std::optional<glm::vec3> centre = GroupCentre(view);
        if (!centre || view.tiles.empty()) return std::nullopt;
        glm::vec3 middle(0.0f);
        for (const ScreenView::Tile& tile : view.tiles) middle += tile.position;
        middle /= static_cast<float>(view.tiles.size());
        return Gesture::Stroke(Loop(middle, k_MiddleLoop));
    }

    bool m_sawTarget = false;
    bool m_sawFall = false;
    std::optional<double> m_allStandingSince;
    double m_nextTutorialLine = -1.0;
};

}  // namespace

Gesture Gesture::Tap(glm::vec2 screen) {
    Gesture g;
    g.points.push_back({glm::vec3(screen, 0.0f), true});
    return g;
}

Gesture Gesture::Stroke(const std::vector<glm::vec3>& waypoints, float step) {
    Gesture g;
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        if (i == 0) {
            g.points.push_back({waypoints[0], false});
            continue;
        }
        const glm::vec3 from = waypoints[i - 1], to = waypoints[i];
        const int steps = std::max(1, static_cast<int>(std::ceil(glm::distance(from, to) / step)));
        for (int s = 1; s <= steps; ++s) {
            g.points.push_back({from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps)), false});
        }
    }
    return g;
}

Bot::Bot(std::string name, std::uint64_t seed) : m_name(std::move(name)) {
    // Apart from the game's own stream, which the runtime seeds with the same number.
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32), 0xb0750u};
    m_random.seed(sequence);
}

std::optional<Gesture> Bot::Decide(const ScreenView& view, double now) {
    bool onScreen = false;
    std::optional<Gesture> answer = AnswerScreen(view, now, onScreen);
    if (onScreen) return answer;
    return Play(view, now);
}

std::optional<Gesture> Bot::AnswerScreen(const ScreenView& view, double now, bool& onScreen) {
    const SeenButton *start = nullptr, *accept = nullptr, *settings = nullptr, *close = nullptr, *adClose = nullptr,
                     *offer = nullptr, *noThanks = nullptr, *restart = nullptr, *shop = nullptr, *unlock = nullptr,
                     *rateYes = nullptr, *rateNo = nullptr, *rateLater = nullptr;
    std::vector<const SeenButton*> stars;
    std::string look;
    for (const SeenButton& button : view.buttons) {
        const SeenButton** slot = IsAcceptButton(button)       ? &accept
                                  : IsAdCloseButton(button)    ? &adClose
                                  : IsRateYesButton(button)    ? &rateYes
                                  : IsRateNoButton(button)     ? &rateNo
                                  : IsRateLaterButton(button)  ? &rateLater
                                  : IsCloseButton(button)      ? &close
                                  : IsVideoOfferButton(button) ? &offer
                                  : IsNoThanksButton(button)   ? &noThanks
                                  : IsRestartButton(button)    ? &restart
                                  : IsSettingsButton(button)   ? &settings
                                  : IsShopOfferButton(button)  ? &shop
                                  : IsUnlockRandomButton(button) ? &unlock
                                  : IsStartButton(button)      ? &start
                                                               : nullptr;
        if (IsStarButton(button)) stars.push_back(&button);
        if (!slot && !IsStarButton(button)) continue;
        if (slot && !*slot) *slot = &button;
        // Without digits: a screen whose counts change (a multiplier, seconds left) is still
        // the same screen and is not looked at again from the start.
        for (char c : button.label) {
            if (!std::isdigit(static_cast<unsigned char>(c))) look += c;
        }
        look += "#" + std::to_string(button.pictures.size()) + "|";
    }
    onScreen = !look.empty();
    if (!onScreen) {
        m_screen.clear();
        return std::nullopt;
    }
    if (look != m_screen) {
        m_screen = look;
        m_screenSince = now;
    }
    if (!offer) m_takesVideo.reset();  // the offer is gone: the next one is decided anew
    const bool rating = rateYes || rateNo || rateLater;
    if (!rating) m_rating.reset();
    const SeenButton* tap = nullptr;
    double lookFor = k_ReadScreen;
    if (accept) {
        tap = accept;
    } else if (adClose) {
        // An ad covers everything else; its Close shows once it has played.
        tap = adClose;
    } else if (rating) {
        // The rate-us popup covers the screen under it: stars first, then the answer.
        if (!m_rating) m_rating = Rate();
        const int starCount = static_cast<int>(stars.size());
        if (m_rating->stars > 0 && !m_rating->starTapped && starCount >= m_rating->stars) {
            tap = stars[static_cast<std::size_t>(m_rating->stars - 1)];
        } else {
            tap = m_rating->answer == RateAnswer::Yes ? rateYes : m_rating->answer == RateAnswer::No ? rateNo : rateLater;
            if (!tap) tap = rateLater;
        }
    } else if (unlock && !m_boughtThisLevel) {
        tap = unlock;
    } else if (close) {
        tap = close;
        lookFor = k_LookAround;
    } else if (offer && *(m_takesVideo ? m_takesVideo : (m_takesVideo = WantsVideo()))) {
        tap = offer;
    } else if (noThanks) {
        tap = noThanks;
    } else if (offer) {
        return std::nullopt;  // declined, but the way to say so has not shown yet: the time runs out
    } else if (restart) {
        tap = restart;
    } else if (settings && !m_visitedSettings) {
        tap = settings;
        lookFor = k_LookAround;
    } else if (shop && !m_shoppedThisLevel && WantsToShop()) {
        tap = shop;
    } else if (start) {
        tap = start;
    }
    if (!tap || now - m_screenSince < lookFor - 1e-6 || now < m_nextTap) return std::nullopt;
    m_nextTap = now + k_TapRetry;
    if (tap == settings) m_visitedSettings = true;
    if (tap == shop) m_shoppedThisLevel = true;
    if (tap == unlock) m_boughtThisLevel = true;
    if (m_rating && !stars.empty() && std::find(stars.begin(), stars.end(), tap) != stars.end()) m_rating->starTapped = true;
    if (tap == start) {
        m_shoppedThisLevel = false;
        m_boughtThisLevel = false;
        NewLevel();
    }
    return Gesture::Tap(tap->centre);
}

// Written out rather than through the standard distributions, whose results differ between
// standard libraries: a seeded run plays the same everywhere.
double Bot::Uniform(double min, double max) {
    const double unit = static_cast<double>(m_random() >> 11) * 0x1.0p-53;
    return min + (max - min) * unit;
}

int Bot::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return min + static_cast<int>(m_random() % span);
}

namespace {
std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}
bool Shows(const SeenButton& button, UIKit::Icon icon) {
    if (button.pictures.empty()) return false;
    const auto& sprite = UIKit::IconSprite(icon);
    return sprite && std::find(button.pictures.begin(), button.pictures.end(), sprite->texture().get()) != button.pictures.end();
}
}  // namespace

bool IsStartButton(const SeenButton& button) { return Upper(button.label).find("START") != std::string::npos; }
bool IsAcceptButton(const SeenButton& button) { return Upper(button.label) == "ACCEPT"; }
bool IsSettingsButton(const SeenButton& button) { return Shows(button, UIKit::Icon::Gear); }
bool IsCloseButton(const SeenButton& button) { return Shows(button, UIKit::Icon::Close); }
bool IsAdCloseButton(const SeenButton& button) { return Upper(button.label) == "CLOSE"; }
bool IsStarButton(const SeenButton& button) { return Shows(button, UIKit::Icon::Star) && button.label.empty(); }
bool IsRateYesButton(const SeenButton& button) { return Upper(button.label) == "YES"; }
bool IsRateNoButton(const SeenButton& button) { return Upper(button.label) == "NO"; }
bool IsRateLaterButton(const SeenButton& button) { return Upper(button.label) == "LATER"; }
bool IsShopOfferButton(const SeenButton& button) {
    const std::string label = Upper(button.label);
    return label.find("SHOP") != std::string::npos && label.find('!') != std::string::npos;
}
bool IsUnlockRandomButton(const SeenButton& button) {
    return Upper(button.label).find("UNLOCK RANDOM") != std::string::npos;
}
bool IsVideoOfferButton(const SeenButton& button) {
    const std::string label = Upper(button.label);
    return label.find("REVIVE") != std::string::npos || label.find("CLAIM") != std::string::npos ||
           label.find("GET IT") != std::string::npos;
}
bool IsNoThanksButton(const SeenButton& button) { return Upper(button.label).find("NO THANKS") != std::string::npos; }
bool IsRestartButton(const SeenButton& button) { return Upper(button.label).find("RESTART") != std::string::npos; }

bool IsBotName(std::string_view name) { return std::find(k_names.begin(), k_names.end(), name) != k_names.end(); }

std::string BotNameList() { return "idle, random or smart"; }

std::unique_ptr<Bot> MakeBot(std::string_view name, std::uint64_t seed) {
    const std::string n(name);
    if (name == "idle") return std::make_unique<IdleBot>(n, seed);
    if (name == "random") return std::make_unique<RandomBot>(n, seed);
    if (name == "smart") return std::make_unique<SmartBot>(n, seed);
    return nullptr;
}

std::optional<glm::vec3> GroupCentre(const ScreenView& view) {
    if (view.group.empty()) return std::nullopt;
    glm::vec3 sum(0.0f);
    for (const glm::vec3& p : view.group) sum += p;
    return sum / static_cast<float>(view.group.size());
}

std::vector<glm::vec3> SmartStroke(const ScreenView& view) {
    const std::optional<glm::vec3> centre = GroupCentre(view);
    if (!centre || !view.target) return {};
    std::vector<glm::vec3> shown;
    for (const ScreenView::Tile& tile : view.tiles) {
        if (tile.standing && tile.picture == view.target) shown.push_back(tile.position);
    }
    if (shown.empty()) return {};
    const float pitch = TilePitch(view.tiles);
    const float neighbour = pitch * k_neighbourFactor;

    // The tile nearest the group starts the line; its neighbours, and theirs, make its group.
    std::size_t start = 0;
    for (std::size_t i = 1; i < shown.size(); ++i) {
        if (FlatDistance(shown[i], *centre) < FlatDistance(shown[start], *centre)) start = i;
    }
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i != start && !Route(shown, neighbour, start, i).empty()) members.push_back(i);
    }

    // Neighbour to neighbour from the start: next the unvisited member fewest tiles away
    // (nearest on ties), reached over the tiles between (all of them members or the start).
    std::vector<glm::vec3> line{shown[start]};
    std::vector<bool> visited(shown.size(), false);
    visited[start] = true;
    std::size_t at = start;
    for (;;) {
        std::vector<std::size_t> best;
        for (std::size_t m : members) {
            if (visited[m]) continue;
            std::vector<std::size_t> route = Route(shown, neighbour, at, m);
            const bool better = best.empty() || route.size() < best.size() ||
                                (route.size() == best.size() &&
                                 FlatDistance(shown[at], shown[m]) < FlatDistance(shown[at], shown[best.back()]));
            if (better) best = std::move(route);
        }
        if (best.empty()) break;
        for (std::size_t step : best) {
            line.push_back(shown[step]);
            visited[step] = true;
        }
        at = best.back();
    }
    float length = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i) length += FlatDistance(line[i - 1], line[i]);
    // A loop well inside the tile (its inner radius is nearly half the pitch).
    if (length < k_minLine) return Loop(shown[start], pitch < std::numeric_limits<float>::max() ? pitch * 0.3f : 0.3f);
    return line;
}

}  // namespace hexdrop
