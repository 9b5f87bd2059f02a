/*
 * Builds the shop screen's object tree in code, along with the welcome screen's button for the
 * shop. BuildScreenShop lays out the panel from top to bottom (title, preview, tabs, grid, unlock
 * buttons), and each Add function creates the shapes of one part before attaching the component
 * that runs it. Object names matter, since ShopItem finds its children by them, and so does
 * creation order, since later siblings lie over earlier ones. ShopPreview is the one behaviour
 * defined here: while enabled it follows the shop manager's select and unlock events and redraws
 * the large picture. Both builders keep a ConstructionScope open throughout, and the screen is
 * returned inactive.
 */
#include "economy/shop_layout.h"

#include <string>

#include "economy/collectable_sender.h"
#include "economy/open_shop_button.h"
#include "economy/reward_pictures.h"
#include "economy/screen_shop.h"
#include "economy/shop_buttons_controller.h"
#include "economy/shop_item.h"
#include "economy/shop_manager.h"
#include "economy/shop_tab.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/extension_methods.h"
#include "framework/tween_ids.h"
#include "presentation/transform_animators.h"
#include "ui/extended_button.h"
#include "ui/extended_button_rv.h"
#include "ui/screen_layouts.h"
#include "ui/screen_welcome.h"
#include "ui/ui_kit.h"

using QuorvGamesSDKSlim::Animation::Scaler;
using QuorvGamesSDKSlim::Collectable::CollectableSender;
using QuorvGamesSDKSlim::Shop::ItemData;
using QuorvGamesSDKSlim::Shop::OpenShopButton;
using QuorvGamesSDKSlim::Shop::ShopButtonsController;
using QuorvGamesSDKSlim::Shop::ShopItem;
using QuorvGamesSDKSlim::Shop::ShopManager;
using QuorvGamesSDKSlim::Shop::ShopTab;
using QuorvGamesSDKSlim::Shop::ShopTabController;
using QuorvGamesSDKSlim::UI::eExtendedButtonModuleType;
using QuorvGamesSDKSlim::UI::ExtendedButton;
using QuorvGamesSDKSlim::UI::ExtendedButton_RV;
using QuorvGamesSDKSlim::UI::ExtendedButtonModuleBehaviour;
using UIKit::Icon;
using UIKit::Place;
using UIKit::Style;
namespace Palette = UIKit::Palette;
namespace Type = UIKit::Type;
using glm::vec2;
using glm::vec4;

