#pragma once
// UISystem: the UI module's engine service. It keeps the enabled canvases, lays them out and
// builds their draw lists, and answers which graphic lies under a screen point.
//
// Every frame in Phase::Render, phase_order::k_uiLayout (before RenderWorld's backend
// draws, which reads drawLists()):
//   1. every root canvas writes its own rect (screen modes) and the walk of its hierarchy,
//      in sibling order, settles each RectTransform against its parent (the layout pass),
//      combines canvas groups, tells Selectables whether groups let them interact, and
//      collects the enabled graphics on active objects;
//   2. graphics refresh cached geometry (texts lay out and rasterise new glyphs), then the
//      glyph atlas is flushed;
//   3. each canvas's list is refilled with the graphics that show: final alpha above 0 and
//      some part on the screen. Vertices are screen pixels: overlays map through their
//      transforms (their world space is screen pixels), camera and world canvases project
//      through their camera (a graphic reaching behind the camera is left out). Consecutive
//      graphics with the same texture share one command. version() of a list changes only when
//      its contents did.
// Steady state allocates nothing: lists, meshes and walk buffers keep their capacity.
//
// Install with runtime.AddService<UISystem>(runtime); canvases enabled before that join when
// it is built. Graphics, canvas groups and selectables need no system to register (they mark
// their RectTransform), so the order of installation does not matter.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/runtime.h"
#include "engine/render/rect.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font_library.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_mesh.h"

namespace hex {

class Camera;
class Canvas;
class Graphic;
class Selectable;
class Transform;

class UISystem final : public Service {
public:
    explicit UISystem(Runtime& runtime);
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;
    ~UISystem() override;

    // The current runtime's UI system, or nullptr.
    static UISystem* Find();

    // The lists of the last build, in drawing order (see Canvas for the order). Valid until
    // the next build or until a canvas is disabled.
    const std::vector<const UIDrawList*>& drawLists() const { return m_drawLists; }
    // The list of a root canvas, or nullptr.
    const UIDrawList* drawListOf(const Canvas& canvas) const;
    // Graphics put into lists by the last build.
    int drawnGraphics() const { return m_drawn; }

    // Off: the layout still runs every frame but no lists are built (headless runs that
    // never draw can skip the work). On by default.
    void SetBuildDrawLists(bool on) { m_buildLists = on; }
    bool buildDrawLists() const { return m_buildLists; }

    FontLibrary& fonts() { return m_fonts; }

    // Grows by one whenever a canvas is enabled: readers that keep handles to UI elements
    // (a bot's view of the buttons) look again when it changes.
    std::uint64_t canvasEnableCount() const { return m_nextSequence - 1; }

    // The frame's work, now.
    void Rebuild();

    struct RaycastHit {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;   // the root canvas
        Camera* camera = nullptr;   // the canvas's event camera (nullptr for overlays)
        glm::vec3 worldPosition{0};
        bool interactable = true;   // canvas groups allow interaction
    };
    // Every raycast-target graphic under the screen point whose groups block raycasts, the
    // topmost first; the layout is settled first, so objects changed since the last frame
    // count as they are now. Returns the number of hits.
    int Raycast(const glm::vec2& screenPoint, std::vector<RaycastHit>& hits);

    // Membership, called by Canvas.
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

private:
    struct Entry {
        Graphic* graphic;
        Rect rect;
        float alpha;
        bool blocksRaycasts;
        bool interactable;
    };
    struct CanvasSlot {
        Canvas* canvas = nullptr;
        UIDrawList list;
        UIDrawList building;  // filled, compared with list, swapped in when different
        std::uint64_t version = 0;
        std::size_t firstEntry = 0;
        std::size_t entryCount = 0;
        bool root = false;
    };

    void SortCanvases();
    // Lays the canvas out and appends its graphics; returns how many.
    std::size_t Collect(Canvas& canvas, std::vector<Entry>& out);
    void Walk(Transform& node, const Rect& parentRect, CanvasGroupState state, std::vector<Entry>& out);
    void ApplyGroupChanges();
    void Emit(CanvasSlot& slot);
    static float PixelScale(const Canvas& canvas);

    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
    std::vector<std::unique_ptr<CanvasSlot>> m_slots;  // drawing order after SortCanvases
    std::vector<const UIDrawList*> m_drawLists;
    std::vector<Entry> m_entries;
    std::vector<Entry> m_raycastEntries;
    struct GroupChange {
        Selectable* selectable;
        bool allow;
    };
    std::vector<GroupChange> m_groupChanges;  // found by the walk, applied after it
    UIMesh m_mesh;
    FontLibrary m_fonts;
    std::uint64_t m_nextSequence = 1;
    int m_drawn = 0;
    bool m_buildLists = true;
};

}  // namespace hex
