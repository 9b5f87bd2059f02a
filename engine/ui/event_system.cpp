/*
 * Turns the pointer's state into handler calls on UI objects. Process runs from an input-phase
 * hook, raycasts when the pointer goes down, goes up or moves, and keeps the top hit in m_current.
 * It then follows one of three paths: press, release or move while held. Each path updates the
 * shared press, drag and hover state, copies it with Fill and passes that copy to Execute. The
 * order of updating and filling decides what handlers see, so keep it when changing a path.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/phase_order.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace hex {
namespace {

template <class Handler>
bool HasHandler(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (c->IsDestroyed()) continue;
        const auto* b = dynamic_cast<const Behaviour*>(c.get());
        if (b && b->isActiveAndEnabled() && dynamic_cast<const Handler*>(c.get())) return true;
    }
    return false;
}

// The object itself or its nearest ancestor with an enabled behaviour implementing Handler.
template <class Handler>
GameObject* FindHandler(GameObject* go) {
    // An inactive or destroyed node does not end the search; the walk goes on to its parent. A
    // null `go` gives null.
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        GameObject& node = t->gameObject();
        if (!node.IsDestroyed() && node.activeInHierarchy() && HasHandler<Handler>(node)) return &node;
    }
    return nullptr;
}

// Calls `call` on every enabled behaviour of `go` implementing Handler. Handlers may add,
// disable or destroy components, so each one is checked when its turn comes.
template <class Handler, class Call>
bool Execute(GameObject* go, Call&& call) {
    if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
    bool any = false;
    const auto& components = go->components();
    // An index, with the size read again each round, keeps working when a handler adds components;
    // iterators could be invalidated. Components appended during the loop get their turn too.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroyed()) continue;
        auto* b = dynamic_cast<Behaviour*>(c);
        auto* h = dynamic_cast<Handler*>(c);
        if (!b || !h || !b->isActiveAndEnabled()) continue;
        call(*h);
        any = true;
    }
    return any;
}

// Execute on the object or its nearest ancestor that handles the event; that object, or null.
template <class Handler, class Call>
GameObject* ExecuteHierarchy(GameObject* go, Call&& call) {
    // The receiver is settled before the call and returned whatever the handler does, so the press
    // still belongs to an object whose handler disabled itself.
    GameObject* target = FindHandler<Handler>(go);
    Execute<Handler>(target, call);
    return target;
}

}  // namespace

// Once the hit object is gone the whole result is empty, even if the graphic or canvas still
// exists, so isValid() covers all the fields. A miss also reads back empty, without its screen
// position.
RaycastResult EventSystem::StoredRaycast::Get() const {
    RaycastResult r;
    if (!gameObject) return r;
    r.gameObject = gameObject.Get();
    r.graphic = graphic.Get();
    r.canvas = canvas.Get();
    r.worldPosition = worldPosition;
    r.screenPosition = screenPosition;
    return r;
}

EventSystem::EventSystem(Runtime& runtime) : m_runtime(runtime) {
    m_hook = runtime.AddHook(Phase::Input, phase_order::k_uiEvents, [this] { Process(); });
}

EventSystem::~EventSystem() {
    m_runtime.RemoveHook(m_hook);
    // The blocker lambda captures this, so it must not outlive the event system. Only the world
    // that was given the blocker is touched.
    if (PhysicsWorld* world = PhysicsWorld::Find(); world && world == m_blockerWorld) world->SetPointerBlocker({});
}

EventSystem* EventSystem::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<EventSystem>() : nullptr;
}

void EventSystem::SetEnabled(bool on) {
    if (on == m_enabled) return;
    m_enabled = on;
    if (!on) {
        // The press is dropped without up, click or end drag; only exits are sent. State is
        // cleared first, so exit handlers see no press or drag.
        m_press.Reset();
        m_rawPress.Reset();
        m_drag.Reset();
        m_pressActive = m_dragging = m_eligibleForClick = false;
        m_overUI = m_tookPress = false;
        ReleaseHover();
    }
}

float EventSystem::effectiveDragThreshold() const {
    const float dpi = m_runtime.FindService<Screen>() ? Screen::dpi() : 160.0f;
    // A threshold of 10 becomes 20 at 320 dpi. At 96 dpi the ratio 0.6 is raised to 1, so it stays
    // 10.
    return static_cast<float>(m_dragThreshold) * std::max(1.0f, dpi / 160.0f);
}

void EventSystem::InstallBlocker() {
    PhysicsWorld* world = PhysicsWorld::Find();
    // Called each frame because the physics world can appear late or be replaced. One installation
    // per world is enough, since the lambda reads m_tookPress when asked.
    if (!world || world == m_blockerWorld) return;
    world->SetPointerBlocker([this] { return m_tookPress; });
    m_blockerWorld = world;
}

PointerEventData EventSystem::Fill() const {
    PointerEventData e;
    e.position = m_position;
    e.delta = m_delta;
    e.pressPosition = m_pressPosition;
    e.dragging = m_dragging;
    e.eligibleForClick = m_eligibleForClick;
    e.pointerCurrentRaycast = m_current.Get();
    e.pointerPressRaycast = m_pressRaycast.Get();
    e.pointerEnter = m_hovered.empty() ? nullptr : m_hovered.front().Get();
    e.pointerPress = m_press.Get();
    e.rawPointerPress = m_rawPress.Get();
    e.pointerDrag = m_drag.Get();
    e.pressEventCamera = m_pressRaycast.camera.Get();
    e.enterEventCamera = m_current.camera.Get();
    return e;
}

void EventSystem::UpdateHover(GameObject* target) {
    // A null target leaves the chain empty, so everything hovered so far gets its exit.
    m_chain.clear();
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent()) m_chain.push_back(&t->gameObject());
    const bool same = m_chain.size() == m_hovered.size() &&
                      std::equal(m_chain.begin(), m_chain.end(), m_hovered.begin(),
                                 [](GameObject* a, const Ref<GameObject>& b) { return b == a; });
    if (same) return;
    // Exits from what the pointer left, then enters into what it reached, deepest first.
    const std::vector<Ref<GameObject>> previous = std::exchange(m_hovered, {});
    // m_hovered is replaced before any handler runs, so exit data already names the new deepest
    // object. Moving from A to its sibling B under P turns [A, P] into [B, P]: A exits, B enters,
    // and P hears nothing.
    for (GameObject* go : m_chain) m_hovered.emplace_back(go);
    const PointerEventData data = Fill();
    for (const Ref<GameObject>& old : previous) {
        GameObject* go = old.Get();
        if (!go || std::find(m_chain.begin(), m_chain.end(), go) != m_chain.end()) continue;
        Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    for (GameObject* go : m_chain) {
        const bool wasIn = std::any_of(previous.begin(), previous.end(), [&](const Ref<GameObject>& r) { return r == go; });
        if (!wasIn) Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void EventSystem::ReleaseHover() {
    if (m_hovered.empty()) return;
    // Emptied before Fill, so pointerEnter is null in the exit data.
    const std::vector<Ref<GameObject>> previous = std::exchange(m_hovered, {});
    const PointerEventData data = Fill();
    for (const Ref<GameObject>& old : previous) {
        Execute<IPointerExitHandler>(old.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
}

void EventSystem::Process() {
    // A taken press is reported for one frame only; just the press path below sets this again.
    m_tookPress = false;
    InstallBlocker();
    const Input* input = m_runtime.FindService<Input>();
    UISystem* ui = UISystem::Find();
    if (!m_enabled || !input || !ui) {
        m_overUI = false;
        return;
    }
    const bool down = input->pressedThisFrame();
    const bool up = input->releasedThisFrame();
    if (!down && !up && !input->held()) {
        m_overUI = false;
        return;
    }

    const glm::vec2 position = input->position();
    // m_position is left over from the previous touch at a new press, so the difference would be a
    // false jump; a press starts with zero delta.
    m_delta = down ? glm::vec2(0.0f) : position - m_position;
    m_position = position;
    const bool moved = m_delta != glm::vec2(0.0f);
    // A pointer held still keeps the last hit, so UI that moves beneath it is noticed only at the
    // next move or release.
    if (down || up || moved) {
        ui->Raycast(position, m_hits);
        m_current = {};
        m_current.screenPosition = position;
        if (!m_hits.empty()) {
            const UISystem::RaycastHit& top = m_hits.front();
            m_current.gameObject = &top.graphic->gameObject();
            m_current.graphic = top.graphic;
            m_current.canvas = top.canvas;
            m_current.camera = top.camera;
            m_current.worldPosition = top.worldPosition;
        }
        m_overUI = static_cast<bool>(m_current.gameObject);
    }
    GameObject* hit = m_current.gameObject.Get();

    if (down) {
        m_pressActive = true;
        m_pressPosition = position;
        m_dragging = false;
        m_eligibleForClick = true;
        m_pressRaycast = m_current;
        // Cleared before the down handlers run: their data has a null pointerPress and
        // pointerDrag, while rawPointerPress is already the hit object.
        m_press.Reset();
        m_rawPress = hit;
        m_drag.Reset();
        const Graphic* topGraphic = m_current.graphic.Get();
        m_tookPress = hit != nullptr && (!topGraphic || topGraphic->blocksWorldPress());
        UpdateHover(hit);
        const PointerEventData data = Fill();
        GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // Lets an object with a click handler but no down handler become the pressed object, which
        // the click test at release requires.
        if (!pressed) pressed = FindHandler<IPointerClickHandler>(hit);
        m_press = pressed;
        m_drag = FindHandler<IDragHandler>(hit);
        return;
    }
    // Ignores a hold whose start was not handled here, such as one already under way when the
    // system is enabled.
    if (!m_pressActive) return;

    if (up) {
        // One copy serves up, click and end drag, so all three still see the press and drag as
        // they were.
        const PointerEventData data = Fill();
        Execute<IPointerUpHandler>(m_press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Looked up after the up handlers, so one that disables the click handler prevents the
        // click. An object that took the down but has no click handler yields no click, not even
        // for a clickable parent.
        GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
        if (m_eligibleForClick && m_press && m_press == clickTarget) {
            Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
        if (m_dragging) Execute<IEndDragHandler>(m_drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        m_pressActive = m_dragging = m_eligibleForClick = false;
        m_press.Reset();
        m_rawPress.Reset();
        m_drag.Reset();
        m_pressRaycast = {};
        ReleaseHover();
        return;
    }

    if (!moved) return;
    UpdateHover(hit);
    if (!m_drag) return;
    // Measures the straight distance from the press, not the path travelled. With a threshold of
    // 10 pixels, 6 across and 8 up is exactly 10 and starts the drag.
    if (!m_dragging && glm::distance(position, m_pressPosition) >= effectiveDragThreshold()) {
        m_dragging = true;
        const PointerEventData begin = Fill();
        Execute<IBeginDragHandler>(m_drag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
        // For a button inside a draggable list, the button gets its up and loses its click. When
        // both are the same object the press stays, and releasing over it still clicks.
        if (m_press != m_drag) {
            // Dragging something else than what took the press ends that press, unclicked.
            Execute<IPointerUpHandler>(m_press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(begin); });
            m_eligibleForClick = false;
            m_press.Reset();
            m_rawPress.Reset();
        }
    }
    if (m_dragging) {
        // Filled afresh because the block above may have ended the press. The first drag call
        // follows begin drag in the same frame.
        const PointerEventData data = Fill();
        Execute<IDragHandler>(m_drag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

}  // namespace hex
