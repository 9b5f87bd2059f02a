#pragma once
// AudioClip: mono samples at a sample rate, shared between sources. A clip never changes after
// it is built, so the mixer's audio thread reads its samples without a lock while any number
// of sources (and the mixer's own snapshot) hold it through shared_ptr<const AudioClip>.

#include <memory>
#include <string>
#include <vector>

namespace hex {

class AudioClip {
public:
    // `frequency` in samples per second; samples are nominally within [-1, 1].
    AudioClip(std::string name, int frequency, std::vector<float> samples)
        : m_name(std::move(name)), m_frequency(frequency), m_samples(std::move(samples)) {}

    const std::string& name() const { return m_name; }
    int frequency() const { return m_frequency; }
    int samples() const { return static_cast<int>(m_samples.size()); }
    // Seconds.
    float length() const { return m_frequency > 0 ? static_cast<float>(m_samples.size()) / m_frequency : 0.0f; }
    const std::vector<float>& data() const { return m_samples; }

private:
    std::string m_name;
    int m_frequency;
    std::vector<float> m_samples;
};

}  // namespace hex
