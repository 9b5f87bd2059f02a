/*
 * Holds the play state of a main clip and a list of overlapping one-shots, each with its own time.
 * Play, Stop and SetClip clear the voice key, so the mixer sees whatever follows as a new
 * playback. Enabling registers the source with a mixer if there is one; Update moves time only
 * while it is unregistered.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/core/time.h"

namespace hex {

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == m_clip) return;
    m_clip = std::move(clip);
    // The mixer treats another clip as another playback, starting from time().
    m_voice = 0;
    if (m_clip) m_time = std::min(m_time, m_clip->length());
}

void AudioSource::SetVolume(float volume) { m_volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play() {
    if (!m_clip) return;
    m_time = 0;
    m_playing = true;
    m_paused = false;
    m_voice = 0;
}

void AudioSource::Stop() {
    m_playing = false;
    m_time = 0;
    m_voice = 0;
    m_oneShots.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    m_oneShots.push_back({std::move(clip), m_volume * volumeScale, 0.0f});
}

bool AudioSource::isPlaying() const { return (m_playing && !m_paused) || !m_oneShots.empty(); }

void AudioSource::Advance(float seconds) {
    if (m_playing && !m_paused && m_clip) {
        m_time += seconds;
        const float length = m_clip->length();
        if (m_time >= length) {
            // An empty clip ends even when looping, because subtracting a length of 0 would never
            // finish. A 2 s loop at 2.3 s wraps to 0.3 s.
            if (m_loop && length > 0) {
                while (m_time >= length) m_time -= length;
            } else {
                m_playing = false;
                m_time = 0;
                m_voice = 0;
            }
        }
    }
    // One-shots advance even while the main clip is paused.
    for (OneShot& shot : m_oneShots) shot.time += seconds;
    std::erase_if(m_oneShots, [](const OneShot& s) { return s.time >= s.clip->length(); });
}

void AudioSource::Awake() {
    if (m_playOnAwake) Play();
}

void AudioSource::OnEnable() {
    if (AudioMixer* mixer = AudioMixer::Find()) mixer->Add(*this);
    // Awake may have started the clip already, and the check avoids a restart. OnDisable clears
    // m_playing, so enabling again plays from the beginning.
    if (m_playOnAwake && !m_playing) Play();
}

void AudioSource::OnDisable() {
    if (m_mixerIndex >= 0) {
        if (AudioMixer* mixer = AudioMixer::Find()) mixer->Remove(*this);
    }
    m_playing = false;
    m_voice = 0;
    m_oneShots.clear();
}

void AudioSource::Update() {
    if (m_mixerIndex < 0) Advance(Time::unscaledDeltaTime());
}

}  // namespace hex
