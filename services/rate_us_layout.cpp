/*
 * Builds the rate-us popup from kit pieces, wires its parts into RateUsPopUp and returns it
 * hidden. The canvas object carries the popup component, and everything visible hangs under its
 * child Root. Sprites and some colours come from a default schema, whose unlit star is painted
 * here: the texels once per process, the texture and sprite once per runtime. Presses are not
 * handled here; the popup receives the buttons and star images, and one small behaviour makes the
 * look of Yes follow its button's state.
 */
#include "services/rate_us_layout.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/rate_us_popup.h"
#include "ui/sdf_picture.h"
#include "ui/ui_kit.h"

using UIKit::Place;
namespace Palette = UIKit::Palette;
namespace Type = UIKit::Type;

namespace {

constexpr int k_StarCount = 5;
constexpr glm::vec2 k_Panel{920, 1030};
constexpr float k_HeadingInset = 24;
constexpr float k_HeadingHeight = 170;
constexpr float k_StarSize = 150;  // each star's touch area (50 pt)
constexpr float k_StarGap = 18;
constexpr glm::vec2 k_YesButton{640, 170};
constexpr glm::vec2 k_SmallButton{340, 150};
constexpr float k_DisabledAlpha = 0.45f;

// --- The pale star ---------------------------------------------------------------------------

constexpr int k_StarTexels = 256;
constexpr float k_Pi = 3.14159265f;

// The outline of the kit's star (the same points and rounding), so lit and pale stars line up.
std::vector<glm::vec2> StarOutline() {
    std::vector<glm::vec2> v;
    for (int i = 0; i < 10; ++i) {
        // Tips and notches alternate every 36 degrees, starting at the top: i = 0 has radius 0.84
        // and, with the shift of 0.03 down, gives (0, 0.81); i = 1 is a notch at radius 0.43.
        const float r = i % 2 == 0 ? 0.84f : 0.43f;
        const float a = 0.5f * k_Pi + k_Pi * static_cast<float>(i) / 5.0f;
        v.push_back(glm::vec2(0.0f, -0.03f) + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return v;
}

// A star not chosen: a pale body inside a soft blue-grey rim.
glm::vec4 PaleStarAt(const glm::vec2& p, float texel) {
    static const std::vector<glm::vec2> outline = StarOutline();
    // Taking 0.08 off the distance moves the edge outwards by that much and rounds the tips. The
    // body below uses d + 0.075, so its edge lies 0.075 further in and the rim shows as a band of
    // that width.
    const float d = SdfPicture::Polygon(outline, p) - 0.08f;
    const glm::vec3 rim{0.62f, 0.66f, 0.78f}, body{0.86f, 0.88f, 0.95f};
    glm::vec4 c = SdfPicture::Over(glm::vec4(0.0f), rim, SdfPicture::Coverage(d, texel));
    return SdfPicture::Over(c, body, SdfPicture::Coverage(d + 0.075f, texel));
}

// Painted once per process; the texels never change.
const std::vector<hex::Color32>& PaleStarTexels() {
    static const std::vector<hex::Color32> texels =
        SdfPicture::Paint(k_StarTexels, k_StarTexels, glm::vec2(-1.0f), glm::vec2(1.0f), glm::vec3(0.62f, 0.66f, 0.78f),
                          PaleStarAt);
    return texels;
}

// Each runtime makes its own texture and sprite from the texels.
class RateUsSprites final : public hex::Service {
public:
    static RateUsSprites& Get() {
        hex::Runtime& runtime = hex::Runtime::Current();
        // The instance belongs to the runtime: the first caller adds it and later callers in the
        // same runtime find it. A static would carry its texture over into the next runtime.
        if (auto* sprites = runtime.FindService<RateUsSprites>()) return *sprites;
        return runtime.AddService<RateUsSprites>();
    }
    const std::shared_ptr<hex::Sprite>& StarOff() {
        if (!m_starOff) {
            auto texture = SdfPicture::MakeTexture(k_StarTexels, k_StarTexels, PaleStarTexels(), "RateUs.StarOff");
            // The kit's icon density, so it sits exactly where the Star icon would.
            const hex::Rect whole{0, 0, static_cast<float>(k_StarTexels), static_cast<float>(k_StarTexels)};
            m_starOff = std::make_shared<hex::Sprite>(texture, whole, glm::vec2(0.5f), 200.0f, "RateUs.StarOff");
        }
        return m_starOff;
    }

private:
    std::shared_ptr<hex::Sprite> m_starOff;
};

// --- Pieces ----------------------------------------------------------------------------------

// Fades Yes while it cannot be pressed: the button's interactivity is the popup's to set.
class FadeWhenNotInteractable final : public hex::Behaviour {
public:
    hex::Ref<hex::Button> m_Button;
    hex::Ref<hex::CanvasGroup> m_Group;

protected:
    // The button's state is read anew on each pass, so the popup only has to switch the button and
    // need not know about the fade.
    void LateUpdate() override {
        if (!m_Button || !m_Group) return;
        m_Group->SetAlpha(m_Button->interactable() ? 1.0f : k_DisabledAlpha);
    }
};

UIKit::LabelStyle Style(int size, glm::vec4 color, bool bold = true) {
    UIKit::LabelStyle style;
    style.size = size;
    style.color = color;
    style.bold = bold;
    return style;
}

// A plain button on a kit face, its label named "Label"; the face keeps its own look when
// disabled (the fade shows it instead).
hex::Button& AddAnswerButton(const char* name, hex::Transform& panel, const Place& place, const glm::vec4& color,
                             const char* text, int labelSize) {
    UIKit::ButtonLook look;
    look.color = color;
    look.label = text;
    look.labelSize = labelSize;
    hex::GameObject& face = UIKit::AddButtonFace(name, panel, place, look);
    auto& button = face.AddComponent<hex::Button>();
    hex::ColorBlock colors = button.colors();
    // White multiplies the face by one, so the disabled state adds no tint on top of the fade. The
    // block is a copy and takes effect only through SetColors.
    colors.disabledColor = glm::vec4(1.0f);
    button.SetColors(colors);
    return button;
}

}  // namespace

namespace RateUsLayout {

const std::shared_ptr<hex::Sprite>& StarOffSprite() { return RateUsSprites::Get().StarOff(); }

std::shared_ptr<RateUsPopupSchema> DefaultSchema() {
    auto schema = std::make_shared<RateUsPopupSchema>();
    schema->PanelBg = UIKit::RoundedRect();
    schema->TitleBg = UIKit::RoundedRect();
    schema->TitleTextColor = Palette::Paper;
    schema->StarOn = UIKit::IconSprite(UIKit::Icon::Star);
    // Needs a current runtime, since the pale sprite belongs to one.
    schema->StarOff = StarOffSprite();
    schema->YesButtonBg = UIKit::RoundedRect();
    schema->YesButtonTextColor = Palette::Paper;
    return schema;
}

}  // namespace RateUsLayout

RateUsPopUp& BuildRateUsPopup() {
    hex::ConstructionScope scope;
    hex::RectTransform& canvas = UIKit::AddPortraitCanvas("RateUs", 40);
    RateUsPopUp& popup = canvas.gameObject().AddComponent<RateUsPopUp>();
    std::shared_ptr<RateUsPopupSchema> schema = RateUsLayout::DefaultSchema();
    popup.Schemas = {schema};
    popup.SelectedSchema = schema;

    hex::RectTransform& root = UIKit::AddRect("Root", canvas, Place::Stretch());
    // Root is what gets hidden, not the canvas, so the popup component on the canvas object is not
    // switched off with it.
    popup.CanvasRoot = &root.gameObject();
    UIKit::AddScrim("Scrim", root);
    hex::Image& panel = UIKit::AddPanel("Panel", root, Place::Centre(k_Panel), Palette::Panel);
    popup.PanelBg = &panel;
    hex::Transform& p = panel.transform();

    hex::Image& heading = UIKit::AddImage(
        "Heading", p, Place::At({0.5f, 1.0f}, {0, -k_HeadingInset}, {k_Panel.x - 2 * k_HeadingInset, k_HeadingHeight}),
        schema->TitleBg, Palette::Header);
    heading.SetRaycastTarget(false);
    popup.TitleBg = &heading;
    UIKit::LabelStyle title = Style(Type::Title, schema->TitleTextColor);
    title.outline = true;
    title.bestFit = true;
    popup.TitleText = &UIKit::AddLabel("Title", heading.transform(), Place::Insets(36, 16, 36, 16), "ENJOYING HEXDROP?", title);

    UIKit::LabelStyle message = Style(Type::Body, Palette::InkSoft, false);
    message.bestFit = true;
    // The offset 24 + 170 + 30 = 224 leaves 30 below the heading; with its height of 150 the
    // message ends at 374, short of the star row at 400.
    UIKit::AddLabel("Message", p, Place::At({0.5f, 1.0f}, {0, -(k_HeadingInset + k_HeadingHeight + 30)}, {800, 150}),
                    "Tap a star to rate the game.\nYour stars help us make it better!", message);

    // 5 * 150 + 4 * 18 = 822, which fits the panel's width of 920. Star i starts at i * 168, so
    // the fifth runs from 672 to 822.
    const float rowWidth = k_StarCount * k_StarSize + (k_StarCount - 1) * k_StarGap;
    hex::RectTransform& stars = UIKit::AddRect("Stars", p, Place::At({0.5f, 1.0f}, {0, -400}, {rowWidth, k_StarSize}));
    for (int i = 0; i < k_StarCount; ++i) {
        const std::string name = "Star" + std::to_string(i + 1);
        const float x = static_cast<float>(i) * (k_StarSize + k_StarGap);
        hex::RectTransform& area = UIKit::AddRect(name.c_str(), stars, Place::At({0.0f, 0.5f}, {x, 0}, glm::vec2(k_StarSize)));
        // The touch area: invisible, so the press lands on the whole square.
        auto& hit = area.gameObject().AddComponent<hex::Image>();
        hit.SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
        auto& button = area.gameObject().AddComponent<hex::Button>();
        button.SetTransition(hex::Selectable::Transition::None);
        // Added before the star and 7 lower, so the star covers all but its lower edge.
        UIKit::AddIcon("Shadow", area, Place::Centre(glm::vec2(k_StarSize - 14), {0, -7}), UIKit::Icon::Star,
                       glm::vec4(0.05f, 0.08f, 0.2f, 0.22f));
        hex::Image& star =
            UIKit::AddImage("Star", area, Place::Centre(glm::vec2(k_StarSize - 14)),
                            popup.StarsOnByDefault ? schema->StarOn : schema->StarOff, glm::vec4(1.0f));
        star.SetPreserveAspect(true);
        // The picture is 14 smaller than the square and takes no presses, so they reach the button
        // around it.
        star.SetRaycastTarget(false);
        // Both lists grow together, left to right, so index i means the same star in each: index 0
        // is Star1.
        popup.Stars.push_back(&star);
        popup.StarsButtons.push_back(&button);
    }

    hex::Button& yes = AddAnswerButton("YesButton", p, Place::At({0.5f, 0.0f}, {0, 230}, k_YesButton), Palette::Go, "YES",
                                       Type::Button);
    popup.ButtonYes = &yes;
    popup.YesButtonBg = yes.GetComponent<hex::Image>();
    popup.YesButtonTextColor = yes.GetComponentInChildren<hex::Text>();
    auto& fade = yes.gameObject().AddComponent<FadeWhenNotInteractable>();
    fade.m_Button = &yes;
    // The group sits on the button's own object, so one alpha fades face and label together. No
    // and Later get no such fade.
    fade.m_Group = &yes.gameObject().AddComponent<hex::CanvasGroup>();

    // (340 + 40) / 2 = 190 to either side of the middle, which leaves a gap of 40 between the two
    // buttons.
    const float sideX = (k_SmallButton.x + 40) * 0.5f;
    popup.ButtonNo = &AddAnswerButton("NoButton", p, Place::At({0.5f, 0.0f}, {-sideX, 50}, k_SmallButton), Palette::Off,
                                      "NO", Type::Label);
    popup.ButtonLater = &AddAnswerButton("LaterButton", p, Place::At({0.5f, 0.0f}, {sideX, 50}, k_SmallButton),
                                         Palette::Header, "LATER", Type::Label);

    // Comes last, once all parts are wired; Root must be activated before anything shows.
    root.gameObject().SetActive(false);
    return popup;
}
