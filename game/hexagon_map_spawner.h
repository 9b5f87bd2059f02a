#pragma once
// HexagonMapSpawner: the authoring record of the board. It keeps the parameters the board was
// laid out with (BuildBoard, game/board_builder.h, is the layout step, run when the game
// scene is built); the running game never lays a board out, so Spawn does nothing.
//
// Layout: `Radius` rings of tiles around a centre tile (1 + 3 Radius (Radius + 1) tiles: 61
// for 4), pointy-top cells of k_CellRadius, neighbouring centres sq3 * k_CellRadius apart,
// each row shifted by HexSideMultiplier tile widths against the row below. With the default
// NearCellsCheckRadius (2 m) a cell's neighbourhood is itself and its (up to) six neighbours:
// their colliders reach within 0.91 m of its centre, the next ring's nearest corner stays
// 2.09 m away (a cell of 1 m would put that corner exactly on the query's sphere).

#include "engine/core/component.h"
#include "engine/core/prefab.h"

class HexagonMapSpawner final : public hex::Behaviour {
public:
    static constexpr float sq3 = 1.7320508f;
    static constexpr float k_CellRadius = 1.05f;  // a cell's centre to corner [m]

    // The template of one tile: the prism with its collider, walkable top, Cell and "Sprite".
    hex::Prefab Hexagon;
    // Rings of tiles around the centre one. [Limit: <= 30]
    unsigned int Radius = 4;
    // The shift of each row against the one below, in tile widths; 0.5 tiles the plane.
    float HexSideMultiplier = 0.5f;

    // Lays nothing out at run time: the board ships already laid out.
    void Spawn() {}
};
