#pragma once
// SoundManager: the game's audio sources. Only the sound-effect call exists so far; it plays
// nothing.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "framework/execution_order.h"
#include "framework/singleton.h"

class SoundManager;

namespace QuorvGamesSDKSlim {

class SoundManagerBase : public Singleton<::SoundManager> {
public:
    int ExecutionOrder() const override { return eExecutionOrderBase::SoundManager; }

    virtual void PlaySFX(std::shared_ptr<const hex::AudioClip> i_AudioClip, float i_VolumeScale) {
        (void)i_AudioClip;
        (void)i_VolumeScale;
    }
};

}  // namespace QuorvGamesSDKSlim

class SoundManager final : public QuorvGamesSDKSlim::SoundManagerBase {};
