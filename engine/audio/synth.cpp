#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <numbers>
#include <utility>
#include <vector>

namespace hex::synth {
namespace {

constexpr double k_twoPi = 2.0 * std::numbers::pi;

// xorshift32: a fixed seed per sound keeps every render identical.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    // Uniform in [-1, 1).
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t m_state;
};

std::vector<float> Silence(int sampleRate, double seconds) {
    assert(sampleRate > 0);
    return std::vector<float>(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0f);
}

// Scales so the loudest sample has magnitude `peak`.
void Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

// Short linear ramps at both ends, so a sound starts and stops at zero whatever its shape.
void Taper(std::vector<float>& samples, int sampleRate, double seconds) {
    const std::size_t n = std::min(samples.size() / 2, static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

std::shared_ptr<const AudioClip> Finish(const char* name, int sampleRate, std::vector<float> samples, float peak) {
    Normalize(samples, peak);
    return std::make_shared<const AudioClip>(name, sampleRate, std::move(samples));
}

double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

}  // namespace

static std::shared_ptr<const AudioClip> RenderClick(int sampleRate) {
    std::vector<float> out = Silence(sampleRate, 0.025);
    Noise noise(0x2c1b3c6du);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double envelope = (1.0 - std::exp(-t / 0.0004)) * std::exp(-t / 0.004);
        const double tone = 0.75 * std::sin(k_twoPi * 2200.0 * t) + 0.25 * noise.Next();
        out[i] = static_cast<float>(envelope * tone);
    }
    Taper(out, sampleRate, 0.002);
    return Finish("click", sampleRate, std::move(out), 0.7f);
}

static std::shared_ptr<const AudioClip> RenderPop(int sampleRate) {
    constexpr double k_seconds = 0.09;
    std::vector<float> out = Silence(sampleRate, k_seconds);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // A bubble's pitch rises quickly and then settles.
        const double hz = 350.0 + 1050.0 * std::sqrt(t / k_seconds);
        phase += k_twoPi * hz / sampleRate;
        const double envelope = (1.0 - std::exp(-t / 0.002)) * std::exp(-t / 0.025);
        out[i] = static_cast<float>(envelope * std::sin(phase));
    }
    Taper(out, sampleRate, 0.005);
    return Finish("pop", sampleRate, std::move(out), 0.8f);
}

static std::shared_ptr<const AudioClip> RenderSplash(int sampleRate) {
    constexpr double k_seconds = 0.7;
    std::vector<float> out = Silence(sampleRate, k_seconds);
    Noise noise(0x5eed5a1au);
    // Chamberlin state-variable low-pass; the cutoff falls from a hiss to a murmur.
    double low = 0, band = 0;
    // Above about an eighth of the rate this filter form turns unstable.
    const double highestCutoff = sampleRate / 8.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double cutoff = std::min(highestCutoff, 400.0 + 5600.0 * std::exp(-t / 0.12));
        const double f = 2.0 * std::sin(std::numbers::pi * cutoff / sampleRate);
        constexpr double k_damping = 1.2;
        const double high = noise.Next() - low - k_damping * band;
        band += f * high;
        low += f * band;
        const double envelope = (1.0 - std::exp(-t / 0.008)) * std::exp(-t / 0.18);
        out[i] = static_cast<float>(envelope * low);
    }
    Taper(out, sampleRate, 0.01);
    return Finish("splash", sampleRate, std::move(out), 0.8f);
}

namespace {

constexpr int k_rest = -1;
constexpr double k_beatSeconds = 60.0 / 150.0;

// Eighth notes, one bar of eight per chord (C, Am, F, G).
constexpr std::array<int, 32> k_melody = {
    76, 79, 84, 79, 76, 74, 72, 74,      //
    76, 72, 69, 72, 76, 79, 76, k_rest,  //
    77, 81, 84, 81, 77, 76, 74, 76,      //
    74, 79, 83, 79, 77, 74, 71, 74,
};
// Quarter notes: root, root, fifth, root of each chord.
constexpr std::array<int, 16> k_bass = {
    48, 48, 55, 48,  //
    45, 45, 52, 45,  //
    41, 41, 48, 41,  //
    43, 43, 50, 43,
};

// Adds one note to a looping buffer, wrapping past the end onto the start.
template <class Voice>
void AddNote(std::vector<float>& loop, int sampleRate, double start, double seconds, Voice voice) {
    const std::size_t n = loop.size();
    const std::size_t first = static_cast<std::size_t>(std::lround(start * sampleRate));
    const std::size_t count = static_cast<std::size_t>(seconds * sampleRate);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        loop[(first + i) % n] += static_cast<float>(voice(t));
    }
}

