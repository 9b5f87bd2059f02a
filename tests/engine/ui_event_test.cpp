// The event system: which UI element a press reaches, clicks, drags, what physics is told,
// and the widgets built on the pointer events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace hex::testing {
namespace {

// Writes "<object> <event>" for every pointer event it gets.
class EventLog final : public Behaviour,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    // Keeps a reference, not a copy: the tests pass in the fixture's log, so handlers on several
    // objects write into one list and its order shows who was told first.
    explicit EventLog(std::vector<std::string>& log) : m_log(log) {}
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(const PointerEventData& e) override {
        Note("begin drag");
        // Copied so that a test can read the data after the frame has ended. Each later drag event
        // overwrites it, and the end of the drag leaves it as it was.
        lastDrag = e;
    }
    void OnDrag(const PointerEventData& e) override {
        Note("drag");
        lastDrag = e;
    }
    void OnEndDrag(const PointerEventData&) override { Note("end drag"); }
    PointerEventData lastDrag;

private:
    void Note(const char* what) { m_log.push_back(name() + " " + what); }
    std::vector<std::string>& m_log;
};

// Only drags, like a scrolling list.
class DragOnly final : public Behaviour, public IBeginDragHandler, public IDragHandler {
public:
    // With no press or click handler, this object competes for drags alone and leaves the other
    // events to whoever handles them.
    void OnBeginDrag(const PointerEventData&) override { ++begins; }
    void OnDrag(const PointerEventData&) override { ++drags; }
    int begins = 0, drags = 0;
};

// Sits on the same object as a collider and counts the presses that get through to the world. A
// rise of one after a Down means the UI left that press to physics.
class PressCounter final : public Behaviour {
public:
    int presses = 0;

protected:
    void OnPointerDownOnCollider() override { ++presses; }
};

class UIEventTest : public EngineTest {
protected:
    // The services go in before the canvas is made. The screen is half the 1080 x 1920 reference
    // in both directions, so one canvas unit is half a pixel throughout these tests.
    UIEventTest() : screen(runtime.AddService<Screen>(540, 960)) {
        runtime.AddService<Input>(runtime);
        runtime.AddService<UISystem>(runtime);
        events = &runtime.AddService<EventSystem>(runtime);
        canvas = &MakeCanvas("Canvas");
    }

    static Canvas& MakeCanvas(const char* name) {
        GameObject& go = GameObject::CreateWith<RectTransform>(name);
        Canvas& c = go.AddComponent<Canvas>();
        go.AddComponent<CanvasScaler>();  // half scale on 540 x 960
        return c;
    }

    // An object with an image, `size` canvas units, centred at `position` from the parent's centre.
    static GameObject& Box(Transform& parent, const char* name, glm::vec2 size, glm::vec2 position = {0, 0}) {
        GameObject& go = GameObject::CreateWith<RectTransform>(name, &parent);
        // The cast holds because CreateWith was given RectTransform as the object's transform
        // type.
        auto& rect = static_cast<RectTransform&>(go.transform());
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        go.AddComponent<Image>();
        return go;
    }

    Button& MakeButton(Transform& parent, const char* name, glm::vec2 size, glm::vec2 position, int* clicks) {
        // Box has already added the Image, which gives the button something to hit and to tint.
        Button& b = Box(parent, name, size, position).AddComponent<Button>();
        // The lambda holds the counter's address, so the int has to outlive the taps on the
        // button.
        b.onClick().AddListener([clicks] { ++*clicks; });
        return b;
    }

    // Screen pixels of a canvas point given from the screen centre in canvas units.
    static glm::vec2 At(glm::vec2 units) { return glm::vec2(270, 480) + units * 0.5f; }

    // Queues the press and runs the one frame that handles it. Checks of what happened "this
    // frame" must come straight after this call, before a Move or Up runs the next frame.
    void Down(glm::vec2 p) {
        Input::InjectPointerDown(p);
        Frames(1);
    }
    void Move(glm::vec2 p) {
        Input::InjectPointerMove(p);
        Frames(1);
    }
    void Up(glm::vec2 p) {
        Input::InjectPointerUp(p);
        Frames(1);
    }
    // Press and release arrive in two separate frames at the same point, so no distance is covered
    // and no drag can begin.
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
    }

    Screen& screen;
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

