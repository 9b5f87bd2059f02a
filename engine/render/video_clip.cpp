/*
 * Brings a clip's size, rate and frame count into range at construction, so length() never divides
 * by zero, then paints single frames through the stored painter after checking the buffer.
 */
#include "engine/render/video_clip.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace hex {

VideoClip::VideoClip(std::string name, int width, int height, double frameRate, int frameCount, Painter painter)
    : m_name(std::move(name)),
      m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_frameRate(frameRate > 0 ? frameRate : 1.0),
      m_frameCount(std::max(frameCount, 1)),
      m_painter(std::move(painter)) {}

void VideoClip::PaintFrame(int frame, std::span<Color32> pixels) const {
    const std::size_t expected = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    if (pixels.size() != expected) {
        Log::Warning("video clip ", m_name, ": a frame buffer of ", pixels.size(), " pixels, expected ", expected);
        return;
    }
    // Calling an empty std::function would throw, so a clip without a painter leaves the buffer as
    // it was.
    if (!m_painter) return;
    // In a 10-frame clip, frame 12 paints frame 9 and frame -1 paints frame 0.
    m_painter(std::clamp(frame, 0, m_frameCount - 1), pixels);
}

}  // namespace hex
