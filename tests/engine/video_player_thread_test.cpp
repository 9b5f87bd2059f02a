// The video player paints the frame after the one on show on a worker thread. Every frame it
// shows must be exactly the clip's frame for its time, whether it came from the worker or was
// painted in place (a stop, a seek back), and a player destroyed while a paint runs waits for it.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/texture.h"
#include "engine/render/video_clip.h"
#include "engine/ui/video_player.h"
#include "support/engine_fixture.h"

namespace hex {
namespace {

class VideoPlayerThreadTest : public testing::EngineTest {};

// Frame i is filled with the colour (i, 255 - i, 7); painting counts itself.
std::shared_ptr<const VideoClip> CountingClip(std::atomic<int>& paints) {
    return std::make_shared<const VideoClip>("Counting", 64, 48, 30.0, 12, [&paints](int frame, std::span<Color32> pixels) {
        ++paints;
        for (Color32& p : pixels) p = Color32{static_cast<std::uint8_t>(frame), static_cast<std::uint8_t>(255 - frame), 7, 255};
    });
}

int FrameShown(const Texture2D& texture) { return texture.pixels()[0].r; }

TEST_F(VideoPlayerThreadTest, EveryFrameShownIsTheClipsFrameForItsTimeWhetherPaintedAheadOrInPlace) {
    std::atomic<int> paints{0};
    VideoPlayer& player = GameObject::Create("Video").AddComponent<VideoPlayer>();
    player.SetClip(CountingClip(paints));
    player.SetLooping(true);
    player.Play();
    ASSERT_TRUE(player.isPrepared());
    int changes = 0;
    for (int i = 0, last = player.frame(); i < 60; ++i) {  // 2.5 loops of the 0.4 s clip
        Frames(1);
        if (player.frame() != last) ++changes;
        last = player.frame();
        ASSERT_EQ(FrameShown(*player.texture()), player.frame()) << "engine frame " << i;
        const auto& all = player.texture()->pixels();
        ASSERT_EQ(all.back().g, 255 - player.frame());
    }
    EXPECT_GT(player.frame(), -1);
    player.Stop();  // back to frame 0, painted in place
    EXPECT_EQ(player.frame(), 0);
    EXPECT_EQ(FrameShown(*player.texture()), 0);
    EXPECT_GE(changes, 25);
    // Each frame shown painted once (ahead or in place), plus the first, the stop's and the
    // one ahead still unused.
    EXPECT_LE(paints.load(), changes + 3);

    player.Play();
    Frames(3);
    hex::Destroy(player.gameObject());  // a paint ahead may still run: destruction waits for it
    Frames(1);
}

}  // namespace
}  // namespace hex
