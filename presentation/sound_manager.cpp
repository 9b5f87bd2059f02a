/*
 * Mute changes take one path: a toggle reads the stored choice and passes its opposite to the
 * setter, which stores it, traces it and has UpdateAudioSourcesMuteState copy the stored values to
 * the sources. Playing never checks the mute choice, since the sources carry it themselves.
 */
#include "presentation/sound_manager.h"

#include <utility>

#include "engine/core/trace.h"
#include "framework/game_manager.h"
#include "framework/storage_manager.h"

namespace QuorvGamesSDKSlim {

bool SoundManagerBase::IsMusicMuted() const { return StorageManager::Instance().IsMusicMuted(); }
void SoundManagerBase::SetIsMusicMuted(bool v) { StorageManager::Instance().SetIsMusicMuted(v); }
bool SoundManagerBase::IsSFXMuted() const { return StorageManager::Instance().IsSFXMuted(); }
void SoundManagerBase::SetIsSFXMuted(bool v) { StorageManager::Instance().SetIsSFXMuted(v); }

void SoundManagerBase::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    UpdateAudioSourcesMuteState();
}

void SoundManagerBase::OnEnable() {
    // The callback captures this, so the subscription must not outlive the manager; OnDisable
    // drops it. The call is virtual and reaches a derived OnGameReset.
    m_GameResetSubscription = GameManagerV1::GameManagerBase::OnGameReset.AddScoped([this] { OnGameReset(); });
}

void SoundManagerBase::OnDisable() { m_GameResetSubscription.Reset(); }

void SoundManagerBase::PlayUIClickSound() {
    if (SFXUIAudioSource) SFXUIAudioSource->PlayOneShot(UIClickSFX);
}

void SoundManagerBase::PlaySFX(std::shared_ptr<const hex::AudioClip> i_AudioClip, float i_VolumeScale) {
    // Written as "not above 0" so a NaN scale is refused too instead of reaching the mix.
    if (!(i_VolumeScale > 0)) return;
    if (SFXGameAudioSource) SFXGameAudioSource->PlayOneShot(std::move(i_AudioClip), i_VolumeScale);
}

void SoundManagerBase::PlayMusic(std::shared_ptr<const hex::AudioClip> i_AudioClip) {
    if (MusicSource) MusicSource->SetClip(std::move(i_AudioClip));
    // Goes through the virtual overload, so overriding that one also changes how a new clip
    // starts. Without a music source both steps do nothing.
    PlayMusic();
}

void SoundManagerBase::PlayMusic() {
    if (MusicSource) MusicSource->Play();
}

void SoundManagerBase::ToggleMusicMute() { SetMusicMute(!IsMusicMuted()); }

void SoundManagerBase::SetMusicMute(bool i_IsMute) {
    // Storing comes first because the update below reads the stored value back; in the other order
    // the source would get the old state.
    SetIsMusicMuted(i_IsMute);
    if (hex::Trace::IsOn()) hex::Trace::Line("sound.mute").Field("source", "Music").Field("muted", i_IsMute);
    UpdateAudioSourcesMuteState();
}

void SoundManagerBase::ToggleSFXMute() { SetSFXMute(!IsSFXMuted()); }

void SoundManagerBase::SetSFXMute(bool i_IsMute) {
    SetIsSFXMuted(i_IsMute);
    if (hex::Trace::IsOn()) hex::Trace::Line("sound.mute").Field("source", "SFX").Field("muted", i_IsMute);
    UpdateAudioSourcesMuteState();
}

void SoundManagerBase::UpdateAudioSourcesMuteState() {
    if (MusicSource) MusicSource->SetMute(IsMusicMuted());
    if (SFXUIAudioSource) {
        // Read once so that both sound sources get the same value.
        const bool muted = IsSFXMuted();
        if (SFXGameAudioSource) SFXGameAudioSource->SetMute(muted);
        SFXUIAudioSource->SetMute(muted);
    }
}

}  // namespace QuorvGamesSDKSlim
