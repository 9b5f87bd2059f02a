/*
 * Keeps a clock in seconds, turns it into a frame number and uploads that frame's pixels to a
 * texture when the number changes. Update advances the clock; ShowFrame does the clamping,
 * painting and upload for all its callers. While playing, ShowFrame also has the following frame
 * painted into m_ahead on a worker thread, so WaitAhead must come before the main thread touches
 * that buffer.
 */
#include "engine/ui/video_player.h"

#include <cmath>
#include <span>
#include <utility>

#include "engine/core/time.h"
#include "engine/render/texture.h"
#include "engine/render/video_clip.h"
#include "engine/ui/image.h"

namespace hex {

VideoPlayer::~VideoPlayer() { WaitAhead(); }

void VideoPlayer::SetClip(std::shared_ptr<const VideoClip> clip) {
    if (clip == m_clip) return;
    Stop();
    WaitAhead();
    // Forgets the frame painted from the old clip; a request for the same number in the new clip
    // would otherwise show the old pixels.
    m_aheadFrame = -1;
    m_clip = std::move(clip);
    m_prepared = false;
    m_frame = -1;
}

void VideoPlayer::SetTargetImage(RawImage* image) {
    m_target = image;
    if (image && m_prepared) image->SetTexture(m_texture);
}

void VideoPlayer::Prepare() {
    if (!m_clip) return;
    if (!m_prepared) {
        if (!m_texture || m_texture->width() != m_clip->width() || m_texture->height() != m_clip->height()) {
            m_texture = std::make_shared<Texture2D>(m_clip->width(), m_clip->height(), m_clip->name());
            m_texture->SetWrapMode(TextureWrapMode::Clamp);
        }
        m_pixels.assign(static_cast<std::size_t>(m_clip->width()) * static_cast<std::size_t>(m_clip->height()), Color32{});
        m_prepared = true;
        // -1 matches no frame, so ShowFrame cannot return early and the fresh buffer gets painted.
        // m_prepared has to be true by then too, as ShowFrame does nothing without it.
        m_frame = -1;
        ShowFrame(static_cast<int>(std::floor(m_time * m_clip->frameRate())));
    }
    if (RawImage* target = m_target.Get()) target->SetTexture(m_texture);
}

void VideoPlayer::Play() {
    Prepare();
    if (!m_prepared) return;
    // A clip that ran to its end starts over.
    if (!m_looping && m_time >= m_clip->length()) {
        m_time = 0;
        ShowFrame(0);
    }
    m_playing = true;
}

void VideoPlayer::Pause() { m_playing = false; }

void VideoPlayer::Stop() {
    m_playing = false;
    m_time = 0;
    if (m_prepared) ShowFrame(0);
}

void VideoPlayer::OnEnable() {
    if (m_playOnEnable) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Update() {
    if (!m_playing || !m_clip) return;
    m_time += Time::unscaledDeltaTime();
    const double length = m_clip->length();
    if (m_time >= length) {
        if (m_looping) {
            // Keeps the overshoot: 2.05 s in a 2 s clip becomes 0.05 s.
            m_time = std::fmod(m_time, length);
        } else {
            // The time stays at the length, which is what Play tests to start over.
            m_time = length;
            m_playing = false;
            ShowFrame(m_clip->frameCount() - 1);
            return;
        }
    }
    ShowFrame(static_cast<int>(std::floor(m_time * m_clip->frameRate())));
}

void VideoPlayer::ShowFrame(int frame) {
    if (!m_prepared || !m_clip) return;
    if (frame >= m_clip->frameCount()) frame = m_clip->frameCount() - 1;
    if (frame < 0) frame = 0;
    if (frame == m_frame) return;
    m_frame = frame;
    WaitAhead();
    if (m_aheadFrame == frame) {
        // Exchanges the two buffers without copying pixels; m_ahead then holds the previous frame,
        // hence the reset of m_aheadFrame below.
        std::swap(m_pixels, m_ahead);
    } else {
        m_clip->PaintFrame(frame, m_pixels);
    }
    m_aheadFrame = -1;
    m_texture->SetPixels32(m_pixels);
    m_texture->Apply();
    // In a 10-frame clip, frame 9 is followed by 0 when looping; otherwise 9 itself is passed,
    // which PaintAhead ignores as already on show.
    if (m_playing) PaintAhead(frame + 1 < m_clip->frameCount() ? frame + 1 : (m_looping ? 0 : frame));
}

void VideoPlayer::PaintAhead(int frame) {
    if (frame == m_frame) return;
    WaitAhead();
    // Sized before the span is taken, since a later reallocation would leave the worker writing
    // through a dangling span.
    m_ahead.resize(m_pixels.size());
    m_aheadFrame = frame;
    // The clip is shared and immutable, the buffer is the player's until the paint is waited for.
    m_painting = std::async(std::launch::async, [clip = m_clip, frame, pixels = std::span<Color32>(m_ahead)] {
        clip->PaintFrame(frame, pixels);
    });
}

void VideoPlayer::WaitAhead() {
    if (m_painting.valid()) m_painting.wait();
}

}  // namespace hex
