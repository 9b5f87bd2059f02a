// The line's arithmetic: smoothing keeps every raw point and adds points only where two lie
// at least two segments apart; the point at a fraction of a polyline's length; the shuffle.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/line_smoother.h"
#include "game/my_extensions.h"
#include "support/engine_fixture.h"

namespace {

TEST(LineSmootherTest, PointsCloserThanTwoSegmentsAreJoinedDirectly) {
    struct Case {
        float gap;
        std::size_t points;
    };
    for (const Case c : {Case{0.29f, 2}, Case{0.30f, 3}, Case{0.46f, 4}, Case{0.0f, 2}}) {
        const std::vector<glm::vec3> raw{{0, 0, 0}, {c.gap, 0, 0}};
        const auto smooth = LineSmoother::SmoothLine(raw, 0.15f);
        ASSERT_EQ(smooth.size(), c.points) << "gap " << c.gap;
        EXPECT_EQ(smooth.front(), raw[0]);
        EXPECT_EQ(smooth.back(), raw[1]);
        for (std::size_t i = 1; i + 1 < smooth.size(); ++i) {
            EXPECT_NEAR(smooth[i].x, c.gap * static_cast<float>(i) / static_cast<float>(c.points - 1), 1e-5f);
        }
    }
}

TEST(LineSmootherTest, TheCurvePassesThroughEveryPointWithoutAKink) {
    const std::vector<glm::vec3> raw{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {2, 0.5f, 1}};
    const auto smooth = LineSmoother::SmoothLine(raw, 0.1f);
    for (const glm::vec3& p : raw) EXPECT_NE(std::find(smooth.begin(), smooth.end(), p), smooth.end());
    // Around the corner at (1, 0, 0) the curve bulges past it (equal slopes in and out).
    const auto corner = std::find(smooth.begin(), smooth.end(), raw[1]);
    EXPECT_GT((corner - 1)->x, 0.9f);
    EXPECT_GT((corner + 1)->x, 1.0f);
    EXPECT_TRUE(LineSmoother::SmoothLine({}, 0.15f).empty());
}

TEST(LerpOverDistanceTest, EndsOnePointAndTheMiddle) {
    const std::vector<glm::vec3> line{{0, 0, 0}, {1, 0, 0}, {1, 0, 2}, {1, 0, 2}};
    EXPECT_EQ(MyExtensions::LerpOverDistance(line, 0.0f), glm::vec3(0, 0, 0));
    // t = 1: nine tenths along the last segment of non-zero length.
    const glm::vec3 end = MyExtensions::LerpOverDistance(line, 1.0f);
    EXPECT_NEAR(end.x, 1.0f, 1e-6f);
    EXPECT_NEAR(end.z, 1.8f, 1e-5f);
    const glm::vec3 middle = MyExtensions::LerpOverDistance(line, 0.5f);  // 1.5 of 3
    EXPECT_NEAR(middle.x, 1.0f, 1e-6f);
    EXPECT_NEAR(middle.z, 0.4f, 1e-5f);  // the nearest tenth of the segment below 0.5
    const std::vector<glm::vec3> one{{3, 1, 2}};
    for (const float t : {0.0f, 0.5f, 1.0f}) EXPECT_EQ(MyExtensions::LerpOverDistance(one, t), one[0]);
}

class ShuffleTest : public hex::testing::EngineTest {};

TEST_F(ShuffleTest, ReordersInPlaceKeepingEveryElement) {
    std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7};
    bool moved = false;
    for (int round = 0; round < 5; ++round) {
        MyExtensions::Shuffle(items);
        moved = moved || !std::is_sorted(items.begin(), items.end());
        EXPECT_THAT(items, ::testing::UnorderedElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
    }
    EXPECT_TRUE(moved);
    std::vector<int> single{9};
    MyExtensions::Shuffle(single);
    EXPECT_EQ(single, std::vector<int>{9});
}

}  // namespace
