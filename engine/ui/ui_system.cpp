/*
 * Turns the enabled canvases into sorted draw lists once per frame and answers raycasts from the
 * same hierarchy walk. Rebuild sorts the slots, then collects the graphics of the root canvases
 * into one shared entry array in which each slot remembers its own range. Queued interaction
 * changes are applied next, texts are refreshed, and Emit turns each range into a list. Raycast
 * repeats the sort and walk into a separate buffer and reads both backwards, because what draws
 * last lies on top.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cstring>

#include <glm/mat4x4.hpp>

#include "engine/core/game_object.h"
#include "engine/core/phase_order.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace hex {
namespace {

// Drawing order: sorting order, then projected canvases under overlays, then enabling order.
bool DrawsBefore(const Canvas& a, std::uint64_t seqA, const Canvas& b, std::uint64_t seqB) {
    if (a.sortingOrder() != b.sortingOrder()) return a.sortingOrder() < b.sortingOrder();
    // A camera-mode canvas without a camera ranks as an overlay.
    const bool overlayA = a.renderMode() == CanvasRenderMode::ScreenSpaceOverlay ||
                          (a.renderMode() == CanvasRenderMode::ScreenSpaceCamera && !a.worldCamera());
    const bool overlayB = b.renderMode() == CanvasRenderMode::ScreenSpaceOverlay ||
                          (b.renderMode() == CanvasRenderMode::ScreenSpaceCamera && !b.worldCamera());
    // At equal sorting order the projected canvas draws first, so the overlay covers it.
    if (overlayA != overlayB) return !overlayA;
    return seqA < seqB;
}

// Leaves the version field out, since the version is derived from this comparison.
bool SameContents(const UIDrawList& a, const UIDrawList& b) {
    if (a.sortingOrder != b.sortingOrder || a.vertices.size() != b.vertices.size() ||
        a.indices.size() != b.indices.size() || a.commands.size() != b.commands.size()) {
        return false;
    }
    // The eight floats (2 + 2 + 4) leave no padding, which memcmp needs to be reliable. Bits are
    // compared, so 0 and -0 count as different and merely cost a version bump.
    static_assert(sizeof(UIVertex) == 8 * sizeof(float), "UIVertex compares as raw floats");
    if (!a.vertices.empty() && std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(UIVertex)) != 0) {
        return false;
    }
    // Sizes were found equal above, so reading b through a single iterator stays in range.
    if (!std::equal(a.indices.begin(), a.indices.end(), b.indices.begin())) return false;
    for (std::size_t i = 0; i < a.commands.size(); ++i) {
        const UIDrawCommand& x = a.commands[i];
        const UIDrawCommand& y = b.commands[i];
        if (x.texture != y.texture || x.firstIndex != y.firstIndex || x.indexCount != y.indexCount || x.clip != y.clip) {
            return false;
        }
    }
    return true;
}

}  // namespace

UISystem::UISystem(Runtime& runtime) : m_runtime(runtime) {
    m_hook = runtime.AddHook(Phase::Render, phase_order::k_uiLayout, [this] { Rebuild(); });
    // Canvases enabled before the system existed join now.
    for (Canvas* canvas : runtime.FindObjectsOfType<Canvas>()) {
        if (canvas->isActiveAndEnabled()) Add(*canvas);
    }
}

UISystem::~UISystem() {
    m_runtime.RemoveHook(m_hook);
    // Clearing the flag lets a later system's Add accept these canvases again.
    for (const auto& slot : m_slots) slot->canvas->m_registered = false;
}

UISystem* UISystem::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<UISystem>() : nullptr;
}

// A canvas that is removed and added again gets a new, higher sequence number, so it then draws
// above others of equal rank.
void UISystem::Add(Canvas& canvas) {
    if (canvas.m_registered) return;
    canvas.m_registered = true;
    canvas.m_enableSequence = m_nextSequence++;
    // Slots live on the heap so that the list addresses held in m_drawLists survive sorting and
    // growth of m_slots.
    auto slot = std::make_unique<CanvasSlot>();
    slot->canvas = &canvas;
    m_slots.push_back(std::move(slot));
}

void UISystem::Remove(Canvas& canvas) {
    if (!canvas.m_registered) return;
    canvas.m_registered = false;
    auto it = std::find_if(m_slots.begin(), m_slots.end(), [&](const auto& s) { return s->canvas == &canvas; });
    if (it == m_slots.end()) return;
    // The pointer has to go before the slot, because erasing the slot destroys the list it points
    // to.
    std::erase(m_drawLists, &(*it)->list);
    m_slots.erase(it);
}

const UIDrawList* UISystem::drawListOf(const Canvas& canvas) const {
    for (const auto& slot : m_slots) {
        // The root flag dates from the last Rebuild, so a canvas added since then yields nullptr.
        if (slot->canvas == &canvas) return slot->root ? &slot->list : nullptr;
    }
    return nullptr;
}

void UISystem::SortCanvases() {
    // Insertion sort: a handful of canvases, nearly always in order already, and no buffer.
    for (std::size_t i = 1; i < m_slots.size(); ++i) {
        for (std::size_t j = i; j > 0; --j) {
            const CanvasSlot& a = *m_slots[j - 1];
            const CanvasSlot& b = *m_slots[j];
            // Slots before i are already in order, so the first pair in order ends the search.
            // With sorting orders 0, 2, 1 the last slot moves one step and stops.
            if (!DrawsBefore(*b.canvas, b.canvas->m_enableSequence, *a.canvas, a.canvas->m_enableSequence)) break;
            std::swap(m_slots[j - 1], m_slots[j]);
        }
    }
}

float UISystem::PixelScale(const Canvas& canvas) { return canvas.scaleFactor(); }

// The walk ---------------------------------------------------------------------------------

void UISystem::Walk(Transform& node, const Rect& parentRect, CanvasGroupState state, std::vector<Entry>& out) {
    // An inactive object cuts off its whole subtree: nothing below it is laid out or collected.
    if (!node.gameObject().activeInHierarchy()) return;
    Rect self{};
    if (auto* rect = dynamic_cast<RectTransform*>(&node)) {
        rect->Apply(parentRect);
        const glm::vec2 size = rect->SizeIn(parentRect);
        // The rect is placed so that the pivot is the origin: size 100 x 40 with pivot (0.5, 0.5)
        // gives (-50, -20, 100, 40).
        self = {-rect->m_pivot.x * size.x, -rect->m_pivot.y * size.y, size.x, size.y};
        // State is a by-value copy, so a group affects its own node and descendants but not its
        // siblings.
        if (const CanvasGroup* group = rect->m_canvasGroup) state = state.Under(*group);
        Selectable* selectable = rect->m_selectable;
        // Only selectables whose stored flag differs are queued, so an unchanged hierarchy queues
        // nothing.
        if (selectable && selectable->m_groupsAllowInteraction != state.interactable) {
            m_groupChanges.push_back({selectable, state.interactable});
        }
        if (Graphic* graphic = rect->m_graphic) {
            // Added before the children are visited, so a parent draws beneath them.
            out.push_back({graphic, self, state.alpha, state.blocksRaycasts, state.interactable});
        }
    }
    // Below a plain Transform, children are laid out against the default rect, not the nearest
    // RectTransform's.
    for (Transform* child : node.children()) Walk(*child, self, state, out);
}

std::size_t UISystem::Collect(Canvas& canvas, std::vector<Entry>& out) {
    // Must precede the walk, which starts from the root's parent rect.
    canvas.UpdateRootRect();
    const std::size_t first = out.size();
    if (const RectTransform* rect = canvas.rectTransform()) {
        Walk(canvas.transform(), rect->parentRect(), CanvasGroupState{}, out);
    }
    return out.size() - first;
}

void UISystem::ApplyGroupChanges() {
    // After the walk: a selectable showing its state runs overridable code, which may change
    // the hierarchy the walk was iterating.
    for (std::size_t i = 0; i < m_groupChanges.size(); ++i) {
        // Copied and reached by index, so growth of the queue during the call leaves no dangling
        // reference.
        const GroupChange change = m_groupChanges[i];
        // An earlier change in this loop may have destroyed this selectable.
        if (!change.selectable->IsDestroyed()) change.selectable->SetGroupsAllowInteraction(change.allow);
    }
    m_groupChanges.clear();
}

// Building ---------------------------------------------------------------------------------

void UISystem::Rebuild() {
    SortCanvases();
    m_entries.clear();
    for (const auto& slot : m_slots) {
        slot->root = slot->canvas->isRootCanvas();
        // Two root canvases with 3 and 2 graphics get the ranges [0, 3) and [3, 5). A non-root
        // canvas gets an empty range, because the walk does not stop at nested canvases and the
        // root's range covers their graphics.
        slot->firstEntry = m_entries.size();
        slot->entryCount = slot->root ? Collect(*slot->canvas, m_entries) : 0;
    }
    ApplyGroupChanges();
    m_drawLists.clear();
    m_drawn = 0;
    if (!m_buildLists) return;

    // Every text is brought up to date before anything is emitted: a new glyph may grow the
    // atlas, and texture coordinates are normalised by its size.
    for (const auto& slot : m_slots) {
        if (!slot->root) continue;
        const UIRebuildContext context{&m_fonts, PixelScale(*slot->canvas)};
        for (std::size_t i = 0; i < slot->entryCount; ++i) {
            const Entry& e = m_entries[slot->firstEntry + i];
            // Only group alpha is tested here; Emit also takes the graphic's own colour into
            // account.
            if (e.alpha > 0.0f) e.graphic->Rebuild(context, e.rect);
        }
    }
    m_fonts.Flush();

    for (const auto& slot : m_slots) {
        if (!slot->root) continue;
        Emit(*slot);
        // Emit swaps the contents of the two lists, not their addresses, so this pointer stays
        // valid.
        m_drawLists.push_back(&slot->list);
    }
}

void UISystem::Emit(CanvasSlot& slot) {
    const Canvas& canvas = *slot.canvas;
    UIDrawList& out = slot.building;
    out.Clear();
    out.sortingOrder = canvas.sortingOrder();

    const Camera* camera = canvas.eventCamera();
    const bool projected = camera != nullptr;
    // There is nothing to project through, so the list is left empty. The comparison below still
    // runs, replacing whatever was shown before.
    if (canvas.renderMode() == CanvasRenderMode::WorldSpace && !camera) {
        out.Clear();
    } else {
        const glm::vec2 screen = projected ? glm::vec2(static_cast<float>(camera->pixelWidth()),
                                                       static_cast<float>(camera->pixelHeight()))
                                           : Canvas::ScreenSize();
        const glm::mat4 viewProjection = projected ? camera->viewProjectionMatrix() : glm::mat4(1.0f);
        const UIRebuildContext context{&m_fonts, PixelScale(canvas)};
        const UIDrawCommand noClip;

        for (std::size_t i = 0; i < slot.entryCount; ++i) {
            const Entry& e = m_entries[slot.firstEntry + i];
            Graphic& graphic = *e.graphic;
            const glm::vec4 color = graphic.color() * graphic.tint();
            // Written as a negation so that a NaN alpha is skipped as well.
            if (!(color.a * e.alpha > 0.0f)) continue;
            m_mesh.Clear();
            // The mesh gets the colour without group alpha. That is multiplied in per vertex
            // further down, after the outline step, so the outline's vertices fade too.
            graphic.PopulateMesh(m_mesh, context, e.rect, color);
            if (const RectTransform* rect = graphic.rectTransform(); rect && rect->outline()) {
                rect->outline()->ModifyMesh(m_mesh);
            }
            if (m_mesh.vertices.empty() || m_mesh.indices.empty()) continue;

            const glm::mat4& toWorld = graphic.transform().localToWorldMatrix();
            const std::size_t base = out.vertices.size();
            // Starts inverted, so the first vertex sets both corners.
            glm::vec2 lo(1e30f), hi(-1e30f);
            bool behind = false;
            for (const UIVertex& v : m_mesh.vertices) {
                const glm::vec4 world = toWorld * glm::vec4(v.position, 0.0f, 1.0f);
                glm::vec2 p(world);
                if (projected) {
                    const glm::vec4 clip = viewProjection * world;
                    // Dividing by a w near zero or below would blow up or mirror the point, so one
                    // such vertex rejects the whole graphic.
                    if (clip.w <= 1e-6f) {
                        behind = true;
                        break;
                    }
                    // Maps -1..1 to pixels: x = 0.5 on a 1920-wide screen gives 0.5 * 0.5 + 0.5 =
                    // 0.75, so 1440.
                    p = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
                }
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
                out.vertices.push_back({p, v.uv, {glm::vec3(v.color), v.color.a * e.alpha}});
            }
            // Tests the bounding box, and one that just touches an edge still counts as on screen.
            const bool offScreen = hi.x < 0.0f || hi.y < 0.0f || lo.x > screen.x || lo.y > screen.y;
            if (behind || offScreen) {
                // Only vertices have been appended so far, so cutting them back undoes the graphic
                // completely.
                out.vertices.resize(base);
                continue;
            }
            const auto first = static_cast<std::uint32_t>(out.indices.size());
            // Mesh indices start at 0, so they are shifted: with 8 vertices already in the list,
            // index 2 becomes 10.
            for (std::uint32_t index : m_mesh.indices) out.indices.push_back(static_cast<std::uint32_t>(base) + index);
            const auto count = static_cast<std::uint32_t>(m_mesh.indices.size());
            // Only the last command may grow, which keeps drawing order and a contiguous index
            // range. Two quads sharing a texture become one command of 12 indices.
            if (!out.commands.empty() && out.commands.back().texture == m_mesh.texture &&
                out.commands.back().clip == noClip.clip) {
                out.commands.back().indexCount += count;
            } else {
                out.commands.push_back({m_mesh.texture, first, count, noClip.clip});
            }
            ++m_drawn;
        }
    }

    if (!SameContents(out, slot.list)) {
        // The old list becomes the next build's buffer, so its capacity is reused.
        std::swap(slot.list, slot.building);
        ++slot.version;
    }
    // Set after the swap as well, because the swap brings in the other list's outdated number.
    slot.list.version = slot.version;
}

// Raycasts ---------------------------------------------------------------------------------

int UISystem::Raycast(const glm::vec2& screenPoint, std::vector<RaycastHit>& hits) {
    hits.clear();
    SortCanvases();
    for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it) {
        CanvasSlot& slot = **it;
        Canvas& canvas = *slot.canvas;
        // Asked afresh, since slot.root may be out of date between builds.
        if (!canvas.isRootCanvas()) continue;
        Camera* camera = canvas.eventCamera();
        if (canvas.renderMode() == CanvasRenderMode::WorldSpace && !camera) continue;
        // A separate buffer keeps the ranges into m_entries intact.
        m_raycastEntries.clear();
        Collect(canvas, m_raycastEntries);
        ApplyGroupChanges();
        for (auto e = m_raycastEntries.rbegin(); e != m_raycastEntries.rend(); ++e) {
            Graphic& graphic = *e->graphic;
            if (!graphic.raycastTarget() || !e->blocksRaycasts) continue;
            const RectTransform* rect = graphic.rectTransform();
            glm::vec3 world;
            if (!rect || !RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, screenPoint, camera, world)) continue;
            const glm::vec2 local(rect->InverseTransformPoint(world));
            // The local point and the entry's rect share the pivot as origin. The graphic can
            // still refuse a point inside its rect.
            if (!e->rect.Contains(local) || !graphic.IsRaycastLocationValid(local)) continue;
            hits.push_back({&graphic, &canvas, camera, world, e->interactable});
        }
    }
    return static_cast<int>(hits.size());
}

}  // namespace hex