// Attack, exponential decay, and a release that reaches zero exactly at `length`.
double NoteEnvelope(double t, double length, double attack, double decay, double release) {
    const double rise = std::min(1.0, t / attack);
    const double fall = std::min(1.0, std::max(0.0, (length - t) / release));
    return rise * std::exp(-t / decay) * fall;
}

}  // namespace

static std::shared_ptr<const AudioClip> RenderMusicLoop(int sampleRate) {
    std::vector<float> out = Silence(sampleRate, k_musicLoopSeconds);

    const double eighth = k_beatSeconds / 2;
    for (std::size_t i = 0; i < k_melody.size(); ++i) {
        if (k_melody[i] == k_rest) continue;
        const double hz = MidiToHz(k_melody[i]);
        const double length = eighth * 0.9;
        AddNote(out, sampleRate, static_cast<double>(i) * eighth, length, [=](double t) {
            // Odd harmonics falling off as 1/n^2: a soft, flute-like triangle.
            const double p = k_twoPi * hz * t;
            const double wave = std::sin(p) - std::sin(3 * p) / 9 + std::sin(5 * p) / 25;
            return 0.28 * NoteEnvelope(t, length, 0.006, 0.25, 0.02) * wave;
        });
    }
    for (std::size_t i = 0; i < k_bass.size(); ++i) {
        const double hz = MidiToHz(k_bass[i]);
        const double length = k_beatSeconds * 0.92;
        AddNote(out, sampleRate, static_cast<double>(i) * k_beatSeconds, length, [=](double t) {
            const double p = k_twoPi * hz * t;
            const double wave = std::sin(p) + 0.35 * std::sin(2 * p);
            return 0.4 * NoteEnvelope(t, length, 0.004, 0.3, 0.03) * wave;
        });
    }
    Noise noise(0x7a11c0deu);
    for (int beat = 0; beat < 16; ++beat) {
        // One fresh noise burst per tick, differenced to take the low end out.
        std::vector<float> tick(static_cast<std::size_t>(0.04 * sampleRate));
        float previous = 0;
        for (float& s : tick) {
            const float white = noise.Next();
            s = white - previous;
            previous = white;
        }
        const double length = static_cast<double>(tick.size()) / sampleRate;
        AddNote(out, sampleRate, (beat + 0.5) * k_beatSeconds, length, [&](double t) {
            const std::size_t i = std::min(tick.size() - 1, static_cast<std::size_t>(t * sampleRate));
            return 0.05 * NoteEnvelope(t, length, 0.001, 0.012, 0.005) * tick[i];
        });
    }
    return Finish("music_loop", sampleRate, std::move(out), 0.7f);
}

static std::shared_ptr<const AudioClip> RenderTick(int sampleRate) {
    std::vector<float> out = Silence(sampleRate, 0.08);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // A wood block: a round fundamental and a quieter partial that dies sooner. The
        // 1.5 ms rise takes the edge off the strike.
        const double body = std::sin(k_twoPi * 990.0 * t) * std::exp(-t / 0.018);
        const double knock = 0.3 * std::sin(k_twoPi * 2630.0 * t) * std::exp(-t / 0.006);
        out[i] = static_cast<float>((1.0 - std::exp(-t / 0.0015)) * (body + knock));
    }
    Taper(out, sampleRate, 0.004);
    return Finish("tick", sampleRate, std::move(out), 0.55f);
}

namespace {

// Adds a note that stops at the end of the buffer (one-off sounds do not wrap).
template <class Voice>
void AddOneOffNote(std::vector<float>& out, int sampleRate, double start, Voice voice) {
    const std::size_t first = static_cast<std::size_t>(std::lround(start * sampleRate));
    for (std::size_t i = first; i < out.size(); ++i) {
        out[i] += static_cast<float>(voice(static_cast<double>(i - first) / sampleRate));
    }
}

}  // namespace

static std::shared_ptr<const AudioClip> RenderWin(int sampleRate) {
    constexpr double k_seconds = 1.0;
    std::vector<float> out = Silence(sampleRate, k_seconds);
    // C5 E5 G5 C6 in steps of 0.1 s; every note rings on to the end, so the steps pile up
    // into a C major chord that fades out.
    constexpr std::array<int, 4> k_notes = {72, 76, 79, 84};
    for (std::size_t n = 0; n < k_notes.size(); ++n) {
        const double start = 0.1 * static_cast<double>(n);
        const double length = k_seconds - start;
        const double hz = MidiToHz(k_notes[n]);
        const bool last = n + 1 == k_notes.size();
        const double gain = last ? 1.0 : 0.7;
        const double decay = last ? 0.4 : 0.3;
        AddOneOffNote(out, sampleRate, start, [=](double t) {
            // A soft bell: the fundamental, a fading octave for the strike, a faint twelfth.
            const double p = k_twoPi * hz * t;
            const double wave = std::sin(p) + 0.25 * std::exp(-t / 0.08) * std::sin(2 * p) + 0.06 * std::sin(3 * p);
            return gain * NoteEnvelope(t, length, 0.008, decay, 0.12) * wave;
        });
    }
    Taper(out, sampleRate, 0.005);
    return Finish("win", sampleRate, std::move(out), 0.6f);
}

