#pragma once
// VideoPlayer: plays a VideoClip (engine/render/video_clip.h) into a texture and shows it on a
// RawImage. The clip's frames are painted into one texture of the clip's size, only when the
// frame on show changes. While it plays, the frame after the one on show is painted ahead on
// a worker thread (the clip's painter is a pure function), so the frame that shows it only
// copies the pixels in; a frame asked for out of turn (a seek, a stop) is painted in place.
//
// - Prepare() makes the texture and paints the first frame; as frames are made in code it is
//   done when it returns (isPrepared()). Play() prepares first when needed. Without a clip
//   both do nothing.
// - Time runs on unscaled time, so a slowed or paused game does not slow the video. A looping
//   player starts over at the end; otherwise it stops on the last frame (isPlaying() false,
//   still prepared, the last frame on show).
// - Pause() keeps the frame and the time; Stop() goes back to the start and stops. Disabling
//   the player stops it. SetClip() to another clip stops and unprepares it.
// - playOnEnable: plays each time the player is enabled.
// Main thread only. The texture is the player's (shared with the image it shows on).

#include <future>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

namespace hex {

class RawImage;
class Texture2D;
class VideoClip;

class VideoPlayer final : public Behaviour {
public:
    VideoPlayer() = default;
    ~VideoPlayer() override;

    const std::shared_ptr<const VideoClip>& clip() const { return m_clip; }
    void SetClip(std::shared_ptr<const VideoClip> clip);
    // Where the frames show (not owned); its texture is set when the player prepares.
    RawImage* targetImage() const { return m_target.Get(); }
    void SetTargetImage(RawImage* image);

    bool isLooping() const { return m_looping; }
    void SetLooping(bool looping) { m_looping = looping; }
    bool playOnEnable() const { return m_playOnEnable; }
    void SetPlayOnEnable(bool on) { m_playOnEnable = on; }

    void Prepare();
    void Play();
    void Pause();
    void Stop();

    bool isPrepared() const { return m_prepared; }
    bool isPlaying() const { return m_playing; }
    double time() const { return m_time; }  // [s] into the clip
    int frame() const { return m_frame; }    // the frame on show, -1 before preparing
    const std::shared_ptr<Texture2D>& texture() const { return m_texture; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowFrame(int frame);
    // Starts painting `frame` into m_ahead on a worker thread (after the last one has ended).
    void PaintAhead(int frame);
    void WaitAhead();

    std::shared_ptr<const VideoClip> m_clip;
    Ref<RawImage> m_target;
    std::shared_ptr<Texture2D> m_texture;
    std::vector<Color32> m_pixels;
    std::vector<Color32> m_ahead;  // the frame painted ahead, while m_aheadFrame >= 0
    std::future<void> m_painting;
    int m_aheadFrame = -1;
    double m_time = 0;
    int m_frame = -1;
    bool m_prepared = false;
    bool m_playing = false;
    bool m_looping = true;
    bool m_playOnEnable = false;
};

}  // namespace hex
