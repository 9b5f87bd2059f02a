#pragma once
// VideoClip: a short video made in code, the engine's stand-in for a video file (it decodes no
// video formats). A size in pixels, a frame rate and a frame count, and a painter that draws
// frame i into a buffer of width x height pixels, rows from the bottom as Texture2D keeps them.
//
// A clip is immutable once made and is shared (std::shared_ptr<const VideoClip>) by every
// player that shows it, across runtimes too: the painter must be a pure function of the frame
// index and the buffer (it may run on any thread). Frames are painted when a player shows
// them, so a clip costs nothing but its painter until it plays.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/render/color.h"

namespace hex {

class VideoClip {
public:
    using Painter = std::function<void(int frame, std::span<Color32> pixels)>;

    // Sizes and counts below 1 become 1; a frame rate of 0 or less becomes 1 frame a second.
    VideoClip(std::string name, int width, int height, double frameRate, int frameCount, Painter painter);

    const std::string& name() const { return m_name; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    double frameRate() const { return m_frameRate; }          // [frames / s]
    int frameCount() const { return m_frameCount; }
    double length() const { return m_frameCount / m_frameRate; }  // [s]

    // Paints frame `frame` (clamped to the clip) into `pixels`, which must hold width x height
    // entries; a buffer of another size is left untouched (and logged).
    void PaintFrame(int frame, std::span<Color32> pixels) const;

private:
    std::string m_name;
    int m_width;
    int m_height;
    double m_frameRate;
    int m_frameCount;
    Painter m_painter;
};

}  // namespace hex
