#pragma once
// AudioSource: plays a clip (looping or once) and one-shots at a volume, unless muted. A
// muted source keeps playing silently, so unmuting resumes where the sound is. The mixer
// that turns sources into sound reads this state; without one (headless) sources still
// advance their play position, so game logic sees the same isPlaying either way.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace hex {

class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip() const { return m_clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { m_clip = std::move(clip); }
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    bool mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

    void Play();
    void Stop();
    void Pause() { m_paused = true; }
    void UnPause() { m_paused = false; }
    // Plays the clip once on top of whatever plays, at volume x volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    // Playing the main clip, or any one-shot.
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const { return m_time; }

    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volume;
        float time;
    };
    const std::vector<OneShot>& oneShots() const { return m_oneShots; }

    // Advances play positions by `seconds` (the mixer, or the runtime without one).
    void Advance(float seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::shared_ptr<const AudioClip> m_clip;
    std::vector<OneShot> m_oneShots;
    float m_volume = 1;
    float m_time = 0;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playOnAwake = false;
    bool m_playing = false;
    bool m_paused = false;
};

}  // namespace hex