static std::shared_ptr<const AudioClip> RenderLose(int sampleRate) {
    constexpr double k_seconds = 1.0;
    std::vector<float> out = Silence(sampleRate, k_seconds);
    // G4 F4 Eb4, each until the next begins, then C4 to the end, sagging by a quarter tone.
    constexpr std::array<int, 4> k_notes = {67, 65, 63, 60};
    constexpr double k_step = 0.18;
    for (std::size_t n = 0; n < k_notes.size(); ++n) {
        const double start = k_step * static_cast<double>(n);
        const bool last = n + 1 == k_notes.size();
        const double length = last ? k_seconds - start : k_step + 0.02;
        const double hz = MidiToHz(k_notes[n]);
        double phase = 0;
        AddOneOffNote(out, sampleRate, start, [=](double t) mutable {
            if (t >= length) return 0.0;
            const double bend = last ? std::pow(2.0, -0.5 / 12.0 * std::min(1.0, t / length)) : 1.0;
            phase += k_twoPi * hz * bend / sampleRate;
            // The music's soft triangle, with a touch of octave so the low notes carry.
            const double wave = std::sin(phase) - std::sin(3 * phase) / 9 + 0.2 * std::sin(2 * phase);
            return NoteEnvelope(t, length, 0.01, last ? 0.35 : 0.4, last ? 0.15 : 0.03) * wave;
        });
    }
    Taper(out, sampleRate, 0.005);
    return Finish("lose", sampleRate, std::move(out), 0.6f);
}

std::shared_ptr<const AudioClip> Render(Sound sound, int sampleRate) {
    switch (sound) {
        case Sound::Click: return RenderClick(sampleRate);
        case Sound::Pop: return RenderPop(sampleRate);
        case Sound::Splash: return RenderSplash(sampleRate);
        case Sound::MusicLoop: return RenderMusicLoop(sampleRate);
        case Sound::Tick: return RenderTick(sampleRate);
        case Sound::Win: return RenderWin(sampleRate);
        case Sound::Lose: return RenderLose(sampleRate);
    }
    return nullptr;
}

namespace {

// Every clip rendered so far, by sound and rate. A clip is immutable, so sharing one across
// threads and runtimes is safe; the cache lives until the process exits (and is freed then).
class ClipCache {
public:
    std::shared_ptr<const AudioClip> Get(Sound sound, int sampleRate) {
        std::shared_ptr<Entry> entry;
        {
            std::lock_guard lock(m_mutex);
            auto& slot = m_entries[{sound, sampleRate}];
            if (!slot) slot = std::make_shared<Entry>();
            entry = slot;
        }
        // Rendered outside the map's lock, once: other sounds need not wait for this one, and
        // callers of this one wait for the first render instead of making their own.
        std::call_once(entry->once, [&] { entry->clip = Render(sound, sampleRate); });
        return entry->clip;
    }

private:
    struct Entry {
        std::once_flag once;
        std::shared_ptr<const AudioClip> clip;
    };
    std::mutex m_mutex;
    std::map<std::pair<Sound, int>, std::shared_ptr<Entry>> m_entries;
};

std::shared_ptr<const AudioClip> Shared(Sound sound, int sampleRate) {
    static ClipCache cache;
    return cache.Get(sound, sampleRate);
}

}  // namespace

std::shared_ptr<const AudioClip> Click(int sampleRate) { return Shared(Sound::Click, sampleRate); }
std::shared_ptr<const AudioClip> Pop(int sampleRate) { return Shared(Sound::Pop, sampleRate); }
std::shared_ptr<const AudioClip> Splash(int sampleRate) { return Shared(Sound::Splash, sampleRate); }
std::shared_ptr<const AudioClip> MusicLoop(int sampleRate) { return Shared(Sound::MusicLoop, sampleRate); }
std::shared_ptr<const AudioClip> Tick(int sampleRate) { return Shared(Sound::Tick, sampleRate); }
std::shared_ptr<const AudioClip> Win(int sampleRate) { return Shared(Sound::Win, sampleRate); }
std::shared_ptr<const AudioClip> Lose(int sampleRate) { return Shared(Sound::Lose, sampleRate); }

}  // namespace hex::synth
