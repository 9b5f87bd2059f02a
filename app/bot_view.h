#pragma once
// What a player sees of the round game in one frame, as the built-in players (app/bots.h) get
// it: the tiles on screen and the pictures on them, the target picture at the top, where the
// player's own stickmen stand, the HUD text that asks for something and the buttons that show.
// Nothing in it tells what the game will do next; it is the picture, in numbers.
//
// ScreenReader fills it from the scene after the frame is drawn (tile visibility is the
// renderer's, recorded headless by the null backend). It only reads: it finds the objects it
// looks at by name or type when a scene has loaded (and, while some are missing, every 600
// frames), keeps handles to them, and calls no game operation.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "app/ui_probe.h"

class Cell;

namespace hex {
class Image;
class Selectable;
class Text;
class Texture;
}  // namespace hex

namespace hexdrop {

struct ScreenView {
    struct Tile {
        glm::vec3 position{0.0f};             // world: the centre of the tile's top
        const hex::Texture* picture = nullptr;  // the picture shown on the tile; null: none
        bool standing = true;                 // at its place on the board, not sinking or sunk
    };

    std::vector<Tile> tiles;                 // the tiles the camera shows, in board order
    const hex::Texture* target = nullptr;    // the picture shown at the top; null while none is
    std::vector<glm::vec3> group;            // the player's living stickmen (world positions)
    std::vector<SeenButton> buttons;         // the buttons that show and react (app/ui_probe.h)
    std::string tutorialText;                // what "TutorialText" says; empty while not shown

    void Clear();
};

class ScreenReader {
public:
    // Fills `view` from the running scene (reusing its storage).
    void Read(ScreenView& view);

private:
    void FindObjects();

    std::vector<hex::Ref<Cell>> m_cells;
    hex::Ref<hex::Image> m_shapeHolder;
    std::vector<hex::Ref<hex::Selectable>> m_buttons;
    hex::Ref<hex::Text> m_tutorialText;
    int m_framesToSearch = 0;  // frames until objects not found yet are looked for again
    std::uint64_t m_canvasesSeen = 0;  // UISystem::canvasEnableCount() when the buttons were gathered
    hex::ScopedSubscription m_sceneLoaded;
};

}  // namespace hexdrop
