// The sound manager: the stored mute choices applied to its sources (at wake, at every change,
// across a restart), the sound-effect and music plays, the mute trace; and the game scene's
// sound and haptic managers under the registry.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/sdk/haptics.h"
#include "framework/managers.h"
#include "framework/storage_manager.h"
#include "presentation/haptic_manager.h"
#include "presentation/sound_manager.h"
#include "support/game_fixture.h"
#include "support/trace_capture.h"

namespace {

using Clip = std::shared_ptr<const hex::AudioClip>;

Clip Tone(float seconds) {
    return std::make_shared<const hex::AudioClip>("tone", 8000, std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.5f));
}

// The storage manager and the sound manager with its sources, as the game scene has them
// (without the rest of the game).
class SoundManagerTest : public hex::testing::GameTest {
protected:
    // `withUISource` false leaves the UI sound source out.
    void Load(bool withUISource = true) {
        hex::SceneManager::RegisterScene("SoundUnderTest", [this, withUISource](hex::Scene&) {
            hex::GameObject::Create("StorageManager").AddComponent<StorageManager>();
            hex::GameObject& go = hex::GameObject::Create("SoundManager");
            sound = &go.AddComponent<SoundManager>();
            music = &go.AddComponent<hex::AudioSource>();
            game = &go.AddComponent<hex::AudioSource>();
            sound->MusicSource = music;
            sound->SFXGameAudioSource = game;
            if (withUISource) {
                ui = &go.AddComponent<hex::AudioSource>();
                sound->SFXUIAudioSource = ui;
            }
            sound->UIClickSFX = hex::synth::Click(48000);
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("SoundUnderTest"));
    }
    static StorageManager& Storage() { return StorageManager::Instance(); }

    SoundManager* sound = nullptr;
    hex::AudioSource* music = nullptr;
    hex::AudioSource* game = nullptr;
    hex::AudioSource* ui = nullptr;
};

// The choices a player made last time are on the sources as soon as the manager wakes, before
// any frame, so nothing is heard that should not be.
TEST_F(SoundManagerTest, StoredMuteStatesSurviveARestartAndApplyWhenTheManagerWakes) {
    Load();
    EXPECT_FALSE(music->mute());
    EXPECT_FALSE(game->mute());
    sound->SetMusicMute(true);
    sound->SetSFXMute(true);

    Restart();
    Load();
    EXPECT_TRUE(music->mute());
    EXPECT_TRUE(game->mute());
    EXPECT_TRUE(ui->mute());
    EXPECT_TRUE(sound->IsMusicMuted());
    EXPECT_TRUE(sound->IsSFXMuted());
}

// Two toggles give back the stored value and the sources' flags, from either start, and each
// toggle inverts the stored value as it is now (written behind the manager's back too): the
// manager keeps no copy. The other kind of sound is left alone.
TEST_F(SoundManagerTest, TogglingTwiceRestoresTheStoredStateAndTheSourceFlags) {
    struct Case {
        const char* name;
        bool music;  // toggle the music, else the sound effects
        bool startMuted;
    };
    const Case cases[] = {
        {"music from on", true, false},
        {"music from muted", true, true},
        {"effects from on", false, false},
        {"effects from muted", false, true},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Storage().SetIsMusicMuted(c.music && c.startMuted);
        Storage().SetIsSFXMuted(!c.music && c.startMuted);
        sound->UpdateAudioSourcesMuteState();
        const auto toggle = [&] { c.music ? sound->ToggleMusicMute() : sound->ToggleSFXMute(); };
        const auto stored = [&] { return c.music ? Storage().IsMusicMuted() : Storage().IsSFXMuted(); };
        const auto sources = [&] {
            return c.music ? std::vector<bool>{music->mute()} : std::vector<bool>{game->mute(), ui->mute()};
        };
        hex::AudioSource* untouched = c.music ? game : music;

        toggle();
        EXPECT_EQ(stored(), !c.startMuted);
        EXPECT_EQ(sources(), std::vector<bool>(sources().size(), !c.startMuted));
        toggle();
        EXPECT_EQ(stored(), c.startMuted);
        EXPECT_EQ(sources(), std::vector<bool>(sources().size(), c.startMuted));
        EXPECT_FALSE(untouched->mute());

        // Changed in the store directly: the next toggle starts from there.
        c.music ? Storage().SetIsMusicMuted(!c.startMuted) : Storage().SetIsSFXMuted(!c.startMuted);
        toggle();
        EXPECT_EQ(stored(), c.startMuted);
        EXPECT_EQ(sources(), std::vector<bool>(sources().size(), c.startMuted));
    }
}

// Without a UI source the sound-effect choice is stored but the game source keeps its flag;
// the music still follows its own choice.
TEST_F(SoundManagerTest, WithoutAUISourceTheEffectsChoiceIsOnlyStored) {
    Load(false);
    sound->SetSFXMute(true);
    sound->SetMusicMute(true);
    EXPECT_TRUE(Storage().IsSFXMuted());
    EXPECT_FALSE(game->mute());
    EXPECT_TRUE(music->mute());
}

TEST_F(SoundManagerTest, PlaySFXPlaysOnceOnTheGameSourceAndNothingAtNoVolume) {
    Load();
    game->SetVolume(0.8f);
    const Clip clip = Tone(0.5f);
    for (const float scale : {0.0f, -0.5f, std::nanf("")}) {
        SCOPED_TRACE(scale);
        sound->PlaySFX(clip, scale);
        EXPECT_TRUE(game->oneShots().empty());
    }
    sound->PlaySFX(clip, 0.5f);
    ASSERT_EQ(game->oneShots().size(), 1u);
    EXPECT_EQ(game->oneShots()[0].clip, clip);
    EXPECT_FLOAT_EQ(game->oneShots()[0].volume, 0.4f);
    EXPECT_TRUE(ui->oneShots().empty());
    EXPECT_FALSE(music->isPlaying());

    sound->PlayUIClickSound();
    ASSERT_EQ(ui->oneShots().size(), 1u);
    EXPECT_EQ(ui->oneShots()[0].clip, sound->UIClickSFX);
    EXPECT_EQ(game->oneShots().size(), 1u);

    // A missing source is skipped.
    sound->SFXGameAudioSource.Reset();
    sound->SFXUIAudioSource.Reset();
    sound->PlaySFX(clip, 1.0f);
    sound->PlayUIClickSound();
    EXPECT_EQ(game->oneShots().size(), 1u);
    EXPECT_EQ(ui->oneShots().size(), 1u);
}

TEST_F(SoundManagerTest, PlayMusicPutsTheClipOnTheMusicSourceAndStartsItFromTheTop) {
    Load();
    const Clip first = Tone(2.0f);
    sound->PlayMusic(first);
    EXPECT_EQ(music->clip(), first);
    EXPECT_TRUE(music->isPlaying());
    Frames(30);
    EXPECT_GT(music->time(), 0.4f);
    sound->PlayMusic();
    EXPECT_EQ(music->time(), 0.0f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(game->oneShots().empty());
}

// One line per mute change, naming what changed; plays write none.
TEST_F(SoundManagerTest, EveryMuteChangeIsTracedAndPlaysAreNot) {
    hex::testing::TraceCapture trace;
    Load();
    sound->ToggleMusicMute();
    sound->SetSFXMute(true);
    sound->SetSFXMute(false);
    sound->PlaySFX(Tone(0.1f), 1.0f);
    sound->PlayUIClickSound();
    std::vector<std::string> lines;
    for (const auto& line : trace.Lines()) {
        const std::string event = line["event"];
        if (!event.starts_with("sound.")) continue;
        lines.push_back(event + " " + line.value("source", "?") + (line.value("muted", false) ? " muted" : " on"));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"sound.mute Music muted", "sound.mute SFX muted", "sound.mute SFX on"}));
}