namespace {

// --- Where things go (units; the panel's own coordinates, y down from its top) ---------------

constexpr float k_PanelTop = 210;     // below the HUD's coin counter (which ends at 120)
constexpr float k_PanelBottom = 150;  // above a banner's room
constexpr float k_PanelSide = 40;
constexpr float k_PanelWidth = 1080 - 2 * k_PanelSide;  // 1000
// This and the other Y values are centres, while k_GridTop is the grid's upper edge. Moving one
// part means checking its neighbours: the preview, 270 high around 290, spans 155 to 425, and the
// tabs, 112 high around 500, span 444 to 556.
constexpr float k_TitleY = 82;
constexpr float k_PreviewY = 290;
constexpr vec2 k_Preview{920, 270};
constexpr float k_TabsY = 500;
constexpr vec2 k_Tab{440, 112};
constexpr float k_GridTop = 572;
// Three columns take 3 * 296 + 2 * 18 = 924 of the panel's 1000 units, leaving 38 at each side.
// Three rows take 3 * 236 + 2 * 16 = 740, so the grid ends at 572 + 740 = 1312, above the buttons'
// row, which starts at 1445 - 85 = 1360.
constexpr vec2 k_Cell{296, 236};
constexpr vec2 k_CellGap{18, 16};
constexpr int k_GridColumns = 3;
constexpr int k_GridRows = 3;
constexpr float k_ButtonsY = 1445;  // centre of the unlock buttons' row
// Two halves and the 20 between them add up to the wide button: 450 + 20 + 450 = 920.
constexpr vec2 k_HalfButton{450, 170};
constexpr vec2 k_WideButton{920, 170};
constexpr vec4 k_PanelColor{0.14f, 0.16f, 0.22f, 1.0f};
constexpr vec4 k_CardColor{0.20f, 0.23f, 0.31f, 1.0f};
constexpr vec4 k_Slate{0.45f, 0.49f, 0.60f, 1.0f};  // closed pictures on the dark cells
constexpr vec4 k_PillDark{0.06f, 0.07f, 0.11f, 0.78f};

// The welcome screen's shop button: right under the settings button (ui/screen_layouts.cpp
// k_CornerPlace: 40 from the right, 148 down, 156 round).
constexpr float k_ShopButton = 156;
// Comes to 332: the settings button ends at 148 + 156 = 304, and 28 is the gap under it.
constexpr float k_ShopButtonTop = 148 + 156 + 28;

// Centred at (x, y below the top centre) of the parent.
Place Box(float x, float y, vec2 size) {
    // The layout counts y downwards and the anchored offset counts it upwards, hence the minus
    // sign. The middle pivot makes x and y name the box's centre.
    Place place = Place::At({0.5f, 1.0f}, {x, -y}, size);
    place.pivot = vec2(0.5f);
    return place;
}


hex::Image& Decor(const char* name, hex::Transform& parent, const Place& place, std::shared_ptr<hex::Sprite> sprite,
                  const vec4& color) {
    hex::Image& image = UIKit::AddImage(name, parent, place, std::move(sprite), color);
    // Decoration must not take presses, or it would block the button area that shares its parent.
    image.SetRaycastTarget(false);
    return image;
}

hex::Image& Picture(const char* name, hex::Transform& parent, const Place& place, const vec4& color) {
    hex::Image& image = Decor(name, parent, place, UIKit::Circle(), color);
    // The circle only stands in until a sprite is set. Item pictures may have other proportions,
    // and this keeps them from being stretched to the box.
    image.SetPreserveAspect(true);
    return image;
}

// A coin and an amount side by side, centred in `row`.
hex::Text& AddCoinAmount(hex::Transform& row, float height, int textSize, const char* iconName, const char* textName,
                         const std::string& amount) {
    // Coin, gap and text are centred as one group, with text room for four characters of 0.66 of
    // the font size. For height 64 and size 40 the coin is 57.6, the text 105.6 and the total
    // 173.2; the coin's centre lands at -86.6 + 28.8 = -57.8 and the text's at -86.6 + 67.6 + 52.8
    // = 33.8.
    const float icon = height * 0.9f;
    const float textWidth = static_cast<float>(textSize) * 0.66f * 4.0f;
    const float total = icon + 10.0f + textWidth;
    UIKit::AddIcon(iconName, row, Place::Centre({icon, icon}, {-total * 0.5f + icon * 0.5f, 0}), Icon::Coin);
    UIKit::LabelStyle style = Style(textSize, Palette::Paper, true);
    // Left-aligned so that a short amount stays next to the coin instead of drifting to the middle
    // of its box.
    style.alignment = hex::TextAnchor::MiddleLeft;
    hex::Text& text = UIKit::AddLabel(textName, row,
                                      Place::Centre({textWidth, height}, {-total * 0.5f + icon + 10.0f + textWidth * 0.5f, 0}),
                                      amount, style);
    // An amount longer than the four-character room runs on to the right on the same line rather
    // than wrapping.
    text.SetHorizontalOverflow(hex::HorizontalWrapMode::Overflow);
    return text;
}

// The big picture of the item last shown by the shop (highlights of locked items included),
// with what it is to the player under it.
class ShopPreview final : public hex::Behaviour {
public:
    hex::Ref<hex::Image> m_Picture;
    hex::Ref<hex::Text> m_Caption;

protected:
    void OnEnable() override {
        // The events report later changes only, so the current selection is drawn by hand below.
        // Without a manager or a selection the preview keeps what it last showed.
        m_select = ShopManager::OnSelectItem.AddScoped([this](const ItemData& item) { Show(item); });
        m_unlock = ShopManager::OnUnlockItem.AddScoped([this](const ItemData& item) { Show(item); });
        if (!ShopManager::IsInstanceNull()) {
            if (const ItemData* selected = ShopManager::Instance().SelectedItem()) Show(*selected);
        }
    }
    void OnDisable() override {
        // Replacing the subscriptions drops the handlers, which capture this, so a disabled
        // preview is no longer called. OnEnable subscribes afresh.
        m_select = {};
        m_unlock = {};
    }

private:
    void Show(const ItemData& item) {
        if (m_Picture) {
            m_Picture->SetSprite(RewardPictures::Of(item));
            // A locked item is tinted with the same slate that the cells' closed pictures are
            // built with.
            m_Picture->SetColor(item.IsUnlocked() ? Palette::Paper : k_Slate);
        }
        if (!m_Caption) return;
        // The order decides the caption: an equipped item is normally unlocked as well, so testing
        // for ownership first would show OWNED for it.
        if (item.IsSelected()) {
            m_Caption->SetText("EQUIPPED");
        } else if (item.IsUnlocked()) {
            m_Caption->SetText("OWNED");
        } else if (item.UnlockMethod == QuorvGamesSDKSlim::Shop::eItemUnlockMethod::WatchAD) {
            // Gives the full number of videos, not what is left: an item needing 3 with 1 watched
            // still reads WATCH 3 ADS. The cell's own badge has the progress.
            m_Caption->SetText("WATCH " + std::to_string(item.RequiredAdsToWatch) + " ADS");
        } else {
            m_Caption->SetText("LOCKED");
        }
    }