TEST_F(UIEventTest, ClickGoesToTheTopmostOfOverlappingButtons) {
    int under = 0, over = 0, other = 0;
    MakeButton(canvas->transform(), "Under", {300, 300}, {0, 0}, &under);
    MakeButton(canvas->transform(), "Over", {300, 300}, {100, 0}, &over);  // later sibling: drawn on top
    // Under spans x -150 to 150 and Over -50 to 250, so x = 50 lies in both and the sibling order
    // has to decide.
    Tap(At({50, 0}));
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    Tap(At({-120, 0}));  // only the lower one is there
    EXPECT_EQ(under, 1);

    // A canvas sorted above wins over sibling order, even when it was made first.
    Canvas& top = MakeCanvas("Top");
    top.SetSortingOrder(3);
    canvas->SetSortingOrder(4);
    // Other spans x -100 to 200, so the next tap lies in all three buttons at once. The canvas
    // orders, 4 against 3, decide between Over and Other.
    MakeButton(top.transform(), "Other", {300, 300}, {50, 0}, &other);
    Tap(At({50, 0}));
    EXPECT_EQ(over, 2);
    EXPECT_EQ(other, 0);
    // Now it is 0 against 3, and the same tap has to reach Other although no button was moved or
    // rebuilt.
    canvas->SetSortingOrder(0);
    Tap(At({50, 0}));
    EXPECT_EQ(other, 1);
    EXPECT_EQ(over, 2);
}

TEST_F(UIEventTest, PressesTheUIDoesNotTakeReachPhysics) {
    runtime.AddService<PhysicsWorld>(runtime);
    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag(std::string(Tags::MainCamera));
    eye.transform().SetPosition({0, 10, 0});
    eye.transform().SetRotation(Quat::Euler(90, 0, 0));  // looking straight down
    eye.AddComponent<Camera>();
    GameObject& ground = GameObject::Create("Ground");
    // The box reaches 50 units to each side of the point under the camera, so there is ground
    // behind the button as well as beside it, and the UI alone decides whether a press counts.
    ground.AddComponent<BoxCollider>().SetSize({100, 1, 100});
    PressCounter& world = ground.AddComponent<PressCounter>();

    int clicks = 0;
    MakeButton(canvas->transform(), "Button", {200, 200}, {0, 0}, &clicks);
    // The button spans -100 to 100 on both axes: this press is inside it, the later one at {300,
    // 300} is not.
    Down(At({0, 0}));
    EXPECT_TRUE(events->tookPressThisFrame());
    EXPECT_TRUE(events->IsPointerOverGameObject());
    EXPECT_EQ(world.presses, 0) << "the UI took it";
    Up(At({0, 0}));
    EXPECT_EQ(clicks, 1);

    Down(At({300, 300}));
    EXPECT_FALSE(events->tookPressThisFrame());
    EXPECT_FALSE(events->IsPointerOverGameObject());
    EXPECT_EQ(world.presses, 1) << "nothing of the UI there";
    Up(At({300, 300}));
    Frames(1);
    EXPECT_FALSE(events->tookPressThisFrame());
}

