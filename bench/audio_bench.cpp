// Audio: the callback's mixing cost per device buffer, the main thread's per-frame cost of
// publishing sources to a running device, and how long the synthesised clips take to make.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/audio/voice_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

constexpr int k_bufferFrames = 1024;

// A device buffer (1024 frames at 48 kHz, 21 ms of sound) mixed from N voices, half of them
// at another rate so interpolation does real work.
void BM_MixBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    hex::VoiceMixer mixer(48000);
    const auto music = hex::synth::MusicLoop(48000);
    const auto splash = hex::synth::Splash(44100);
    std::vector<hex::MixVoice> list;
    for (int i = 0; i < voices; ++i) {
        hex::MixVoice& v = list.emplace_back();
        v.key = static_cast<std::uint64_t>(i + 1);
        v.clip = i % 2 ? splash : music;
        v.loop = true;
        v.gain = 0.5f;
    }
    mixer.Submit(list, 1.0f);
    std::vector<float> out(2 * k_bufferFrames);
    for (auto _ : state) {
        mixer.Render(out.data(), k_bufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

// One frame of a runtime whose only work is N playing sources on the dummy device, with
// positions read back from the device (the windowed game's mode).
void BM_FrameWithSources(benchmark::State& state) {
    const int sources = static_cast<int>(state.range(0));
    hex::Runtime runtime(hex::RuntimeConfig{.seed = 1, .seeded = true});
    runtime.AddService<hex::AudioMixer>(runtime, hex::AudioMixerConfig{.driver = "dummy", .clock = hex::AudioClock::Device});
    const auto pop = hex::synth::Pop(48000);
    for (int i = 0; i < sources; ++i) {
        auto& source = hex::GameObject::Create("speaker").AddComponent<hex::AudioSource>();
        source.SetClip(pop);
        source.SetLoop(true);
        source.Play();
        source.PlayOneShot(pop);
    }
    for (auto _ : state) runtime.Tick(1.0f / 60.0f);
    runtime.scenes().UnloadAll();
}
BENCHMARK(BM_FrameWithSources)->Arg(0)->Arg(8)->Arg(64);

// Rendering the music loop anew; the game pays it once per process (synth::MusicLoop shares
// the first render).
void BM_SynthMusicLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(hex::synth::Render(hex::synth::Sound::MusicLoop, 48000));
}
BENCHMARK(BM_SynthMusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace
