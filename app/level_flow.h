#pragma once
// The end of a won level until the game has its level-complete screen: the result shows for a
// short pause and then the game resets into the next level (the stored level has already
// advanced). The reset shows the welcome screen, whose start button begins the next level. A
// lost level ends on its fail screen, whose tap restarts it.
//
// The result is the HUD text "LevelResult" ("Level N complete!").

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
    void LevelCompleted();

    hex::ScopedSubscription m_loaded;
    hex::ScopedSubscription m_completed;
};

// Adds the result text and the flow under `hud`.
void BuildLevelFlow(hex::RectTransform& hud);

}  // namespace hexdrop