// A full-screen catcher that leaves world presses alone still gets its UI events; a graphic
// drawn over it that blocks (the default) takes the press from the world again.
TEST_F(UIEventTest, ACatcherThatDoesNotBlockWorldPressesLetsPhysicsSeeThePress) {
    runtime.AddService<PhysicsWorld>(runtime);
    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag(std::string(Tags::MainCamera));
    eye.transform().SetPosition({0, 10, 0});
    eye.transform().SetRotation(Quat::Euler(90, 0, 0));
    eye.AddComponent<Camera>();
    GameObject& ground = GameObject::Create("Ground");
    ground.AddComponent<BoxCollider>().SetSize({100, 1, 100});
    PressCounter& world = ground.AddComponent<PressCounter>();

    int catches = 0, clicks = 0;
    // Covers the whole canvas, so a press that misses the small button lands here.
    Button& catcher = MakeButton(canvas->transform(), "Catcher", {1080, 1920}, {0, 0}, &catches);
    Image& catcherImage = *catcher.GetComponent<Image>();
    // Alpha 0 makes the catcher invisible but does not take it out of the hit test, as its click
    // count shows.
    catcherImage.SetAlpha(0);
    catcherImage.SetBlocksWorldPress(false);
    // Made after the catcher, so it lies on top of it. It spans 200 to 400 on both axes and keeps
    // the default blocking flag.
    MakeButton(canvas->transform(), "Button", {200, 200}, {300, 300}, &clicks);

    Down(At({0, 0}));
    EXPECT_TRUE(events->IsPointerOverGameObject()) << "the catcher is still UI";
    EXPECT_FALSE(events->tookPressThisFrame());
    EXPECT_EQ(events->pressedObject(), &catcher.gameObject());
    EXPECT_EQ(world.presses, 1) << "and the world sees the press too";
    Up(At({0, 0}));
    EXPECT_EQ(catches, 1);

    Down(At({300, 300}));
    EXPECT_TRUE(events->tookPressThisFrame()) << "the button over the catcher blocks as before";
    EXPECT_EQ(world.presses, 1);
    Up(At({300, 300}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(catches, 1);

    // Only the topmost graphic decides: a blocking veil under the catcher changes nothing.
    Box(canvas->transform(), "Veil", {1080, 1920}).transform().SetSiblingIndex(0);
    // At index 0 the veil lies under both buttons, so the catcher is still topmost at the centre:
    // the world count goes from 1 to 2 and the catcher clicks as well.
    Tap(At({0, 0}));
    EXPECT_EQ(world.presses, 2);
    EXPECT_EQ(catches, 2);
    // With the flag back on, the world count stays at 2 while the catcher's clicks go on to 3: the
    // flag changes what physics sees, not what the UI gets.
    catcherImage.SetBlocksWorldPress(true);
    Tap(At({0, 0}));
    EXPECT_EQ(world.presses, 2);
    EXPECT_EQ(catches, 3);
}

TEST_F(UIEventTest, GroupsThatDoNotBlockRaycastsLetPressesThrough) {
    int clicks = 0;
    MakeButton(canvas->transform(), "Button", {200, 200}, {0, 0}, &clicks);
    // The veil handles no events and is the button's sibling, not its child. A press that hits it
    // therefore cannot climb to the button and is lost to it.
    GameObject& veil = Box(canvas->transform(), "Veil", {1080, 1920});
    CanvasGroup& group = veil.AddComponent<CanvasGroup>();

    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0) << "a full-screen image over the button takes the press";
    group.SetBlocksRaycasts(false);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
    // The group blocks again first, so that the image's own flag is the one thing left that can
    // let the press through.
    group.SetBlocksRaycasts(true);
    veil.GetComponent<Image>()->SetRaycastTarget(false);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 2);

    // Fully transparent graphics still take presses: only the flags let them through.
    veil.GetComponent<Image>()->SetRaycastTarget(true);
    veil.GetComponent<Image>()->SetAlpha(0);
    // Both flags block again and both alphas are 0. If either alpha counted in the hit test, the
    // clicks would rise to 3.
    group.SetAlpha(0);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIEventTest, NonInteractableButtonsDoNotClick) {
    int clicks = 0;
    GameObject& panel = GameObject::CreateWith<RectTransform>("Panel", &canvas->transform());
    // The group sits on the parent, so its setting has to reach the button through the hierarchy.
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    Button& button = MakeButton(panel.transform(), "Button", {200, 200}, {0, 0}, &clicks);
    Image& image = *button.GetComponent<Image>();
    Frames(1);
    EXPECT_EQ(image.tint(), button.colors().normalColor);

    button.SetInteractable(false);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(image.tint(), button.colors().disabledColor);

    // The button's own flag goes back on, so the refusal that follows comes from the group alone.
    // IsInteractable reports it at once, before a frame has run.
    button.SetInteractable(true);
    group.SetInteractable(false);
    EXPECT_FALSE(button.IsInteractable());
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    Frames(1);
    EXPECT_EQ(image.tint(), button.colors().disabledColor) << "the layout pass shows what the group allows";

    // With both flags on, the tap counts, and after the release the button is back in its normal
    // colour instead of staying in the disabled or pressed one.
    group.SetInteractable(true);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.tint(), button.colors().normalColor);
}

