#pragma once
// The end of a level until the game has its result screens: a level's end shows its result
// for a short pause and then resets into the next level (a won level has already advanced the
// stored level; a lost one is played again). The reset shows the welcome screen, whose start
// button begins the next level.
//
// The result is the HUD text "LevelResult" ("Level N complete!" or "Level N failed").

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace hex {
class RectTransform;
class Text;
}  // namespace hex

namespace hexdrop {

class LevelResultFlow final : public hex::Behaviour {
public:
    // Game time between a level's end and the reset into the next level.
    static constexpr float k_PauseAfterLevel = 1.5f;

    hex::Ref<hex::Text> m_Result;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool shown);
    void LevelEnded(bool won);

    hex::ScopedSubscription m_loaded;
    hex::ScopedSubscription m_completed;
    hex::ScopedSubscription m_failed;
};

// Adds the result text and the flow under `hud`.
void BuildLevelFlow(hex::RectTransform& hud);

}  // namespace hexdrop
