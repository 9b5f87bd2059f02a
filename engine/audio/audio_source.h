#pragma once
// AudioSource: plays a clip (looping or once) and one-shots at a volume, unless muted. A
// muted source keeps playing silently, so unmuting resumes where the sound is.
//
// Play positions: with an AudioMixer installed the mixer moves them (from the device, or by
// frame time; see audio_mixer.h) and the source only reports them; without one (a bare
// runtime) the source advances itself in Update by unscaled frame time. Either way game
// logic sees isPlaying() go false when a one-off clip has run its length. Time is unscaled:
// the game's time scale does not slow sound.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace hex {

class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip() const { return m_clip; }
    // Another clip continues from the current time() (clamped to the new clip's length).
    void SetClip(std::shared_ptr<const AudioClip> clip);
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    // [0, 1].
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    bool mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

    // Starts the clip from its beginning (restarts it if it plays). Nothing without a clip.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause() { m_paused = true; }
    void UnPause() { m_paused = false; }
    // Plays the clip once on top of whatever plays, at volume x volumeScale (fixed when it
    // starts; the source's mute still applies). Nothing while the source is disabled.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    // Playing the main clip (and not paused), or any one-shot.
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const { return m_time; }

    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volume;
        float time;              // seconds into the clip
        std::uint64_t voice = 0;  // the mixer's key for it, 0 until the mixer first sees it
    };
    const std::vector<OneShot>& oneShots() const { return m_oneShots; }

    // Advances play positions by `seconds` (the mixer, or the source itself without one).
    void Advance(float seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class AudioMixer;

    std::shared_ptr<const AudioClip> m_clip;
    std::vector<OneShot> m_oneShots;
    std::uint64_t m_voice = 0;  // the mixer's key for the current playback; 0 means a new one
    int m_mixerIndex = -1;      // slot in the mixer's source list, -1 when not registered
    float m_volume = 1;
    float m_time = 0;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playOnAwake = false;
    bool m_playing = false;
    bool m_paused = false;
};

}  // namespace hex
