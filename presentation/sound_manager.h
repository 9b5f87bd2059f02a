#pragma once
// SoundManagerBase / SoundManager: the game's three audio sources and the player's two mute
// choices. Nothing else in the game changes a source's mute flag.
//
// - The sources and the click clip are scene references set by the scene assembly; any may be
//   missing, and what needs a missing one does nothing.
// - IsMusicMuted / IsSFXMuted are the stored values (StorageManager), read and written at each
//   use; nothing is cached here. The music source follows IsMusicMuted; the game and UI sound
//   sources follow IsSFXMuted, set as a pair and only when the UI source is present (a game
//   source alone keeps the mute flag it was given).
// - The stored states are applied once when the manager wakes (after the storage manager, which
//   wakes earlier), and again at every mute change. Each change writes one trace line
//   `sound.mute {source: "Music" | "SFX", muted}`. Plays are not traced.
// - Sounds are one-shots on their source at that source's volume times the volume scale; a
//   muted source keeps playing them silently (see hex::AudioSource).
//
// Ads that silence audio while on screen restore it themselves; this manager does not track it.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "framework/execution_order.h"
#include "framework/singleton.h"

class SoundManager;

namespace QuorvGamesSDKSlim {

// Names the three sources. No operation takes it; designer data and tools may.
enum class eAudioSource {
    Music = 0,
    Main = 1,
    Secondary = 2,
};

class SoundManagerBase : public Singleton<::SoundManager> {
public:
    int ExecutionOrder() const override { return eExecutionOrderBase::SoundManager; }

    // Scene references ---------------------------------------------------------------------
    hex::Ref<hex::AudioSource> MusicSource;
    hex::Ref<hex::AudioSource> SFXGameAudioSource;
    hex::Ref<hex::AudioSource> SFXUIAudioSource;
    std::shared_ptr<const hex::AudioClip> UIClickSFX;

    // The stored choices; the setters only store (SetMusicMute / SetSFXMute also apply them).
    bool IsMusicMuted() const;
    void SetIsMusicMuted(bool v);
    bool IsSFXMuted() const;
    void SetIsSFXMuted(bool v);

    // UIClickSFX once on the UI source.
    virtual void PlayUIClickSound();
    // The clip once on the game source, at the source's volume x i_VolumeScale ([0, 1] is the
    // useful range). A scale of 0 or less (or NaN) plays nothing.
    virtual void PlaySFX(std::shared_ptr<const hex::AudioClip> i_AudioClip, float i_VolumeScale);
    // Puts the clip on the music source and starts it.
    virtual void PlayMusic(std::shared_ptr<const hex::AudioClip> i_AudioClip);
    // Starts the music source's clip from its beginning.
    virtual void PlayMusic();

    virtual void ToggleMusicMute();
    virtual void SetMusicMute(bool i_IsMute);
    virtual void ToggleSFXMute();
    virtual void SetSFXMute(bool i_IsMute);

    // Called at every game reset while the manager is enabled; a game's manager may override it.
    virtual void OnGameReset() {}

    // Gives the sources the stored mute states.
    void UpdateAudioSourcesMuteState();

protected:
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    hex::ScopedSubscription m_GameResetSubscription;
};

}  // namespace QuorvGamesSDKSlim

class SoundManager final : public QuorvGamesSDKSlim::SoundManagerBase {};