// The real game scene: both managers under the registry, the music looping quietly from the
// first frame, the haptic gate reachable through the registry.
TEST_F(SoundManagerTest, TheGameSceneHasBothManagersUnderTheRegistryAndPlaysMusic) {
    hexdrop::RegisterScenes();
    ASSERT_TRUE(hex::SceneManager::LoadScene("Game"));
    Frames(2);
    SoundManager& manager = SoundManager::Instance();
    EXPECT_EQ(manager.transform().parent(), &Managers::Instance().transform());
    ASSERT_TRUE(manager.MusicSource);
    ASSERT_TRUE(manager.SFXGameAudioSource);
    ASSERT_TRUE(manager.SFXUIAudioSource);
    EXPECT_NE(manager.SFXGameAudioSource, manager.SFXUIAudioSource);
    EXPECT_NE(manager.MusicSource, manager.SFXGameAudioSource);
    EXPECT_TRUE(manager.MusicSource->isPlaying());
    EXPECT_TRUE(manager.MusicSource->loop());
    EXPECT_EQ(manager.MusicSource->clip()->name(), "music_loop");
    EXPECT_LE(manager.MusicSource->volume(), 0.5f);
    ASSERT_TRUE(manager.UIClickSFX);
    EXPECT_EQ(manager.UIClickSFX->name(), "click");

    ASSERT_TRUE(Managers::Instance().HapticManager);
    EXPECT_EQ(Managers::Instance().HapticManager->transform().parent(), &Managers::Instance().transform());
    Managers::Instance().HapticManager->Haptic(hex::HapticTypes::SoftImpact, false, true);
    ASSERT_EQ(hex::Haptics::Requests().size(), 1u);
    EXPECT_EQ(hex::Haptics::Requests()[0].type, hex::HapticTypes::SoftImpact);
}

}  // namespace