TEST_F(UIEventTest, PressAndReleaseOnDifferentElementsIsNoClick) {
    // A spans x -300 to -100 and B 100 to 300. The slide between their centres is 400 units, or
    // 200 pixels, far past the drag threshold.
    GameObject& a = Box(canvas->transform(), "A", {200, 200}, {-200, 0});
    GameObject& b = Box(canvas->transform(), "B", {200, 200}, {200, 0});
    a.AddComponent<EventLog>(log);
    b.AddComponent<EventLog>(log);
    Down(At({-200, 0}));
    Move(At({200, 0}));
    Up(At({200, 0}));
    // A slide from A to B: A gets its up (it took the press), nobody clicks. Both can drag,
    // so A, the drag object, drags once the pointer has gone far enough.
    const std::vector<std::string> expected = {"A enter", "A down", "A exit", "B enter", "A begin drag", "A drag",
                                               "A up",    "A end drag", "B exit"};
    // The order is checked along with the entries: exit and enter come before the drag begins, the
    // release reaches A before its drag ends, and B gets its exit last, as the finger lifts.
    EXPECT_EQ(log, expected);

    log.clear();
    Down(At({200, 0}));
    // 10 units are 5 pixels, under the 10 a drag needs, and the point is still inside B.
    Up(At({210, 0}));  // a small slip stays a click
    EXPECT_EQ(log, (std::vector<std::string>{"B enter", "B down", "B up", "B click", "B exit"}));
}

TEST_F(UIEventTest, DragBeginsOnlyPastTheThreshold) {
    GameObject& knob = Box(canvas->transform(), "Knob", {400, 400});
    EventLog& knobLog = knob.AddComponent<EventLog>(log);
    // Offsets from here on are added in pixels, not canvas units, because the threshold is
    // measured in pixels.
    const glm::vec2 start = At({0, 0});
    Down(start);
    Move(start + glm::vec2(6, 5));  // 7.8 px: under 10
    EXPECT_FALSE(events->isDragging());
    // The distance is sqrt(64 + 36) = 10, so reaching the limit is enough. This one frame brings
    // both the begin and the first drag event.
    Move(start + glm::vec2(8, 6));  // exactly 10
    EXPECT_TRUE(events->isDragging());
    Move(start + glm::vec2(20, 6));
    Frames(1);  // no movement, no drag event
    Up(start + glm::vec2(20, 6));
    const std::vector<std::string> expected = {"Knob enter", "Knob down",     "Knob begin drag", "Knob drag",
                                               "Knob drag",  "Knob up",       "Knob click",      "Knob end drag",
                                               "Knob exit"};
    EXPECT_EQ(log, expected) << "the pressed object drags itself, so its click stands";
    // delta is the step since the previous move, (20, 6) - (8, 6) = (12, 0), while pressPosition
    // stays where the finger went down.
    EXPECT_EQ(knobLog.lastDrag.delta, glm::vec2(12, 0));
    EXPECT_EQ(knobLog.lastDrag.pressPosition, start);
    EXPECT_TRUE(knobLog.lastDrag.dragging);

    // The threshold grows with the screen density.
    screen.SetDpi(320);
    log.clear();
    Down(start);
    // 15 pixels were enough to begin a drag before the density was set. At 320 dpi they are not,
    // but 20 are.
    Move(start + glm::vec2(15, 0));
    EXPECT_FALSE(events->isDragging());
    Move(start + glm::vec2(20, 0));
    EXPECT_TRUE(events->isDragging());
    Up(start + glm::vec2(20, 0));
}

