/*
 * Turns a submitted list of voices into one stereo buffer. Submit only parks the list; the next
 * Render adopts it, adds each voice into a zeroed buffer, then applies the master gain and clamps.
 * A voice's position, applied gain and finished flag live in the active list and are copied into
 * its successor, so a playback continues across submissions. Lists circulate by swapping: the
 * replaced active list waits in the pending slot until the next Submit hands it back.
 */
#include "engine/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hex {

void VoiceMixer::Submit(std::vector<MixVoice>& voices, float masterGain) {
    // If no Render came between two Submits, this returns the earlier list unplayed; the latest
    // one wins.
    m_pending.swap(voices);
    m_pendingFresh = true;
    m_master = masterGain;
}

void VoiceMixer::Report(std::vector<VoiceReport>& out) const {
    out.clear();
    for (const MixVoice& v : m_active) out.push_back({v.key, v.position, v.finished});
}

void VoiceMixer::Adopt() {
    // Both lists are sorted by key, so one merge walk pairs old and new entries.
    auto old = m_active.begin();
    for (MixVoice& v : m_pending) {
        while (old != m_active.end() && old->key < v.key) ++old;
        // The clip must match too, since a position in one clip means nothing in another.
        if (old != m_active.end() && old->key == v.key && old->clip == v.clip) {
            v.position = old->position;
            v.appliedGain = old->appliedGain;
            v.finished = old->finished;
        } else {
            // A new voice starts at its volume: ramping it in would soften every attack.
            v.appliedGain = v.gain;
            v.finished = false;
            const double length = v.clip ? static_cast<double>(v.clip->samples()) : 0.0;
            v.position = std::clamp(v.position, 0.0, length);
        }
    }
    m_active.swap(m_pending);
    m_pendingFresh = false;
}

void VoiceMixer::MixVoiceInto(MixVoice& voice, float* stereo, int frames) const {
    if (voice.finished || voice.paused) return;
    const AudioClip* clip = voice.clip.get();
    const std::size_t count = clip ? clip->data().size() : 0;
    if (count == 0 || clip->frequency() <= 0 || m_frequency <= 0) {
        voice.finished = true;
        return;
    }
    const float* samples = clip->data().data();
    const double length = static_cast<double>(count);
    // Clip samples per output frame: a 22050 Hz clip on a 44100 Hz output gives 0.5, so every
    // second frame falls midway between two samples and is interpolated.
    const double step = static_cast<double>(clip->frequency()) / m_frequency;
    double position = voice.position;
    if (position >= length) {
        // Only a voice that entered at (or beyond) its end gets here.
        if (!voice.loop) {
            voice.finished = true;
            return;
        }
        position = std::fmod(position, length);
    }

    // Both gains must be zero: a voice muted just now still has its old applied gain and needs the
    // ramp below.
    if (voice.gain == 0.0f && voice.appliedGain == 0.0f) {
        position += step * frames;
        if (position >= length) {
            if (voice.loop) {
                position = std::fmod(position, length);
            } else {
                voice.finished = true;
            }
        }
        voice.position = position;
        return;
    }

    // Volume and mute changes ramp across one buffer instead of stepping, which would click.
    float gain = voice.appliedGain;
    // Going from 1 to 0 over 4 frames applies 1, 0.75, 0.5 and 0.25; the next buffer starts at 0.
    const float gainStep = (voice.gain - gain) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        const std::size_t at = static_cast<std::size_t>(position);
        const double fraction = position - static_cast<double>(at);
        const float a = samples[at];
        // Past the last sample a loop reads on from its start; a one-off holds its last value.
        const float b = at + 1 < count ? samples[at + 1] : (voice.loop ? samples[0] : a);
        const float value = (a + (b - a) * static_cast<float>(fraction)) * gain;
        stereo[2 * i] += value;
        stereo[2 * i + 1] += value;
        gain += gainStep;
        position += step;
        if (position >= length) {
            if (!voice.loop) {
                voice.finished = true;
                break;
            }
            // A remainder rather than one subtraction, because a step can be longer than a very
            // short clip.
            position = std::fmod(position, length);
        }
    }
    voice.position = position;
    voice.appliedGain = voice.gain;
}

void VoiceMixer::Render(float* stereo, int frames) {
    if (frames <= 0) return;
    if (m_pendingFresh) Adopt();
    std::memset(stereo, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    for (MixVoice& v : m_active) MixVoiceInto(v, stereo, frames);

    float master = m_appliedMaster;
    const float masterStep = (m_master - master) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        // Clamping waits until after the master gain: voices summing to 1.6 under a master of 0.5
        // come out at 0.8, unclipped.
        stereo[2 * i] = std::clamp(stereo[2 * i] * master, -1.0f, 1.0f);
        stereo[2 * i + 1] = std::clamp(stereo[2 * i + 1] * master, -1.0f, 1.0f);
        master += masterStep;
    }
    m_appliedMaster = m_master;
    m_framesRendered += static_cast<std::uint64_t>(frames);
}

}  // namespace hex
