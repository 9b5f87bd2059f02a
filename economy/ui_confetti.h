#pragma once
// UIConfetti: coloured paper pieces on a UI canvas, for the celebrations of the result
// screens (the level-complete confetti and the bursts and sparkles around a won skin).
//
// The engine's ParticleSystem draws in the 3D world, under every overlay canvas, so it cannot
// show over a screen; this emitter draws its pieces as images of the canvas it sits on,
// children of its own rect, above what was built before it. What the screens call particle
// emitters are these.
//
// - Rain: pieces start above the top edge of the emitter's rect, spread over its width, and
//   fall (gravity, a sideways flutter); they fade out over the last third of their life.
// - Burst: pieces leave the rect's centre in every direction, slow down and fall.
// - Sparkle: pieces appear at random points of the rect, grow and shrink in place (the idle
//   glitter around a won picture); with Loop they keep coming.
// Every piece spins and flips (its width follows a cosine, like paper turning over).
//
// Play() starts a new emission (pieces still flying start over); Stop() hides every piece at
// once. IsPlaying() is true while any piece of the emission is alive, or always with Loop
// until Stop. Disabling the emitter stops it. The pieces (Count images, children of the
// emitter) are made once, when the emitter wakes (or when a Play finds Count raised), and
// reused by every emission after.
//
// Time: real (unscaled) seconds, so a celebration plays the same under a slowed or stopped
// game clock. Randomness comes from the emitter's own generator, so cosmetics never take
// draws from the game's seeded random (a level plays the same with or without a screen's
// confetti). Main thread only.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/random.h"

namespace hex {
class Image;
class RectTransform;
}  // namespace hex

enum class eConfettiMode { Rain = 0, Burst = 1, Sparkle = 2 };

class UIConfetti : public hex::Behaviour {
public:
    // Designer settings, read when an emission starts (and, for motion, every frame).
    eConfettiMode Mode = eConfettiMode::Rain;
    int Count = 60;                   // [Limit: >= 0] pieces of one emission
    bool Loop = false;                // a piece whose life ends starts again until Stop
    float EmitDuration = 0.4f;        // seconds over which the pieces set off (0: all at once)
    glm::vec2 Lifetime{1.8f, 2.8f};   // seconds, min and max
    glm::vec2 Speed{250.0f, 700.0f};  // units per second at the start, min and max
    float Gravity = 900.0f;           // units per second squared, downwards
    float Drag = 0.9f;                // share of speed lost per second (0: none)
    glm::vec2 PieceSize{18.0f, 34.0f};  // width and height of a piece, units (the height is the max)
    float MaxSpin = 540.0f;           // degrees per second either way
    std::vector<glm::vec4> Colors;    // empty: the kit's festive colours

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Pieces showing now (tests, pictures).
    int VisibleCount() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Piece {
        hex::Ref<hex::Image> image;
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
        glm::vec2 size{0.0f};
        glm::vec4 color{1.0f};
        float delay = 0;  // seconds before it sets off
        float age = 0;
        float life = 1;
        float angle = 0;  // degrees
        float spin = 0;   // degrees per second
        float flip = 0;   // phase of the paper's turn, radians
        float flipSpeed = 0;
        bool alive = false;
    };

    void MakePieces();
    void Launch(Piece& piece, float delay);
    void Show(Piece& piece);
    glm::vec4 PickColor();

    std::vector<Piece> m_pieces;
    hex::RandomGenerator m_random;
    bool m_looping = false;
};