TEST_F(UIEventTest, EventsGoToTheNearestAncestorThatHandlesThem) {
    int clicks = 0;
    Button& button = MakeButton(canvas->transform(), "Button", {400, 200}, {0, 0}, &clicks);
    GameObject& icon = Box(button.transform(), "Icon", {100, 100});
    Tap(At({0, 0}));  // on the icon, which handles nothing
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Normal);

    // A list that only drags takes the drag from a button inside it; the button's press ends
    // unclicked.
    DragOnly& list = GameObject::CreateWith<RectTransform>("List", &canvas->transform()).AddComponent<DragOnly>();
    // The list has no image, so it is reached only by climbing from the button. Passing false
    // keeps the button's anchored position, which leaves it at the centre, where the press goes.
    button.transform().SetParent(&list.transform(), false);
    Down(At({0, 0}));
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(events->pressedObject(), &button.gameObject());
    // The drag object is chosen at the press, before any movement. The button handles no drags, so
    // the search goes on to its parent.
    EXPECT_EQ(events->draggedObject(), &list.gameObject());
    Move(At({0, 60}));
    EXPECT_EQ(list.begins, 1);
    EXPECT_EQ(list.drags, 1);
    // The list's drag has taken the press away from the button. The release at y = 60 is still
    // inside the button, which reaches up to 100, so a press kept until then would end in a click.
    EXPECT_EQ(events->pressedObject(), nullptr);
    EXPECT_FALSE(button.isPointerDown());
    Up(At({0, 60}));
    EXPECT_EQ(clicks, 1);
    (void)icon;
}

