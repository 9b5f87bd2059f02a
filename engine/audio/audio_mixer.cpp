/*
 * Opens an SDL output device and carries play state between the registered sources and the voices
 * its callback renders. The constructor settles the clock, opens the device, then hooks Publish
 * into the frame and registers sources that are already enabled. Publish first brings positions up
 * to date, through AdoptReports or Advance, and then submits a list of voices built from the
 * result. A numeric key links the two sides: a playback gets one when first published and keeps
 * it, and reports are matched back by it. A key of 0 marks a playback the device has not been told
 * about.
 */
#include "engine/audio/audio_mixer.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/phase_order.h"
#include "engine/platform/application.h"

namespace hex {
namespace {

// What the callback reaches through SDL's userdata pointer. The counter belongs to the mixer, so
// the device must be closed before the mixer's members are destroyed.
struct CallbackState {
    VoiceMixer voices;
    std::atomic<std::uint64_t>* framesMixed;
};

// SDL calls this on its audio thread with the device lock held.
void SDLCALL MixCallback(void* user, Uint8* stream, int bytes) {
    auto& state = *static_cast<CallbackState*>(user);
    // A stereo frame is two 4-byte floats, so 8192 bytes make 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    state.voices.Render(reinterpret_cast<float*>(stream), frames);
    // Relaxed order is enough because the count publishes no other data.
    state.framesMixed->fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

// ALSA's library prints its own diagnostics on stderr (eight lines on a machine without a sound
// card, dozens once asked through a handler) while SDL probes devices; SDL then reports the
// failure, which the mixer turns into one warning that names it. The library's lines are
// dropped. SDL loads the library itself; loading it first (and keeping it for the process) sets
// the handler on the same instance. Nothing happens where the library is absent.
void IgnoreAlsaDiagnostic(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaDiagnostics() {
    // The static initialiser runs once per process, however many mixers are created, and a failed
    // attempt is not repeated.
    static const bool routed = [] {
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
        return set && set(IgnoreAlsaDiagnostic) == 0;
    }();
    (void)routed;
}

// SDL's drivers prefer power-of-two buffers.
Uint16 BufferFrames(int requested) {
    // Doubling from 64 turns 1000 into 1024 and leaves 1024 alone. Zero or negative requests give
    // 64, and the cap of 16384 keeps the result within Uint16.
    int frames = 64;
    while (frames < requested && frames < 16384) frames *= 2;
    return static_cast<Uint16>(frames);
}

// Keeps the callback from running for the length of a scope. It cannot be copied, since a copy
// would unlock the device a second time.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID id) : m_id(id) { SDL_LockAudioDevice(m_id); }
    ~DeviceLock() { SDL_UnlockAudioDevice(m_id); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID m_id;
};

}  // namespace

// Lives on the heap so that the address of `state` given to SDL stays valid when the owning
// pointer moves. An id of 0 means no device was opened.
struct AudioMixer::Device {
    Device(int frequency, float master, std::atomic<std::uint64_t>& frames) : state{VoiceMixer(frequency, master), &frames} {}
    SDL_AudioDeviceID id = 0;
    CallbackState state;
};

AudioMixer::AudioMixer(Runtime& runtime, AudioMixerConfig config)
    : m_runtime(runtime),
      m_frequency(config.frequency),
      m_clock(config.clock),
      m_masterVolume(std::clamp(config.masterVolume, 0.0f, 1.0f)) {
    // Without an Application the mixer counts as headless.
    bool headless = true;
    if (Application* app = runtime.FindService<Application>()) {
        headless = Application::isHeadless();
        // Read before OpenDevice, which uses m_paused to decide whether output starts at once.
        m_paused = Application::isPaused();
        m_pauseSubscription = app->pauseChanged.AddScoped([this](bool paused) { SetPaused(paused); });
    }
    if (m_clock == AudioClock::Automatic) m_clock = headless ? AudioClock::Frames : AudioClock::Device;
    OpenDevice(config, headless);
    m_hook = runtime.AddHook(Phase::AfterLateUpdate, phase_order::k_audio, [this] { Publish(); });
    // Sources enabled before the mixer existed join now.
    for (AudioSource* source : runtime.FindObjectsOfType<AudioSource>()) {
        if (source->isActiveAndEnabled()) Add(*source);
    }
}

// The order matters: the hook goes first so Publish cannot run again, and CloseDevice may still
// walk m_sources to store final positions. Resetting the indices lets the surviving sources
// advance themselves in Update.
AudioMixer::~AudioMixer() {
    m_runtime.RemoveHook(m_hook);
    CloseDevice();
    for (AudioSource* source : m_sources) source->m_mixerIndex = -1;
}

AudioMixer* AudioMixer::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<AudioMixer>() : nullptr;
}

int AudioMixer::ClipRate() {
    const AudioMixer* mixer = Find();
    return mixer ? mixer->frequency() : AudioMixerConfig{}.frequency;
}

void AudioMixer::OpenDevice(const AudioMixerConfig& config, bool headless) {
    // A configured driver wins over the headless default; null leaves the choice to SDL.
    const char* requested = !config.driver.empty() ? config.driver.c_str() : headless ? "dummy" : nullptr;
    auto fail = [&](std::string why) {
        m_error = std::move(why);
        Log::Warning("audio: no sound output (", m_error, "); running silent");
    };

    if (!requested || std::strcmp(requested, "alsa") == 0) SilenceAlsaDiagnostics();
    // Must be asked before the init call below, after which the answer would be yes either way.
    const bool wasRunning = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    // The hint only matters while the subsystem starts; reset it so it does not linger.
    if (requested) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, requested, SDL_HINT_OVERRIDE);
    // SDL counts subsystem starts, so a success here needs exactly one SDL_QuitSubSystem, made on
    // the failure paths below or in CloseDevice.
    const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (requested) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (started != 0) {
        fail(Log::Concat("driver ", requested ? requested : "(default)", ": ", SDL_GetError()));
        return;
    }
    m_subsystemStarted = true;
    const char* current = SDL_GetCurrentAudioDriver();
    if (!current) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystemStarted = false;
        fail("no audio driver available");
        return;
    }
    if (requested && wasRunning && std::strcmp(current, requested) != 0) {
        Log::Warning("audio: SDL audio already runs the '", current, "' driver; '", requested, "' is not used");
    }
    // The disk driver reads its file name from the environment when the device opens.
    if (!config.diskFile.empty()) ::setenv("SDL_DISKAUDIOFILE", config.diskFile.c_str(), 1);

