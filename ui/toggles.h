#pragma once
// The on/off switches of the screens and the fill bar.
//
// - ImageToggle shows its OnImage object exactly when on and its OffImage object exactly when
//   off.
// - ToggleButton2 flips on a click of its ExtendedButton (set up when enabled).
// - ToggleButton flips on a click of its plain button, moving its knob between the
//   "offPosition" and "onPosition" markers (0.25 s, OutCirc).
// Set(title, state, callback) shows the title, applies the state (which calls the handler held
// until then) and only then makes `callback` the handler, so the new handler is not called for
// the initial state. Applying a state calls the handler with it.
//
// ProgressBar fills its image (fill = p, or 1 - p when inverted).

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace hex {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace hex

namespace QuorvGamesSDKSlim::UI {

class ExtendedButton;

class ImageToggle final : public hex::Behaviour {
public:
    hex::Ref<hex::GameObject> OnImage;
    hex::Ref<hex::GameObject> OffImage;

    void Set(bool s);
    void Toggle();
    bool m_State() const { return m_state; }

private:
    bool m_state = false;
};

class ToggleButton2 final : public hex::Behaviour {
public:
    hex::Ref<ExtendedButton> m_Button;
    hex::Ref<hex::Text> m_Title;  // "Title"
    hex::Ref<ImageToggle> m_ToggleImage;
    std::function<void(bool)> OnToggle;

    void Set(const std::string& title, bool state, std::function<void(bool)> callback);
    bool m_isOn() const { return m_on; }

protected:
    void OnEnable() override;

private:
    void Apply(bool state);
    bool m_on = false;
};

class ToggleButton final : public hex::Behaviour {
public:
    hex::Ref<hex::Button> m_Button;
    hex::Ref<hex::Text> m_Title;  // "Title"
    hex::Ref<ImageToggle> m_ToggleImage;
    hex::Ref<hex::Transform> m_OffPosition;  // "offPosition"
    hex::Ref<hex::Transform> m_OnPosition;   // "onPosition"
    std::function<void(bool)> OnToggle;

    void Set(const std::string& title, bool state, std::function<void(bool)> callback);
    bool m_isOn() const { return m_on; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(bool state, bool animate);
    bool m_on = false;
    hex::SubscriptionToken m_click = 0;
};

class ProgressBar final : public hex::Behaviour {
public:
    bool InvertProgress = false;
    hex::Ref<hex::Image> ProgressBarImage;  // a filled image

    void Open();   // activates the bar's object
    void Close();  // deactivates it
    void SetProgress(float p);
};

}  // namespace QuorvGamesSDKSlim::UI