TEST_F(UIEventTest, SelectableStateFollowsTheFinger) {
    int clicks = 0;
    Button& button = MakeButton(canvas->transform(), "Button", {200, 200}, {0, 0}, &clicks);
    Image& image = *button.GetComponent<Image>();
    Down(At({0, 0}));
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(image.tint(), button.colors().pressedColor);
    // The finger is 250 pixels away, but nothing here handles drags, so the press is kept. Coming
    // back restores the Pressed state, and the release still clicks.
    Move(At({500, 0}));
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Normal) << "slid off";
    Move(At({10, 0}));
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Pressed) << "back on";
    Up(At({10, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Normal);
    EXPECT_EQ(image.tint(), button.colors().normalColor);

    // A finger that went down elsewhere highlights what it slides over.
    Down(At({500, 500}));
    // The press at {500, 500} hit nothing, so the button got no down of its own. It can be
    // highlighted, but the release over it is no click.
    Move(At({0, 0}));
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Highlighted);
    Up(At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIEventTest, HandlersMayDestroyWhatIsPressed) {
    int clicks = 0;
    Button& button = MakeButton(canvas->transform(), "Button", {200, 200}, {0, 0}, &clicks);
    // Runs while the click is still being handed out, after the listener that counts, so the event
    // system has to cope with its target being destroyed in the middle of its own event.
    button.onClick().AddListener([&button] { Destroy(button.gameObject()); });
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);

    Button& second = MakeButton(canvas->transform(), "Second", {200, 200}, {0, 0}, &clicks);
    Down(At({0, 0}));
    // This time the object goes between press and release. The Move and Up that follow must do
    // without it, and the press must be forgotten by the end.
    Destroy(second.gameObject());
    Move(At({0, 100}));
    Up(At({0, 100}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events->pressedObject(), nullptr);
}

TEST_F(UIEventTest, SliderFollowsPressAndDrag) {
    GameObject& go = Box(canvas->transform(), "Slider", {800, 100});
    Slider& slider = go.AddComponent<Slider>();
    GameObject& area = GameObject::CreateWith<RectTransform>("Fill Area", &go.transform());
    auto& areaRect = static_cast<RectTransform&>(area.transform());
    areaRect.SetAnchors({0, 0}, {1, 1});
    // Anchors at the parent's corners and a zero size delta make the area as large as the slider,
    // so the fill's anchors are fractions of the slider's length.
    areaRect.SetSizeDelta({0, 0});
    GameObject& fill = Box(area.transform(), "Fill", {0, 0});
    auto& fillRect = static_cast<RectTransform&>(fill.transform());
    fill.GetComponent<Image>()->SetRaycastTarget(false);
    slider.SetFillRect(&fillRect);
    std::vector<float> seen;
    slider.onValueChanged().AddListener([&](float v) { seen.push_back(v); });

    // The slider spans x -400 to 400, so the value is (-200 + 400) / 800 = 0.25.
    Down(At({-200, 0}));  // a quarter along
    EXPECT_NEAR(slider.value(), 0.25f, 1e-4f);
    EXPECT_TRUE(Vec2::Approximately(fillRect.anchorMax(), {0.25f, 1}));
    Move(At({300, 0}));
    // This point would give (1000 + 400) / 800 = 1.75, so the value has to be held at 1.
    Move(At({1000, 0}));  // past the end
    Up(At({1000, 0}));
    EXPECT_EQ(slider.value(), 1.0f);
    // An ASSERT, because seen[1] would be out of range on a shorter list. The entries are 0.25,
    // then (300 + 400) / 800 = 0.875, then 1; the release adds none.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[1], 0.875f, 1e-4f);

    slider.SetWholeNumbers(true);
    // A new maximum does not rescale the value: it stays 1, which is now a tenth of the range.
    slider.SetMaxValue(10);
    EXPECT_EQ(slider.value(), 1.0f);
    // 7.4 is rounded to 7 and the fill moves to 7 / 10 = 0.7. The listener count is still 3
    // afterwards, so neither this call nor the two setters above notified anyone.
    slider.SetValueWithoutNotify(7.4f);
    EXPECT_EQ(slider.value(), 7.0f);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(Vec2::Approximately(fillRect.anchorMax(), {0.7f, 1}));
}

TEST_F(UIEventTest, ToggleFlipsOnClick) {
    GameObject& go = Box(canvas->transform(), "Toggle", {200, 200});
    Toggle& toggle = go.AddComponent<Toggle>();
    // The check lies over the tapped point and handles no click itself, so a tap that hits it has
    // to climb to the Toggle.
    Image& check = *Box(go.transform(), "Check", {100, 100}).GetComponent<Image>();
    toggle.SetGraphic(&check);
    std::vector<bool> seen;
    toggle.onValueChanged().AddListener([&](bool on) { seen.push_back(on); });
    // The first tap reports false: a new Toggle starts switched on.
    Tap(At({0, 0}));
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(check.enabled());
    Tap(At({0, 0}));
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.enabled());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(UIEventTest, CameraCanvasIsPressedWhereItShows) {
    GameObject& eye = GameObject::Create("Camera");
    eye.transform().SetPosition({0, 5, -5});
    // The tilted, shifted camera puts the canvas plane away from where an overlay would be, so
    // taking world positions for pixels would miss the button.
    eye.transform().SetRotation(Quat::Euler(30, 0, 0));
    Camera& camera = eye.AddComponent<Camera>();
    // The fixture's own canvas is still there but holds no graphics, so it cannot take these taps.
    Canvas& projected = MakeCanvas("Projected");
    projected.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    projected.SetWorldCamera(&camera);
    projected.SetPlaneDistance(4);
    int clicks = 0;
    MakeButton(projected.transform(), "Button", {200, 200}, {300, -400}, &clicks);
    Tap(At({300, -400}));
    EXPECT_EQ(clicks, 1);
    // The button spans x 200 to 400 and y -500 to -300, so the centre of the screen misses it.
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIEventTest, DisabledEventSystemTakesNothing) {
    int clicks = 0;
    MakeButton(canvas->transform(), "Button", {200, 200}, {0, 0}, &clicks);
    events->SetEnabled(false);
    Down(At({0, 0}));
    EXPECT_FALSE(events->tookPressThisFrame());
    Up(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    events->SetEnabled(true);
    // This tap clicks exactly once: the press made while the system was disabled has left nothing
    // behind.
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace hex::testing
