/*
 * Checks sound at three levels: synthesised clips as plain sample arrays, the mixing core by
 * calling it without a device, and the full mixer service with scene sources on SDL's disk and
 * dummy drivers. The disk tests tick the runtime while real time passes, then close the device and
 * read the written frames back, so the file shows what was really mixed. The headless tests step
 * frames and look at source state instead, because there play positions follow frame time. Sources
 * are queried before the device is closed, and the file is read only after it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/audio/voice_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/platform/application.h"
#include "support/engine_fixture.h"

namespace hex {
namespace {

namespace fs = std::filesystem;
using Clip = std::shared_ptr<const AudioClip>;

// A flat clip gives value times gain at whatever position it is read, so a test can check levels
// without knowing where playback stands.
Clip Constant(int frequency, int samples, float value) {
    return std::make_shared<const AudioClip>("constant", frequency, std::vector<float>(static_cast<std::size_t>(samples), value));
}

// The rate decides how long the samples last: four of them at 24000 fill eight frames of a 48000
// output.
Clip FromSamples(int frequency, std::vector<float> samples) {
    return std::make_shared<const AudioClip>("samples", frequency, std::move(samples));
}

// ---------------------------------------------------------------------------------------
// Synthesised clips

TEST(SynthTest, ClipsHaveTheirLengthAreAudibleBoundedAndRepeatable) {
    struct Case {
        const char* name;
        synth::Sound sound;
        // Getter for the cached clip of the same sound. It is checked against a direct
        // synth::Render of the enum value beside it, so the two must stay paired in the table.
        std::function<Clip(int)> shared;
        double seconds;
    };
    const std::vector<Case> cases = {
        {"click", synth::Sound::Click, synth::Click, 0.025},
        {"pop", synth::Sound::Pop, synth::Pop, 0.09},
        {"splash", synth::Sound::Splash, synth::Splash, 0.7},
        {"music", synth::Sound::MusicLoop, synth::MusicLoop, synth::k_musicLoopSeconds},
        {"tick", synth::Sound::Tick, synth::Tick, 0.08},
        {"win", synth::Sound::Win, synth::Win, 1.0},
        {"lose", synth::Sound::Lose, synth::Lose, 1.0},
    };
    for (const Case& c : cases) {
        for (const int rate : {44100, 48000}) {
            SCOPED_TRACE(::testing::Message() << c.name << " at " << rate);
            const Clip clip = synth::Render(c.sound, rate);
            ASSERT_TRUE(clip);
            EXPECT_EQ(clip->frequency(), rate);
            // Lengths round to the nearest sample, halves upwards: the click at 44100 is 0.025 *
            // 44100 = 1102.5, so 1103 samples.
            EXPECT_EQ(clip->samples(), std::lround(c.seconds * rate));
            const std::vector<float>& s = clip->data();
            float peak = 0;
            double energy = 0;
            for (float v : s) {
                peak = std::max(peak, std::abs(v));
                energy += static_cast<double>(v) * v;
            }
            EXPECT_LE(peak, 1.0f);
            EXPECT_GT(peak, 0.5f);
            // The root mean square must pass as well as the peak, because one loud spike in a
            // silent clip would satisfy the peak check alone.
            EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.01);
            // No click at either end of a one-off sound, nor at the music's seam.
            EXPECT_LT(std::abs(s.front()), 0.02f);
            EXPECT_LT(std::abs(s.back()), 0.02f);
            // Compares two separate renders sample for sample, so any noise in a sound has to come
            // out the same on each call.
            EXPECT_EQ(synth::Render(c.sound, rate)->data(), s);
            // The shared clip is that render, made once: asked again, it is the same clip.
            const Clip shared = c.shared(rate);
            EXPECT_EQ(shared->data(), s);
            // Compares pointers, not contents: an equal clip rendered a second time would pass the
            // line above and fail here.
            EXPECT_EQ(c.shared(rate), shared);
        }
    }
}

// Threads asking at once for a clip nobody made yet all get the one clip, rendered once.
TEST(SynthThreadTest, SharedClipsAreMadeOncePerSoundAndRateWhateverTheThread) {
    constexpr int kThreads = 6;
    constexpr int kRate = 11025;  // used by no other test, so the first render is in the race
    // Sized before the threads start. Each thread writes just its own element, so the vectors need
    // no lock.
    std::vector<Clip> splashes(kThreads), clicks(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop goes on changing t while the thread
        // runs.
        threads.emplace_back([&, t] {
            splashes[static_cast<std::size_t>(t)] = synth::Splash(kRate);
            clicks[static_cast<std::size_t>(t)] = synth::Click(kRate);
        });
    }
    // The results may be read only after the joins, which make the threads' writes visible here.
    for (auto& th : threads) th.join();
    // Without this, a getter that returned null to all the threads would pass the splash
    // comparisons below.
    ASSERT_TRUE(splashes.front());
    for (int t = 1; t < kThreads; ++t) {
        EXPECT_EQ(splashes[static_cast<std::size_t>(t)], splashes.front());
        EXPECT_EQ(clicks[static_cast<std::size_t>(t)], clicks.front());
    }
    // The rate is part of the cache key: 22050 must give a clip of its own, not the one made for
    // 11025.
    EXPECT_NE(synth::Splash(kRate * 2), splashes.front());
    EXPECT_EQ(synth::Splash(kRate * 2)->frequency(), kRate * 2);
}

// The jingles go the right way: the win's pitch at its first note is below what it ends on,
// the loss's above. Pitch by zero crossings, which the highest sounding note dominates.
TEST(SynthTest, WinRisesAndLoseFalls) {
    constexpr int kRate = 48000;
    // Counts sign changes per second between two times in the clip. A pure tone changes sign twice
    // per cycle, so 440 Hz gives about 880. That factor of two cancels out, since the results are
    // only compared with each other.
    auto crossingsPerSecond = [](const Clip& clip, double from, double to) {
        const std::vector<float>& s = clip->data();
        const auto first = static_cast<std::size_t>(from * kRate);
        const auto last = static_cast<std::size_t>(to * kRate);
        int crossings = 0;
        // Starts one past the first sample so that both neighbours lie inside the window. Zero
        // counts as positive, so touching zero from above is no crossing.
        for (std::size_t i = first + 1; i < last; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
        return crossings / (to - from);
    };
    const Clip win = synth::Win(kRate);
    // The factor demands a clear rise: the late window must have more than 1.5 times the crossings
    // of the first note. The loss below needs a fall by more than 1.3 in the same way.
    EXPECT_LT(crossingsPerSecond(win, 0.01, 0.09) * 1.5, crossingsPerSecond(win, 0.5, 0.7));
    const Clip lose = synth::Lose(kRate);
    EXPECT_GT(crossingsPerSecond(lose, 0.01, 0.15), 1.3 * crossingsPerSecond(lose, 0.6, 0.8));
}

// When the clip loops, the last sample is followed directly by the first, so the difference
// between those two is the jump heard at the seam.
TEST(SynthTest, MusicLoopEndLeadsIntoItsStart) {
    const Clip music = synth::MusicLoop(48000);
    const std::vector<float>& s = music->data();
    float largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    const float seam = std::abs(s.front() - s.back());
    EXPECT_LT(seam, 0.02f);
    // Judges the seam against the music itself: it must be under a quarter of the largest step
    // between neighbouring samples elsewhere, or it could stand out as a click.
    EXPECT_LT(seam, largestStep / 4);
    // The seam is not bought with silence: sound is under way on both sides of it.
    auto rms = [&](std::size_t from, std::size_t count) {
        double e = 0;
        for (std::size_t i = from; i < from + count; ++i) e += static_cast<double>(s[i]) * s[i];
        return std::sqrt(e / static_cast<double>(count));
    };
    // 0.1 s at 48000.
    const std::size_t tenth = 4800;
    EXPECT_GT(rms(0, tenth), 0.02);
    // Measures the tenth of a second before the last one, so a short fade right at the end is
    // allowed.
    EXPECT_GT(rms(s.size() - 2 * tenth, tenth), 0.02);
}

// ---------------------------------------------------------------------------------------
// The mixing core, driven directly: exact numbers, no device

class VoiceMixerTest : public ::testing::Test {
protected:
    // Leaves position and paused at their defaults. Tests that need other values set them on the
    // returned voice before submitting it.
    static MixVoice Voice(std::uint64_t key, Clip clip, float gain = 1, bool loop = false) {
        MixVoice v;
        v.key = key;
        v.clip = std::move(clip);
        v.gain = gain;
        v.loop = loop;
        return v;
    }
    void Submit(std::vector<MixVoice> voices, float master = 1) {
        mixer.Submit(voices, master);
    }
    // Renders `frames` and returns the left channel, checking the right one matches.
    std::vector<float> Render(int frames) {
        // The filler lies outside the clamped range of -1 to 1, so a frame the mixer failed to
        // write shows up as a wrong value rather than as silence.
        std::vector<float> stereo(static_cast<std::size_t>(2 * frames), -7.0f);
        mixer.Render(stereo.data(), frames);
        std::vector<float> left;
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]) << "frame " << i;
            left.push_back(stereo[2 * i]);
        }
        return left;
    }
    static void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "frame " << i;
    }
    // Looks a voice up by key. A missing key marks the test as failed but still returns a default
    // report, because gtest's fatal assertions cannot be used in a function that returns a value.
    VoiceReport Report(std::uint64_t key) {
        std::vector<VoiceReport> reports;
        mixer.Report(reports);
        for (const VoiceReport& r : reports) {
            if (r.key == key) return r;
        }
        ADD_FAILURE() << "no report for voice " << key;
        return {};
    }

    VoiceMixer mixer{48000};
};

TEST_F(VoiceMixerTest, ResamplesByLinearInterpolationAndEndsAfterTheClip) {
    // Half the device rate: every other output frame lies between two clip samples.
    Submit({Voice(1, FromSamples(24000, {0.0f, 0.4f, 0.8f, 0.2f}))});
    // The clip advances half a sample per frame, so frame 5 is at 2.5, halfway between 0.8 and
    // 0.2, which gives 0.5. Frame 7 is at 3.5 with no sample after it and holds the last one, 0.2.
    // Frame 8 reaches position 4, the end, and from there on it is silent.
    ExpectNear(Render(10), {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.5f, 0.2f, 0.2f, 0.0f, 0.0f});
    EXPECT_TRUE(Report(1).finished);

    // Looping reads on from the start across the seam.
    Submit({Voice(2, FromSamples(24000, {0.0f, 0.4f, 0.8f, 0.2f}), 1, true)});
    // Differs from the run above from frame 7 on: position 3.5 now blends the last sample with the
    // first, (0.2 + 0.0) / 2 = 0.1, and frame 8 is back at sample 0.
    ExpectNear(Render(10), {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.5f, 0.2f, 0.1f, 0.0f, 0.2f});
    const VoiceReport looping = Report(2);
    EXPECT_FALSE(looping.finished);
    // Ten half-sample steps make 5.0, which wraps by the clip's four samples to 1.0.
    EXPECT_DOUBLE_EQ(looping.position, 1.0);
}

TEST_F(VoiceMixerTest, GainsScaleAndTheSumIsClamped) {
    struct Case {
        std::vector<float> gains;
        float master;
        float expected;
    };
    // Each result is 0.8 times the sum of the gains times the master, clamped to 1. In the last
    // case 1.6 * 0.25 = 0.4, where clamping first would give 0.25.
    const std::vector<Case> cases = {
        {{0.5f}, 1.0f, 0.4f},
        {{1.0f}, 0.5f, 0.4f},
        {{0.5f, 0.5f}, 1.0f, 0.8f},
        {{1.0f, 1.0f}, 1.0f, 1.0f},  // 1.6 clamped
        {{1.0f, 1.0f}, 0.25f, 0.4f},  // the master scales before clamping
    };
    for (const Case& c : cases) {
        // A new mixer per case, built with that case's master, because all the frames are
        // compared, including the first. Gains left over from an earlier case could otherwise ramp
        // into them.
        VoiceMixer fresh(48000, c.master);
        std::vector<MixVoice> voices;
        for (std::size_t i = 0; i < c.gains.size(); ++i) voices.push_back(Voice(i + 1, Constant(48000, 64, 0.8f), c.gains[i]));
        fresh.Submit(voices, c.master);
        std::vector<float> stereo(2 * 16);
        fresh.Render(stereo.data(), 16);
        for (float v : stereo) ASSERT_FLOAT_EQ(v, c.expected) << "gains " << c.gains.size() << " master " << c.master;
    }
    // The clamp holds on the negative side too: the sum here is -1.8.
    Submit({Voice(1, Constant(48000, 64, -0.9f)), Voice(2, Constant(48000, 64, -0.9f))});
    for (float v : Render(8)) EXPECT_EQ(v, -1.0f);
}

TEST_F(VoiceMixerTest, KnownVoicesKeepTheirPositionAndNewKeysRestart) {
    // Sample i has the value i / 100, so each rendered value tells the position it was read from.
    const Clip ramp = [] {
        std::vector<float> s(100);
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(i) / 100.0f;
        return FromSamples(48000, s);
    }();
    Submit({Voice(1, ramp)});
    Render(10);
    // The main thread republishes with a stale position: the mixer's own position wins.
    Submit({Voice(1, ramp)});
    EXPECT_FLOAT_EQ(Render(1)[0], 0.10f);
    // A new key (Play again) starts where the main thread says.
    MixVoice replay = Voice(2, ramp);
    replay.position = 50;
    Submit({replay});
    // Voice 1 is not in this list. If it were still mixed, its next sample, 0.11, would be added
    // to the 0.50.
    EXPECT_FLOAT_EQ(Render(1)[0], 0.50f);
    // Same key with another clip is another playback too.
    MixVoice swapped = Voice(2, Constant(48000, 10, 0.3f));
    // Voice 2 stood at 51 in the ramp. Had that position been kept, it would lie past the end of
    // this ten-sample clip and give silence.
    swapped.position = 3;
    Submit({swapped});
    EXPECT_FLOAT_EQ(Render(1)[0], 0.3f);
    // The submitted start of 3 plus the one frame rendered.
    EXPECT_DOUBLE_EQ(Report(2).position, 4.0);
    // A voice missing from the list is dropped.
    Submit({});
    for (float v : Render(4)) EXPECT_EQ(v, 0.0f);
}

// Both voices are silent, so the output cannot tell them apart and the reports must. The muted one
// reaches its 100th sample after 60 + 40 frames and finishes, while the paused one stays at 0.
TEST_F(VoiceMixerTest, MutedVoicesAdvanceSilentlyPausedOnesHold) {
    const Clip clip = Constant(48000, 100, 0.5f);
    MixVoice muted = Voice(1, clip, 0.0f);
    MixVoice paused = Voice(2, clip);
    paused.paused = true;
    Submit({muted, paused});
    for (float v : Render(60)) EXPECT_EQ(v, 0.0f);
    EXPECT_DOUBLE_EQ(Report(1).position, 60.0);
    EXPECT_DOUBLE_EQ(Report(2).position, 0.0);
    Render(40);
    EXPECT_TRUE(Report(1).finished);
    EXPECT_FALSE(Report(2).finished);
}

// A sudden gain change would be heard as a click, so the new gain is approached across the next
// rendered buffer. The clip is long enough (1000 samples for 210 frames) that its end plays no
// part.
TEST_F(VoiceMixerTest, VolumeChangesRampOverOneBuffer) {
    const Clip clip = Constant(48000, 1000, 0.5f);
    Submit({Voice(1, clip)});
    Render(100);
    Submit({Voice(1, clip, 0.0f)});  // muted mid-play
    const std::vector<float> fade = Render(100);
    EXPECT_FLOAT_EQ(fade.front(), 0.5f);
    // The fade starts from the old level and has to be nearly done by the last frame; a straight
    // ramp over 100 frames would end at 0.5 / 100 = 0.005.
    EXPECT_LT(fade.back(), 0.01f);
    // Sorted when read backwards means that the level never rises during the fade.
    EXPECT_TRUE(std::is_sorted(fade.rbegin(), fade.rend()));
    for (float v : Render(10)) EXPECT_EQ(v, 0.0f);
}

// ---------------------------------------------------------------------------------------
// The mixer on SDL devices

class TempFolder {
public:
    // The process id separates test processes running at once, and the counter separates folders
    // within one process. Anything left under the same name by an earlier run is removed first, so
    // no test reads old output.
    TempFolder() {
        static std::atomic<int> s_counter{0};
        m_path = fs::path(::testing::TempDir()) /
                 ("hexdrop-audio-" + std::to_string(::getpid()) + "-" + std::to_string(s_counter++));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() {
        // The error_code overload is used because an exception leaving a destructor would end the
        // program.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    // A copy would delete the folder while the other object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

class AudioMixerTest : public testing::EngineTest {
protected:
    static constexpr int k_rate = 48000;

    // The disk driver writes float32 stereo frames to a file, paced in real time.
    AudioMixer& DiskMixer() {
        // With the device clock, play positions come from what the device has consumed, not from
        // ticks. A buffer of 512 frames is about 10.7 ms at this rate, which bounds how coarsely
        // those positions move.
        return runtime.AddService<AudioMixer>(runtime, AudioMixerConfig{.driver = "disk",
                                                                        .diskFile = DiskFile().string(),
                                                                        .frequency = k_rate,
                                                                        .bufferFrames = 512,
                                                                        .clock = AudioClock::Device});
    }
    fs::path DiskFile() const { return m_folder.path() / "out.raw"; }

    AudioSource& Source(const Clip& clip, bool loop = false) {
        auto& source = GameObject::Create("speaker").AddComponent<AudioSource>();
        source.SetClip(clip);
        source.SetLoop(loop);
        return source;
    }

    // Runs frames while real time passes, until `done` holds or `seconds` of real time are up.
    // Returns the real seconds it took.
    double RunRealTime(double seconds, const std::function<bool()>& done = {}) {
        const auto start = std::chrono::steady_clock::now();
        auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
        while (elapsed() < seconds) {
            runtime.Tick(testing::kFrame);
            // An empty function tests false, so a call without a condition runs for the full time.
            // The check comes after the tick, so it sees the state that tick produced.
            if (done && done()) break;
            // A tick counts as 1/60 s of frame time but takes little more than 4 ms here, so frame
            // time runs well ahead of real time. Tests use this to tell the two clocks apart.
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return elapsed();
    }

    // Closes the device (flushing the file) and returns the left channel, checking that
    // both channels carry the same (mono) signal.
    std::vector<float> WrittenSamples(AudioMixer& mixer) {
        mixer.CloseDevice();
        std::ifstream in(DiskFile(), std::ios::binary);
        std::vector<float> stereo;
        float frame[2];
        // Reads one left and right pair at a time. An incomplete pair at the end fails the read
        // and is dropped.
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
            stereo.push_back(frame[0]);
            EXPECT_EQ(frame[0], frame[1]);
        }
        return stereo;
    }

    struct Sound {
        std::size_t first = 0;  // first sounding frame
        std::size_t count = 0;  // sounding frames
        std::size_t span = 0;   // from the first to the last sounding frame, inclusive
    };
    // Finds the stretch of non-zero frames. Count equal to span means no silent frame in between:
    // 0, 0.4, 0, 0.4 gives first 1, count 2 and span 3, which reveals a gap. All-silent input
    // leaves all three at 0.
    static Sound Measure(const std::vector<float>& samples) {
        Sound sound;
        std::size_t last = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (samples[i] == 0.0f) continue;
            if (sound.count++ == 0) sound.first = i;
            last = i;
        }
        if (sound.count) sound.span = last - sound.first + 1;
        return sound;
    }

    TempFolder m_folder;
};

TEST_F(AudioMixerTest, PlayingSourceIsWrittenOnceAtItsVolume) {
    AudioMixer& mixer = DiskMixer();
    ASSERT_TRUE(mixer.isOpen()) << mixer.error();
    EXPECT_EQ(mixer.driver(), "disk");
    ASSERT_EQ(mixer.frequency(), k_rate);
    AudioSource& source = Source(Constant(k_rate, 4800, 0.8f));  // 0.1 s
    source.SetVolume(0.5f);
    source.Play();
    RunRealTime(1.0, [&] { return !source.isPlaying(); });
    EXPECT_FALSE(source.isPlaying());
    // Lets the device write some silence after the clip, which the last check needs.
    RunRealTime(0.05);

    const std::vector<float> samples = WrittenSamples(mixer);
    const Sound sound = Measure(samples);
    EXPECT_EQ(sound.count, 4800u);
    EXPECT_EQ(sound.span, 4800u);
    // Exact comparison works because halving 0.8f loses no precision.
    for (std::size_t i = sound.first; i < sound.first + sound.span; ++i) ASSERT_EQ(samples[i], 0.4f) << i;
    EXPECT_GT(samples.size(), sound.first + sound.span);  // silence after it
}

TEST_F(AudioMixerTest, OneShotPlaysOnceResampledToTheDeviceRate) {
    AudioMixer& mixer = DiskMixer();
    ASSERT_TRUE(mixer.isOpen()) << mixer.error();
    AudioSource& source = Source(nullptr);
    source.PlayOneShot(Constant(24000, 1200, 0.6f), 0.5f);  // 0.05 s at half the device rate
    EXPECT_TRUE(source.isPlaying());
    RunRealTime(1.0, [&] { return !source.isPlaying(); });
    EXPECT_TRUE(source.oneShots().empty());
    RunRealTime(0.05);

    const std::vector<float> samples = WrittenSamples(mixer);
    const Sound sound = Measure(samples);
    // 1200 samples at half the device rate fill 2400 frames. The last one lies beyond the final
    // sample and still sounds, because that sample is held.
    EXPECT_EQ(sound.count, 2400u);
    EXPECT_EQ(sound.span, 2400u);
    EXPECT_FLOAT_EQ(samples[sound.first], 0.3f);
}

TEST_F(AudioMixerTest, MutedSourceIsSilentButRunsItsCourse) {
    AudioMixer& mixer = DiskMixer();
    ASSERT_TRUE(mixer.isOpen()) << mixer.error();
    AudioSource& source = Source(Constant(k_rate, 4800, 0.8f));
    source.SetMute(true);
    source.Play();
    source.PlayOneShot(Constant(k_rate, 2400, 0.8f));
    // Waits for the clip and the shorter one-shot together, since isPlaying covers both.
    const double took = RunRealTime(1.0, [&] { return !source.isPlaying(); });
    EXPECT_FALSE(source.isPlaying());
    // By frame time the 0.1 s clip would end after about 6 ticks, roughly 25 ms. Taking 80 ms
    // shows that the device set the pace.
    EXPECT_GE(took, 0.08);  // frame time would have ended it in a few ticks

    const std::vector<float> samples = WrittenSamples(mixer);
    EXPECT_GE(samples.size(), 4800u);
    EXPECT_EQ(Measure(samples).count, 0u);
}

TEST_F(AudioMixerTest, LoopingSourceKeepsGoingWithoutGaps) {
    AudioMixer& mixer = DiskMixer();
    ASSERT_TRUE(mixer.isOpen()) << mixer.error();
    const Clip clip = Constant(k_rate, 1200, 0.5f);  // 25 ms
    AudioSource& source = Source(clip, true);
    source.Play();
    RunRealTime(0.25);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GE(source.time(), 0.0f);
    EXPECT_LT(source.time(), clip->length());

    const std::vector<float> samples = WrittenSamples(mixer);
    const Sound sound = Measure(samples);
    // 0.25 s has room for ten passes of the 25 ms clip. Asking for six leaves time for the device
    // to start.
    EXPECT_GE(sound.count, 6u * 1200u);
    EXPECT_EQ(sound.count, sound.span);
    EXPECT_EQ(sound.first + sound.span, samples.size());  // still sounding when the device closed
}

TEST_F(AudioMixerTest, PlayPositionsFollowTheDeviceNotTheFrames) {
    AudioMixer& mixer = DiskMixer();
    ASSERT_TRUE(mixer.isOpen()) << mixer.error();
    ASSERT_TRUE(mixer.followsDevice());
    AudioSource& source = Source(Constant(k_rate, 9600, 0.2f));  // 0.2 s
    source.Play();
    // Two seconds of frames in no time: the device has not played the clip yet.
    Frames(120);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_LT(source.time(), 0.2f);

    const std::uint64_t before = mixer.framesMixed();
    float last = source.time();
    bool monotonic = true;
    RunRealTime(1.0, [&] {
        // Sampled only while playing, because the time returns to 0 at the end and would look like
        // a step backwards.
        if (source.isPlaying()) {
            monotonic = monotonic && source.time() >= last;
            last = source.time();
        }
        return !source.isPlaying();
    });
    EXPECT_TRUE(monotonic);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    // Two buffers of slack: part of the clip may have been mixed before the counter was read.
    EXPECT_GE(mixer.framesMixed() - before, 9600u - 2 * 512u);
}

// Builds a runtime like the program's headless one: Application first, then the mixer.
class HeadlessAudioTest : public testing::EngineTest {
protected:
    // m_folder is already built when this body runs, so its path can be used. The mixer is left to
    // each test, since one needs a source to exist first and the other a different driver.
    HeadlessAudioTest() {
        runtime.AddService<Application>(runtime, ApplicationConfig{.persistentDataPath = m_folder.path().string(), .headless = true});
    }
    TempFolder m_folder;
};

TEST_F(HeadlessAudioTest, UsesTheDummyDriverAndAdvancesByFrames) {
    // Created before the mixer: it joins when the mixer starts.
    auto& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    source.SetClip(Constant(48000, 24000, 0.5f));  // 0.5 s
    source.Play();
    AudioMixer& mixer = runtime.AddService<AudioMixer>(runtime);
    ASSERT_TRUE(mixer.isOpen()) << mixer.error();
    EXPECT_EQ(mixer.driver(), "dummy");
    EXPECT_EQ(mixer.clock(), AudioClock::Frames);
    EXPECT_FALSE(mixer.followsDevice());
    EXPECT_EQ(mixer.sourceCount(), 1u);

    // Exactly one advance per frame, whatever the audio thread does.
    Frames(15);
    // 15 frames of 1/60 s.
    EXPECT_NEAR(source.time(), 0.25f, 1e-5f);
    Application::Get().SetPaused(true);
    EXPECT_TRUE(mixer.isPaused());
    Frames(30);
    EXPECT_NEAR(source.time(), 0.25f, 1e-5f);
    Application::Get().SetPaused(false);
    // The clip needs 30 frames and has had 15. The sixteenth keeps rounding in the summed time
    // from leaving it just short of the end.
    Frames(16);
    EXPECT_FALSE(source.isPlaying());

    auto& shortLived = GameObject::Create("shot").AddComponent<AudioSource>();
    shortLived.PlayOneShot(Constant(48000, 48000, 0.5f));
    // The first source has finished but still counts: a source leaves by being disabled or
    // destroyed, not by falling silent.
    EXPECT_EQ(mixer.sourceCount(), 2u);
    Frames(2);
    Destroy(shortLived.gameObject());
    source.SetEnabled(false);
    // Both must be gone at once, before another frame runs. The frames after this tick the mixer
    // with a one-shot cut off in the middle.
    EXPECT_EQ(mixer.sourceCount(), 0u);
    Frames(2);
}

TEST_F(HeadlessAudioTest, UnknownDriverIsReportedAndTheGameGoesOnSilent) {
    const fs::path traceFile = m_folder.path() / "trace.jsonl";
    std::string traceError;
    // The trace is opened before the mixer is created, to catch the warning logged during its
    // start, and closed before the file is read.
    ASSERT_TRUE(Trace::Open(traceFile.string(), &traceError)) << traceError;
    AudioMixer& mixer = runtime.AddService<AudioMixer>(runtime, AudioMixerConfig{.driver = "no-such-driver"});
    Trace::Close();

    EXPECT_FALSE(mixer.isOpen());
    EXPECT_TRUE(mixer.driver().empty());
    EXPECT_NE(mixer.error().find("no-such-driver"), std::string::npos) << mixer.error();
    std::vector<std::string> warnings;
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);) {
        const auto json = nlohmann::json::parse(line);
        if (json["event"] == "log") warnings.push_back(json["message"].get<std::string>());
    }
    // Exactly one, so the failure is neither swallowed nor logged repeatedly.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("audio"), std::string::npos) << warnings[0];

    auto& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    source.SetClip(Constant(48000, 4800, 0.5f));
    source.Play();
    mixer.SetMasterVolume(0.5f);
    // Without a device the clip still runs on frame time: 0.1 s is 6 frames, so it is playing
    // after 3 and over after 7.
    Frames(3);
    EXPECT_TRUE(source.isPlaying());
    Frames(4);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace hex
