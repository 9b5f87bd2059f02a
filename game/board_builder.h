#pragma once
// The board's part of the game scene, built in code: this is where the board is authored.
//
// BuildBoard lays out the tiles in the scene being built: an object "Board" with the
// CellsManager and the HexagonMapSpawner that records the layout, and under it one tile per
// cell, ring by ring from the centre ("Hexagon 0" is the centre), each made from the
// spawner's "Hexagon" template:
//   - a bevelled hexagonal prism (top face at y = 0, warm top, darker sides) drawn with the
//     board's opaque material, the transparent one going on while it is sunk (game/board_look.h);
//   - a convex-hull collider of the whole cell (5 mm wider) on layer "Ground", so
//     neighbouring tiles' colliders overlap and a ray down the seam between two tiles still
//     finds ground;
//   - a walkable polygon covering the cell's top (neighbours share edges); the navigation
//     mesh is built from them once and a sinking tile leaves it as it is;
//   - the Cell, and its child "Sprite": a square lying flat just above the top, on its own
//     blended unlit material instance, disabled until the cell shows a shape.
// CellsManager::Cells lists the cells in that order; each cell's NearCells is computed by the
// overlap query as soon as the tiles' colliders are in the physics world (when the scene
// being built wakes, or at once outside a scene build), before anything else can use them.
//
// BuildShapeManagers adds the ThemeManager (drawing from the loaded ShapeThemesAsset), the
// ShapeManager and a minimal overlay canvas whose image "ShapeHolder" shows the target shape
// at the top centre of the screen (hidden, scale 0, until a round shows it).

class CellsManager;
class ShapeManager;

// [Limit: radius <= 30]
CellsManager& BuildBoard(unsigned int radius = 4);
ShapeManager& BuildShapeManagers();