    hex::ScopedSubscription m_select;
    hex::ScopedSubscription m_unlock;
};

// --- The parts -------------------------------------------------------------------------------

void AddPreview(hex::Transform& panel) {
    // Added from back to front: card, glow, ground shadow, picture, then the caption pill over the
    // picture's corner.
    hex::Image& card = Decor("Preview", panel, Box(0, k_PreviewY, k_Preview), UIKit::RoundedRect(), k_CardColor);
    Decor("Glow", card.transform(), Place::Centre({300, 300}, {0, 6}), UIKit::Circle(), vec4(1.0f, 1.0f, 1.0f, 0.07f));
    Decor("Ground", card.transform(), Place::At({0.5f, 0.0f}, {0, 40}, {220, 36}), UIKit::Circle(), vec4(0, 0, 0, 0.28f));
    hex::Image& picture = Picture("Preview Picture", card.transform(), Place::Centre({270, 270}, {0, 0}), Palette::Paper);
    hex::Image& pill = Decor("Preview Badge", card.transform(), Place::At({1.0f, 0.0f}, {-24, 24}, {250, 64}), UIKit::Pill(),
                             k_PillDark);
    hex::Text& caption = UIKit::AddLabel("Preview Name", pill.transform(), Place::Stretch(), "EQUIPPED",
                                         Style(Type::Caption, Palette::Paper, false, true));
    // The preview does not search by name as the cells do; its two references are handed over
    // here, and Show tests both before using them.
    auto& preview = card.gameObject().AddComponent<ShopPreview>();
    preview.m_Picture = &picture;
    preview.m_Caption = &caption;
}

void AddTab(hex::Transform& tabs, float x, const char* caption) {
    // The tab row is exactly one tab high, so half the tab's height centres the tab in it.
    hex::Image& panel = UIKit::AddImage("Tab", tabs, Box(x, k_Tab.y * 0.5f, k_Tab), UIKit::Pill(), Palette::Off);
    hex::GameObject& tab = panel.gameObject();
    auto& button = tab.AddComponent<ExtendedButton>();
    button.CanDoScaleAnim = false;
    hex::Text& label = UIKit::AddLabel("Caption", panel.transform(), Place::Stretch(), caption,
                                       Style(Type::Label, Palette::Paper, true, true));
    // The tab colours its caption itself; the button must not put its authored colour back.
    label.gameObject().AddComponent<ExtendedButtonModuleBehaviour>().m_Type = eExtendedButtonModuleType::ColorSet;
    hex::Image& badge = Decor("Notification", panel.transform(), Place::At({1.0f, 1.0f}, {10, 14}, {60, 60}), UIKit::Circle(),
                              Palette::Danger);
    // A child of the badge, so showing or hiding the badge takes the mark along.
    UIKit::AddLabel("Text", badge.transform(), Place::Stretch(), "!", Style(Type::Body, Palette::Paper));
    badge.gameObject().SetActive(false);
    tab.AddComponent<ShopTab>();
}

void AddCell(hex::Transform& grid, int column, int row) {
    // Column centres are -314, 0 and 314, a step of 296 + 18. The 1 subtracted is the middle of
    // three columns, so it has to change together with k_GridColumns.
    const float x = (static_cast<float>(column) - 1.0f) * (k_Cell.x + k_CellGap.x);
    // Measured down from the grid's top to the cell's centre: 118, 370 and 622 for the three rows,
    // a step of 236 + 16.
    const float y = static_cast<float>(row) * (k_Cell.y + k_CellGap.y) + k_Cell.y * 0.5f;
    hex::RectTransform& cell = UIKit::AddRect("Shop Item", grid, Box(x, y, k_Cell));
    hex::Transform& c = cell;

    // ShopItem looks up these exact names, and a child it cannot find is silently left out of its
    // updates. Rename them in both places.
    Decor("Background Panel Image", c, Place::Stretch(), UIKit::RoundedRect(), k_CardColor);
    Decor("Silhouette Image", c, Place::At({0.5f, 0.0f}, {0, 26}, {150, 28}), UIKit::Circle(), vec4(0, 0, 0, 0.3f));
    // The opened picture and the closed silhouette share one place and size, so switching between
    // them does not move the figure.
    Picture("Opened Image", c, Place::Centre({200, 200}, {0, 8}), Palette::Paper);
    Picture("Closed Image Silhouette", c, Place::Centre({200, 200}, {0, 8}), k_Slate);
    hex::Image& question = Decor("Closed Image Question Mark", c, Place::Centre({130, 130}, {0, 12}), UIKit::Circle(), k_Slate);
    UIKit::AddLabel("Mark", question.transform(), Place::Stretch(), "?", Style(Type::Title, k_CardColor));

    hex::Image& selected = Decor("Frame Selected Image", c, Place::Stretch(-6), UIKit::RoundedFrame(), Palette::Header);
    // Hangs under the selected frame, so it appears and vanishes with it and needs no handling in
    // ShopItem.
    hex::Image& check = Decor("Check", selected.transform(), Place::At({1.0f, 1.0f}, {-14, -14}, {56, 56}), UIKit::Circle(),
                              Palette::Go);
    UIKit::AddIcon("Icon", check.transform(), Place::Centre({36, 36}), Icon::Check).SetRaycastTarget(false);
    Decor("Frame Possible Selected Image", c, Place::Stretch(-6), UIKit::RoundedFrame(), Palette::Accent);

    // The video badge: play icon and the videos watched.
    hex::Image& badge = Decor("RV Button Image", c, Place::At({0.5f, 0.0f}, {0, 14}, {190, 62}), UIKit::Pill(), Palette::Go);
    UIKit::AddIcon("Play", badge.transform(), Place::At({0.0f, 0.5f}, {18, 0}, {40, 40}), Icon::Play).SetRaycastTarget(false);
    // ShopItem replaces this text with the videos watched and required whenever it updates its
    // state.
    UIKit::AddLabel("Watched Ads Text", badge.transform(), Place::Insets(64, 4, 14, 4), "0/1",
                    Style(Type::Caption, Palette::Paper, true, true));

    hex::Image& money = Decor("Money Root", c, Place::At({0.5f, 0.0f}, {0, 14}, {190, 62}), UIKit::Pill(), k_PillDark);
    AddCoinAmount(money.transform(), 48, Type::Caption, "Coin Icon", "Cost Text", "200");
    money.gameObject().SetActive(false);

    // Occupies the same spot as the video badge. The two do not collide: UpdateState shows this
    // plate only below the required level, and the badge only once that level is reached.
    hex::Image& level = Decor("Required Level Root", c, Place::At({0.5f, 0.0f}, {0, 14}, {190, 62}), UIKit::Pill(), k_PillDark);
    UIKit::AddIcon("Lock", level.transform(), Place::At({0.0f, 0.5f}, {16, 0}, {40, 40}), Icon::Lock).SetRaycastTarget(false);
    UIKit::AddLabel("Required Level Text", level.transform(), Place::Insets(60, 4, 14, 4), "Lv 1",
                    Style(Type::Caption, Palette::Paper, false, true));

    // The press area over the whole cell; the cell punches itself, the button stays still.
    hex::RectTransform& area = UIKit::AddRect("Button", c, Place::Stretch());
    // Fully transparent: it is there to receive the presses, as the cell's pictures above have
    // raycasts turned off.
    area.gameObject().AddComponent<hex::Image>().SetColor(vec4(1.0f, 1.0f, 1.0f, 0.0f));
    auto& button = area.gameObject().AddComponent<ExtendedButton>();
    button.CanDoScaleAnim = false;

    // Attached after all the children, so the search by name finds them whenever the cell first
    // gathers its references.
    cell.gameObject().AddComponent<ShopItem>();
}

// A video button's face: the video badge on the left, then the caption.
hex::GameObject& AddVideoFace(const char* name, hex::Transform& parent, const Place& place, const vec4& color) {
    UIKit::ButtonLook look;
    look.color = color;
    hex::GameObject& face = UIKit::AddButtonFace(name, parent, place, look);
    // The badge takes its colour from the face, so a new button colour needs no second colour
    // chosen for it.
    hex::Image& badge = Decor("Video Badge", face.transform(), Place::At({0.0f, 0.5f}, {24, 4}, {96, 96}), UIKit::RoundedRect(),
                              UIKit::Shade(color, 0.3f));
    badge.SetPixelsPerUnitMultiplier(2.0f);
    UIKit::AddIcon("Video Icon", badge.transform(), Place::Centre({60, 60}, {4, 0}), Icon::Play);
    return face;
}

hex::Text& AddFaceLabel(hex::Transform& face, const Place& place, const std::string& text, int size, const vec4& color) {
    hex::Text& label = UIKit::AddLabel("Label", face, place, text, Style(size, Palette::Paper, true, true));
    // The outline takes a shade of the button's own colour. A label style that adds no outline is
    // left as it is.
    if (auto* outline = label.gameObject().GetComponent<hex::Outline>()) outline->SetEffectColor(UIKit::Shade(color, 0.5f));
    return label;
}

void AddButtons(hex::Transform& panel, ExtendedButton& loseFocus) {
    hex::RectTransform& row = UIKit::AddRect("Buttons", panel, Box(0, k_ButtonsY, {k_WideButton.x, k_HalfButton.y}));
    // Distance of each half button's centre from the row's middle: (450 + 20) / 2 = 235. The right
    // one then spans 10 to 460 and the left one -460 to -10.
    const float half = (k_HalfButton.x + 20.0f) * 0.5f;
    // Fills the whole row and starts hidden; it is meant for when none of the buttons applies.
    UIKit::AddLabel("Nothing To Unlock Text", row, Place::Stretch(), "REACH HIGHER LEVELS FOR MORE SKINS",
                    Style(Type::Body, UIKit::Palette::Off, false, true))
        .gameObject()
        .SetActive(false);

    // Coins for a coin price.
    {
        UIKit::ButtonLook look;
        look.color = Palette::Go;
        hex::GameObject& face =
            UIKit::AddButtonFace("Unlock Cash Random Button", row, Place::Centre(k_HalfButton, {half, 0}), look);
        AddFaceLabel(face.transform(), Place::At({0.5f, 1.0f}, {0, -16}, {410, 70}), "UNLOCK RANDOM", Type::Label, Palette::Go);
        hex::RectTransform& cost = UIKit::AddRect("Cost", face.transform(), Place::At({0.5f, 0.0f}, {0, 22}, {300, 64}));
        AddCoinAmount(cost, 64, Type::Label, "Coin Icon", "Random Skin Cost Text", "200");
        face.AddComponent<ExtendedButton>().ResetOnDisable = false;
    }
    // A random unlock for a video.
    {
        // Uses the left half, as the RV Cash Button does further down, so only one of the two may
        // be shown at a time.
        hex::GameObject& face =
            AddVideoFace("RV Unlock Random Button", row, Place::Centre(k_HalfButton, {-half, 0}), Palette::Header);
        AddFaceLabel(face.transform(), Place::Insets(132, 16, 20, 16), "WATCH TO UNLOCK", Type::Label, Palette::Header);
        face.AddComponent<ExtendedButton_RV>().ResetOnDisable = false;
    }
    // Coins for a video; they fly from its coin to the HUD's counter.
    {
        hex::GameObject& face = AddVideoFace("RV Cash Button", row, Place::Centre(k_HalfButton, {-half, 0}), Palette::Header);
        AddFaceLabel(face.transform(), Place::At({0.5f, 1.0f}, {60, -16}, {300, 70}), "WATCH", Type::Label, Palette::Header);
        hex::RectTransform& coins = UIKit::AddRect("Coins", face.transform(), Place::At({0.5f, 0.0f}, {60, 22}, {300, 64}));
        // The coin has its own name here, unlike the price's Coin Icon, because it is where the
        // flying coins start.
        AddCoinAmount(coins, 64, Type::Label, "Collectable Icon", "Collectable Text", "0");
        face.AddComponent<ExtendedButton_RV>().ResetOnDisable = false;
        CollectableSender& sender = face.AddComponent<CollectableSender>();
        sender.m_PayoutReason = "shop_video_coins";
    }
    // One video towards the highlighted video item.
    {
        // As wide as both halves together, so the half buttons have to be hidden while it is up.
        // It is built hidden for that reason.
        hex::GameObject& face = AddVideoFace("RV Unlock Button", row, Place::Centre(k_WideButton), Palette::Header);
        AddFaceLabel(face.transform(), Place::Insets(140, 16, 140, 16), "WATCH AD", Type::Button, Palette::Header);
        auto& button = face.AddComponent<ExtendedButton_RV>();
        button.ResetOnDisable = false;
        // An item may need several videos: the button stays usable after each one.
        button.DisableButtonAfterAdShown = false;
        face.SetActive(false);
    }
    // The states show and hide the four buttons after their set-up, so hiding one must not
    // unwire it; the controller resets them all when it is disabled.
    auto& controller = row.gameObject().AddComponent<ShopButtonsController>();
    // Passed in because the lose-focus button is a sibling of this row, not a child, so a search
    // below the row would not reach it.
    controller.m_LoseFocusButton = &loseFocus;
}

}  // namespace

