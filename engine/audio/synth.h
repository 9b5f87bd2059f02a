#pragma once
// Sounds made in code, so the game needs no sound files. Every clip is mono at `sampleRate`
// (samples per second, > 0; 44100 or 48000 are typical) and deterministic: the same rate
// always gives the same samples (noise comes from a fixed seed). Every clip peaks below 1 and
// starts and ends near zero, so it plays without a click.
//
// The shared clips (Click, Pop, Splash, Tick, Win, Lose, MusicLoop) render each (sound, rate)
// once per process and hand out that same clip afterwards, from any thread (the music loop
// takes about 15 ms to render; a scene build asks for its clips every time). Clips are
// immutable, so the cache is data, not runtime state: it outlives runtimes and is freed at
// exit. Render always renders anew.

#include <memory>

#include "engine/audio/audio_clip.h"

namespace hex::synth {

enum class Sound { Click, Pop, Splash, MusicLoop, Tick, Win, Lose };

// A freshly rendered clip (tests and benchmarks; the game uses the shared ones below).
std::shared_ptr<const AudioClip> Render(Sound sound, int sampleRate);

// A short, bright tick for buttons: 25 ms.
std::shared_ptr<const AudioClip> Click(int sampleRate);
// A rising bubble blip for pickups and counters: 90 ms.
std::shared_ptr<const AudioClip> Pop(int sampleRate);
// Something falling into water: a burst of noise whose low-pass cutoff sinks, 0.7 s.
std::shared_ptr<const AudioClip> Splash(int sampleRate);
// A soft wooden tick for each second of a countdown: 80 ms.
std::shared_ptr<const AudioClip> Tick(int sampleRate);
// A rising jingle for a won level: C, E, G and the high C in quick steps, ringing on together
// as a chord; 1 s.
std::shared_ptr<const AudioClip> Win(int sampleRate);
// A falling jingle for a lost level: G, F, E flat, then a low C that sags a little as it
// fades; 1 s.
std::shared_ptr<const AudioClip> Lose(int sampleRate);

// A seamless music loop: four bars of 4/4 at 150 beats per minute (k_musicLoopSeconds),
// a melody in eighth notes over a plucked bass through C, A minor, F and G, with soft
// off-beat ticks. Notes that ring past the end are folded onto the start, so the last
// sample leads into the first like any two neighbours; play it with loop on.
inline constexpr double k_musicLoopSeconds = 16 * 60.0 / 150.0;
std::shared_ptr<const AudioClip> MusicLoop(int sampleRate);

}  // namespace hex::synth
