#pragma once
// FrameRateGuard: tells a renderer when its frames come too slowly for an optional cost (such
// as multisampling) to stay. It is fed the wall-clock interval of every shown frame; after a
// warm-up (uploads, shader compilation) it compares the median of the last `window`
// intervals with the slowest acceptable one. The median ignores the odd stall (a window being
// dragged, a loading hitch), so only a steadily slow machine trips it. It trips once.

#include <algorithm>
#include <array>
#include <cstddef>

namespace hex {

class FrameRateGuard {
public:
    static constexpr std::size_t k_window = 120;

    // minFramesPerSecond <= 0: never trips.
    explicit FrameRateGuard(double minFramesPerSecond, int warmupFrames = 60)
        : m_maxInterval(minFramesPerSecond > 0 ? 1.0 / minFramesPerSecond : 0), m_warmup(warmupFrames) {}

    // True on the one frame at which the recent frames proved too slow.
    bool Record(double seconds) {
        if (m_tripped || m_maxInterval <= 0) return false;
        if (m_warmup > 0) {
            --m_warmup;
            return false;
        }
        m_intervals[m_next] = seconds;
        m_next = (m_next + 1) % k_window;
        if (m_count < k_window) ++m_count;
        if (m_count < k_window) return false;
        m_sorted = m_intervals;
        std::nth_element(m_sorted.begin(), m_sorted.begin() + k_window / 2, m_sorted.end());
        m_median = m_sorted[k_window / 2];
        m_tripped = m_median > m_maxInterval;
        return m_tripped;
    }

    bool tripped() const { return m_tripped; }
    // The median interval of the last full window, seconds (0 before one).
    double medianInterval() const { return m_median; }

private:
    double m_maxInterval;
    int m_warmup;
    std::array<double, k_window> m_intervals{};
    std::array<double, k_window> m_sorted{};
    std::size_t m_next = 0;
    std::size_t m_count = 0;
    double m_median = 0;
    bool m_tripped = false;
};

}  // namespace hex
