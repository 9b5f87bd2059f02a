#pragma once
// AudioMixer: turns the enabled AudioSources into sound on an SDL audio device.
//
// Threads. Once per frame (Phase::AfterLateUpdate, phase_order::k_audio: after the late tweens, so
// volume tweens of this frame are heard) the main thread publishes what plays: for every
// playing source its clip, position, volume, mute, loop and pause, and each of its one-shots.
// SDL's audio thread mixes from that snapshot in its callback (clips resampled to the device
// rate by linear interpolation, mono to both channels, summed, scaled by the master volume,
// clamped) and advances its own play positions. The handoff is guarded by SDL's device lock,
// held only to swap lists and copy positions back; the callback neither allocates nor frees.
//
// Positions. With AudioClock::Device, sources' time() and isPlaying() follow what the device
// has actually played: each frame the main thread copies the audio thread's positions back,
// and a one-off clip stops playing when the device reaches its end. With AudioClock::Frames
// the main thread advances sources by the frame's unscaled time, exactly as sources do
// without any mixer, so a headless run stays reproducible whatever the audio thread's timing;
// the device then plays along on its own clock. Either way each source advances once.
// Muted sources advance silently. While paused (SetPaused, or the application's pause)
// nothing advances and the device is silent.
//
// Devices. The driver is SDL's: `AudioMixerConfig::driver` names one ("dummy", "disk",
// "pulseaudio", "alsa", ...); empty picks "dummy" for a headless application (no sound, no
// device needed, real-time callbacks all the same) and lets SDL choose otherwise. A driver or
// device that fails is reported in one log line (warning) and the mixer runs silent: sources
// advance by frame time and the game goes on.
//
// Install it after Application (it follows the application's pause); at most one per runtime.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/voice_mixer.h"
#include "engine/core/event.h"
#include "engine/core/runtime.h"

namespace hex {

class AudioSource;

enum class AudioClock {
    Automatic,  // Frames when the application is headless (or absent), else Device
    Device,
    Frames,
};

struct AudioMixerConfig {
    std::string driver{};        // SDL audio driver; empty: "dummy" when headless, else SDL's choice
    // With the "disk" driver: the file that receives the raw output (float32 stereo frames at
    // frequency(), paced in real time; complete once the device closes). Passed to SDL through
    // the SDL_DISKAUDIOFILE environment variable; empty keeps what that says (else sdlaudio.raw).
    std::string diskFile{};
    int frequency = 48000;       // requested rate; the device may give another (see frequency())
    int bufferFrames = 1024;     // frames per callback, rounded up to a power of two (~21 ms at 48 kHz)
    float masterVolume = 1;      // [0, 1]
    AudioClock clock = AudioClock::Automatic;
};

class AudioMixer final : public Service {
public:
    AudioMixer(Runtime& runtime, AudioMixerConfig config = {});
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The running runtime's mixer, or null.
    static AudioMixer* Find();
    // The rate to make clips at, so they play without resampling: the running mixer's
    // frequency(), or the default request (48000) without one.
    static int ClipRate();

    // A device is open and playing (false once CloseDevice ran, or when opening failed).
    bool isOpen() const { return m_device != nullptr; }
    // The SDL driver in use, empty while silent.
    const std::string& driver() const { return m_driver; }
    // Why no device is open (empty when one is, or after CloseDevice).
    const std::string& error() const { return m_error; }
    // Output rate in frames per second: the device's, or the requested one while silent.
    int frequency() const { return m_frequency; }
    AudioClock clock() const { return m_clock; }
    // Source positions come from the device (AudioClock::Device with an open device).
    bool followsDevice() const { return isOpen() && m_clock == AudioClock::Device; }
    // Frames the device has mixed so far (any thread).
    std::uint64_t framesMixed() const { return m_framesMixed.load(std::memory_order_relaxed); }

    float masterVolume() const { return m_masterVolume; }
    void SetMasterVolume(float volume);
    bool isPaused() const { return m_paused; }
    void SetPaused(bool paused);

    // Stops output and releases the device; the mixer carries on silent, sources advancing
    // by frame time from where they are.
    void CloseDevice();

    // Enabled sources the mixer drives.
    std::size_t sourceCount() const { return m_sources.size(); }

private:
    friend class AudioSource;
    struct Device;

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void OpenDevice(const AudioMixerConfig& config, bool headless);
    void Publish();
    void AdoptReports();
    std::uint64_t NextKey() { return m_nextKey++; }

    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
    ScopedSubscription m_pauseSubscription;
    std::unique_ptr<Device> m_device;
    std::string m_driver;
    std::string m_error;
    int m_frequency;
    AudioClock m_clock;
    float m_masterVolume;
    bool m_paused = false;
    bool m_subsystemStarted = false;
    std::atomic<std::uint64_t> m_framesMixed{0};
    std::uint64_t m_nextKey = 1;

    std::vector<AudioSource*> m_sources;  // enabled sources; each knows its index
    std::vector<MixVoice> m_building;     // main thread: the next snapshot
    std::vector<VoiceReport> m_reports;   // main thread: the audio thread's last positions
};

}  // namespace hex
