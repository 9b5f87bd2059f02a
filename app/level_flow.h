#pragma once
// The level flow until the game has its screens: a loaded level waits behind a "Tap to play"
// prompt, a tap (a release of the pointer, as a button takes a click) anywhere starts it, and
// a level's end shows its result for a short pause and then resets into the next level (a won
// level has already advanced the stored level; a lost one is played again).
//
// The prompt is the HUD text "TapToPlay" (active only while a level waits), the result the
// HUD text "LevelResult" ("Level N complete!" or "Level N failed").

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace hex {
class RectTransform;
class Text;
}  // namespace hex

namespace hexdrop {

class TapToPlayFlow final : public hex::Behaviour {
public:
    // Game time between a level's end and the reset into the next level.
    static constexpr float k_PauseAfterLevel = 1.5f;

    hex::Ref<hex::Text> m_Prompt;
    hex::Ref<hex::Text> m_Result;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Show(hex::Text* text, bool shown);
    void LevelEnded(bool won);

    bool m_waiting = false;
    hex::ScopedSubscription m_loaded;
    hex::ScopedSubscription m_started;
    hex::ScopedSubscription m_completed;
    hex::ScopedSubscription m_failed;
};

// Adds the prompt, the result text and the flow under `hud`.
void BuildLevelFlow(hex::RectTransform& hud);

}  // namespace hexdrop
