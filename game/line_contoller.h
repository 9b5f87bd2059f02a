#pragma once
// LineContoller: a drawn line, on every line object (the player's, and one in each rival
// group). LinePositions holds the raw points added since the last reset, each lifted 0.05 m;
// the line renderer on the same object always shows their smoothed form (LineSmoother with
// the gameplay LineSegmentSize). Every added point re-smooths the whole line, which stays
// short because every line is cleared when a level loads and when the cells fall.
//
// FinishedDrawing(characters) sends n characters along the smoothed line: character i walks
// to the point at the fraction 1 - i/n of its length (LerpOverDistance), at its own height;
// so character 0 goes to the end and nobody to the start. Fewer than two points: nothing.

#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/character.h"

namespace hex {
class LineRenderer;
}

class LineContoller final : public hex::Behaviour {
public:
    std::vector<glm::vec3> LinePositions;

    void AddPoint(const glm::vec3& point);
    void ResetLine();
    // `characters`: a list of Ref<T> or T* with T a Character, in the order they are sent.
    template <class List>
    void FinishedDrawing(const List& characters) {
        if (!BeginSending()) return;
        const int n = static_cast<int>(std::size(characters));
        int i = 0;
        for (const auto& entry : characters) {
            if (Character* character = AsCharacter(entry)) Send(*character, i, n);
            ++i;
        }
    }
    // Smooths `points`, shows the result and returns it.
    std::vector<glm::vec3> Smoothen(std::span<const glm::vec3> points);
    // The line's colour (the renderer's start and end colour).
    void SetColor(const glm::vec4& color);
    hex::LineRenderer* Renderer() const { return m_Line.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class T>
    static Character* AsCharacter(const hex::Ref<T>& ref) {
        return ref.Get();
    }
    static Character* AsCharacter(Character* character) { return character; }
    bool BeginSending();
    void Send(Character& character, int index, int count);

    hex::Ref<hex::LineRenderer> m_Line;
    std::vector<glm::vec3> m_sending;  // the smoothed line while characters are sent
    hex::ScopedSubscription m_levelLoaded;
    hex::ScopedSubscription m_cellsFall;
};