    // Held locally until opening succeeds, so isOpen() stays false on a failure.
    auto device = std::make_unique<Device>(config.frequency, m_masterVolume, m_framesMixed);
    SDL_AudioSpec want{};
    want.freq = config.frequency;
    want.format = AUDIO_F32SYS;  // SDL converts if the hardware wants another format
    want.channels = 2;
    want.samples = BufferFrames(config.bufferFrames);
    want.callback = MixCallback;
    want.userdata = &device->state;
    SDL_AudioSpec have{};
    // Only rate and buffer size may differ from the request. Format and channel count are fixed,
    // which MixCallback relies on when it treats the stream as stereo floats.
    device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                     SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device->id == 0) {
        // The error text is copied before the subsystem shuts down, which could replace it.
        const std::string why = Log::Concat("driver ", current, ": ", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystemStarted = false;
        fail(why);
        return;
    }
    // The device starts paused, so the rate is right before the first callback.
    device->state.voices.SetFrequency(have.freq);
    m_frequency = have.freq;
    m_driver = current;
    m_error.clear();
    m_device = std::move(device);
    SDL_PauseAudioDevice(m_device->id, m_paused ? 1 : 0);
}

void AudioMixer::CloseDevice() {
    if (!m_device) return;
    // Takes the last device positions while there is still a device to ask; later frames advance
    // the sources from there.
    if (followsDevice()) AdoptReports();
    SDL_CloseAudioDevice(m_device->id);  // waits for the audio thread to leave the callback
    m_device.reset();
    if (m_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_subsystemStarted = false;
    m_driver.clear();
}

void AudioMixer::SetMasterVolume(float volume) { m_masterVolume = std::clamp(volume, 0.0f, 1.0f); }

// Stops the whole device and, under the frame clock, the advance in Publish. A source's own pause
// is separate and travels with its voice.
void AudioMixer::SetPaused(bool paused) {
    m_paused = paused;
    if (m_device) SDL_PauseAudioDevice(m_device->id, paused ? 1 : 0);
}

void AudioMixer::Add(AudioSource& source) {
    if (source.m_mixerIndex >= 0) return;
    source.m_mixerIndex = static_cast<int>(m_sources.size());
    m_sources.push_back(&source);
}

// Removes in constant time by moving the last source into the gap: taking A from [A, B, C] leaves
// [C, B] with C's index now 0. A source whose index does not lead back to itself is ignored.
void AudioMixer::Remove(AudioSource& source) {
    const int index = source.m_mixerIndex;
    if (index < 0 || index >= static_cast<int>(m_sources.size()) || m_sources[static_cast<std::size_t>(index)] != &source) {
        return;
    }
    AudioSource* last = m_sources.back();
    m_sources[static_cast<std::size_t>(index)] = last;
    last->m_mixerIndex = index;
    m_sources.pop_back();
    // Comes last because the source may itself be the last entry, whose index was just rewritten.
    source.m_mixerIndex = -1;
}

// Copies the reports under the lock and matches them afterwards, so the callback is not held up by
// the search. The binary search needs the reports in ascending key order.
void AudioMixer::AdoptReports() {
    {
        DeviceLock lock(m_device->id);
        m_device->state.voices.Report(m_reports);
    }
    auto find = [this](std::uint64_t key) -> const VoiceReport* {
        auto it = std::lower_bound(m_reports.begin(), m_reports.end(), key,
                                   [](const VoiceReport& r, std::uint64_t k) { return r.key < k; });
        return it != m_reports.end() && it->key == key ? &*it : nullptr;
    };
    for (AudioSource* s : m_sources) {
        // A source restarted since the last Publish has voice 0 and is skipped, so a report on its
        // earlier playback cannot end or move the new one.
        if (s->m_playing && s->m_voice != 0 && s->m_clip) {
            if (const VoiceReport* r = find(s->m_voice)) {
                if (r->finished) {
                    s->m_playing = false;
                    s->m_time = 0;
                    s->m_voice = 0;
                } else {
                    // Positions count clip samples, so 24000 in a 48000 Hz clip is 0.5 s.
                    s->m_time = static_cast<float>(r->position / s->m_clip->frequency());
                }
            }
        }
        std::erase_if(s->m_oneShots, [&](AudioSource::OneShot& shot) {
            const VoiceReport* r = shot.voice != 0 ? find(shot.voice) : nullptr;
            if (!r) return false;  // not heard yet
            if (r->finished) return true;
            shot.time = static_cast<float>(r->position / shot.clip->frequency());
            return false;
        });
    }
}

void AudioMixer::Publish() {
    if (followsDevice()) {
        AdoptReports();
    } else if (!m_paused) {
        const float seconds = m_runtime.time().unscaledDeltaTime;
        for (AudioSource* s : m_sources) s->Advance(seconds);
    }
    // While silent, no keys are handed out and no list is built.
    if (!m_device) return;

    m_building.clear();
    for (AudioSource* s : m_sources) {
        const bool muted = s->m_mute;
        if (s->m_playing && s->m_clip) {
            // Keeping the key from frame to frame marks this as the same playback; Play, Stop and
            // SetClip reset it to 0.
            if (s->m_voice == 0) s->m_voice = NextKey();
            MixVoice& v = m_building.emplace_back();
            v.key = s->m_voice;
            v.clip = s->m_clip;
            v.position = static_cast<double>(s->m_time) * s->m_clip->frequency();
            // A muted voice is still submitted, with zero gain, so that its position keeps moving.
            v.gain = muted ? 0.0f : s->m_volume;
            v.loop = s->m_loop;
            v.paused = s->m_paused;
        }
        // One-shots do not take the source's loop or pause flags, so pausing a source leaves them
        // sounding.
        for (AudioSource::OneShot& shot : s->m_oneShots) {
            if (shot.voice == 0) shot.voice = NextKey();
            MixVoice& v = m_building.emplace_back();
            v.key = shot.voice;
            v.clip = shot.clip;
            v.position = static_cast<double>(shot.time) * shot.clip->frequency();
            v.gain = muted ? 0.0f : shot.volume;
        }
    }
    // Source order is not key order: a first source restarted now may get key 9 while the second
    // still holds 4.
    std::sort(m_building.begin(), m_building.end(), [](const MixVoice& a, const MixVoice& b) { return a.key < b.key; });
    {
        DeviceLock lock(m_device->id);
        m_device->state.voices.Submit(m_building, m_masterVolume);
    }
    m_building.clear();  // the list handed back; its clips are released here, not on the audio thread
}

}  // namespace hex