Screen_Shop& BuildScreenShop(hex::Transform& screens) {
    // Stays open until the function returns, as components are added first and have their fields
    // and references set afterwards.
    hex::ConstructionScope scope;
    // AddScreen fills this in with the object the screen's parts go under; everything below hangs
    // from it.
    hex::RectTransform* content = nullptr;
    Screen_Shop& screen = ScreenLayout::AddScreen<Screen_Shop>(screens, content, true);

    UIKit::AddScrim("Scrim", *content);
    hex::Image& panel = UIKit::AddPanel("Panel", *content, Place::Insets(k_PanelSide, k_PanelBottom, k_PanelSide, k_PanelTop),
                                        k_PanelColor);
    hex::Transform& p = panel.transform();
    UIKit::AddLabel("Title", p, Box(0, k_TitleY, {600, 110}), "SHOP", Style(Type::Title, Palette::Paper, true));

    UIKit::ButtonLook close;
    close.color = Palette::Danger;
    close.round = true;
    close.hasIcon = true;
    close.icon = Icon::Close;
    UIKit::AddButtonFace("CloseButton", p, Place::At({1.0f, 1.0f}, {-24, -18}, {132, 132}), close)
        .AddComponent<ExtendedButton>();

    AddPreview(p);

    // The row is 1000 - 80 = 920 wide. The tabs' centres sit at -230 and 230, which leaves 20
    // between them and puts their outer edges at -450 and 450.
    hex::RectTransform& tabs = UIKit::AddRect("Tabs", p, Box(0, k_TabsY, {k_PanelWidth - 80, k_Tab.y}));
    AddTab(tabs, -(k_Tab.x + 20) * 0.5f, "COMMON");
    AddTab(tabs, (k_Tab.x + 20) * 0.5f, "RARE");
    // Added once both tabs exist under the row.
    tabs.gameObject().AddComponent<ShopTabController>();

    // 924 by 740. The lose-focus area is centred on the grid, at 572 + 370 = 942, and is 40 larger
    // each way, so it reaches 20 past the cells on every side.
    const vec2 gridSize{k_GridColumns * k_Cell.x + (k_GridColumns - 1) * k_CellGap.x,
                        k_GridRows * k_Cell.y + (k_GridRows - 1) * k_CellGap.y};
    // Behind the grid: a press between or around the cells takes the focus off a video item.
    hex::RectTransform& loseFocus =
        UIKit::AddRect("Lose Focus Button", p, Box(0, k_GridTop + gridSize.y * 0.5f, gridSize + vec2(40, 40)));
    // Invisible, but it gives the area something to press.
    loseFocus.gameObject().AddComponent<hex::Image>().SetColor(vec4(1.0f, 1.0f, 1.0f, 0.0f));
    auto& loseFocusButton = loseFocus.gameObject().AddComponent<ExtendedButton>();
    // No scaling and no haptics, so dropping the focus does not feel like pressing a button.
    loseFocusButton.CanDoScaleAnim = false;
    loseFocusButton.CanDoHaptics = false;

    // Created after the lose-focus area, so the cells lie over it and take their own presses. The
    // grid itself has no image, which lets a press in a gap through to the area behind.
    hex::RectTransform& grid = UIKit::AddRect("Grid", p, Place::At({0.5f, 1.0f}, {0, -k_GridTop}, gridSize));
    // Row by row, left to right, so child order is reading order: child 5 is row 1, column 2,
    // counting from 0.
    for (int row = 0; row < k_GridRows; ++row) {
        for (int column = 0; column < k_GridColumns; ++column) AddCell(grid, column, row);
    }
    AddButtons(p, loseFocusButton);

    screen.gameObject().SetActive(false);
    return screen;
}

OpenShopButton& AddOpenShopButton(Screen_Welcome& welcome) {
    hex::ConstructionScope scope;
    // Placed inside the welcome screen's canvas group when there is one, so the button belongs to
    // the same group as the content there; otherwise it goes directly under the screen.
    hex::Transform* content =
        QuorvGamesSDKSlim::ExtensionMethods::FindDeepChild(&welcome.transform(), "Canvas Group");
    hex::Transform& parent = content ? *content : welcome.transform();

    hex::RectTransform& root = UIKit::AddRect(
        "ShopButton", parent, Place::At({1.0f, 1.0f}, {-40, -k_ShopButtonTop}, {k_ShopButton, k_ShopButton}));
    // The press area is on the root and the drawn face is a child. The pulse scales the face
    // alone, so the area to hit keeps its 156 units.
    auto& hit = root.gameObject().AddComponent<hex::Image>();
    hit.SetSprite(UIKit::Circle());
    hit.SetColor(vec4(1.0f, 1.0f, 1.0f, 0.0f));
    root.gameObject().AddComponent<ExtendedButton>();

    UIKit::ButtonLook look;
    look.color = Palette::Accent;
    look.round = true;
    look.label = "SHOP";
    look.labelSize = Type::Body;
    hex::GameObject& face = UIKit::AddButtonFace("ButtonImage", root, Place::Stretch(), look);
    // The root's image is the one to take presses; the moving face must not catch them.
    face.GetComponent<hex::Image>()->SetRaycastTarget(false);
    // One word on one line: the round face is narrower than its label's box.
    if (auto* label = QuorvGamesSDKSlim::ExtensionMethods::FindDeepChild<hex::Text>(&face.transform(), "Label")) {
        label->SetHorizontalOverflow(hex::HorizontalWrapMode::Overflow);
    }
    auto& pulse = face.AddComponent<Scaler>();
    // Swells to 1.1 and back without end: the 156 face grows to about 172, and with 0.45 for each
    // direction a full beat takes 0.9.
    pulse.FinalScale = glm::vec3(1.1f);
    pulse.Duration = 0.45f;
    pulse.Ease = hex::Ease::InOutSine;
    pulse.LoopCount = -1;
    pulse.LoopType = hex::LoopType::Yoyo;
    // The welcome screen shows through a game reset; so does the button's pulse.
    pulse.UseTweenID = true;
    pulse.TweenID = QuorvGamesSDKSlim::TweenIDsBase::NoKillOnReset;

    // Attached to the root, not the face, so the badge keeps still while the face pulses.
    hex::Image& badge = Decor("Notification", root, Place::At({1.0f, 1.0f}, {8, 8}, {64, 64}), UIKit::Circle(), Palette::Danger);
    UIKit::AddLabel("Text", badge.transform(), Place::Stretch(), "!", Style(Type::Body, Palette::Paper));
    badge.gameObject().SetActive(false);

    auto& button = root.gameObject().AddComponent<OpenShopButton>();
    button.m_ShopType = QuorvGamesSDKSlim::Shop::eItemType::Skin;
    // The screen gathers its buttons again, this one included, so its closing resets it too.
    welcome.SetRefs();
    return button;
}
