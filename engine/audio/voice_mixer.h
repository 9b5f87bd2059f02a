#pragma once
// VoiceMixer: the part of the audio mixer that runs on the audio thread, kept free of SDL so
// it can be driven directly. The main thread describes what plays as a list of voices once
// per frame (Submit); the audio thread adopts the newest list at its next Render, carrying
// its own state (play position, applied gain, finished) over for voices it already knows,
// and mixes them. Report copies that state back for the main thread.
//
// Threads: Submit and Report (main thread) and Render (audio thread) must not overlap; the
// owner serialises them (AudioMixer holds SDL's device lock around Submit and Report, and SDL
// holds it around the callback). Render never allocates and never releases a clip: lists
// only change hands by swapping, and the caller frees the list Submit hands back.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace hex {

struct MixVoice {
    // Identifies one playback of one clip; a new Play is a new key. Lists are sorted by key.
    std::uint64_t key = 0;
    std::shared_ptr<const AudioClip> clip;
    // In clip samples. For a voice new to the audio thread, where it starts; afterwards the
    // audio thread's own position wins (as long as key and clip stay the same).
    double position = 0;
    float gain = 1;  // 0 while muted: the voice still advances, silently
    bool loop = false;
    bool paused = false;  // holds its position

    // Audio-thread state, carried from list to list.
    float appliedGain = 0;
    bool finished = false;
};

struct VoiceReport {
    std::uint64_t key;
    double position;  // clip samples
    bool finished;
};

class VoiceMixer {
public:
    explicit VoiceMixer(int frequency, float masterGain = 1)
        : m_master(masterGain), m_appliedMaster(masterGain), m_frequency(frequency) {}

    // Output sample rate (frames per second); set before the first Render.
    int frequency() const { return m_frequency; }
    void SetFrequency(int frequency) { m_frequency = frequency; }

    // Main thread. Hands over `voices` (sorted by key) and master gain; `voices` comes back
    // holding a list the audio thread no longer uses, for the caller to clear outside the lock.
    void Submit(std::vector<MixVoice>& voices, float masterGain);
    // Main thread. The audio thread's state of every voice it plays, sorted by key.
    void Report(std::vector<VoiceReport>& out) const;

    // Audio thread. Writes `frames` interleaved stereo frames, clamped to [-1, 1].
    void Render(float* stereo, int frames);

    std::uint64_t framesRendered() const { return m_framesRendered; }

private:
    void Adopt();
    void MixVoiceInto(MixVoice& voice, float* stereo, int frames) const;

    std::vector<MixVoice> m_active;
    std::vector<MixVoice> m_pending;
    bool m_pendingFresh = false;
    float m_master;
    float m_appliedMaster;
    int m_frequency;
    std::uint64_t m_framesRendered = 0;
};

}  // namespace hex
